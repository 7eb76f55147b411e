/*
 * Drives the sound manager against a silent backend that logs each play, so the tests read clip,
 * volume and loop flag instead of listening. The fixture points the global preference access at
 * its own store, builds a scene on the backend and lets the manager be created on demand. A table
 * pairs the plain effects with their clip, source and scale; separate tests cover the ticking
 * loop, the star index, the preference switches and the music. The log grows until it is cleared,
 * so a test that expects a single play clears it first.
 */
#include "game/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/Synth.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/scene/Scene.h"
#include "game/foundation/Consts.h"
#include "game/foundation/PrefsUtils.h"

namespace Quarn {
namespace {

// The two effect sources get distinct volumes, so a play's logged volume tells which source
// played it and at what scale.
constexpr float kMainVolume = 0.8f;
// The products stay apart as well: full scale gives 0.8 or 0.6, and on the second source a scale
// of 0.5 gives 0.3 and one of 0.3 gives 0.18.
constexpr float kSecondVolume = 0.6f;

// The scene borrows both the store and the backend, and PrefsUtils borrows the store, so SetUp and
// TearDown must keep that global pointer valid. The manager belongs to the scene; sound_ is a
// plain pointer to it.
class SoundManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // The store is global state, so the earlier one is kept for TearDown to put back.
        previous_ = PrefsUtils::GetStore();
        PrefsUtils::SetStore(&store_);
        // Comes after the store swap, so whatever the manager reads from the preferences comes
        // from store_.
        sound_ = SoundManager::Instance();
        ASSERT_NE(sound_, nullptr);
        sound_->m_SFXSource->SetVolume(kMainVolume);
        sound_->m_BackupSFXSource->SetVolume(kSecondVolume);
    }
    // Runs before the members are destroyed, so PrefsUtils is not left pointing at a dead store_.
    void TearDown() override { PrefsUtils::SetStore(previous_); }

    const std::deque<engine::SilentAudioBackend::PlayRecord>& played() const { return audio_.played(); }
    // Expects exactly one record since the last ClearPlayed. The clip is matched by name, so the
    // check relies on clip names being distinct, and the clip passed in must not be null.
    void ExpectOnlyPlay(const engine::ClipPtr& clip, float volume, bool loop = false) {
        ASSERT_EQ(played().size(), 1u);
        EXPECT_EQ(played().back().clip, clip->name());
        EXPECT_FLOAT_EQ(played().back().volume, volume);
        EXPECT_EQ(played().back().loop, loop);
    }

    // Declared before the scene: the backend is lent to it and must outlive it.
    engine::MemoryPreferenceStore store_;
    engine::SilentAudioBackend audio_;
    engine::Scene scene_{engine::SceneServices{.audio = &audio_, .prefs = &store_, .seed = 7}};
    engine::PreferenceStore* previous_ = nullptr;
    SoundManager* sound_ = nullptr;
};

// One plain effect and what its play should log. Both function pointers take the manager as an
// argument because the table is built before any test has one; lambdas without captures convert to
// them.
struct EffectCase {
    const char* name;
    void (*play)(SoundManager&);
    const engine::ClipPtr& (*clip)(const SoundManager&);
    float sourceVolume;
    float scale;
};

