#include "game/sound/SoundBook.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/audio/Synth.h"

namespace Quarn {

using engine::Adsr;
using engine::ClipPtr;
using engine::Synth;
using engine::Wave;

namespace {

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
float Hz(int midi) { return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f); }

// A struck bell: a sine with a soft octave overtone that dies away faster than the fundamental.
// The overtone only needs to ring for a fraction of the note, which keeps synthesis quick.
Synth Bell(float hz, float seconds, float ring) {
    Synth s = Synth::Tone(Wave::Sine, hz, seconds).Decay(0.003f, ring);
    s.Mix(Synth::Tone(Wave::Sine, hz * 2.0f, std::min(seconds, ring * 2.5f)).Decay(0.002f, ring * 0.4f).Fade(0, 0.005f),
          0.3f);
    return s;
}

// A plucked string: a fast rise and a fall; waves richer than a sine are softened by a low-pass.
Synth Pluck(Wave wave, float hz, float seconds, float ring) {
    Synth s = Synth::Tone(wave, hz, seconds);
    if (wave != Wave::Sine) s.LowPass(hz * 4.0f);
    return s.Decay(0.004f, ring);
}

// A noise burst kept between two cutoffs, struck and dying within `ring`.
Synth Hit(uint32_t seed, float seconds, float lowCut, float highCut, float ring) {
    return Synth::Noise(seconds, seed).LowPass(highCut).HighPass(lowCut).Decay(0.0008f, ring);
}

// Bells on the given notes, `step` seconds apart.
Synth BellRun(std::initializer_list<int> notes, float step, float seconds, float ring) {
    Synth s;
    float at = 0;
    for (int note : notes) {
        s.Mix(Bell(Hz(note), seconds, ring), 1, at);
        at += step;
    }
    return s;
}

// Short fades at both ends keep the edges from clicking; the peak leaves headroom for overlaps.
ClipPtr Finish(Synth s, float peak, const char* name) { return s.Fade(0.002f, 0.01f).Normalise(peak).ToClip(name); }

ClipPtr MakeClick() {
    Synth s = Synth::Sweep(Wave::Sine, 2200, 1100, 0.05f).Decay(0.001f, 0.008f);
    s.Mix(Hit(11, 0.02f, 3000, 9000, 0.003f), 0.3f);
    return Finish(s, 0.5f, "click");
}

ClipPtr MakePlacedBlock() {
    Synth s = Synth::Sweep(Wave::Triangle, 420, 160, 0.16f).Decay(0.002f, 0.035f);
    s.Mix(Hit(12, 0.05f, 100, 1800, 0.01f), 0.5f);
    return Finish(s, 0.7f, "placed_block");
}

ClipPtr MakePlacedFailed() {
    const Adsr buzz{0.005f, 0.05f, 0.6f, 0.04f};
    Synth s = Synth::Tone(Wave::Square, 196, 0.13f).LowPass(900).Envelope(buzz);
    s.Mix(Synth::Tone(Wave::Square, 147, 0.2f).LowPass(700).Envelope(buzz), 1, 0.13f);
    return Finish(s, 0.38f, "placed_failed");
}

ClipPtr MakeBreakStyle1() {
    Synth s = Hit(13, 0.12f, 300, 2500, 0.02f);
    s.Mix(Synth::Sweep(Wave::Triangle, 700, 240, 0.18f).Decay(0.001f, 0.04f), 0.6f);
    s.Mix(Hit(14, 0.08f, 200, 1600, 0.015f), 0.5f, 0.04f);
    return Finish(s, 0.75f, "break_block_style_1");
}

ClipPtr MakeBreakStyle2() {
    Synth s = Hit(15, 0.1f, 3500, 12000, 0.03f).Gain(0.5f);
    s.Mix(BellRun({84, 88, 91}, 0.03f, 0.5f, 0.12f));
    return Finish(s, 0.7f, "break_block_style_2");
}

ClipPtr MakeHighscore() {
    Synth s;
    float at = 0;
    for (int note : {72, 76, 79, 84}) {
        s.Mix(Pluck(Wave::Triangle, Hz(note), 0.5f, 0.15f), 1, at);
        at += 0.09f;
    }
    s.Mix(Bell(Hz(88), 0.8f, 0.3f), 1, at);
    return Finish(s, 0.75f, "highscore");
}

ClipPtr MakeLose() {
    Synth s;
    float at = 0;
    for (int note : {67, 64, 60}) {
        s.Mix(Pluck(Wave::Triangle, Hz(note), 0.6f, 0.25f), 1, at);
        at += 0.22f;
    }
    s.Mix(Pluck(Wave::Sine, Hz(48), 1.0f, 0.4f), 1, at);
    s.Mix(Pluck(Wave::Triangle, Hz(60), 1.0f, 0.4f), 0.5f, at);
    return Finish(s, 0.65f, "lose");
}

ClipPtr MakeCollision() {
    Synth s = Synth::Tone(Wave::Sine, 2600, 0.04f).Decay(0.0005f, 0.006f);
    s.Mix(Hit(16, 0.015f, 5000, 14000, 0.002f), 0.4f);
    return Finish(s, 0.45f, "broken_block_collision");
}

ClipPtr MakeSpin() {
    Synth s = Synth::Tone(Wave::Square, 1500, 0.035f).LowPass(5000).Decay(0.0005f, 0.007f);
    return Finish(s, 0.4f, "spin");
}

ClipPtr MakeFirework() {
    Synth s = Synth::Noise(0.4f, 17).LowPass(300, 5000).Envelope({0.35f, 0.0f, 1.0f, 0.05f}).Gain(0.5f);
    s.Mix(Synth::Noise(0.5f, 18).LowPass(1500).Decay(0.001f, 0.08f), 1, 0.4f);
    for (int i = 0; i < 8; ++i)  // crackles: fixed seeds and offsets, so the clip is the same every run
        s.Mix(Hit(uint32_t(19 + i), 0.03f, 4000, 12000, 0.005f), 0.3f,
              0.45f + 0.06f * float(i) + 0.013f * float(i % 3));
    return Finish(s, 0.8f, "firework");
}

// Exactly one second, so the looped tick counts the countdown's seconds.
ClipPtr MakeTickTimer() {
    Synth tick = Synth::Tone(Wave::Sine, 1900, 0.03f).Decay(0.0005f, 0.006f);
    tick.Mix(Synth::Tone(Wave::Square, 950, 0.03f).LowPass(3000).Decay(0.0005f, 0.004f), 0.3f);
    tick.Fade(0.001f, 0.005f).Normalise(0.5f);
    return Synth::Silence(1.0f).Mix(tick).ToClip("tick_timer");
}

std::vector<ClipPtr> MakeAddStars() {
    std::vector<ClipPtr> clips;
    int index = 1;
    for (int note : {76, 79, 81, 84, 88}) {  // pentatonic steps upwards
        Synth s = Bell(Hz(note), 0.45f, 0.12f);
        s.Mix(Pluck(Wave::Sine, Hz(note + 7), 0.3f, 0.08f), 0.4f, 0.05f);
        clips.push_back(Finish(s, 0.6f, ("add_star_" + std::to_string(index++)).c_str()));
    }
    return clips;
}

ClipPtr MakeGotSpin() {
    Synth s = Synth::Sweep(Wave::Sine, 500, 1400, 0.18f).Envelope({0.01f, 0.0f, 1.0f, 0.05f}).Gain(0.5f);
    s.Mix(Bell(Hz(84), 0.45f, 0.15f), 1, 0.16f);
    return Finish(s, 0.65f, "got_spin");
}

ClipPtr MakeBomb() {
    Synth s = Synth::Sweep(Wave::Sine, 140, 38, 0.7f).Decay(0.002f, 0.18f);
    s.Mix(Synth::Noise(0.6f, 27).LowPass(2500, 150).Decay(0.001f, 0.09f), 0.8f);
    return Finish(s, 0.85f, "bomb");
}

ClipPtr MakeBoxOpening() {
    Synth s = Synth::Sweep(Wave::Saw, 180, 320, 0.22f).LowPass(900).Envelope({0.03f, 0.0f, 1.0f, 0.06f}).Gain(0.4f);
    s.Mix(BellRun({84, 88, 91, 96}, 0.05f, 0.5f, 0.15f), 1, 0.22f);
    return Finish(s, 0.7f, "box_opening");
}

ClipPtr MakeBoosterIconFlying() {
    Synth s = Synth::Noise(0.4f, 28).LowPass(500, 4000).HighPass(200).Envelope({0.12f, 0.1f, 0.6f, 0.18f});
    s.Mix(Synth::Sweep(Wave::Sine, 700, 1200, 0.4f).Envelope({0.12f, 0.1f, 0.6f, 0.18f}), 0.15f);
    return Finish(s, 0.5f, "booster_icon_flying");
}

ClipPtr MakeStartGame() {
    Synth s = Pluck(Wave::Triangle, Hz(79), 0.3f, 0.1f);
    s.Mix(Pluck(Wave::Triangle, Hz(84), 0.4f, 0.14f), 1, 0.12f);
    s.Mix(Bell(Hz(84), 0.4f, 0.14f), 0.5f, 0.12f);
    return Finish(s, 0.7f, "start_game");
}

// The praise chimes climb higher, ring longer and gain a sparkle with the praise level.
ClipPtr MakeGood() { return Finish(BellRun({72, 79}, 0.1f, 0.7f, 0.2f), 0.7f, "voice_good"); }
ClipPtr MakeGreat() { return Finish(BellRun({76, 79, 84}, 0.09f, 0.8f, 0.25f), 0.75f, "voice_great"); }
ClipPtr MakePerfect() {
    Synth s = BellRun({79, 84, 88, 91}, 0.08f, 0.9f, 0.3f);
    s.Mix(Hit(29, 0.3f, 6000, 16000, 0.08f), 0.15f, 0.3f);
    return Finish(s, 0.8f, "voice_perfect");
}

// Four chords of 1.6 s (C, Am, F, G): a soft sine pad under a plucked arpeggio in quarters.
// Every note ends by the loop's end and the pad fades at each chord change, so the loop point
// is silent on both sides and joins without a click.
ClipPtr MakeBackground() {
    constexpr float kBar = 1.6f, kStep = 0.4f, kLoop = 4 * kBar;
    constexpr int kChords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    constexpr int kPattern[4] = {0, 1, 2, 1};
    Synth s = Synth::Silence(kLoop);
    for (int c = 0; c < 4; ++c) {
        float barStart = kBar * float(c);
        s.Mix(Synth::Tone(Wave::Sine, Hz(kChords[c][0] - 12), kBar).Envelope({0.3f, 0.2f, 0.8f, 0.4f}), 0.35f,
              barStart);
        for (int i = 0; i < 4; ++i) {
            float at = barStart + kStep * float(i);
            float length = std::min(0.38f, kLoop - at);
            s.Mix(Pluck(Wave::Sine, Hz(kChords[c][kPattern[i]] + 12), length, 0.12f).Fade(0, 0.02f), 0.3f, at);
        }
    }
    return s.Fade(0.002f, 0.02f).Normalise(0.35f).ToClip("background");
}

}  // namespace

