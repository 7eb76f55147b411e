// The H5 Games Ads service: the script's callback sequences of each placement, as the game's
// ad adapter sees them (loads, opened / closed / failed, rewards), the game's sound and time
// while an ad plays, and the settings that decide whether the page loads the script.
#include "game/ads/web/H5AdsService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../scene/GamePlayWorld.h"
#include "engine/core/Time.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/ads/AdManager.h"
#include "game/ads/web/H5AdSettings.h"
#include "game/match/GameManager.h"
#include "tests/CaseName.h"

namespace {

using Vantor::Ads::AdError;
using Vantor::Ads::H5AdEvent;
using Vantor::Ads::H5AdsService;
using Vantor::Ads::IFullScreenAd;

// The page's script as the service calls it: every call is written down.
struct FakeBridge final : Vantor::Ads::IH5AdBridge {
    // One line of text per call, in call order, so a test can compare the whole exchange at once:
    // id 1, type "reward" and name "rewarded" become "adBreak 1 reward rewarded".
    std::vector<std::string> calls;
    void AdConfig(bool soundOn) override { calls.push_back(std::string("adConfig sound ") + (soundOn ? "on" : "off")); }
    void AdBreak(int id, const std::string& type, const std::string& name) override {
        calls.push_back("adBreak " + std::to_string(id) + " " + type + " " + name);
    }
    void ShowReward(int id) override { calls.push_back("showAdFn " + std::to_string(id)); }
    void SetGameSound(bool on) override { calls.push_back(std::string("sound ") + (on ? "on" : "off")); }
};

// What the game heard, in order: the adapter's side of the service.
struct Heard {
    std::vector<std::string> lines;
    // Replaces the ad's three handlers with ones that point back to this object, so it must stay
    // in place while the ad can still raise events. Events raised before this call are not
    // recorded.
    void Watch(IFullScreenAd& ad) {
        ad.events.OnAdFullScreenContentOpened = [this] { lines.push_back("opened"); };
        ad.events.OnAdFullScreenContentClosed = [this] { lines.push_back("closed"); };
        ad.events.OnAdFullScreenContentFailed = [this](const AdError& e) { lines.push_back("failed: " + e.message); };
    }
};

// The status has a meaning only beside AdBreakDone, and the tables give it there alone; the other
// steps keep the empty default.
struct Step {
    H5AdEvent event;
    const char* breakStatus = "";
};

// A script's callbacks for one break, each delivered on its own frame.
void Play(H5AdsService& service, int breakId, const std::vector<Step>& steps) {
    // Pumping after every event keeps two events from sharing a frame. A test that wants several
    // in one frame calls OnEvent itself, as ScriptedPage does below.
    for (const Step& step : steps) {
        service.OnEvent(breakId, step.event, step.breakStatus);
        service.Pump();
    }
}

// One run of a rewarded video, split at Show because the script's part before it decides whether
// there is a video to show. `heard` covers both halves, starting with the answer to the load.
struct RewardedCase {
    const char* name;
    std::vector<Step> beforeShow;  // after the adBreak call
    std::vector<Step> afterShow;   // after showAdFn
    std::vector<std::string> heard;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
    // bytes of the struct.
    friend void PrintTo(const RewardedCase& c, std::ostream* os) { *os << c.name; }
};

class H5RewardedVideo : public testing::TestWithParam<RewardedCase> {};

// A rewarded load asks the script at once and is answered by BeforeReward, or by the end of the
// break if no video is offered. The reward depends on two signals, AdViewed and a final status of
// "viewed"; the table has a case lacking each.
TEST_P(H5RewardedVideo, RewardsOnlyAVideoViewedToTheEnd) {
    const RewardedCase& c = GetParam();
    FakeBridge bridge;
    H5AdsService service(bridge);
    Heard heard;
    std::shared_ptr<Vantor::Ads::IRewardedAd> video;
    // The lambda is generic so that it need not spell out the ad's pointer type. The same callback
    // records both outcomes, and `video` stays null when the load fails.
    service.LoadRewardedAd("", {}, [&](auto ad, const AdError* error) {
        heard.lines.push_back(ad ? "loaded" : "load failed: " + (error ? error->message : std::string("?")));
        video = ad;
    });
    // Fatal on mismatch, since the steps below address the break by id 1 and would otherwise go to
    // a break that was not asked for.
    ASSERT_EQ(bridge.calls, (std::vector<std::string>{"adBreak 1 reward rewarded"}));
    Play(service, 1, c.beforeShow);
    // Skipped in NoVideoOffered, where the break ends before there is a video; its afterShow list
    // is empty for that reason.
    if (video) {
        // The handlers go on before Show, so that nothing the show brings is missed.
        heard.Watch(*video);
        EXPECT_TRUE(video->CanShowAd());
        video->Show([&](const Vantor::Ads::Reward&) { heard.lines.push_back("reward"); });
        EXPECT_FALSE(video->CanShowAd()) << "a video is shown once";
        // Showing reuses the break opened by the load: the script is told to go on with id 1 and
        // no second adBreak is made.
        EXPECT_EQ(bridge.calls.back(), "showAdFn 1");
        Play(service, 1, c.afterShow);
    }
    // Compares order as well as content, so a reward arriving after "closed" would fail the test.
    EXPECT_EQ(heard.lines, c.heard);
    EXPECT_FALSE(service.adOnScreen()) << "the break is over";
}

// ViewedToTheEnd and ViewedButTheBreakEndedInAnError match up to the last step, yet only the first
// expects a reward. The service therefore has to wait for AdBreakDone before it rewards, and as
// "closed" comes after "reward", closing waits for it too.
INSTANTIATE_TEST_SUITE_P(
    Sequences, H5RewardedVideo,
    testing::Values(
        RewardedCase{
            "ViewedToTheEnd",
            {{H5AdEvent::BeforeReward}},
            {{H5AdEvent::BeforeAd}, {H5AdEvent::AdViewed}, {H5AdEvent::AfterAd}, {H5AdEvent::AdBreakDone, "viewed"}},
            {"loaded", "opened", "reward", "closed"}},
        RewardedCase{"Dismissed",
                     {{H5AdEvent::BeforeReward}},
                     {{H5AdEvent::BeforeAd},
                      {H5AdEvent::AdDismissed},
                      {H5AdEvent::AfterAd},
                      {H5AdEvent::AdBreakDone, "dismissed"}},
                     {"loaded", "opened", "closed"}},
        // A break that says 'viewed' without the script's adViewed earns nothing.
        RewardedCase{"EndedViewedWithoutAdViewed",
                     {{H5AdEvent::BeforeReward}},
                     {{H5AdEvent::BeforeAd}, {H5AdEvent::AfterAd}, {H5AdEvent::AdBreakDone, "viewed"}},
                     {"loaded", "opened", "closed"}},
        RewardedCase{
            "ViewedButTheBreakEndedInAnError",
            {{H5AdEvent::BeforeReward}},
            {{H5AdEvent::BeforeAd}, {H5AdEvent::AdViewed}, {H5AdEvent::AfterAd}, {H5AdEvent::AdBreakDone, "error"}},
            {"loaded", "opened", "closed"}},
        RewardedCase{"NoVideoOffered",
                     {{H5AdEvent::AdBreakDone, "frequencyCapped"}},
                     {},
                     {"load failed: adBreak ended with breakStatus 'frequencyCapped'"}},
        RewardedCase{"OfferedButNotPlayed",
                     {{H5AdEvent::BeforeReward}},
                     {{H5AdEvent::AdBreakDone, "other"}},
                     {"loaded", "failed: adBreak ended with breakStatus 'other'"}}),
    testing_support::CaseName());

// One show of an interstitial or, with appOpen set, of a preroll. The steps all come after Show,
// since loading these formats does not involve the script.
struct PlacementCase {
    const char* name;
    bool appOpen;
    std::vector<Step> steps;
    std::vector<std::string> heard;
    friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }
};