// The expected volume is sourceVolume times scale. Box opening and game start are the two effects
// played below full scale, at 0.5 and 0.3.
const EffectCase kEffects[] = {
    {"PlayClick", [](SoundManager& s) { s.PlayClick(); },
     [](const SoundManager& s) -> const engine::ClipPtr& { return s.m_ClickClip; }, kMainVolume, 1},
    {"PlayPlacedBlock", [](SoundManager& s) { s.PlayPlacedBlock(); },
     [](const SoundManager& s) -> const engine::ClipPtr& { return s.m_PlacedBlockClip; }, kMainVolume, 1},
    {"PlayPlacedFailed", [](SoundManager& s) { s.PlayPlacedFailed(); },
     [](const SoundManager& s) -> const engine::ClipPtr& { return s.m_PlacedFailedClip; }, kMainVolume, 1},
    {"PlayLose", [](SoundManager& s) { s.PlayLose(); },
     [](const SoundManager& s) -> const engine::ClipPtr& { return s.m_LoseClip; }, kMainVolume, 1},
    {"PlayHighscore", [](SoundManager& s) { s.PlayHighscore(); },
     [](const SoundManager& s) -> const engine::ClipPtr& { return s.m_HighscoreClip; }, kMainVolume, 1},
    {"PlaySpin", [](SoundManager& s) { s.PlaySpin(); },
     [](const SoundManager& s) -> const engine::ClipPtr& { return s.m_SpinClip; }, kMainVolume, 1},
    {"PlayFireWork", [](SoundManager& s) { s.PlayFireWork(); },
     [](const SoundManager& s) -> const engine::ClipPtr& { return s.m_FireworkClip; }, kMainVolume, 1},
    {"PlayParticleCollision", [](SoundManager& s) { s.PlayParticleCollision(); },
     [](const SoundManager& s) -> const engine::ClipPtr& { return s.m_BrokenBlockCollisionClip; }, kSecondVolume, 1},
    {"PlayGotSpin", [](SoundManager& s) { s.PlayGotSpin(); },
     [](const SoundManager& s) -> const engine::ClipPtr& { return s.m_GotSpinClip; }, kSecondVolume, 1},
    {"PlayBomb", [](SoundManager& s) { s.PlayBomb(); },
     [](const SoundManager& s) -> const engine::ClipPtr& { return s.m_BombClip; }, kSecondVolume, 1},
    {"PlayBoxOpening", [](SoundManager& s) { s.PlayBoxOpening(); },
     [](const SoundManager& s) -> const engine::ClipPtr& { return s.m_BoxOpeningClip; }, kSecondVolume, 0.5f},
    {"PlayBoosterIconFlying", [](SoundManager& s) { s.PlayBoosterIconFlying(); },
     [](const SoundManager& s) -> const engine::ClipPtr& { return s.m_BoosterIconFlyingClip; }, kSecondVolume, 1},
    {"PlayVoiceGood", [](SoundManager& s) { s.PlayVoiceGood(); },
     [](const SoundManager& s) -> const engine::ClipPtr& { return s.m_GoodClip; }, kSecondVolume, 1},
    {"PlayVoiceGreat", [](SoundManager& s) { s.PlayVoiceGreat(); },
     [](const SoundManager& s) -> const engine::ClipPtr& { return s.m_GreatClip; }, kSecondVolume, 1},
    {"PlayVoicePerfect", [](SoundManager& s) { s.PlayVoicePerfect(); },
     [](const SoundManager& s) -> const engine::ClipPtr& { return s.m_PerfectClip; }, kSecondVolume, 1},
    {"PlayStartGame", [](SoundManager& s) { s.PlayStartGame(); },
     [](const SoundManager& s) -> const engine::ClipPtr& { return s.m_StartGameClip; }, kSecondVolume, 0.3f},
};

TEST_F(SoundManagerTest, CreatedOnDemandHasItsSourcesAndEveryClip) {
    EXPECT_EQ(sound_->sceneObject().name(), "Quarn::SoundManager (Singleton)");
    // Three sources, and the checks below show that the three fields point to three different
    // ones.
    EXPECT_EQ(sound_->sceneObject().GetComponents<engine::AudioSource>().size(), 3u);
    EXPECT_NE(sound_->m_BackgroundSource, sound_->m_SFXSource);
    EXPECT_NE(sound_->m_SFXSource, sound_->m_BackupSFXSource);
    EXPECT_NE(sound_->m_BackgroundSource, sound_->m_BackupSFXSource);
    // Each effect's clip is there before anything has been played, unlike the music loop.
    for (const EffectCase& c : kEffects) EXPECT_TRUE(c.clip(*sound_)) << c.name;
    EXPECT_FALSE(sound_->m_BackgroundClip) << "the music loop is made when first played";
    EXPECT_TRUE(sound_->m_TickTimerClip);
    EXPECT_TRUE(sound_->m_BreakBlockStyle1Clip);
    EXPECT_TRUE(sound_->m_BreakBlockStyle2Clip);
    EXPECT_GE(sound_->m_AddStarClips.size(), 3u);
    EXPECT_EQ(SoundManager::Instance(), sound_);
}

