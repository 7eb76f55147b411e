// How loud the backends really play what they are asked to: many sounds at once never pass full
// scale (the same clip started again in a frame shares its voice; later voices get what headroom
// is left, and more as older sounds die away), and the master level fades rather than jumps.
// Through the silent backend, which applies the same rule as the device's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/Synth.h"
#include "engine/core/Time.h"
#include "tests/CaseName.h"

namespace engine {
namespace {

// A struck sound: loudest at its start, dying away over its length.
ClipPtr Struck(const std::string& name, float peak, float seconds) {
    return Synth::Tone(Wave::Square, 1500, seconds).Decay(0.0005f, seconds / 5).Normalise(peak).ToClip(name);
}

struct BurstCase {
    const char* name;
    int clips;          // distinct clips
    int startsPerClip;  // each started this often in the same frame
    float peak;
    float volume;
    int voices;  // voices that end up playing
    friend void PrintTo(const BurstCase& c, std::ostream* os) { *os << c.name; }
};

class MixBurst : public testing::TestWithParam<BurstCase> {};

TEST_P(MixBurst, ManySoundsAtOnceNeverPassFullScale) {
    const BurstCase& c = GetParam();
    SilentAudioBackend audio;
    const VoiceId music = audio.Play(Synth::Tone(Wave::Sine, 220, 2).Normalise(0.5f).ToClip("music"), 0.4f, true);
    std::vector<ClipPtr> clips;
    std::vector<VoiceId> voices;
    for (int i = 0; i < c.clips; ++i) {
        clips.push_back(Struck("shot" + std::to_string(i), c.peak, 0.2f));
        for (int k = 0; k < c.startsPerClip; ++k) {
            voices.push_back(audio.Play(clips.back(), c.volume, false));
            EXPECT_LE(audio.mixPeak(), 1.0f + 1e-5f) << "after start " << voices.size();
        }
    }
    EXPECT_EQ(audio.voiceCount(), 1 + c.voices);
    EXPECT_FLOAT_EQ(audio.heardVolume(music), 0.4f) << "what plays already keeps its level";
    EXPECT_FLOAT_EQ(audio.heardVolume(voices.front()), c.volume) << "the first start is heard as asked";
    // As the sounds die away every voice gets its own level back, the mix still within bounds.
    for (int frame = 0; frame < 8; ++frame) {
        audio.Update(Time::kFixedStep);
        EXPECT_LE(audio.mixPeak(), 1.0f + 1e-5f) << "frame " << frame;
    }
    for (VoiceId v : voices) {
        EXPECT_TRUE(audio.IsPlaying(v));
        EXPECT_FLOAT_EQ(audio.heardVolume(v), c.volume);
    }
}

INSTANTIATE_TEST_SUITE_P(Bursts, MixBurst,
                         testing::Values(
                             // The board's replay: one sound asked for once per diagonal, all in one frame.
                             BurstCase{"OneClipNineteenTimes", 1, 19, 0.4f, 1, 1},
                             BurstCase{"LoudClipsTogether", 6, 1, 0.9f, 0.8f, 6},
                             BurstCase{"QuietClipsFitWhole", 3, 1, 0.15f, 1, 3},
                             BurstCase{"ManyClipsTwiceEach", 12, 2, 0.6f, 0.8f, 12}),
                         testing_support::CaseName());

TEST(MixLevels, AOneShotStartedInALaterFrameHasAVoiceOfItsOwn) {
    SilentAudioBackend audio;
    ClipPtr pop = Struck("pop", 0.3f, 0.5f);
    const VoiceId first = audio.Play(pop, 0.5f, false);
    EXPECT_EQ(audio.Play(pop, 1, false), first) << "the same frame: merged, at the louder level";
    EXPECT_FLOAT_EQ(audio.volume(first), 1);
    audio.Update(Time::kFixedStep);
    EXPECT_NE(audio.Play(pop, 1, false), first);
    EXPECT_EQ(audio.voiceCount(), 2);
    EXPECT_NE(audio.Play(pop, 1, true), audio.Play(pop, 1, true)) << "loops are never merged";
}

TEST(MixLevels, TheMasterLevelFadesOutAndBackOverItsTime) {
    SilentAudioBackend audio;
    const VoiceId tick = audio.Play(Struck("tick", 0.5f, 0.3f), 0.8f, true);
    audio.FadeMaster(0, 0.12f);
    EXPECT_FLOAT_EQ(audio.heardVolume(tick), 0.8f) << "a fade starts from where it is";
    for (int i = 0; i < 3; ++i) audio.Update(Time::kFixedStep);
    EXPECT_NEAR(audio.masterLevel(), 0.583f, 0.01f);
    EXPECT_NEAR(audio.heardVolume(tick), 0.8f * 0.583f, 0.01f);
    for (int i = 0; i < 5; ++i) audio.Update(Time::kFixedStep);
    EXPECT_EQ(audio.heardVolume(tick), 0);
    EXPECT_TRUE(audio.IsPlaying(tick)) << "held, not stopped";
    audio.FadeMaster(1, 0);
    EXPECT_FLOAT_EQ(audio.heardVolume(tick), 0.8f) << "no fade: at once";
}

TEST(AudioClipPeaks, ThePeakAheadNeverUnderstatesWhatIsLeft) {
    ClipPtr clip = Struck("decay", 0.8f, 0.5f);
    EXPECT_FLOAT_EQ(clip->PeakFrom(0), clip->peak());
    float previous = clip->peak();
    for (float t = 0; t < 0.5f; t += 0.013f) {
        const int from = int(t * AudioClip::kFrequency);
        float truth = 0;
        for (size_t i = size_t(from); i < clip->samples().size(); ++i)
            truth = std::max(truth, std::fabs(clip->samples()[i]));
        EXPECT_GE(clip->PeakFrom(t), truth) << t;
        EXPECT_LE(clip->PeakFrom(t), previous) << "it only falls";
        previous = clip->PeakFrom(t);
    }
    EXPECT_LT(clip->PeakFrom(0.4f), 0.2f * clip->peak()) << "a decaying sound leaves room";
    EXPECT_EQ(clip->PeakFrom(0.6f), 0);
}

}  // namespace
}  // namespace engine