class H5Placement : public testing::TestWithParam<PlacementCase> {};

// Covers the two formats whose load is answered without asking the script, so the adBreak call
// belongs to Show. Each case must end in "closed" after "opened", or in a single failure.
TEST_P(H5Placement, AShowIsOneAdBreakThatEndsInCloseOrFailure) {
    const PlacementCase& c = GetParam();
    FakeBridge bridge;
    H5AdsService service(bridge);
    Heard heard;
    std::shared_ptr<IFullScreenAd> loaded;
    std::function<void()> show;
    // The two loads deliver different ad types. `loaded` keeps the ad as the common base for
    // Watch, while `show` captures it in its own type, so the rest of the test is the same for
    // both.
    if (c.appOpen) {
        service.LoadAppOpenAd("", {}, [&](auto ad, const AdError*) { loaded = ad, show = [ad] { ad->Show(); }; });
    } else {
        service.LoadInterstitialAd("", {}, [&](auto ad, const AdError*) { loaded = ad, show = [ad] { ad->Show(); }; });
    }
    EXPECT_TRUE(bridge.calls.empty()) << "the script preloads its own ads: a load asks it nothing";
    // A single pump has to be enough to deliver the load.
    service.Pump();
    ASSERT_TRUE(loaded) << "loaded on the next frame";
    heard.Watch(*loaded);
    show();
    // The whole list is compared, so a show that made two breaks would fail. The id is 1 because
    // the load used none up.
    EXPECT_EQ(bridge.calls,
              (std::vector<std::string>{c.appOpen ? "adBreak 1 preroll app_open" : "adBreak 1 next interstitial"}));
    Play(service, 1, c.steps);
    EXPECT_EQ(heard.lines, c.heard);
}