// A scene may set some of the manager's fields by hand. Those must survive, and the manager fills
// in just the gaps.
TEST_F(SoundManagerTest, KeepsWhatTheSceneWired) {
    // The instance from SetUp has to go first, or Instance would keep returning it. The step lets
    // the destruction take effect, and sound_ must not be used after it.
    scene_.Destroy(sound_);
    scene_.Step(engine::Time::kFixedStep);
    ASSERT_FALSE(SoundManager::s_InstanceExists());

    engine::ClipPtr custom = engine::Synth::Tone(engine::Wave::Sine, 440, 0.1f).ToClip("custom_click");
    engine::SceneObject* obj = scene_.CreateObject("Sound");
    engine::AudioSource* main = nullptr;
    SoundManager* wired = nullptr;
    {
        // The fields are wired before this scope closes, so the manager's own setup has to respect
        // what it finds in them.
        engine::Scene::BuildScope build(scene_);
        main = obj->AddComponent<engine::AudioSource>();
        wired = obj->AddComponent<SoundManager>();
        wired->m_SFXSource = main;
        wired->m_ClickClip = custom;
    }
    // The wired component is taken as the instance; no second manager is created on demand.
    EXPECT_EQ(SoundManager::Instance(), wired);
    EXPECT_EQ(wired->m_SFXSource, main);
    EXPECT_EQ(wired->m_ClickClip, custom);
    // A clip that was not wired is still supplied.
    EXPECT_TRUE(wired->m_BombClip);
    EXPECT_EQ(obj->GetComponents<engine::AudioSource>().size(), 3u);  // the two missing ones made
}

TEST_F(SoundManagerTest, EachEffectPlaysItsClipOnceOnItsSource) {
    for (const EffectCase& c : kEffects) {
        SCOPED_TRACE(c.name);
        // Clears the previous row's play, or the count of one would fail from the second row on.
        audio_.ClearPlayed();
        c.play(*sound_);
        ExpectOnlyPlay(c.clip(*sound_), c.sourceVolume * c.scale);
    }
}

TEST_F(SoundManagerTest, SoundSwitchOffSilencesEveryEffectButTheTickStillStops) {
    // The tick is started while sound is still on, to see what the switch does to a loop that is
    // already running.
    sound_->PlayTickTimer();
    ASSERT_TRUE(sound_->m_BackupSFXSource->isPlaying());
    PrefsUtils::SetInt(Consts::PREFS_SOUND_SWITCH, 0);
    // Block selection has its own switch, off when absent. Turning it on here means the silence
    // below can come from the sound switch alone.
    PrefsUtils::SetBool(Consts::PREFS_ENABLE_SOUND_SELECT_BLOCK, true);
    // Drops the record of the tick's start, so the log shows just the plays attempted after
    // switching off.
    audio_.ClearPlayed();

    for (const EffectCase& c : kEffects) c.play(*sound_);
    sound_->PlayChooseBlock();
    sound_->PlayBreakSingleBlock();
    sound_->PlayAddStar(1);
    sound_->PlayTickTimer();
    EXPECT_TRUE(played().empty());
    EXPECT_TRUE(sound_->m_BackupSFXSource->isPlaying()) << "switching off cuts nothing off";

    // Stopping works regardless of the switch; otherwise a tick started earlier would loop on with
    // sound off.
    sound_->StopTickTimer();
    EXPECT_FALSE(sound_->m_BackupSFXSource->isPlaying());
    EXPECT_FALSE(sound_->m_BackupSFXSource->loop());
    // No voice is left in the backend, so the stop reached it and not just the source's flag.
    EXPECT_EQ(audio_.voiceCount(), 0);
}

TEST_F(SoundManagerTest, TickLoopsOnTheSecondSourceUnderItsOneShots) {
    sound_->PlayTickTimer();
    ExpectOnlyPlay(sound_->m_TickTimerClip, kSecondVolume, true);
    // The bomb shares the second source with the tick. It must neither replace the looping clip
    // nor end the loop when it finishes.
    sound_->PlayBomb();
    for (int i = 0; i < 120; ++i) scene_.Step(engine::Time::kFixedStep);
    EXPECT_TRUE(sound_->m_BackupSFXSource->isPlaying());
    EXPECT_EQ(sound_->m_BackupSFXSource->clip(), sound_->m_TickTimerClip);

    sound_->StopTickTimer();
    EXPECT_FALSE(sound_->m_BackupSFXSource->isPlaying());
    EXPECT_FALSE(sound_->m_BackupSFXSource->loop());
}

// With three clips last is 2: index -3 plays clip 0, while 3 and 99 both play clip 2.
TEST_F(SoundManagerTest, AddStarIndexIsClamped) {
    int last = int(sound_->m_AddStarClips.size()) - 1;
    const struct {
        int index;
        int expected;
    } cases[] = {{-3, 0}, {0, 0}, {1, 1}, {last, last}, {last + 1, last}, {99, last}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        audio_.ClearPlayed();
        sound_->PlayAddStar(c.index);
        ExpectOnlyPlay(sound_->m_AddStarClips[size_t(c.expected)], kSecondVolume);
    }
}

