// How the ad manager shows what it has loaded, over scripted ad services through the real
// game on the fixed clock: the interval shared by interstitial and app-open ad, the show
// states, the rewarded outcome, the numbered display event, the daily counters, the resume ad
// and the banner rule.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AdsWorld.h"
#include "game/supply/BlockSpawner.h"

namespace {

using Quarn::Consts;
using Quarn::ScreenType;
using testing_support::AdsWorld;
using testing_support::FakeLoad;
using testing_support::FakeMediation;
using testing_support::FakeMobileAds;
using Vantor::Ads::AdManager;
using Vantor::Ads::CalendarDate;
using Vantor::Ads::ShowAOAStates;
using Vantor::Ads::ShowInterstitialStates;

// With each format mapped to the Google network alone, a load or show counted on its fake cannot
// have gone to mediation instead.
constexpr const char* kGoogleOnly =
    R"({"banner":["Admob"],"interstitial":["Admob"],"rewarded":["Admob"],"app_open":["Admob"]})";
constexpr const char* kRefused = "Not enough time for showing next interstitial or AOA!";

// The two formats take turns, so that the close of one is seen to hold back the other. Refusals at
// 20 s and 10 s and shows at 31 s place the interval between those values.
TEST(AdPacing, InterstitialAndAppOpenAdShareOneIntervalCountedFromTheClose) {
    AdsWorld g(kGoogleOnly);
    g.store.SetInt(Consts::PREFS_OPENED_GAME_TIME, 1);  // a returning player: the app-open ad shows at start-up
    ASSERT_TRUE(g.LaunchAndPlay());
    ASSERT_FALSE(g.mobileAds.appOpens.empty());
    auto& appOpen = *g.mobileAds.appOpens.front();
    ASSERT_EQ(appOpen.shows, 1) << "the first show of a run is never held back";
    EXPECT_EQ(g.Sent("af_aoa_ad_eligible"), 1);
    EXPECT_EQ(g.ads().AppOpenAdState(), ShowAOAStates::CallShowing);
    EXPECT_EQ(g.gm().screenType(), ScreenType::SHOWING_ADS);
    appOpen.Open();
    EXPECT_EQ(g.ads().AppOpenAdState(), ShowAOAStates::ShowSuccess);
    EXPECT_EQ(g.Sent("af_aoa_displayed"), 1);
    appOpen.Close();
    EXPECT_EQ(g.gm().screenType(), ScreenType::NORMAL);
    // The return to None happens in the manager's next frame, not inside the close event, so a
    // step is needed before the state is read.
    g.Step();
    EXPECT_EQ(g.ads().AppOpenAdState(), ShowAOAStates::None);

    // A lost match 20 s later: the interstitial is refused, though it was eligible.
    g.StepSeconds(20);
    ASSERT_TRUE(g.ads().IsInterstitialLoaded());
    g.ads().ShowInterstitial();
    // The eligible event goes out before the interval is checked, so a refused interstitial still
    // counts as eligible. The app-open ad below checks in the opposite order.
    EXPECT_EQ(g.Sent("af_inters_ad_eligible"), 1);
    EXPECT_EQ(g.Logged(kRefused), 1);
    EXPECT_EQ(g.mobileAds.interstitials.back()->shows, 0);
    // An app-open ad refused by the interval sends nothing at all.
    g.ads().ShowAppOpenAd();
    // The count stays at the 1 from start-up, because the interval turns the app-open ad away
    // before its eligible event is sent.
    EXPECT_EQ(g.Sent("af_aoa_ad_eligible"), 1);

    // 31 s after the close it may show; then 10 s after its close it may not, 31 s after it may.
    g.StepSeconds(11);
    g.ads().ShowInterstitial();
    // Taken again from the fake here, because after the close below back() is the replacement ad,
    // whose show count starts at 0.
    auto& interstitial = *g.mobileAds.interstitials.back();
    ASSERT_EQ(interstitial.shows, 1);
    EXPECT_EQ(g.ads().InterstitialState(), ShowInterstitialStates::CallShowing);
    interstitial.Close();
    g.Step();
    g.StepSeconds(10);
    ASSERT_TRUE(g.ads().IsInterstitialLoaded());
    g.ads().ShowInterstitial();
    EXPECT_EQ(g.mobileAds.interstitials.back()->shows, 0);
    // Together with the 10 s above this makes 31 s since the interstitial closed. The refused
    // attempt in between did not restart the interval.
    g.StepSeconds(21);
    g.ads().ShowInterstitial();
    EXPECT_EQ(g.mobileAds.interstitials.back()->shows, 1);
}

// A failed show must follow the same path as a closed one: the state holds its result until the
// next frame, then returns to None while a replacement is requested. Otherwise the manager would
// stay in a showing state.
TEST(AdPacing, AGoogleInterstitialThatFailsToShowEndsItsShowAndIsReplaced) {
    AdsWorld g(kGoogleOnly);
    ASSERT_TRUE(g.LaunchAndPlay());
    g.StepSeconds(5);
    ASSERT_TRUE(g.ads().IsInterstitialLoaded());
    g.ads().ShowInterstitial();
    const int loads = g.Loads("interstitial:");
    g.mobileAds.interstitials.back()->FailToShow("the activity is gone");
    EXPECT_EQ(g.ads().InterstitialState(), ShowInterstitialStates::ShowFailed);
    EXPECT_EQ(g.Logged("Interstitial HandleAdFailedToShow event received with message: the activity is gone"), 1);
    g.Step();
    EXPECT_EQ(g.ads().InterstitialState(), ShowInterstitialStates::None);
    EXPECT_EQ(g.Loads("interstitial:"), loads + 1);
}

// No ad came on screen, so the app will not leave for one: the screen type is the game's again
// (a later return of focus then asks for ads and may show the resume ad).
TEST(AdPacing, AnInterstitialThatFailsToShowHoldsNoScreenType) {
    AdsWorld g(kGoogleOnly);
    ASSERT_TRUE(g.LaunchAndPlay());
    g.StepSeconds(5);
    ASSERT_TRUE(g.ads().IsInterstitialLoaded());
    g.ads().ShowInterstitial();
    EXPECT_EQ(g.gm().screenType(), ScreenType::SHOWING_ADS);
    g.mobileAds.interstitials.back()->FailToShow("the activity is gone");
    // No step comes between the failure and this check, so the screen type has to be given back
    // inside the failure event itself.
    EXPECT_EQ(g.gm().screenType(), ScreenType::NORMAL);
}

// A rewarded video's outcome, by what the network does once it is asked to show.
struct OutcomeCase {
    const char* name;
    const char* priority;
    // Runs right after ShowRewardedVideo and raises the network's events in the order under test.
    // The order is part of the case.
    std::function<void(AdsWorld&)> network;
    // The value onWatchVideoReward has to deliver, once.
    bool rewarded;
};

TEST(AdPacing, EachRewardedVideoEndsWithOneOutcomeAtTheNextFrameAndANewVideoIsAskedFor) {
    auto google = [](AdsWorld& g) { return g.mobileAds.rewardeds.back(); };
    // Both lists are kept in named pointers because the counter check below compares c.priority
    // with googleList by address, not by text.
    const char* googleList = R"({"rewarded":["Admob"]})";
    const char* mediationList = R"({"rewarded":["IronSource"]})";
    using P = Vantor::Ads::MediationPlacement;
    const OutcomeCase cases[] = {
        {"Google: watched to the reward", googleList,
         [&](AdsWorld& g) {
             google(g)->Open();
             google(g)->EarnReward(10, "coins");
             google(g)->Close();
         },
         true},
        {"Google: skipped", googleList,
         [&](AdsWorld& g) {
             google(g)->Open();
             google(g)->Close();
         },
         false},
        {"Google: failed to show", googleList, [&](AdsWorld& g) { google(g)->FailToShow("expired"); }, false},
        {"mediation: rewarded, then closed", mediationList,
         [](AdsWorld& g) {
             g.mediation.Raise([](auto& l) { l.OnRewardedVideoAdOpened({}); });
             g.mediation.Raise([](auto& l) { l.OnRewardedVideoAdRewarded(P{"coins", 10}, {}); });
             g.mediation.Raise([](auto& l) { l.OnRewardedVideoAdClosed({}); });
         },
         true},
        {"mediation: a reward before it opened counts for nothing", mediationList,
         [](AdsWorld& g) {
             // The same three events as the case above with the first two swapped. The reward
             // arrives while no video is open, so the outcome is false even though the video then
             // opens and closes normally.
             g.mediation.Raise([](auto& l) { l.OnRewardedVideoAdRewarded(P{"coins", 10}, {}); });
             g.mediation.Raise([](auto& l) { l.OnRewardedVideoAdOpened({}); });
             g.mediation.Raise([](auto& l) { l.OnRewardedVideoAdClosed({}); });
         },
         false},
        {"mediation: failed to show", mediationList,
         [](AdsWorld& g) { g.mediation.Raise([](auto& l) {
                               l.OnRewardedVideoAdShowFailed({1023, "no fill"}, {});
                           }); },
         false},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld g(c.priority);
        // Makes the mediation network report a video as ready. It has no effect on the Google
        // cases, whose list does not name that network.
        g.mediation.rewardedAvailable = true;
        ASSERT_TRUE(g.LaunchAndPlay());
        g.StepSeconds(5);
        ASSERT_TRUE(g.ads().IsRewardedVideoLoaded());
        // Collects every outcome instead of the last one, so a second call would show up as an
        // extra entry.
        std::vector<bool> heard;
        g.ads().onWatchVideoReward.Add([&](bool succeed) { heard.push_back(succeed); });
        const int googleLoads = g.Loads("rewarded:");
        // A mediation video is asked for through a bid of kind "video" and not through a Google
        // load, so bids are what can be counted for that network.
        auto videoBids = [&] {
            int n = 0;
            for (const auto& r : g.bidding.requests) n += r.kind == "video";
            return n;
        };
        const int bids = videoBids();
        g.ads().ShowRewardedVideo();
        EXPECT_EQ(g.gm().screenType(), ScreenType::SHOWING_ADS);
        EXPECT_TRUE(g.ads().IsShowingRewardedVideo());
        c.network(g);
        // The event only records the result. Listeners run in the manager's next frame, which lets
        // a reward and a close that arrive together end as one outcome.
        EXPECT_TRUE(heard.empty()) << "heard at the next frame, not inside the network's event";
        g.Step();
        EXPECT_EQ(heard, std::vector<bool>{c.rewarded});
        EXPECT_FALSE(g.ads().IsShowingRewardedVideo());
        // Each case uses one network, so just one of the two counts rises, and the sum must grow
        // by exactly 1 whichever network it was.
        EXPECT_EQ(g.Loads("rewarded:") + videoBids(), googleLoads + bids + 1) << "the next video is asked for";
        g.StepSeconds(2);
        EXPECT_EQ(heard.size(), 1u);
        const std::string counter =
            c.priority == googleList ? "prefs_watched_video_today_admob" : "prefs_watched_video_today_iron";
        // The daily counter goes up by 1 in every case, including the skipped and failed ones: it
        // counts shows that were asked for, not rewards. The default of -1 would reveal a counter
        // that was not written.
        EXPECT_EQ(g.store.GetInt(counter, -1), 1);
    }
}

// The rows sit on both sides of the limit: a stored 20 becomes 21 and is sent, while a stored 21
// sends nothing and is not raised further. The preference is named for interstitials, but an
// app-open display moves it.
TEST(AdPacing, TheNumberedDisplayEventCountsAppOpenDisplaysUpToTwentyOne) {
    struct Case {
        int stored;
        const char* sent;  // null: none
        int after;
    };
    const Case cases[] = {
        {0, "af_inters_displayed_1_times", 1}, {20, "af_inters_displayed_21_times", 21}, {21, nullptr, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        AdsWorld g(kGoogleOnly);
        g.store.SetInt(AdManager::PREFS_DISPLAYED_INTERSTITIAL_COUNT, c.stored);
        ASSERT_TRUE(g.LaunchAndPlay());
        ASSERT_FALSE(g.mobileAds.appOpens.empty());
        // Start-up sends events of its own, so the record is emptied to leave just those caused by
        // the display.
        g.services.fake->attribution.clear();
        // Raised straight on the fake without a show request, so the numbered event has to come
        // from the display itself.
        g.mobileAds.appOpens.back()->Open();
        std::vector<std::string> numbered;
        for (const std::string& name : g.services.fake->attribution)
            if (name.find("_times") != std::string::npos) numbered.push_back(name);
        EXPECT_EQ(numbered, c.sent ? std::vector<std::string>{c.sent} : std::vector<std::string>{});
        EXPECT_EQ(g.store.GetInt(AdManager::PREFS_DISPLAYED_INTERSTITIAL_COUNT, -1), c.after);
    }
}

// Stored dates are day/month/year. The last-year row goes from 31/12 to 1/1, where day and month
// both fall, so the year has to be compared first. Text that is not a real date leaves both the
// counters and the text as they were, while an empty one counts as outdated.
TEST(AdPacing, TheDailyVideoCountersStartAgainWhenTheDateHasMovedOn) {
    struct Case {
        const char* name;
        const char* stored;
        CalendarDate today;
        bool reset;
    };
    const Case cases[] = {
        {"yesterday", "23/12/2026", {2026, 12, 24}, true},
        {"last year", "31/12/2026", {2027, 1, 1}, true},
        {"today", "24/12/2026", {2026, 12, 24}, false},
        {"empty", "", {2026, 12, 24}, true},
        {"unreadable", "2026-12-23", {2026, 12, 24}, false},
        {"a day that does not exist", "30/02/2026", {2026, 12, 24}, false},
    };
    AdsWorld g(kGoogleOnly);
    ASSERT_TRUE(g.LaunchAndPlay());
    const char* suffixes[] = {"admob", "ostrel", "fan", "iron", "applovin"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One world serves all rows, so every counter and the date are written again here.
        // Otherwise a reset in one row would carry over into the next.
        for (const char* suffix : suffixes) g.store.SetInt(std::string("prefs_watched_video_today_") + suffix, 3);
        g.store.SetString(AdManager::PREFS_LAST_WATCHED_VIDEO_DATE, c.stored);
        g.ads().SetToday([&] { return c.today; });
        // Called directly, so the date check runs again for each row without a new launch.
        g.ads().SetupRewardedVideoLimitProperties();
        for (const char* suffix : suffixes)
            EXPECT_EQ(g.store.GetInt(std::string("prefs_watched_video_today_") + suffix, -1), c.reset ? 0 : 3);
        EXPECT_EQ(g.store.GetString(AdManager::PREFS_LAST_WATCHED_VIDEO_DATE, "?"),
                  c.reset ? c.today.ToText() : std::string(c.stored));
        // A count of 3 meets the limit of 3, so it is reached when the counters were kept and not
        // reached once they are back at 0.
        EXPECT_EQ(g.ads().DidReachRewardedVideoLimitPerDay(Vantor::Ads::AdProvider::Admob), !c.reset)
            << "3 a day in the settings";
    }
}

// Expected show counts for both formats are given in each row, so preferring the app-open ad must
// also mean that no interstitial appears.
TEST(AdPacing, TheResumeAdShowsOnlyWhenThePlayerComesBackFromOutsideTheGame) {
    struct Case {
        const char* name;
        ScreenType type;
        bool resumeAds, withAppOpen;
        int interstitials, appOpens;
    };
    const Case cases[] = {
        {"back to the game", ScreenType::NORMAL, true, false, 1, 0},
        {"back from a clicked ad", ScreenType::CLICKED_ADS, true, false, 0, 0},
        {"resume ads switched off", ScreenType::NORMAL, false, false, 0, 0},
        {"the app-open ad preferred", ScreenType::NORMAL, true, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld g(kGoogleOnly);
        // Both settings are stored before the launch, so the manager finds them whenever it reads
        // them.
        g.store.SetInt(Consts::PREFS_ENABLE_RESUME_ADS, c.resumeAds ? 1 : 0);
        g.store.SetInt(Consts::PREFS_ENABLE_RESUME_ADS_WITH_AOA, c.withAppOpen ? 1 : 0);
        ASSERT_TRUE(g.LaunchAndPlay());  // a first launch: no app-open ad at start-up
        g.StepSeconds(5);
        ASSERT_TRUE(g.ads().IsInterstitialLoaded());
        // Both formats have to be loaded. Otherwise a count of 0 could mean that no ad was ready
        // and not that the rule held it back.
        ASSERT_TRUE(g.ads().IsAppOpenAdLoaded());
        // The token stays in scope to the end of the row, so the screen type is in force while the
        // app goes to the background and returns.
        engine::HoldToken hold = g.gm().SetScreenType(c.type, c.name);
        g.mobileAds.SendAppState(Vantor::Ads::AppState::Background);
        g.mobileAds.SendAppState(Vantor::Ads::AppState::Foreground);
        EXPECT_EQ(g.Logged("App State changed to : Foreground"), 1);
        g.StepSeconds(0.3f);
        EXPECT_EQ(g.mobileAds.interstitials.back()->shows, 0) << "not before 0.35 s";
        // Brings the total to 0.4 s, just past the 0.35 s delay, so the resume ad has either been
        // shown by now or was turned down.
        g.StepSeconds(0.1f);
        EXPECT_EQ(g.mobileAds.interstitials.back()->shows, c.interstitials);
        EXPECT_EQ(g.mobileAds.appOpens.back()->shows, c.appOpens);
    }
}

// With banners off the test ends at the load count, since no banner is requested at all. With
// banners on it goes on to the touch rule.
TEST(AdPacing, ALoadedBannerShowsOnlyInAFrameWithoutATouchAndWhenBannersAreOn) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "banners on" : "banners off");
        AdsWorld g(R"({"banner":["IronSource"]})");
        g.store.SetInt(Consts::PREFS_ENABLE_BANNER_ADS, enabled ? 1 : 0);
        ASSERT_TRUE(g.LaunchAndPlay());
        g.StepSeconds(1);
        EXPECT_EQ(g.mediation.bannerLoads.size(), enabled ? 1u : 0u);
        if (!enabled) continue;
        // The player holds a piece when the banner comes in: it is hidden, and waits.
        const engine::Vec3 slot = g.gm().spawner()->spawningPositions()[0]->position();
        g.world->Press(slot);
        g.Step();
        // The piece is moved up by one unit and not let go, so the touch is still down when the
        // banner arrives.
        g.world->Move(slot + engine::Vec3{0, 1, 0});
        g.Step();
        // The loaded event is raised by hand to place it inside the touch. The manager answers by
        // hiding the banner, yet IsBannerLoaded becomes true, so it can be shown later without
        // another load.
        g.mediation.Raise([](auto& l) { l.OnBannerAdLoaded({}); });
        EXPECT_EQ(g.mediation.bannerHides, 1);
        EXPECT_TRUE(g.ads().IsBannerLoaded());
        // Several frames pass with the finger still down, which shows that the banner waits for
        // the release and is not just one frame late.
        g.Step(3);
        EXPECT_FALSE(g.ads().IsShowingBanner());
        EXPECT_EQ(g.mediation.bannerDisplays, 0);
        g.world->Release(slot + engine::Vec3{0, 1, 0});
        g.Step(3);
        EXPECT_TRUE(g.ads().IsShowingBanner());
        // Three frames have run since the release. A count of 1 shows that the banner is displayed
        // once and not again in each frame without a touch.
        EXPECT_EQ(g.mediation.bannerDisplays, 1);
        EXPECT_EQ(g.Logged("IronSource  showing banner!"), 1);
    }
}

}  // namespace