// Where BeforeAd does not come, no ad was on screen: the game must hear one failure carrying the
// script's status, with neither "opened" nor "closed".
INSTANTIATE_TEST_SUITE_P(
    Sequences, H5Placement,
    testing::Values(PlacementCase{"InterstitialViewed",
                                  false,
                                  {{H5AdEvent::BeforeAd}, {H5AdEvent::AfterAd}, {H5AdEvent::AdBreakDone, "viewed"}},
                                  {"opened", "closed"}},
                    PlacementCase{"InterstitialFrequencyCapped",
                                  false,
                                  {{H5AdEvent::AdBreakDone, "frequencyCapped"}},
                                  {"failed: adBreak ended with breakStatus 'frequencyCapped'"}},
                    PlacementCase{"PrerollViewed",
                                  true,
                                  {{H5AdEvent::BeforeAd}, {H5AdEvent::AfterAd}, {H5AdEvent::AdBreakDone, "viewed"}},
                                  {"opened", "closed"}},
                    PlacementCase{"PrerollWithNoAd",
                                  true,
                                  {{H5AdEvent::AdBreakDone, "noAdPreloaded"}},
                                  {"failed: adBreak ended with breakStatus 'noAdPreloaded'"}}),
    testing_support::CaseName());

// Follows one ad from BeforeAd to the end of its break and checks both things taken from the game,
// sound and time, and that both are given back.
TEST(H5AdsService, WhileAnAdPlaysTheGameIsSilentAndItsTimeHeld) {
    FakeBridge bridge;
    H5AdsService service(bridge);
    engine::Time clock;
    // A scale other than the usual 1 shows that the earlier value is restored, not a fixed one.
    clock.SetTimeScale(0.5f);
    std::shared_ptr<Vantor::Ads::IInterstitialAd> ad;
    service.LoadInterstitialAd("", {}, [&](auto loaded, const AdError*) { ad = loaded; });
    service.Pump();
    ad->Show();
    // Drops the adBreak line so that the comparisons below see the sound calls alone.
    bridge.calls.clear();
    Play(service, 1, {{H5AdEvent::BeforeAd}});
    // Play only pumps the service, so the clock has to be passed in by hand here; the game loop
    // further down does it on each frame.
    service.HoldGame(clock);
    EXPECT_TRUE(service.adOnScreen());
    EXPECT_EQ(clock.timeScale(), 0);
    EXPECT_EQ(bridge.calls, (std::vector<std::string>{"sound off"}));
    Play(service, 1, {{H5AdEvent::AfterAd}, {H5AdEvent::AdBreakDone, "viewed"}});
    service.HoldGame(clock);
    EXPECT_EQ(clock.timeScale(), 0.5f) << "the scale the game had";
    // The full list shows that each switch was made once, with no repeat on later pumps.
    EXPECT_EQ(bridge.calls, (std::vector<std::string>{"sound off", "sound on"}));
}

// The page may drop the service while an ad plays (a new service for a new script): the game's
// time runs again at the scale it had.
TEST(H5AdsService, AServiceGoneInTheMiddleOfAnAdHoldsNoTime) {
    FakeBridge bridge;
    // Declared outside the block so that it outlives the service, which has to put the scale back
    // as it ends.
    engine::Time clock;
    clock.SetTimeScale(0.5f);
    {
        H5AdsService service(bridge);
        std::shared_ptr<Vantor::Ads::IInterstitialAd> ad;
        service.LoadInterstitialAd("", {}, [&](auto loaded, const AdError*) { ad = loaded; });
        service.Pump();
        ad->Show();
        Play(service, 1, {{H5AdEvent::BeforeAd}});
        service.HoldGame(clock);
        // Without this check the last line would also pass if the time had not been held at all.
        ASSERT_EQ(clock.timeScale(), 0);
    }
    EXPECT_EQ(clock.timeScale(), 0.5f);
}