const SoundBook& SoundBook::Shared() {
    static const SoundBook book;
    return book;
}

const engine::ClipPtr& SoundBook::Background() const {
    static const ClipPtr clip = MakeBackground();
    return clip;
}

SoundBook::SoundBook()
    : click(MakeClick()),
      placedBlock(MakePlacedBlock()),
      placedFailed(MakePlacedFailed()),
      breakBlockStyle1(MakeBreakStyle1()),
      breakBlockStyle2(MakeBreakStyle2()),
      highscore(MakeHighscore()),
      lose(MakeLose()),
      brokenBlockCollision(MakeCollision()),
      spin(MakeSpin()),
      firework(MakeFirework()),
      tickTimer(MakeTickTimer()),
      addStar(MakeAddStars()),
      gotSpin(MakeGotSpin()),
      bomb(MakeBomb()),
      boxOpening(MakeBoxOpening()),
      boosterIconFlying(MakeBoosterIconFlying()),
      startGame(MakeStartGame()),
      good(MakeGood()),
      great(MakeGreat()),
      perfect(MakePerfect()) {}

std::vector<ClipPtr> SoundBook::All() const {
    std::vector<ClipPtr> all{Background(),
                             click,
                             placedBlock,
                             placedFailed,
                             breakBlockStyle1,
                             breakBlockStyle2,
                             highscore,
                             lose,
                             brokenBlockCollision,
                             spin,
                             firework,
                             tickTimer,
                             gotSpin,
                             bomb,
                             boxOpening,
                             boosterIconFlying,
                             startGame,
                             good,
                             great,
                             perfect};
    all.insert(all.end(), addStar.begin(), addStar.end());
    return all;
}

}  // namespace Quarn