// Only a stored 1, or no value at all, reads as on. A stored 2 reads as off, so the first switch
// writes 1 and the second writes 0: what comes back is the off state, not the number 2.
TEST_F(SoundManagerTest, SwitchSoundTwiceRestoresTheFirstValue) {
    const struct {
        const char* name;
        std::optional<int> stored;
        int afterFirst;
    } cases[] = {{"absent", std::nullopt, 0}, {"on", 1, 0}, {"off", 0, 1}, {"two reads as off", 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts without a stored switch, so the absent case does not see the previous
        // row's value.
        store_.DeleteAll();
        if (c.stored) PrefsUtils::SetInt(Consts::PREFS_SOUND_SWITCH, *c.stored);
        sound_->SwitchSound();
        EXPECT_EQ(PrefsUtils::GetInt(Consts::PREFS_SOUND_SWITCH, -1), c.afterFirst);
        EXPECT_EQ(sound_->IsSoundOn(), c.afterFirst == 1);
        sound_->SwitchSound();
        // The switch writes plain 0 or 1, so the second value is 1 minus the first.
        EXPECT_EQ(PrefsUtils::GetInt(Consts::PREFS_SOUND_SWITCH, -1), 1 - c.afterFirst);
    }
}

// Only a stored 0 selects the first style. A missing key and other numbers such as 7 fall to the
// second.
TEST_F(SoundManagerTest, LineClearSoundFollowsTheBreakStyle) {
    const struct {
        const char* name;
        std::optional<int> stored;
        bool style2;
    } cases[] = {{"absent", std::nullopt, true}, {"0", 0, false}, {"1", 1, true}, {"7", 7, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store_.DeleteKey(Consts::PREFS_BREAK_BLOCK_STYLE);
        if (c.stored) PrefsUtils::SetInt(Consts::PREFS_BREAK_BLOCK_STYLE, *c.stored);
        audio_.ClearPlayed();
        sound_->PlayBreakSingleBlock();
        ExpectOnlyPlay(c.style2 ? sound_->m_BreakBlockStyle2Clip : sound_->m_BreakBlockStyle1Clip, kMainVolume);
    }
}

// The opposite default to the sound switch: a missing key means silent, and so does 2, because
// only exactly 1 enables it.
TEST_F(SoundManagerTest, ChooseBlockSoundOnlyWhenEnabled) {
    const struct {
        const char* name;
        std::optional<int> stored;
        bool heard;
    } cases[] = {{"absent", std::nullopt, false}, {"1", 1, true}, {"0", 0, false}, {"2", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store_.DeleteKey(Consts::PREFS_ENABLE_SOUND_SELECT_BLOCK);
        if (c.stored) PrefsUtils::SetInt(Consts::PREFS_ENABLE_SOUND_SELECT_BLOCK, *c.stored);
        audio_.ClearPlayed();
        sound_->PlayChooseBlock();
        // The clip is the one PlayParticleCollision uses, but here it plays on the main source,
        // which the volume of 0.8 shows.
        if (c.heard)
            ExpectOnlyPlay(sound_->m_BrokenBlockCollisionClip, kMainVolume);
        else
            EXPECT_TRUE(played().empty());
    }
}

// The log is not cleared first: the single record also shows that creating the manager starts no
// music.
TEST_F(SoundManagerTest, BackgroundMusicFollowsTheMusicSwitch) {
    sound_->PlayBackground();
    ExpectOnlyPlay(sound_->m_BackgroundClip, SoundManager::kBackgroundVolume, true);
    sound_->PlayBackground();  // already playing: not restarted
    EXPECT_EQ(played().size(), 1u);

    // The key is absent at this point and reads as on, so the first switch writes 0 and stops the
    // loop.
    sound_->SwitchMusic();
    EXPECT_EQ(PrefsUtils::GetInt(Consts::PREFS_MUSIC_SWITCH, -1), 0);
    EXPECT_FALSE(sound_->m_BackgroundSource->isPlaying());
    // Asking for the music while its switch is off must not start it.
    sound_->PlayBackground();
    EXPECT_FALSE(sound_->m_BackgroundSource->isPlaying());

    // Switching on starts the loop by itself, without another PlayBackground.
    sound_->SwitchMusic();
    EXPECT_TRUE(sound_->IsMusicOn());
    EXPECT_TRUE(sound_->m_BackgroundSource->isPlaying());
    // The pause stops the music although its switch is still on.
    sound_->PauseBackground();
    EXPECT_FALSE(sound_->m_BackgroundSource->isPlaying());
}

}  // namespace
}  // namespace Quarn