// The page never leaves for an ad break, so no focus change brings the game back: the end of a
// break that was asked to show does, whether an ad played or not (the music comes back with it).
TEST(H5AdsService, TheEndOfAShownBreakHandsTheScreenBackToTheGame) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // NotFilled has no BeforeAd, so it covers a break that ends without ever taking the screen.
    const Case cases[] = {
        {"Played", {{H5AdEvent::BeforeAd}, {H5AdEvent::AfterAd}, {H5AdEvent::AdBreakDone, "viewed"}}},
        {"NotFilled", {{H5AdEvent::AdBreakDone, "notReady"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::MemoryPreferenceStore store;
        testing_support::ReturningPlayer returning(store);
        testing_support::GamePlayWorld world(store);
        // The game must reach play before the screen type is changed. A failed ASSERT leaves the
        // whole test, so the second case would not run either.
        ASSERT_GT(world.StepUntilPlaying(), 0);
        FakeBridge bridge;
        H5AdsService service(bridge);
        std::shared_ptr<Vantor::Ads::IInterstitialAd> ad;
        service.LoadInterstitialAd("", {}, [&](auto loaded, const AdError*) { ad = loaded; });
        service.Pump();
        ASSERT_TRUE(ad);
        // The token is a named local that lives to the end of the loop body, so the screen type
        // checked below is reached while the hold is still there.
        engine::HoldToken hold = Quarn::GameManager::Instance()->SetScreenType(Quarn::ScreenType::SHOWING_ADS,
                                                                               "as the manager hands it over");
        ad->Show();
        Play(service, 1, c.steps);
        EXPECT_EQ(Quarn::GameManager::Instance()->screenType(), Quarn::ScreenType::NORMAL);
    }
}

// Runs the service's start: Initialize configures the script at once but reports ready only on the
// script's own event. Consent is granted without an error, a banner load fails, and a preroll is
// refused once another break has been asked for.
TEST(H5AdsService, StartsOnTheScriptsReadyAllowsAdsAndHasNoBannersOrLatePreroll) {
    FakeBridge bridge;
    H5AdsService service(bridge);
    bool ready = false, consented = false, bannerFailed = false;
    service.Initialize([&](const auto&) { ready = true; });
    EXPECT_EQ(bridge.calls, (std::vector<std::string>{"adConfig sound on"}));
    service.Update({}, [&](auto error) { consented = !error; });
    auto banner = service.CreateBannerView("", {}, Vantor::Ads::AdPosition::Bottom);
    banner->OnBannerAdLoadFailed = [&](const AdError&) { bannerFailed = true; };
    // The failure handler is set before the load, so the answer cannot be missed.
    banner->LoadAd({});
    service.Pump();
    // The pump above delivers waiting answers, and readiness must still not be among them.
    EXPECT_FALSE(ready) << "not before onReady";
    // Ready belongs to no break, so it is sent with id 0; the ids of breaks start at 1.
    Play(service, 0, {{H5AdEvent::Ready}});
    EXPECT_TRUE(ready);
    EXPECT_TRUE(consented);
    EXPECT_TRUE(service.CanRequestAds());
    EXPECT_TRUE(bannerFailed);

    // A preroll after another break would be ignored by the script: it is not offered.
    service.LoadRewardedAd("", {}, [](auto, const AdError*) {});
    std::string answer;
    // The message is read without a null check, so a load that brings no ad has to bring an error.
    service.LoadAppOpenAd("", {}, [&](auto ad, const AdError* error) { answer = ad ? "ad" : error->message; });
    service.Pump();
    EXPECT_EQ(answer, "a preroll comes only before the page's first ad");
}

// Checks both ends of the registration: Install puts the service where the ad manager looks and
// returns the one it replaced, and the destructor clears the entry.
TEST(H5AdsService, InstallingGivesTheAdManagerItsServices) {
    FakeBridge bridge;
    {
        H5AdsService service(bridge);
        H5AdsService* before = H5AdsService::Install(&service);
        EXPECT_EQ(H5AdsService::Installed(), &service);
        EXPECT_EQ(Vantor::Ads::InstalledAdServices().mobileAds, &service);
        // The page's service fills the mobile-ads slot and leaves mediation empty.
        EXPECT_EQ(Vantor::Ads::InstalledAdServices().mediation, nullptr);
        // Puts the previous service back and then installs this one again, so that it is the
        // installed one when the block ends; otherwise the destructor would have nothing to take
        // out.
        H5AdsService::Install(before);
        H5AdsService::Install(&service);
    }
    EXPECT_EQ(H5AdsService::Installed(), nullptr) << "a service that ends takes itself out";
    EXPECT_FALSE(Vantor::Ads::InstalledAdServices().Any());
}

// `ads` is the whole JSON text handed to the reader, while clientId and test are what must come
// out of it, which for bad input differs from what was written.
struct SettingsCase {
    const char* name;
    const char* ads;
    const char* clientId;
    bool test;
    bool usesScript;
    friend void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }
};

class H5AdSettingsRead : public testing::TestWithParam<SettingsCase> {};

// Bad input must not throw or leak through: a malformed field reads as its empty or false default,
// and the decision about the script follows from the fields that were read.
TEST_P(H5AdSettingsRead, LoadsTheScriptOnlyForAValidClientId) {
    const SettingsCase& c = GetParam();
    const auto s = Vantor::Ads::H5AdSettings::FromAdsJson(c.ads);
    EXPECT_EQ(s.clientId, c.clientId);
    EXPECT_EQ(s.testMode, c.test);
    EXPECT_EQ(s.UsesAdScript(), c.usesScript);
}

// A macro rather than a constant, because the compiler joins adjacent string literals but cannot
// join a literal to a variable.
#define H5_URL "\"script_url\": \"https://ads.example/adsbygoogle.js\""
// The id and the URL are judged separately. An id with a quote in it or one given as a number
// reads as empty, while PlainHttpScript keeps its valid id "ca-pub-1" and is still refused because
// the URL is not https.
INSTANTIATE_TEST_SUITE_P(
    Cases, H5AdSettingsRead,
    testing::Values(
        SettingsCase{"NoSection", "{}", "", false, false},
        SettingsCase{"EmptyId", "{\"h5\": {\"client_id\": \"\", " H5_URL "}}", "", false, false},
        SettingsCase{"ValidId", "{\"h5\": {\"client_id\": \"ca-pub-123\", " H5_URL ", \"test_mode\": true}}",
                     "ca-pub-123", true, true},
        SettingsCase{"IdWithAQuote", "{\"h5\": {\"client_id\": \"ca-pub-1\\\"x\", " H5_URL "}}", "", false, false},
        SettingsCase{"IdNotANumber", "{\"h5\": {\"client_id\": 12, " H5_URL "}}", "", false, false},
        SettingsCase{"PlainHttpScript",
                     "{\"h5\": {\"client_id\": \"ca-pub-1\", \"script_url\": \"http://ads.example/a.js\"}}", "ca-pub-1",
                     false, false},
        SettingsCase{"TestModeNotABool", "{\"h5\": {\"test_mode\": \"yes\"}}", "", false, false},
        SettingsCase{"SectionNotAnObject", "{\"h5\": []}", "", false, false}),
    testing_support::CaseName());

}  // namespace

