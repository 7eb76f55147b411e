// Synth is a mono sound being built in memory, one step at a time, until it becomes a clip:
//
//   ClipPtr pop = Synth::Sweep(Wave::Sine, 900, 220, 0.12f).Decay(0.002f, 0.035f).ToClip("pop");
//
// Sources (Tone, Sweep, Noise, Silence) make a buffer; shapers (Envelope, Decay, Fade, LowPass,
// HighPass, Gain, Normalise) change it in place and return it for chaining; Mix lays another
// sound over it at a time offset (chords, arpeggios, a noise burst under a tone). Everything is
// deterministic: the same recipe and seed give the same samples. A Synth is a plain value owned
// by whoever builds it; the clip it produces owns a copy of the samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class Wave { Sine, Triangle, Square, Saw };

// Attack and decay times in seconds, sustain as a level in [0, 1], release in seconds at the
// end of the sound.
struct Adsr {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
};

class Synth {
public:
    static constexpr int kFrequency = AudioClip::kFrequency;

    Synth() = default;  // empty, zero length

    // --- sources ---
    static Synth Silence(float seconds);
    static Synth Tone(Wave wave, float hz, float seconds, float amplitude = 1);
    // Pitch glides exponentially from fromHz to toHz over the sound (even musically).
    static Synth Sweep(Wave wave, float fromHz, float toHz, float seconds, float amplitude = 1);
    // White noise in [-amplitude, amplitude].
    static Synth Noise(float seconds, uint32_t seed, float amplitude = 1);

    // --- shapers (in place, chainable) ---
    Synth& Envelope(const Adsr& adsr);
    // Linear rise over `attack`, then exponential fall: the level drops to ~37% every
    // `timeConstant` seconds. The shape of plucks, clicks and bells.
    Synth& Decay(float attack, float timeConstant);
    // Linear fades at both ends; a few milliseconds keep the edges from clicking.
    Synth& Fade(float inSeconds, float outSeconds);
    // One-pole filters; the swept form glides the cutoff exponentially over the sound.
    Synth& LowPass(float cutoffHz);
    Synth& LowPass(float fromHz, float toHz);
    Synth& HighPass(float cutoffHz);
    Synth& Gain(float gain);
    // Scales so the largest sample is `peak`; a silent sound stays silent.
    Synth& Normalise(float peak = 0.9f);
    // Adds `layer` scaled by `gain`, starting `atSeconds` in; the sound grows to fit it.
    Synth& Mix(const Synth& layer, float gain = 1, float atSeconds = 0);

    // --- results ---
    float length() const { return float(samples_.size()) / float(kFrequency); }
    float peak() const;
    const std::vector<float>& samples() const { return samples_; }
    ClipPtr ToClip(std::string name) const;

private:
    explicit Synth(std::vector<float> samples) : samples_(std::move(samples)) {}
    static int SampleCount(float seconds);

    std::vector<float> samples_;
};

}  // namespace engine
