// The ad manager's set-up and requests over scripted ad services, through the real game on
// the fixed clock: the consent flow and which adapters it leads to, networks without an
// adapter, the per-network load limit, the banner passes and the status check.
#include <gtest/gtest.h>

#include <optional>

#include "AdsWorld.h"
#include "engine/core/Time.h"

namespace {

using testing_support::AdsWorld;
using testing_support::FakeLoad;
using testing_support::FakeMediation;
using testing_support::FakeMobileAds;
using Vantor::Ads::AdProvider;
using Vantor::Ads::ConsentAnswer;
using Vantor::Ads::FormError;

// Each row scripts the consent service and follows the answer through to the adapters. Only a
// plain refusal drops the Google network. A failed check keeps it even though canRequestAds is
// false, so the two failure rows differ from the refused row just by the error.
TEST(AdSetUp, TheConsentAnswerDecidesWhetherTheGoogleNetworkIsUsed) {
    struct Case {
        const char* name;
        // At most one of the two is set in a row. The expected log line relies on this, because it
        // reads formError whenever updateError is empty.
        std::optional<FormError> updateError, formError;
        bool canRequestAds;
        ConsentAnswer answer;
        const char* errorLine;  // null: none
        // A failed update expects 0 forms, since the flow stops before the form step. A failed
        // form still counts as 1.
        int forms;
        bool google;
    };
    const Case cases[] = {
        {"consent given", std::nullopt, std::nullopt, true, ConsentAnswer::Allowed, nullptr, 1, true},
        {"consent refused", std::nullopt, std::nullopt, false, ConsentAnswer::Refused, nullptr, 1, false},
        {"the update fails", FormError{3, "offline"}, std::nullopt, false, ConsentAnswer::Failed, "Ad Checking Consent",
         0, true},
        {"the form fails", std::nullopt, FormError{5, "no form"}, false, ConsentAnswer::Failed, "Ad Loading Consent", 1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld g;
        // The answers must be in place before the launch, because the consent flow runs during
        // start-up.
        g.consent.updateError = c.updateError;
        g.consent.formError = c.formError;
        g.consent.canRequestAds = c.canRequestAds;
        ASSERT_TRUE(g.LaunchAndPlay());
        EXPECT_TRUE(g.ads().HasInitialized());
        // Comparing with an optional tells a tag of false apart from no tag having been sent at
        // all.
        EXPECT_EQ(g.consent.underAgeTag, std::optional<bool>(false));
        EXPECT_EQ(g.consent.forms, c.forms);
        EXPECT_EQ(g.ads().pConsentAnswer(), c.answer);
        if (c.errorLine) {
            // For the failed update this builds "Ad Checking Consent 3  | ErrorMessage:  offline".
            // The double spaces are part of the expected text.
            const std::string line =
                std::string(c.errorLine) + " " +
                std::to_string(c.updateError ? c.updateError->errorCode : c.formError->errorCode) +
                "  | ErrorMessage:  " + (c.updateError ? c.updateError->message : c.formError->message);
            EXPECT_EQ(g.Logged(line), 1) << line;
        }
        EXPECT_EQ(g.ads().HasAdapter(AdProvider::Admob), c.google);
        EXPECT_TRUE(g.ads().HasAdapter(AdProvider::IronSource)) << "the mediation network is always used";
        EXPECT_EQ(g.mobileAds.initCalls, c.google ? 1 : 0);
        EXPECT_EQ(g.ads().IsAppOpenAdLoaded(), c.google) << "only the Google network has app-open ads";
        EXPECT_EQ(g.ads().CanLoadAppOpenAd(), c.google);
        // At 60 frames a second the bound is 480 frames, or 8 s, which is below the 10 s after
        // which the game stops waiting for set-up.
        EXPECT_LT(g.framesToPlay, 8 * 60) << "start-up never waits for an app-open ad no network can load";
        if (!c.google) {
            EXPECT_TRUE(g.mobileAds.loads.empty());
        }
    }
}

// Both the form and the mediation start-up are held back by the fakes, so the test can release
// them one after the other and see what each one was blocking.
TEST(AdSetUp, TimeStandsStillWhileTheConsentFormIsOpenAndSetUpWaitsForANetwork) {
    AdsWorld g;
    g.consent.answerForm = false;
    g.mediation.answerInit = false;
    // With the Google service off, the mediation network is the one left whose answer can complete
    // the set-up.
    g.use.mobileAds = false;
    g.Launch();
    ASSERT_EQ(g.StepUntil([&] { return bool(g.consent.pendingForm); }, 600) >= 0, true);
    const float scaledBefore = g.world->w.scene.time().time();
    // Frames keep running for these 30 s (1800 of them), but with a time scale of 0 the scaled
    // clock must read exactly what it did before.
    g.StepSeconds(30);
    EXPECT_EQ(g.world->w.scene.time().timeScale(), 0);
    EXPECT_EQ(g.world->w.scene.time().time(), scaledBefore) << "the start-up limit does not run down";
    EXPECT_FALSE(g.ads().HasInitialized());

    // An empty error means the form was closed normally. Time then runs again and the mediation
    // network receives its key, but set-up is still open until that network answers.
    g.consent.pendingForm(std::nullopt);
    g.Step(2);
    EXPECT_EQ(g.world->w.scene.time().timeScale(), 1);
    EXPECT_EQ(g.mediation.appKey, "iron-key");
    g.StepSeconds(5);
    EXPECT_FALSE(g.ads().HasInitialized()) << "no network has initialised yet";
    g.mediation.pendingInit();
    g.Step(2);
    EXPECT_TRUE(g.ads().HasInitialized());
}

TEST(AdSetUp, WithoutAnyAdServiceNoAdapterIsMadeAndTheGameIsAdFree) {
    AdsWorld g;
    // All four service switches are off. Set-up must still finish, since a manager left waiting
    // for a network would hold up the game.
    g.use = {false, false, false, false};
    ASSERT_TRUE(g.LaunchAndPlay());
    EXPECT_TRUE(g.ads().HasInitialized());
    EXPECT_EQ(g.ads().pConsentAnswer(), ConsentAnswer::NotAsked);
    EXPECT_FALSE(g.ads().HasAdapter(AdProvider::Admob));
    EXPECT_FALSE(g.ads().HasAdapter(AdProvider::IronSource));
    EXPECT_EQ(g.consent.updates, 0);
    // Twenty seconds leaves room for the staggered first requests, so a request routine that
    // started with no adapters and kept waiting would show here.
    g.StepSeconds(20);
    EXPECT_FALSE(g.ads().IsRequestingInterstitial());
}

// Every list starts with networks that have no adapter here. One load per format within 5 s shows
// that skipping them costs neither a request nor the 15 s given to a network that failed.
TEST(AdRequests, ANetworkWithoutAnAdapterIsSkippedInRequestsAndQueries) {
    AdsWorld g(
        R"({"interstitial":["OstrelAds","Applovin","Admob"],"rewarded":["FacebookAudienceNetwork","Admob"],"app_open":["OstrelAds","Admob"]})");
    ASSERT_TRUE(g.LaunchAndPlay());
    g.StepSeconds(5);  // the staggered first requests
    EXPECT_EQ(g.Loads("app_open:g-open"), 1);
    EXPECT_EQ(g.Loads("interstitial:g-inter"), 1);
    EXPECT_EQ(g.Loads("rewarded:g-video"), 1);
    EXPECT_TRUE(g.ads().IsInterstitialLoaded());
    EXPECT_TRUE(g.ads().IsRewardedVideoLoaded());
    EXPECT_FALSE(g.ads().IsRequestingInterstitial()) << "a success ends the routine";
}

// The error arrives at once, yet the request keeps to the network's full time slot before it moves
// down the list. StepUntil returns the frames it took, so the second call measures the gap.
TEST(AdRequests, AFailedNetworkIsGivenItsFifteenSecondsBeforeTheNextIsAsked) {
    AdsWorld g(R"({"interstitial":["Admob","IronSource"]})");
    g.mobileAds.script[FakeMobileAds::Format::Interstitial] = FakeLoad::Error;
    g.mediation.interstitialAnswer = FakeMediation::Answer::Ready;
    ASSERT_TRUE(g.LaunchAndPlay());
    const int google = g.StepUntil([&] { return g.Loads("interstitial:") == 1; });
    ASSERT_GE(google, 0);
    EXPECT_EQ(g.Logged("Interstitial HandleFailedToReceiveAd event received with message: No fill."), 1);
    const int mediation = g.StepUntil([&] { return g.mediation.interstitialLoads == 1; });
    // 15 s of real time on the fixed clock, give or take the frame the check runs in.
    EXPECT_GE(mediation, 15 * 60 - 1);
    EXPECT_LE(mediation, 15 * 60 + 2);
    // The mediation load goes along with a bid, and the latest bid must be for the interstitial
    // slot.
    EXPECT_EQ(g.bidding.requests.back().slotId, testing_support::kBiddingInterstitialSlot);
    g.Step(2);
    EXPECT_TRUE(g.ads().IsInterstitialLoaded());
    EXPECT_FALSE(g.ads().IsRequestingInterstitial());
}

// OstrelAds sits between two networks that have adapters, to show that it adds neither a load nor
// a delay to a pass.
TEST(AdRequests, ABannerRequestMakesTwoPassesOverItsNetworksThenGivesUp) {
    AdsWorld g(R"({"banner":["IronSource","OstrelAds","Admob"]})");
    // Written before the launch, because the banner is requested during start-up and the setting
    // has to be on by then.
    g.store.SetInt(Quarn::Consts::PREFS_ENABLE_BANNER_ADS, 1);
    g.mobileAds.bannerLoad = FakeLoad::Error;
    g.mediation.bannerAnswer = FakeMediation::Answer::Fail;
    g.Launch();  // the start-up asks for the banner
    // The manager may not exist in the first frames, so its existence is tested before ads() is
    // used. The short-circuit order matters.
    ASSERT_GE(g.StepUntil([&] { return Vantor::Ads::AdManager::s_InstanceExists() && g.ads().IsRequestingBanner(); },
                          60 * 15),
              0);
    EXPECT_EQ(g.Logged("Start requesting banner!"), 1);
    const int ended = g.StepUntil([&] { return !g.ads().IsRequestingBanner(); }, 600);
    // Each pass: the mediation network, then Google, each answering at once; then a second.
    EXPECT_GE(ended, 2 * 60);
    EXPECT_LE(ended, 2 * 60 + 8);
    // Two passes give each network with an adapter two loads. A third pass would raise both counts
    // to 3.
    EXPECT_EQ(g.mediation.bannerLoads.size(), 2u);
    EXPECT_EQ(g.mobileAds.banners.size(), 2u);
    EXPECT_FALSE(g.ads().IsBannerLoaded());
    EXPECT_FALSE(g.ads().IsShowingBanner());
}

TEST(AdRequests, TheStatusCheckWaitsForSetUpThenAsksForWhatIsMissingWhileOnline) {
    AdsWorld g(R"({"interstitial":["IronSource"],"rewarded":["IronSource"],"app_open":["Admob"]})");
    g.use.mobileAds = false;
    g.mediation.answerInit = false;
    ASSERT_TRUE(g.LaunchAndPlay());  // the game stops waiting for the set-up after 10 s
    EXPECT_FALSE(g.ads().HasInitialized());
    g.StepSeconds(40);
    // The 40 s are long enough for several status checks, so a count still at 1 means they are
    // held back until set-up has finished.
    EXPECT_EQ(g.mediation.interstitialLoads, 1) << "only the first request: no status check before set-up is over";

    g.mediation.pendingInit();
    // The first check is due within 11 s (660 frames) of the network's answer. It finds no
    // interstitial loaded and asks again.
    EXPECT_GE(g.StepUntil([&] { return g.mediation.interstitialLoads == 2; }, 11 * 60), 0);
    EXPECT_TRUE(g.ads().HasInitialized());

    g.reachable = false;
    g.StepSeconds(40);
    EXPECT_EQ(g.mediation.interstitialLoads, 2) << "no checks without a network";
    g.reachable = true;
    // The limit is 2 frames: the check's waiting time went on running while offline, so it does
    // not start over when the network returns.
    EXPECT_GE(g.StepUntil([&] { return g.mediation.interstitialLoads == 3; }, 2), 0)
        << "the overdue check runs at once";
}

TEST(AdRequests, NoInterstitialIsRequestedWhileOneIsShowing) {
    AdsWorld g(R"({"interstitial":["Admob"]})");
    ASSERT_TRUE(g.LaunchAndPlay());
    g.StepSeconds(5);
    ASSERT_TRUE(g.ads().IsInterstitialLoaded());
    g.ads().ShowInterstitial();
    ASSERT_EQ(g.mobileAds.interstitials.back()->shows, 1);
    // Counted after the show has begun, so the comparison below covers both the direct request and
    // those the status checks might make.
    const int loads = g.Loads("interstitial:");
    g.ads().RequestInterstitial();
    g.StepSeconds(25);  // status checks too
    EXPECT_EQ(g.Loads("interstitial:"), loads);
    EXPECT_EQ(g.ads().InterstitialState(), Vantor::Ads::ShowInterstitialStates::CallShowing);

    g.mobileAds.interstitials.back()->Close();
    // Closed is visible for the rest of this frame. The next step clears it to None and sends the
    // new request, so code that reads the outcome has to do so before then.
    EXPECT_EQ(g.ads().InterstitialState(), Vantor::Ads::ShowInterstitialStates::Closed);
    g.Step();
    EXPECT_EQ(g.ads().InterstitialState(), Vantor::Ads::ShowInterstitialStates::None);
    EXPECT_EQ(g.Loads("interstitial:"), loads + 1) << "the next one is asked for at once";
}

TEST(AdRequests, FocusRegainedRequestsOnlyWhenThePlayerWasInTheGame) {
    for (Quarn::ScreenType type : {Quarn::ScreenType::NORMAL, Quarn::ScreenType::SHOWING_ADS}) {
        SCOPED_TRACE(int(type));
        AdsWorld g(R"({"interstitial":["Admob"],"rewarded":["Admob"],"app_open":["Admob"]})");
        g.mobileAds.script[FakeMobileAds::Format::Interstitial] = FakeLoad::Error;
        g.reachable = false;  // no status checks
        ASSERT_TRUE(g.LaunchAndPlay());
        // Covers the staggered start plus the 15 s slot of the failed network. A routine still
        // running would hide whether the focus change started a request.
        g.StepSeconds(17);  // the first interstitial request has run out
        ASSERT_FALSE(g.ads().IsRequestingInterstitial());
        const int loads = g.Loads("interstitial:");
        engine::HoldToken hold = g.gm().SetScreenType(type, "before the focus change");
        g.world->w.scene.Focus(false);
        g.world->w.scene.Focus(true);
        // The decision depends on the screen type held when focus returns: NORMAL adds one load,
        // SHOWING_ADS adds none.
        EXPECT_EQ(g.Loads("interstitial:"), loads + (type == Quarn::ScreenType::NORMAL ? 1 : 0));
        // The type is NORMAL again although the hold is still in scope here, so regaining focus
        // overrides a type that was set earlier.
        EXPECT_EQ(g.gm().screenType(), Quarn::ScreenType::NORMAL);
    }
}

}  // namespace