namespace {

// The page's script for a whole run of the game: ready at once, every break answered by
// `answer` a frame after it is asked for.
struct ScriptedPage final : Vantor::Ads::IH5AdBridge {
    // Set after construction, since the service needs the bridge in its own constructor. It must
    // be set before Initialize, because AdConfig uses it at once.
    H5AdsService* service = nullptr;
    std::vector<std::string> breaks;
    std::vector<std::pair<int, std::string>> pending;
    // Reports ready from inside the service's own call, so the event arrives before Initialize has
    // returned.
    void AdConfig(bool) override { service->OnEvent(0, H5AdEvent::Ready); }
    void AdBreak(int id, const std::string& type, const std::string&) override {
        breaks.push_back(type);
        // The break is answered by a later Answer call, not from inside AdBreak.
        pending.emplace_back(id, type);
    }
    void ShowReward(int) override {}
    void SetGameSound(bool) override {}
    // The preroll plays and ends viewed; the others have no ad.
    void Answer() {
        // Empties the list before the loop, so a break asked for while an event is handled waits
        // for the next Answer instead of changing the vector being walked.
        for (auto& [id, type] : std::exchange(pending, {})) {
            if (type == "preroll") {
                // The three events arrive with no pump between them, unlike in Play, so the
                // service has to keep their order within one frame.
                service->OnEvent(id, H5AdEvent::BeforeAd);
                service->OnEvent(id, H5AdEvent::AfterAd);
                service->OnEvent(id, H5AdEvent::AdBreakDone, "viewed");
            } else {
                service->OnEvent(id, H5AdEvent::AdBreakDone, "noAdPreloaded");
            }
        }
    }
};

// The preroll is the page's app-open ad: a returning player's start shows it, and as the
// script ignores a preroll after any other break it must be the page's first.
TEST(H5AdsService, AReturningPlayersStartShowsThePrerollAsThePagesFirstBreak) {
    // The two runs differ only in the time scale set in the loop; the order of breaks must not
    // depend on how quickly the start goes.
    for (bool slowStart : {false, true}) {
        SCOPED_TRACE(slowStart ? "a slow start" : "a quick start");
        engine::MemoryPreferenceStore store;
        testing_support::ReturningPlayer returning(store);
        store.SetInt(Quarn::Consts::PREFS_OPENED_GAME_TIME, 3);
        ScriptedPage page;
        H5AdsService service(page);
        page.service = &service;
        // Installed before the world is built, so the game finds the ad services from its first
        // step.
        H5AdsService* previous = H5AdsService::Install(&service);
        {
            // This scope ends the world before the previous service is put back, so the game does
            // not outlive the installation it started with.
            testing_support::GamePlayWorld world(store);
            // At most 1200 steps, so a start that hangs fails the check below instead of looping
            // forever.
            for (int frame = 0; frame < 60 * 20 && !world.Playing(); ++frame) {
                // Answers breaks asked for in the previous step, then delivers them and applies
                // the time hold, so that the game's step already sees the result.
                page.Answer();
                service.Pump();
                service.HoldGame(world.w.scene.time());
                // The slow run changes the scale after the step, so step 0 runs as usual, the zero
                // set after steps 0 to 359 applies to steps 1 to 360, and the 1 set after step 360
                // counts from step 361.
                world.w.Step();
                // A page that paints its art slowly: the start-up's wait for the ad set-up outlasts the
                // staggered requests.
                if (slowStart && frame < 60 * 6)
                    world.w.scene.time().SetTimeScale(0);
                else if (slowStart && frame == 60 * 6)
                    world.w.scene.time().SetTimeScale(1);
            }
            EXPECT_TRUE(world.Playing());
            // Fatal, because front() on an empty vector is undefined.
            ASSERT_FALSE(page.breaks.empty());
            EXPECT_EQ(page.breaks.front(), "preroll");
        }
        H5AdsService::Install(previous);
    }
}

}  // namespace

