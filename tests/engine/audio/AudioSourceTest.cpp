/*
 * Plays clips through an AudioSource in a scene and checks the outcome at the backend. The silent
 * backend makes this possible without a device: it logs what was started, and tells for each voice
 * whether it still plays and how loud. Time moves only when a test steps the scene, so clip
 * lengths can be checked to the exact frame. The fixture's members build on one another in order:
 * backend, scene, then the source living in that scene.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/Synth.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// The backend is lent to the scene, as the app does, so it is declared first and outlives it.
class AudioSourceTest : public testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            scene_.Step(Time::kFixedStep);
        }
    }
    float VolumeOf(VoiceId v) const { return audio_.volume(v); }
    // Needs at least one sound started before, as it reads the last entry of the log.
    VoiceId LastVoice() const { return audio_.played().back().voice; }

    SilentAudioBackend audio_;
    Scene scene_{SceneServices{.audio = &audio_, .seed = 1}};
    // The scene owns the source, so this pointer dangles once a test destroys its object.
    AudioSource* source_ = scene_.CreateObject("speaker")->AddComponent<AudioSource>();
    ClipPtr tick_ = Synth::Tone(Wave::Square, 1200, 0.1f).ToClip("tick");  // 6 frames
    ClipPtr star_ = Synth::Tone(Wave::Sine, 880, 0.5f).ToClip("star");     // 30 frames
};

TEST_F(AudioSourceTest, PlayUsesClipVolumeAndLoopAndRestarts) {
    source_->SetClip(tick_);
    source_->SetVolume(0.6f);
    source_->SetLoop(true);
    source_->Play();
    EXPECT_TRUE(source_->isPlaying());
    VoiceId first = LastVoice();
    EXPECT_FLOAT_EQ(audio_.played().back().volume, 0.6f);
    EXPECT_TRUE(audio_.played().back().loop);
    // Sixty frames are ten lengths of the 6-frame tick, so only looping can keep it playing.
    Frames(60);
    EXPECT_TRUE(source_->isPlaying());

    source_->Play();  // restarts on a fresh voice, never two at once
    EXPECT_FALSE(audio_.IsPlaying(first));
    EXPECT_EQ(audio_.voiceCount(), 1);

    source_->Stop();
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_EQ(audio_.voiceCount(), 0);
}

TEST_F(AudioSourceTest, NonLoopingPlayEndsWithItsClip) {
    source_->SetClip(tick_);
    source_->Play();
    // Stops one frame short of the clip's six, so the end is pinned from both sides.
    Frames(5);
    EXPECT_TRUE(source_->isPlaying());
    Frames(1);
    EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioSourceTest, OneShotPlaysOnTopScaledBySourceVolume) {
    source_->SetClip(tick_);
    source_->SetLoop(true);
    source_->SetVolume(0.8f);
    source_->Play();
    VoiceId shot = source_->PlayOneShot(star_, 0.5f);
    // The shot's own 0.5 times the source's 0.8.
    EXPECT_FLOAT_EQ(VolumeOf(shot), 0.4f);
    EXPECT_EQ(audio_.played().back().clip, "star");
    EXPECT_FALSE(audio_.played().back().loop);
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_EQ(audio_.voiceCount(), 2);

    // Stop ends the source's own sound; the one-shot plays out (the continue countdown's tick
    // stops without cutting a star sound on the same source).
    source_->Stop();
    EXPECT_TRUE(audio_.IsPlaying(shot));
    // The star lasts 0.5 s, which is 30 frames at 60 a second. No frame has passed since it
    // started, so this brings it exactly to its end.
    Frames(30);
    EXPECT_FALSE(audio_.IsPlaying(shot));
}

TEST_F(AudioSourceTest, ChangingClipKeepsPlayingSoundUntilNextPlay) {
    source_->SetClip(star_);
    source_->Play();
    // Setting a clip only chooses what the next Play starts; the log's last entry must still be
    // the star.
    source_->SetClip(tick_);
    EXPECT_EQ(audio_.played().back().clip, "star");
    EXPECT_TRUE(source_->isPlaying());
    source_->Play();
    EXPECT_EQ(audio_.played().back().clip, "tick");
}

TEST_F(AudioSourceTest, VolumeAndMuteActOnPlayingSoundAtOnce) {
    source_->SetClip(star_);
    source_->SetVolume(0.5f);
    source_->Play();
    VoiceId voice = LastVoice();
    // Out of range on purpose: the source clamps it to 1, and the voice already playing follows
    // without a new Play.
    source_->SetVolume(2.0f);
    EXPECT_EQ(source_->volume(), 1.0f);
    EXPECT_EQ(VolumeOf(voice), 1.0f);

    source_->SetMute(true);
    EXPECT_EQ(VolumeOf(voice), 0.0f);
    EXPECT_TRUE(source_->isPlaying());  // muted, not stopped
    // A one-shot begun while muted still gets a voice, but at volume 0.
    EXPECT_EQ(VolumeOf(source_->PlayOneShot(tick_)), 0.0f);
    source_->SetMute(false);
    EXPECT_EQ(VolumeOf(voice), 1.0f);
}

// Covers the two ways a source can be off: its object inactive, or the component itself disabled.
// In both states Play is refused rather than put off, so coming back makes no sound until Play is
// called again.
TEST_F(AudioSourceTest, InactiveSourcePlaysNothingAndDisablingStopsIt) {
    source_->SetClip(star_);
    source_->SetLoop(true);
    source_->Play();
    source_->sceneObject().SetActive(false);
    EXPECT_FALSE(source_->isPlaying());
    source_->Play();
    EXPECT_FALSE(source_->PlayOneShot(tick_));
    EXPECT_EQ(audio_.voiceCount(), 0);

    source_->sceneObject().SetActive(true);
    source_->SetEnabled(false);
    source_->Play();
    EXPECT_EQ(audio_.voiceCount(), 0);
    source_->SetEnabled(true);
    source_->Play();
    EXPECT_TRUE(source_->isPlaying());
}

TEST_F(AudioSourceTest, NoClipPlaysNothing) {
    source_->Play();
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_FALSE(source_->PlayOneShot(nullptr));
    // The log is empty, so nothing reached the backend at all, which a voice count of 0 alone
    // would not show.
    EXPECT_TRUE(audio_.played().empty());
}

TEST_F(AudioSourceTest, DestroyedSourceStopsItsOwnVoice) {
    source_->SetClip(star_);
    source_->SetLoop(true);
    source_->Play();
    VoiceId shot = source_->PlayOneShot(tick_);
    scene_.Destroy(&source_->sceneObject());
    // The one voice left is the one-shot, which belongs to the backend once started; the looping
    // star went with its source.
    EXPECT_EQ(audio_.voiceCount(), 1);
    EXPECT_TRUE(audio_.IsPlaying(shot));
}

// With no backend lent, the scene owns a silent one; tearing the scene down with a source
// still playing must stop the voice before that backend goes (AddressSanitizer checks it).
TEST(AudioSourceSceneTest, SceneOwnedSilentBackendOutlivesPlayingSources) {
    // Only the seed is given, so the audio pointer is null and the scene falls back on its own
    // backend.
    auto scene = std::make_unique<Scene>(SceneServices{.seed = 1});
    EXPECT_TRUE(scene->audio().IsSilent());
    auto* source = scene->CreateObject("speaker")->AddComponent<AudioSource>();
    source->SetClip(Synth::Tone(Wave::Sine, 440, 1).ToClip("hum"));
    source->SetLoop(true);
    source->Play();
    EXPECT_EQ(scene->audio().voiceCount(), 1);
    scene.reset();
}

}  // namespace
}  // namespace engine
