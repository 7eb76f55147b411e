/*
 * Checks a backend that makes no sound but still keeps count of voices, ends them when their time
 * is up, clamps volumes and logs what was played. The tests move time themselves by calling Update
 * with the fixed step, so the results do not depend on how fast the machine is. Voices are
 * followed through the ids that Play returns, and an id must stay dead once its voice has ended,
 * been stopped or been stolen.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// The pitch does not matter to these tests, which look at a clip's name and length.
ClipPtr ClipOfLength(const char* name, float seconds) {
    return Synth::Tone(Wave::Sine, 440, seconds, 0.5f).ToClip(name);
}

void Frames(AudioBackend& audio, int frames) {
    for (int i = 0; i < frames; ++i) audio.Update(Time::kFixedStep);
}

class SilentOneShotTimingTest : public testing::TestWithParam<float> {};

TEST_P(SilentOneShotTimingTest, OneShotEndsAfterItsLength) {
    SilentAudioBackend audio;
    ClipPtr clip = ClipOfLength("shot", GetParam());
    // The number of steps that first covers the clip. Taking off 1e-3 keeps a rounding error from
    // adding a frame: with a step of 1/60 s, 0.1 s is 6 steps, but a quotient of 6.0000001 would
    // round up to 7.
    int frames = int(std::ceil(clip->length() / Time::kFixedStep - 1e-3));
    VoiceId voice = audio.Play(clip, 1, false);
    // For the clip shorter than a frame this is zero updates, so the voice is checked straight
    // after Play.
    Frames(audio, frames - 1);
    EXPECT_TRUE(audio.IsPlaying(voice));
    Frames(audio, 1);
    EXPECT_FALSE(audio.IsPlaying(voice));
    EXPECT_EQ(audio.voiceCount(), 0);
}

// Whole frames, a length between frames, and one shorter than a frame.
// Named by the clip's length in milliseconds.
INSTANTIATE_TEST_SUITE_P(Lengths, SilentOneShotTimingTest, testing::Values(0.1f, 0.25f, 0.37f, 0.005f),
                         [](const testing::TestParamInfo<float>& p) {
                             // Rounding matters, as a float product can land just below the whole
                             // number and would be cut to one less. 0.37 gives Ms370.
                             return "Ms" + std::to_string(std::lround(p.param * 1000));
                         });

TEST(SilentAudioBackendTest, LoopPlaysUntilStopped) {
    SilentAudioBackend audio;
    VoiceId loop = audio.Play(ClipOfLength("tick", 0.1f), 0.5f, true);
    Frames(audio, 600);
    EXPECT_TRUE(audio.IsPlaying(loop));
    audio.Stop(loop);
    EXPECT_FALSE(audio.IsPlaying(loop));
    audio.Stop(loop);  // again: harmless
}

TEST(SilentAudioBackendTest, FullVoicesStealOldestOneShotAndSpareLoops) {
    SilentAudioBackend audio;
    ClipPtr clip = ClipOfLength("shot", 1.0f);
    VoiceId loop = audio.Play(clip, 1, true);
    // Distinct clips: one clip started again in the same frame would share its voice.
    std::vector<ClipPtr> clips;
    std::vector<VoiceId> shots;
    // Starts at 1 because the loop holds a voice already, so the shots fill the rest exactly and
    // nothing is stolen yet.
    for (int i = 1; i < AudioBackend::kMaxVoices; ++i) {
        clips.push_back(ClipOfLength("shot", 1.0f));
        shots.push_back(audio.Play(clips.back(), 1, false));
    }
    ASSERT_EQ(audio.voiceCount(), AudioBackend::kMaxVoices);

    // One play too many. It uses the loop's clip in the same frame and still needs a voice of its
    // own, which shots[0] gives up although the loop is older.
    VoiceId late = audio.Play(clip, 1, false);
    EXPECT_TRUE(audio.IsPlaying(late));
    EXPECT_TRUE(audio.IsPlaying(loop));
    EXPECT_FALSE(audio.IsPlaying(shots[0]));
    EXPECT_TRUE(audio.IsPlaying(shots[1]));
    EXPECT_EQ(audio.voiceCount(), AudioBackend::kMaxVoices);

    // The stolen id stays dead: stopping it leaves the voice that took its slot alone.
    audio.Stop(shots[0]);
    EXPECT_TRUE(audio.IsPlaying(late));
}

TEST(SilentAudioBackendTest, OnlyLoopsPlayingStealsOldestLoop) {
    SilentAudioBackend audio;
    ClipPtr clip = ClipOfLength("hum", 0.5f);
    std::vector<VoiceId> loops;
    // The same clip starts again and again in one frame, yet each loop must get its own voice. If
    // loops shared one, loops[0] could not end below while loops[1] plays on.
    for (int i = 0; i < AudioBackend::kMaxVoices; ++i) loops.push_back(audio.Play(clip, 1, true));
    // With no one-shot to take, the new sound is still not refused: the oldest loop gives way.
    VoiceId late = audio.Play(clip, 1, false);
    EXPECT_TRUE(audio.IsPlaying(late));
    EXPECT_FALSE(audio.IsPlaying(loops[0]));
    EXPECT_TRUE(audio.IsPlaying(loops[1]));
}

TEST(SilentAudioBackendTest, LogsPlaysWithClampedVolumeAndKeepsOnlyLatest) {
    SilentAudioBackend audio;
    ClipPtr a = ClipOfLength("a", 0.1f), b = ClipOfLength("b", 0.1f);
    VoiceId loud = audio.Play(a, 1.5f, false);
    audio.Play(b, 0.25f, true);
    ASSERT_EQ(audio.played().size(), 2u);
    EXPECT_EQ(audio.played()[0].clip, "a");
    EXPECT_EQ(audio.played()[0].volume, 1.0f);
    EXPECT_EQ(audio.played()[0].voice, loud);
    EXPECT_EQ(audio.played()[1].clip, "b");
    EXPECT_EQ(audio.played()[1].volume, 0.25f);
    EXPECT_TRUE(audio.played()[1].loop);

    // With the two plays above, this goes two past the capacity, so the oldest entries, a among
    // them, drop out. Plays of one clip in the same frame must each be logged, or the log would
    // not fill.
    for (size_t i = 0; i < SilentAudioBackend::kLogCapacity; ++i) audio.Play(b, 0.5f, false);
    ASSERT_EQ(audio.played().size(), SilentAudioBackend::kLogCapacity);
    EXPECT_EQ(audio.played().front().clip, "b");
    audio.ClearPlayed();
    EXPECT_TRUE(audio.played().empty());
}

TEST(SilentAudioBackendTest, SetVolumeActsOnPlayingVoiceOnly) {
    SilentAudioBackend audio;
    VoiceId voice = audio.Play(ClipOfLength("a", 0.1f), 0.5f, false);
    audio.SetVolume(voice, 0.2f);
    EXPECT_FLOAT_EQ(audio.volume(voice), 0.2f);
    audio.SetVolume(voice, -1);
    EXPECT_EQ(audio.volume(voice), 0.0f);
    audio.Stop(voice);
    // Setting the volume of a stopped voice must leave no trace, and volume() reads 0 for an id
    // that no longer plays.
    audio.SetVolume(voice, 1);
    EXPECT_EQ(audio.volume(voice), 0.0f);
}

TEST(SilentAudioBackendTest, NothingToPlayGivesEmptyVoice) {
    SilentAudioBackend audio;
    EXPECT_FALSE(audio.Play(nullptr, 1, false));
    EXPECT_FALSE(audio.Play(Synth().ToClip("empty"), 1, true));
    // A play that starts nothing is not logged either.
    EXPECT_TRUE(audio.played().empty());
    EXPECT_FALSE(audio.IsPlaying(VoiceId{}));
}

TEST(SilentAudioBackendTest, UnloadAndStopAllEndVoices) {
    SilentAudioBackend audio;
    ClipPtr a = ClipOfLength("a", 1), b = ClipOfLength("b", 1);
    VoiceId va = audio.Play(a, 1, true), vb = audio.Play(b, 1, false);
    // Unloading ends the voices that use the clip, even a looping one, and leaves those of other
    // clips running.
    audio.Unload(*a);
    EXPECT_FALSE(audio.IsPlaying(va));
    EXPECT_TRUE(audio.IsPlaying(vb));
    audio.StopAll();
    EXPECT_FALSE(audio.IsPlaying(vb));
    EXPECT_EQ(audio.voiceCount(), 0);
}

}  // namespace
}  // namespace engine