namespace {

// A page whose ad script did not load (blocked, unreachable while online): the game's set-up
// and loads are answered at once, none waits out its time limit.
TEST(H5AdsService, AScriptThatDidNotLoadIsWaitedForNoLonger) {
    FakeBridge bridge;
    H5AdsService service(bridge);
    bool ready = false;
    service.Initialize([&](const auto&) { ready = true; });
    std::string rewarded;
    service.LoadRewardedAd("", {}, [&](auto ad, const AdError* error) { rewarded = ad ? "ad" : error->message; });
    service.Pump();
    // Shows that set-up was still waiting, so the readiness seen below comes from ScriptFailed and
    // not from the first pump.
    ASSERT_FALSE(ready);
    service.ScriptFailed();
    service.Pump();
    EXPECT_TRUE(ready);
    EXPECT_EQ(rewarded, "adBreak ended with breakStatus 'error'") << "the break in flight ends";
    // Forgets the calls made while the script was still expected, so that the last check covers
    // the later requests alone.
    bridge.calls.clear();
    std::vector<std::string> answers;
    // Generic, so one lambda serves the three ad types; an answer without an ad must carry an
    // error, as its message is read directly.
    auto note = [&](auto ad, const AdError* error) { answers.push_back(ad ? "ad" : error->message); };
    service.LoadInterstitialAd("", {}, note);
    service.LoadAppOpenAd("", {}, note);
    service.LoadRewardedAd("", {}, note);
    bool readyAgain = false;
    // Set-up asked for after the failure must also finish, so a game that starts late is not left
    // waiting for the script.
    service.Initialize([&](const auto&) { readyAgain = true; });
    service.Pump();
    // Exactly three equal answers after one pump: each load is answered once, and none is left for
    // a later frame.
    EXPECT_EQ(answers, std::vector<std::string>(3, "the ad script did not load"));
    EXPECT_TRUE(readyAgain);
    EXPECT_TRUE(bridge.calls.empty()) << "nothing is asked of a script that is not there";
}

}  // namespace
