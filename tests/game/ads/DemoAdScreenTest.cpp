// The demo network's screens over the real game scene, on the fixed clock: the consent screen
// and its stored answer across a relaunch, the full-screen overlays with their buttons (tapped
// through the tap targets, as a script or a player would), the time scale held under an ad,
// the banner strip, and the ad-free scene of a run without the network.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../scene/GamePlayWorld.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/ads/AdManager.h"
#include "game/ads/demo/DemoAdNetwork.h"
#include "game/ads/demo/DemoAdScreen.h"
#include "game/app/TapTargets.h"
#include "game/foundation/Consts.h"
#include "game/match/GameManager.h"
#include "game/screens/GUIPausePopup.h"
#include "game/sound/SoundManager.h"
#include "game/ui/GUIConsent.h"

namespace {

using testing_support::GamePlayWorld;
using Vantor::Ads::AdError;
using Vantor::Ads::DemoAdNetwork;
using Vantor::Ads::DemoAdScreen;
using Vantor::Ads::DemoAdSettings;

// Installs a demo network (loads answered on the next frame) for the length of a test.
struct DemoNetworkScope {
    explicit DemoNetworkScope(DemoAdSettings settings = Immediate()) : network(settings, 3) {
        previous = DemoAdNetwork::Install(&network);
    }
    ~DemoNetworkScope() { DemoAdNetwork::Install(previous); }
    static DemoAdSettings Immediate() {
        DemoAdSettings s;
        for (auto& f : s.formats) f.loadSeconds = 0;
        return s;
    }
    DemoAdNetwork network;
    DemoAdNetwork* previous = nullptr;
};

const Quarn::TapTarget* Target(const std::vector<Quarn::TapTarget>& targets, const std::string& name) {
    return Quarn::ChooseTapTarget(targets, name);
}

// Whether the named target can be tapped now.
bool Tappable(GamePlayWorld& world, const std::string& name) {
    const auto targets = Quarn::FindTapTargets(world.w.scene);
    const Quarn::TapTarget* t = Target(targets, name);
    return t && t->interactive;
}

// Taps the named target as a finger would; fails the test when it cannot be tapped.
void Tap(GamePlayWorld& world, const std::string& name) {
    const auto targets = Quarn::FindTapTargets(world.w.scene);
    const Quarn::TapTarget* t = Target(targets, name);
    ASSERT_TRUE(t && t->interactive) << name << " cannot be tapped";
    const engine::Vec2 at = t->screen;
    world.w.input().PointerDown(engine::Input::kMouseFinger, at);
    world.w.Step();
    world.w.input().PointerUp(engine::Input::kMouseFinger, at);
    world.w.Step();
}

// A returning player's match with the demo network, consent given before.
struct DemoMatch {
    DemoMatch() {
        store.SetInt(Quarn::Consts::PREFS_SHOWN_TUTORIAL, 1);
        store.SetInt(Quarn::Consts::PREFS_ADS_CONSENT, 1);
        world = std::make_unique<GamePlayWorld>(store);
        EXPECT_GT(world->StepUntilPlaying(), 0);
    }
    DemoNetworkScope demo;
    engine::MemoryPreferenceStore store;
    std::unique_ptr<GamePlayWorld> world;
};

Quarn::GUIConsent* Consent(GamePlayWorld& world) { return world.w.scene.FindObjectOfType<Quarn::GUIConsent>(); }

// Steps until play starts, closing any start-up ad once its close button is up, as a player
// would; false when play does not start in 20 s. `consentShown` tells whether the consent
// screen came up on the way.
bool PlayThroughStartUp(GamePlayWorld& world, DemoAdNetwork& network, bool* consentShown = nullptr) {
    for (int frame = 0; frame < 60 * 20; ++frame) {
        world.w.Step();
        if (consentShown && Consent(world) && Consent(world)->IsOpen()) *consentShown = true;
        if (network.overlay() && network.overlay()->closeShown()) network.Close();
        if (world.Playing()) return true;
    }
    return false;
}

TEST(DemoAdScreenTest, TheFirstLaunchAsksForConsentWithTimeHeldAndTheAnswerSurvivesARelaunch) {
    struct Case {
        const char* button;
        bool personalised;
        Vantor::Ads::ConsentAnswer answer;
    };
    for (const Case c : {Case{"ConsentYesButton", true, Vantor::Ads::ConsentAnswer::Allowed},
                         Case{"ConsentNoButton", false, Vantor::Ads::ConsentAnswer::Refused}}) {
        SCOPED_TRACE(c.button);
        DemoNetworkScope demo;
        engine::MemoryPreferenceStore store;
        {
            GamePlayWorld world(store);
            world.w.StepSeconds(2);
            ASSERT_TRUE(Consent(world)->IsOpen()) << "asked at start-up";
            EXPECT_FALSE(world.Playing());
            EXPECT_EQ(world.w.scene.time().timeScale(), 0) << "the start-up limit does not run down meanwhile";
            EXPECT_TRUE(Tappable(world, "ConsentPolicyButton"));
            world.w.StepSeconds(12);
            EXPECT_TRUE(Consent(world)->IsOpen()) << "no time limit on the answer";
            Tap(world, c.button);
            EXPECT_FALSE(Consent(world)->IsOpen());
            EXPECT_EQ(store.GetInt(Quarn::Consts::PREFS_ADS_CONSENT, -1), c.personalised ? 1 : 0);
            ASSERT_TRUE(PlayThroughStartUp(world, demo.network));
            EXPECT_EQ(Vantor::Ads::AdManager::Instance()->pConsentAnswer(), c.answer);
        }
        GamePlayWorld relaunch(store);
        bool consentShown = false;
        ASSERT_TRUE(PlayThroughStartUp(relaunch, demo.network, &consentShown));
        EXPECT_FALSE(consentShown) << "asked only once";
        EXPECT_EQ(Vantor::Ads::AdManager::Instance()->pConsentAnswer(), c.answer);
        EXPECT_EQ(demo.network.CanRequestAds(), c.personalised);
    }
}

TEST(DemoAdScreenTest, ThePausePopupChangesTheAnswerOnlyInARunWithAnAdNetwork) {
    engine::MemoryPreferenceStore store;
    testing_support::ReturningPlayer returning(store);  // the tutorial keeps the pause button off
    {
        GamePlayWorld adFree(store);
        ASSERT_GT(adFree.StepUntilPlaying(), 0);
        EXPECT_EQ(Consent(adFree), nullptr);
        EXPECT_EQ(adFree.w.scene.FindObjectOfType<DemoAdScreen>(), nullptr);
        EXPECT_FALSE(Vantor::Ads::AdManager::Instance()->pServices().Any());
        Tap(adFree, "Pause Button");
        adFree.w.StepSeconds(0.3f);
        EXPECT_TRUE(Tappable(adFree, "ResumeButton"));
        EXPECT_FALSE(Tappable(adFree, "AdChoicesButton"));
    }
    DemoNetworkScope demo;
    store.SetInt(Quarn::Consts::PREFS_ADS_CONSENT, 1);
    GamePlayWorld world(store);
    ASSERT_TRUE(PlayThroughStartUp(world, demo.network));
    EXPECT_TRUE(Vantor::Ads::AdManager::Instance()->pServices().Any());
    Tap(world, "Pause Button");
    world.w.StepSeconds(0.3f);
    Tap(world, "AdChoicesButton");
    ASSERT_TRUE(Consent(world)->IsOpen());
    Tap(world, "ConsentNoButton");
    EXPECT_EQ(store.GetInt(Quarn::Consts::PREFS_ADS_CONSENT, -1), 0);
    EXPECT_TRUE(Tappable(world, "ResumeButton")) << "back on the pause popup";
}

TEST(DemoAdScreenTest, TheConsentScreensPolicyLinkHoldsWhyFocusMayGoUntilTheAppIsBack) {
    DemoMatch match;
    GamePlayWorld& world = *match.world;
    Tap(world, "Pause Button");
    world.w.StepSeconds(0.3f);
    Tap(world, "AdChoicesButton");
    ASSERT_TRUE(Consent(world)->IsOpen());
    Tap(world, "ConsentPolicyButton");
    EXPECT_EQ(world.gm()->screenType(), Quarn::ScreenType::POLICY);
    EXPECT_TRUE(Consent(world)->IsOpen()) << "the answer is still to give";
    world.w.scene.Focus(false);
    world.w.Step();
    world.w.scene.Focus(true);
    world.w.Step();
    EXPECT_EQ(world.gm()->screenType(), Quarn::ScreenType::NORMAL);
}

TEST(DemoAdScreenTest, AnInterstitialCoversTheGameHoldsItsTimeAndClosesOnlyAfterThreeSeconds) {
    DemoMatch match;
    DemoNetworkScope& demo = match.demo;
    GamePlayWorld& world = *match.world;
    std::shared_ptr<Vantor::Ads::IInterstitialAd> ad;
    demo.network.LoadInterstitialAd("unit", {}, [&](auto loaded, const AdError*) { ad = loaded; });
    world.w.Step();
    ASSERT_TRUE(ad);
    bool closed = false;
    ad->events.OnAdFullScreenContentClosed = [&] { closed = true; };
    ad->Show();
    world.w.Step();
    EXPECT_EQ(world.w.scene.time().timeScale(), 0) << "the game stands still under the ad";
    EXPECT_FALSE(Tappable(world, "Pause Button"));
    EXPECT_FALSE(Tappable(world, "AdCloseButton"));
    world.w.StepSeconds(2.9f);
    EXPECT_FALSE(Tappable(world, "AdCloseButton"));
    world.w.StepSeconds(0.1f);
    Tap(world, "AdCloseButton");
    EXPECT_TRUE(closed);
    EXPECT_EQ(world.w.scene.time().timeScale(), 1);
    EXPECT_TRUE(Tappable(world, "Pause Button"));
}

TEST(DemoAdScreenTest, ARewardedVideoPaysOnlyWhenWatchedThrough) {
    struct Case {
        const char* name;
        float watched;
        const char* button;
        bool rewarded;
    };
    const Case cases[] = {
        {"Skipped", 2, "AdSkipButton", false},
        {"Watched", 5, "AdCloseButton", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemoMatch match;
        DemoNetworkScope& demo = match.demo;
        GamePlayWorld& world = *match.world;
        std::shared_ptr<Vantor::Ads::IRewardedAd> ad;
        demo.network.LoadRewardedAd("unit", {}, [&](auto loaded, const AdError*) { ad = loaded; });
        world.w.Step();
        ASSERT_TRUE(ad);
        bool rewarded = false, closed = false;
        ad->events.OnAdFullScreenContentClosed = [&] { closed = true; };
        ad->Show([&](const Vantor::Ads::Reward&) { rewarded = true; });
        world.w.StepSeconds(c.watched);
        EXPECT_EQ(Tappable(world, "AdSkipButton"), !c.rewarded);
        EXPECT_EQ(Tappable(world, "AdCloseButton"), c.rewarded);
        Tap(world, c.button);
        EXPECT_TRUE(closed);
        EXPECT_EQ(rewarded, c.rewarded);
        EXPECT_FALSE(demo.network.overlay());
    }
}

// Shown through the ad manager, an ad sends the screen type to "showing ads" (the music stops);
// with no app switch around an ad drawn in the game, its close must bring the game back.
TEST(DemoAdScreenTest, AClosedAdHandsTheScreenBackToTheGame) {
    struct Case {
        const char* name;
        bool rewarded;
    };
    for (const Case& c : {Case{"Interstitial", false}, Case{"RewardedVideo", true}}) {
        SCOPED_TRACE(c.name);
        DemoMatch match;
        GamePlayWorld& world = *match.world;
        Vantor::Ads::AdManager* ads = Vantor::Ads::AdManager::Instance();
        world.w.StepSeconds(5);  // the staggered first requests have all been answered
        ASSERT_TRUE(c.rewarded ? ads->IsRewardedVideoLoaded() : ads->IsInterstitialLoaded());
        if (c.rewarded)
            ads->ShowRewardedVideo();
        else
            ads->ShowInterstitial();
        world.w.Step();
        ASSERT_TRUE(match.demo.network.overlay());
        EXPECT_EQ(Quarn::GameManager::Instance()->screenType(), Quarn::ScreenType::SHOWING_ADS);
        world.w.StepSeconds(5);
        ASSERT_TRUE(c.rewarded ? match.demo.network.Finish() : match.demo.network.Close());
        world.w.Step();
        EXPECT_EQ(Quarn::GameManager::Instance()->screenType(), Quarn::ScreenType::NORMAL);
    }
}

// Whatever ends an ad shown through the ad manager (its close, the player following it, the
// manager's own destruction), the screen type goes back to the game and nothing holds the music.
TEST(DemoAdScreenTest, AnAdShownThroughTheManagerLeavesNoScreenTypeHeld) {
    enum class End { Close, ClickThenClose, ClickThenManagerGone };
    struct Case {
        const char* name;
        End end;
    };
    for (const Case& c : {Case{"Closed", End::Close}, Case{"ClickedThenClosed", End::ClickThenClose},
                          Case{"ClickedThenTheManagerGone", End::ClickThenManagerGone}}) {
        SCOPED_TRACE(c.name);
        DemoMatch match;
        GamePlayWorld& world = *match.world;
        Vantor::Ads::AdManager* ads = Vantor::Ads::AdManager::Instance();
        world.w.StepSeconds(5);  // the staggered first requests have all been answered
        ASSERT_TRUE(ads->IsInterstitialLoaded());
        ads->ShowInterstitial();
        world.w.Step();
        ASSERT_TRUE(match.demo.network.overlay());
        if (c.end != End::Close) {
            ads->HandleOnAdsClicked();  // as the adapter reports a click on the ad
            EXPECT_EQ(Quarn::GameManager::Instance()->screenType(), Quarn::ScreenType::CLICKED_ADS);
        }
        if (c.end == End::ClickThenManagerGone) {
            world.w.scene.Destroy(&ads->sceneObject());
            world.w.Step();
            EXPECT_EQ(Quarn::GameManager::Instance()->screenType(), Quarn::ScreenType::NORMAL);
        }
        world.w.StepSeconds(3.1f);
        ASSERT_TRUE(match.demo.network.Close());
        world.w.Step();
        EXPECT_EQ(Quarn::GameManager::Instance()->screenType(), Quarn::ScreenType::NORMAL);
        EXPECT_EQ(world.w.scene.time().timeScale(), 1);
    }
}

// The consent question holds time at 0; an ad drawn over it holds it too. Neither the ad
// manager's destruction nor the ad's close, in either order, leaves the game standing still.
TEST(DemoAdScreenTest, TheAdManagerGoneDuringConsentLeavesTimeRunning) {
    struct Case {
        const char* name;
        bool adOnTop;
    };
    for (const Case& c : {Case{"ManagerGone", false}, Case{"ManagerGoneUnderAnAd", true}}) {
        SCOPED_TRACE(c.name);
        DemoNetworkScope demo;
        engine::MemoryPreferenceStore store;
        GamePlayWorld world(store);
        world.w.StepSeconds(2);
        ASSERT_TRUE(Consent(world)->IsOpen());
        ASSERT_EQ(world.w.scene.time().timeScale(), 0);
        std::shared_ptr<Vantor::Ads::IInterstitialAd> ad;
        if (c.adOnTop) {
            demo.network.LoadInterstitialAd("unit", {}, [&](auto loaded, const AdError*) { ad = loaded; });
            world.w.Step();
            ASSERT_TRUE(ad);
            ad->Show();
            world.w.Step();
            ASSERT_TRUE(demo.network.overlay());
        }
        world.w.scene.Destroy(&Vantor::Ads::AdManager::Instance()->sceneObject());
        world.w.Step();
        if (c.adOnTop) {
            EXPECT_EQ(world.w.scene.time().timeScale(), 0) << "the ad is still up";
            world.w.StepSeconds(3.1f);
            ASSERT_TRUE(demo.network.Close());
            world.w.Step();
        }
        EXPECT_EQ(world.w.scene.time().timeScale(), 1);
    }
}

TEST(DemoAdScreenTest, ALoadedBannerShowsAsAStripUntilHidden) {
    DemoMatch match;
    DemoNetworkScope& demo = match.demo;
    GamePlayWorld& world = *match.world;
    auto strip = [&] {
        engine::SceneObject* banner = world.w.scene.FindObjectOfType<DemoAdScreen>()->m_Banner;
        return banner && banner->activeSelf();
    };
    auto view = demo.network.CreateBannerView("unit", {}, Vantor::Ads::AdPosition::Bottom);
    view->LoadAd({});
    world.w.Step(2);
    EXPECT_TRUE(demo.network.BannerShown());
    EXPECT_TRUE(strip());
    view->Hide();
    world.w.Step();
    EXPECT_FALSE(strip());
    view->Show();
    world.w.Step();
    EXPECT_TRUE(strip());
    view->Destroy();
    world.w.Step();
    EXPECT_FALSE(strip());
}

}  // namespace

// The demo network hears of focus and pause through the ad manager, as a phone's network hears
// the system: a player who comes back to the game gets the resume ad the remote switches ask
// for, and none when coming back from an ad they clicked.
TEST(DemoAdScreenTest, ComingBackToTheGameShowsTheResumeAdTheSwitchesAskFor) {
    using Vantor::Ads::DemoFormat;
    struct Case {
        const char* name;
        bool resumeAds, withAppOpen, clicked, focus, pause;
        std::optional<DemoFormat> shown;
    };
    const Case cases[] = {
        {"FocusLostAndRegained", true, false, false, true, false, DemoFormat::Interstitial},
        {"TheAppOpenAdPreferred", true, true, false, true, false, DemoFormat::AppOpen},
        {"ResumeAdsSwitchedOff", false, false, false, true, false, std::nullopt},
        {"BackFromAClickedAd", true, false, true, true, false, std::nullopt},
        {"PausedAndResumed", true, false, false, false, true, DemoFormat::Interstitial},
        {"MinimisedAndRestored", true, false, false, true, true, DemoFormat::Interstitial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemoMatch match;
        GamePlayWorld& world = *match.world;
        engine::Scene& scene = world.w.scene;
        match.store.SetInt(Quarn::Consts::PREFS_ENABLE_RESUME_ADS, c.resumeAds ? 1 : 0);
        match.store.SetInt(Quarn::Consts::PREFS_ENABLE_RESUME_ADS_WITH_AOA, c.withAppOpen ? 1 : 0);
        Vantor::Ads::AdManager* ads = Vantor::Ads::AdManager::Instance();
        world.w.StepSeconds(5);  // the staggered first requests have all been answered
        ASSERT_TRUE(ads->IsInterstitialLoaded());
        ASSERT_TRUE(ads->IsAppOpenAdLoaded());
        ASSERT_FALSE(match.demo.network.overlay());
        if (c.clicked) ads->HandleOnAdsClicked();  // the player follows an ad out of the game
        if (c.focus) scene.Focus(false);
        if (c.pause) scene.Pause(true);
        world.w.StepSeconds(2);
        if (c.pause) scene.Pause(false);
        if (c.focus) scene.Focus(true);
        world.w.StepSeconds(0.3f);
        EXPECT_FALSE(match.demo.network.overlay()) << "not before 0.35 s";
        world.w.StepSeconds(0.1f);
        const Vantor::Ads::DemoAdOverlay* overlay = match.demo.network.overlay();
        EXPECT_EQ(overlay ? std::optional<DemoFormat>(overlay->format) : std::nullopt, c.shown);
        EXPECT_EQ(Quarn::GameManager::Instance()->screenType(),
                  c.shown ? Quarn::ScreenType::SHOWING_ADS : Quarn::ScreenType::NORMAL);
    }
}

// A pause-popup replay asks for an interstitial and wipes the board in the same frame, the wipe
// asking for its sound once per diagonal: the mix stays within full scale. Once the ad is up
// every sound of the game, the continue screen's ticking too, fades out until the ad closes.
TEST(DemoAdScreenTest, UnderAnAdTheGameIsSilentAndAReplayNeverClips) {
    DemoMatch match;
    GamePlayWorld& world = *match.world;
    auto& audio = dynamic_cast<engine::SilentAudioBackend&>(world.w.scene.audio());
    world.w.StepSeconds(5);  // the staggered first requests have all been answered
    ASSERT_TRUE(Vantor::Ads::AdManager::Instance()->IsInterstitialLoaded());
    Quarn::SoundManager* sound = Quarn::SoundManager::Instance();
    sound->PlayTickTimer();  // as the continue screen counts down
    ASSERT_FALSE(audio.played().empty());
    const engine::VoiceId tick = audio.played().back().voice;
    ASSERT_TRUE(audio.IsPlaying(tick));
    const float tickVolume = audio.heardVolume(tick);
    EXPECT_GT(tickVolume, 0);

    Tap(world, "Pause Button");
    world.w.StepSeconds(0.5f);
    audio.ClearPlayed();
    Tap(world, "ReplayButton");
    int spins = 0;
    for (const auto& play : audio.played()) spins += play.clip == sound->m_SpinClip->name();
    EXPECT_EQ(spins, 19) << "the wipe asks once per diagonal";
    EXPECT_LE(audio.mixPeak(), 1.0f);
    ASSERT_TRUE(match.demo.network.overlay()) << "the replay's interstitial";

    world.w.StepSeconds(Quarn::SoundManager::kHoldFadeSeconds + 0.05f);
    EXPECT_TRUE(sound->IsSoundHeld());
    EXPECT_TRUE(audio.IsPlaying(tick)) << "held, not stopped: it goes on after the ad";
    EXPECT_EQ(audio.heardVolume(tick), 0);
    EXPECT_EQ(audio.mixPeak(), 0) << "nothing of the game is heard under the ad";

    world.w.StepSeconds(3);
    ASSERT_TRUE(match.demo.network.Close());
    world.w.StepSeconds(Quarn::SoundManager::kHoldFadeSeconds + 0.05f);
    EXPECT_FALSE(sound->IsSoundHeld());
    EXPECT_FLOAT_EQ(audio.heardVolume(tick), tickVolume);
    EXPECT_TRUE(sound->IsBackgroundPlaying()) << "the music of the new match";
}
