/*
 * Drives the OpenAL backend on a device that makes no sound and checks which voices are alive
 * after each call. A test opens its own backend, starts voices with Play, and then uses the
 * returned ids to ask about them, change them or stop them. The fixture picks the driver before
 * the test body runs and collects log lines meanwhile, so a test also fails when a line at any
 * level but Info was logged.
 */
#include "engine/audio/OpenAlAudioBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Runs against OpenAL Soft's null device, which mixes into nothing in real time: the real
// path without a sound card. The variable must be set before OpenAL first initialises.
class OpenAlAudioBackendTest : public testing::Test {
protected:
    void SetUp() override {
        // The last argument overwrites a value already in the environment, so a driver chosen
        // there cannot bring in real hardware.
        setenv("ALSOFT_DRIVERS", "null", 1);
        sink_ = Log::AddSink([this](LogLevel level, std::string_view line) {
            // Info lines are kept apart because the fallback test expects one, while a line at
            // another level fails the test in TearDown.
            if (level != LogLevel::Info)
                problems_.emplace_back(line);
            else
                infos_.emplace_back(line);
        });
    }
    void TearDown() override {
        // The sink captures this, so it has to go before the fixture does. A test's backend is a
        // local and is already closed here, so lines logged while closing count too.
        Log::RemoveSink(sink_);
        // The message after << is evaluated only on failure, so front() is never called on an
        // empty vector.
        EXPECT_TRUE(problems_.empty()) << problems_.front();
    }

    // Long enough that no sound ends by itself while a test runs.
    ClipPtr clip_ = Synth::Tone(Wave::Triangle, 660, 3.0f, 0.5f).Fade(0.005f, 0.005f).ToClip("tone");
    std::vector<std::string> problems_, infos_;
    int sink_ = 0;
};

TEST_F(OpenAlAudioBackendTest, PlaysSetsVolumeAndStops) {
    auto audio = OpenAlAudioBackend::Open();
    ASSERT_NE(audio, nullptr) << "the null device should open";
    EXPECT_FALSE(audio->IsSilent());
    audio->Prepare(clip_);

    VoiceId shot = audio->Play(clip_, 0.8f, false);
    VoiceId loop = audio->Play(clip_, 0.3f, true);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(audio->IsPlaying(shot));
    EXPECT_TRUE(audio->IsPlaying(loop));
    audio->SetVolume(shot, 0.1f);
    audio->Update(1.0f / 60);
    EXPECT_EQ(audio->voiceCount(), 2);

    audio->Stop(shot);
    EXPECT_FALSE(audio->IsPlaying(shot));
    EXPECT_TRUE(audio->IsPlaying(loop));
    audio->StopAll();
    EXPECT_FALSE(audio->IsPlaying(loop));
    audio->Update(1.0f / 60);
    EXPECT_EQ(audio->voiceCount(), 0);
}

TEST_F(OpenAlAudioBackendTest, StealsOldestOneShotWhenFull) {
    auto audio = OpenAlAudioBackend::Open();
    ASSERT_NE(audio, nullptr);
    VoiceId loop = audio->Play(clip_, 1, true);
    // Distinct clips: one clip started again in the same frame would share its voice.
    std::vector<ClipPtr> clips;
    std::vector<VoiceId> shots;
    // The loop already holds one voice, so kMaxVoices more plays are exactly one too many. The
    // last shot therefore costs one voice, which must be the first shot and not the older loop.
    for (int i = 1; i <= AudioBackend::kMaxVoices; ++i) {
        clips.push_back(Synth::Tone(Wave::Sine, 440, 1.0f).ToClip("shot"));
        shots.push_back(audio->Play(clips.back(), 0.1f, false));
    }
    EXPECT_EQ(audio->voiceCount(), AudioBackend::kMaxVoices);
    EXPECT_TRUE(audio->IsPlaying(loop));
    EXPECT_FALSE(audio->IsPlaying(shots.front()));
    EXPECT_TRUE(audio->IsPlaying(shots.back()));
}

TEST_F(OpenAlAudioBackendTest, UnloadWhilePlayingStopsAndFreesClip) {
    auto audio = OpenAlAudioBackend::Open();
    ASSERT_NE(audio, nullptr);
    ClipPtr other = Synth::Tone(Wave::Sine, 440, 1.0f).ToClip("other");
    VoiceId a = audio->Play(clip_, 1, true);
    VoiceId b = audio->Play(other, 1, false);
    audio->Unload(*clip_);  // a buffer still attached to a source would refuse deletion
    EXPECT_FALSE(audio->IsPlaying(a));
    EXPECT_TRUE(audio->IsPlaying(b));
    EXPECT_TRUE(audio->Play(clip_, 1, false));  // uploads again
}

TEST_F(OpenAlAudioBackendTest, SkipsClipsWithNothingToPlay) {
    auto audio = OpenAlAudioBackend::Open();
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->Play(nullptr, 1, false));
    EXPECT_FALSE(audio->Play(Synth().ToClip("empty"), 1, false));
    EXPECT_EQ(audio->voiceCount(), 0);
}

TEST_F(OpenAlAudioBackendTest, CreateBestFallsBackToSilentWhenNoDeviceOpens) {
    auto best = OpenAlAudioBackend::CreateBest("no such device");
    ASSERT_NE(best, nullptr);
    EXPECT_TRUE(best->IsSilent());
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(best.get()), nullptr);
    ASSERT_EQ(infos_.size(), 1u);
    EXPECT_NE(infos_[0].find("no sound device"), std::string::npos) << infos_[0];

    // Opened after the log check, so a line it writes cannot upset the count of one.
    auto real = OpenAlAudioBackend::CreateBest();
    EXPECT_FALSE(real->IsSilent());
}

}  // namespace
}  // namespace engine
