// The background music in the real game scene: it plays from the start of the match, under
// the effects, holds while the app is paused or an ad is on screen, follows the music switch
// and the pause popup's music button, and shows in the state document.
#include <gtest/gtest.h>

#include <memory>

#include "../scene/GamePlayWorld.h"
#include "../services/FakeServices.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/app/StateDump.h"
#include "game/art/ArtBook.h"
#include "game/foundation/Consts.h"
#include "game/screens/GUIPausePopup.h"
#include "game/sound/SoundManager.h"
#include "game/ui/BasePopup.h"

namespace {

using Quarn::Consts;
using Quarn::ScreenType;

// Launch is called from the test body, not from a SetUp, so a test can write preferences into the
// store before the world is built from it. Members die in reverse order: the world goes before the
// store and services declared above it. The sound pointer is borrowed and stays null until Launch
// has run.
class BackgroundMusic : public testing::Test {
protected:
    void Launch() {
        // Must be written before the world is built, since the match reads its preferences from
        // this store.
        store.SetInt(Consts::PREFS_SHOWN_TUTORIAL, 1);
        world = std::make_unique<testing_support::GamePlayWorld>(store, 5);
        // ASSERT macros need a void function, so Launch returns nothing and hands its result over
        // in sound.
        ASSERT_GT(world->StepUntilPlaying(), 0);
        sound = Quarn::SoundManager::Instance();
    }
    bool Playing() const { return sound->m_BackgroundSource->isPlaying(); }
    // Builds a new dump at each call, so the result is a snapshot and must be fetched again after
    // a change.
    nlohmann::ordered_json Music() { return Quarn::DumpState(world->w.scene)["music"]; }

    testing_support::ScopedServices services;
    engine::MemoryPreferenceStore store;
    std::unique_ptr<testing_support::GamePlayWorld> world;
    Quarn::SoundManager* sound = nullptr;
};

TEST_F(BackgroundMusic, PlaysFromTheStartOfTheMatchQuietlyUnderTheEffects) {
    Launch();
    ASSERT_TRUE(Playing());
    engine::AudioSource* music = sound->m_BackgroundSource;
    EXPECT_EQ(music->clip(), sound->m_BackgroundClip);
    EXPECT_TRUE(music->loop());
    // Compared with both effect sources, because an effect can come from either.
    EXPECT_LT(music->volume(), sound->m_SFXSource->volume());
    EXPECT_LT(music->volume(), sound->m_BackupSFXSource->volume());
    EXPECT_EQ(Music(), (nlohmann::ordered_json{{"on", true}, {"playing", true}}));

    world->gm()->Replay(Quarn::PreloadGameType::CLASSIC);
    world->w.StepSeconds(3);
    ASSERT_EQ(world->gm()->pState(), Quarn::GameState::Playing);
    EXPECT_TRUE(Playing()) << "a replay keeps the music";
}

TEST_F(BackgroundMusic, HoldsWhileTheAppIsPausedOrAnAdIsOnScreen) {
    Launch();
    // No step is run before the check: an app pause acts on the source at once, while an ad first
    // fades the sound out.
    world->w.scene.Pause(true);
    EXPECT_FALSE(Playing());
    EXPECT_EQ(Music()["playing"], false);
    world->w.scene.Pause(false);
    EXPECT_TRUE(Playing());
    world->w.StepSeconds(Quarn::SoundManager::kHoldFadeSeconds + 0.05f);  // heard again in full

    for (ScreenType ad : {ScreenType::SHOWING_ADS, ScreenType::CLICKED_ADS}) {
        // The ad screen lasts as long as this token holds it; Release below ends it without
        // waiting for the end of the loop body.
        engine::HoldToken hold = world->gm()->SetScreenType(ad, "ad");
        world->w.Step();
        EXPECT_TRUE(sound->IsBackgroundPlaying()) << "it fades out before it stops, as every sound under an ad";
        // One step into the fade the source still plays, so the lowered master level is the sign
        // that the hold has begun.
        EXPECT_LT(world->w.scene.audio().masterLevel(), 1);
        world->w.StepSeconds(Quarn::SoundManager::kHoldFadeSeconds + 0.05f);
        EXPECT_FALSE(Playing()) << int(ad);
        hold.Release();
        world->w.Step();
        EXPECT_TRUE(Playing()) << int(ad);
        // Waits out the fade back in, so the next ad type starts from the same state as the first.
        world->w.StepSeconds(Quarn::SoundManager::kHoldFadeSeconds + 0.05f);
    }
    // Kept in a named variable so that the token lives past the check.
    engine::HoldToken leaderboard = world->gm()->SetScreenType(ScreenType::LEADERBOARD, "leaderboard");  // not an ad
    world->w.Step();
    EXPECT_TRUE(Playing());
}

TEST_F(BackgroundMusic, TheSwitchIsHonouredFromLaunchAndThePausePopupsMusicButtonFlipsIt) {
    // Has to precede Launch: the case is a match that begins with the music already off.
    store.SetInt(Consts::PREFS_MUSIC_SWITCH, 0);
    Launch();
    EXPECT_FALSE(Playing());
    EXPECT_EQ(Music(), (nlohmann::ordered_json{{"on", false}, {"playing", false}}));

    Quarn::GUIPausePopup* pause = world->gm()->wiring().m_PausePopup;
    world->gm()->ShowPausePopup();
    // Lets the popup's opening animation finish, with a small margin, before its images and
    // buttons are used.
    world->w.StepSeconds(Quarn::BasePopup::ANIMATION_DURATION + 0.05f);
    const auto& art = Quarn::ArtBook::Shared();
    EXPECT_EQ(pause->m_MusicImage->sprite(), art.Icon(Quarn::ArtBook::PopupIcon::MusicOff));
    EXPECT_EQ(pause->m_SoundImage->sprite(), art.Icon(Quarn::ArtBook::PopupIcon::SoundOn)) << "the switches are apart";

    engine::Node* contents = pause->node().Find("Contents");
    engine::Node* musicButton = contents ? contents->Find("MusicButton") : nullptr;
    ASSERT_NE(musicButton, nullptr);
    engine::SceneObject* button = musicButton->sceneObject();
    button->GetComponent<engine::Button>()->Click();
    // The fallback of -1 tells a missing key from a stored 0 or 1.
    EXPECT_EQ(store.GetInt(Consts::PREFS_MUSIC_SWITCH, -1), 1);
    EXPECT_TRUE(Playing()) << "at once, under the open popup";
    EXPECT_EQ(pause->m_MusicImage->sprite(), art.Icon(Quarn::ArtBook::PopupIcon::MusicOn));
    // The music button must leave the sound switch alone.
    EXPECT_TRUE(sound->IsSoundOn());

    button->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(store.GetInt(Consts::PREFS_MUSIC_SWITCH, -1), 0);
    EXPECT_FALSE(Playing());
    EXPECT_EQ(pause->m_MusicImage->sprite(), art.Icon(Quarn::ArtBook::PopupIcon::MusicOff));
}

}  // namespace
