// The two network adapters over scripted services, reporting to a real ad manager: what each
// asks of its network, how it answers the manager's load callbacks, and the revenue it sends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../TestWorld.h"
#include "../services/FakeServices.h"
#include "FakeHeaderBidding.h"
#include "FakeMediation.h"
#include "FakeMobileAds.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/ads/AdManager.h"
#include "game/ads/Admob.h"
#include "game/ads/IronSourceAds.h"
#include "game/foundation/PrefsUtils.h"
#include "game/services/AnalyticsHelper.h"

namespace {

using testing_support::FakeHeaderBidding;
using testing_support::FakeLoad;
using testing_support::FakeMediation;
using testing_support::FakeMobileAds;
using Vantor::Ads::AdManager;
using Vantor::Ads::Admob;
using Vantor::Ads::AdProvider;
using Vantor::Ads::BaseAdUnitSetting;
using Vantor::Ads::IronSourceAds;
using Vantor::Analytics::AnalyticsHelper;

// Shared by the fixture's settings and the rewarded video test, which checks that this slot is the
// one bid on.
constexpr const char* kVideoSlot = "0a1b2c3d-0000-4000-8000-00000000d004";

// Gives each test a real manager in a test world, with fakes for the ad networks, the bidding
// service and the analytics services. Tests build the adapters as locals, so these are destroyed
// before the fakes they refer to.
class Adapters : public testing::Test {
protected:
    // The preference store, analytics state and log sink are process-wide, so they are put in
    // place before the manager is created and undone in TearDown.
    void SetUp() override {
        Quarn::PrefsUtils::SetStore(&store);
        AnalyticsHelper::Reset();
        // Set after Reset(), so that the reset cannot undo it.
        AnalyticsHelper::firebaseReadyToUse = true;
        // Each line is copied into a string, because the view need not outlive the call. The sink
        // captures this fixture, so it must not stay registered after the test.
        sink = engine::Log::AddSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
        engine::Log::SetEcho(false);
        manager = w.Create("AdManager")->AddComponent<AdManager>();
        slots.AppKey = "0a1b2c3d-0000-4000-8000-00000000a001";
        slots.APSBannerId = "0a1b2c3d-0000-4000-8000-00000000b002";
        slots.APSInterstitialId = "0a1b2c3d-0000-4000-8000-00000000c003";
        slots.APSRewardedVideoId = kVideoSlot;
    }
    // Detaches everything global that points into the fixture: the sink writes to `log`, and the
    // preference store is a member. Leaving either would hand the next test a dangling pointer.
    void TearDown() override {
        engine::Log::SetEcho(true);
        engine::Log::RemoveSink(sink);
        Quarn::PrefsUtils::SetStore(nullptr);
        AnalyticsHelper::Reset();
    }
    // Counts lines that contain the text, not occurrences within a line. Comparing with 1
    // therefore catches both a missing message and a repeated one.
    int Logged(const std::string& text) const {
        int n = 0;
        for (const std::string& line : log) n += line.find(text) != std::string::npos;
        return n;
    }
    // Every answer a load callback gets.
    struct Answers {
        std::vector<bool> got;
        // The callback holds a pointer to this object, so an Answers must outlive any load it was
        // handed to. Answers are appended in order, which exposes a callback that fires twice or
        // not at all.
        Vantor::Ads::IAdController::LoadedCallback callback() {
            return [this](bool loaded) { got.push_back(loaded); };
        }
    };

    testing_support::ScopedServices services;
    engine::MemoryPreferenceStore store;
    testing_support::TestWorld w;
    FakeMobileAds mobileAds;
    FakeMediation mediation;
    FakeHeaderBidding bidding;
    AdManager* manager = nullptr;
    // Each format has its own unit id, so a recorded load shows which one the adapter picked.
    BaseAdUnitSetting googleUnits{AdProvider::Admob, "g-app", "g-banner", "g-inter", "g-video", "g-open"};
    BaseAdUnitSetting mediationUnits{AdProvider::IronSource, "iron-key", "", "", "", ""};
    Vantor::Ads::HeaderBiddingSetting slots;
    std::vector<std::string> log;
    int sink = 0;
};

// Runs each format through its load outcomes: an ad, an error, or neither of the two. The same
// request is then repeated to see whether the adapter reuses what it has.
TEST_F(Adapters, GoogleLoadsAnswerOnceWithTheFormatsLinesAndAShowableAdIsReused) {
    using Format = FakeMobileAds::Format;
    struct Case {
        const char* name;
        Format format;
        FakeLoad how;
        const char* line;
        bool loaded;
    };
    // The expected lines are matched as written, and their wording differs between formats.
    // Neither is the case where the network reports no ad and no error; it must still end in a
    // false answer.
    const Case cases[] = {
        {"interstitial error", Format::Interstitial, FakeLoad::Error,
         "Admob Interstitial HandleFailedToReceiveAd event received with message: No fill.", false},
        {"interstitial neither", Format::Interstitial, FakeLoad::Neither,
         "Interstitial HandleFailedToReceiveAd event received with message: Unexpected error: Interstitial load event "
         "fired with null ad and null error.",
         false},
        {"interstitial", Format::Interstitial, FakeLoad::Ad, "Interstitial HandleAdLoaded event received", true},
        {"rewarded neither", Format::Rewarded, FakeLoad::Neither,
         "HandleRewardedAdFailedToLoad event received with message: Unexpected error: Rewarded load event fired with "
         "null ad and null error.",
         false},
        {"rewarded", Format::Rewarded, FakeLoad::Ad, "HandleRewardedAdLoaded event received", true},
        {"app-open neither", Format::AppOpen, FakeLoad::Neither,
         "AppOpenAd HandleFailedToReceiveAd event received with message: Unexpected error: AppOpenAd load event fired "
         "with null ad and null error.",
         false},
        {"app-open", Format::AppOpen, FakeLoad::Ad, "AppOpenAd HandleAdLoaded event received", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // A network and adapter per row keep the load count at zero to start with, so 1 and 2
        // below refer to this row alone.
        FakeMobileAds network;
        network.script[c.format] = c.how;
        Admob admob(network);
        admob.Init(*manager, &googleUnits);
        EXPECT_TRUE(admob.pIsInitialized());
        auto request = [&](Answers& answers) {
            if (c.format == Format::Interstitial) admob.RequestInterstitial(answers.callback());
            if (c.format == Format::Rewarded) admob.RequestRewardedVideo(answers.callback());
            if (c.format == Format::AppOpen) admob.RequestAppOpenAd(answers.callback());
        };
        Answers first;
        request(first);
        // The fake answers during the request, so the whole vector can be compared at once: one
        // element means exactly one answer.
        EXPECT_EQ(first.got, std::vector<bool>{c.loaded});
        EXPECT_EQ(Logged(c.line), 1);
        // An ASSERT, because the next check indexes the first load.
        ASSERT_EQ(network.loads.size(), 1u);
        EXPECT_NE(network.loads[0].find(c.format == Format::Interstitial ? "g-inter"
                                        : c.format == Format::Rewarded   ? "g-video"
                                                                         : "g-open"),
                  std::string::npos);
        // Asked again: a showable ad answers at once and nothing is loaded; otherwise a new load.
        Answers second;
        request(second);
        EXPECT_EQ(second.got, std::vector<bool>{c.loaded});
        // A row that loaded stays at one load, since the second request is served by the ad in
        // hand. A failed row reaches two, showing that a failure does not block a retry.
        EXPECT_EQ(network.loads.size(), c.loaded ? 1u : 2u);
    }
}

// Follows one interstitial through load, show and replacement. Showing it makes it unusable, and
// it is the next request, not the show, that is checked for destroying it and loading a second.
TEST_F(Adapters, AGoogleAdThatCanNoLongerBeShownIsDestroyedAndReplaced) {
    Admob admob(mobileAds);
    admob.Init(*manager, &googleUnits);
    Answers answers;
    admob.RequestInterstitial(answers.callback());
    ASSERT_TRUE(admob.IsInterstitialLoaded());
    admob.ShowInterstitial();
    EXPECT_FALSE(admob.IsInterstitialLoaded());
    admob.RequestInterstitial(answers.callback());
    EXPECT_TRUE(mobileAds.interstitials[0]->destroyed);
    EXPECT_EQ(mobileAds.interstitials.size(), 2u);
    EXPECT_TRUE(admob.IsInterstitialLoaded());
    mobileAds.interstitials[0]->Close();  // a late event of the old ad reaches nobody
    // A close that got through would leave the state at Closed, as the event table in the last
    // test shows; None means the old ad's handlers no longer reach the manager.
    EXPECT_EQ(manager->InterstitialState(), Vantor::Ads::ShowInterstitialStates::None);
}

// Three requests in a row: the first fails, the second builds a new view and loads, the third
// finds it loaded. That gives the answers false, true, true from only two views.
TEST_F(Adapters, TheGoogleBannerIsAFreshViewAtTheBottomUntilOneHasLoaded) {
    Admob admob(mobileAds);
    admob.Init(*manager, &googleUnits);
    mobileAds.bannerLoad = FakeLoad::Error;
    Answers answers;
    admob.RequestBanner(answers.callback(), false);
    mobileAds.bannerLoad = FakeLoad::Ad;
    admob.RequestBanner(answers.callback(), false);
    admob.RequestBanner(answers.callback(), false);
    EXPECT_EQ(answers.got, (std::vector<bool>{false, true, true}));
    ASSERT_EQ(mobileAds.banners.size(), 2u) << "a loaded banner is reused";
    // The failed view must be released when its replacement is made, not left beside it.
    EXPECT_TRUE(mobileAds.banners[0]->destroyed);
    EXPECT_EQ(mobileAds.banners[1]->unitId, "g-banner");
    EXPECT_EQ(mobileAds.banners[1]->position, Vantor::Ads::AdPosition::Bottom);
    EXPECT_EQ(mobileAds.banners[1]->size.width, 320);
    EXPECT_EQ(mobileAds.banners[1]->size.height, 50);
    admob.ShowBanner();
    EXPECT_TRUE(mobileAds.banners[1]->shown);
    admob.HideBanner();
    EXPECT_FALSE(mobileAds.banners[1]->shown);
}

// Pays the ad through the fake and follows the amount to both receivers, the analytics event and
// the attribution revenue record.
TEST_F(Adapters, TheAppOpenAdsPaidEventGoesToAnalyticsAndAttributionInWholeCurrency) {
    Admob admob(mobileAds);
    admob.Init(*manager, &googleUnits);
    Answers answers;
    admob.RequestAppOpenAd(answers.callback());
    ASSERT_EQ(mobileAds.appOpens.size(), 1u);
    // The paid amount arrives in millionths of the currency unit: 1'500'000 becomes 1.5 in
    // everything that is sent, while the log line for the raw event keeps the original figure.
    mobileAds.appOpens[0]->Pay(1'500'000, "EUR");
    const auto* impression = services.fake->Find("ad_impression");
    // Find gives null when no such event was sent, so the test has to stop here before reading the
    // parameters.
    ASSERT_NE(impression, nullptr);
    const Quarn::AnalyticsParameters expected{{"ad_platform", std::string("ironSource")},
                                              {"ad_source", std::string("fake source")},
                                              {"ad_unit_name", std::string("fake instance")},
                                              {"ad_format", std::string("aoa")},
                                              {"currency", std::string("EUR")},
                                              {"value", 1.5}};
    EXPECT_EQ(impression->parameters, expected);
    ASSERT_EQ(services.fake->revenues.size(), 1u);
    const auto& revenue = services.fake->revenues[0];
    EXPECT_EQ(revenue.network, "ironSource");
    // The Google adapter reports type 1; the mediation adapter's record carries 2.
    EXPECT_EQ(revenue.networkType, 1);
    EXPECT_EQ(revenue.value, 1.5);
    EXPECT_EQ(revenue.currency, "EUR");
    EXPECT_EQ(revenue.values, (Quarn::AttributionValues{{"ad_unit", "fake instance"},
                                                        {"ad_type", "aoa"},
                                                        {"placement", "fake-instance-id"},
                                                        {"af_quantity", "1"}}));
    EXPECT_EQ(Logged("Admob AppOpenAd HandleOnAppOpenAdPaid paid 1500000 EUR."), 1);
    EXPECT_EQ(Logged("[ADMOB] ImpressionDataReadyEvent, value 1.5"), 1);
}

// Checks what a single Init passes on to the mediation network and to the bidding service, then
// that destroying the adapter takes its listener away again.
TEST_F(Adapters, TheMediationNetworkIsToldConsentMetadataAndTheBiddingAccountAtInit) {
    {
        IronSourceAds iron(mediation, &bidding, slots);
        iron.Init(*manager, &mediationUnits);
        EXPECT_EQ(Logged("IronSource Is Initializing!"), 1);
        // The fake keeps consent as an optional, so this also fails when consent was never passed
        // on, not just when it was refused.
        EXPECT_EQ(mediation.consent, std::optional<bool>(true));
        EXPECT_EQ(mediation.metaData,
                  (std::map<std::string, std::string>{{"do_not_sell", "false"}, {"is_child_directed", "false"}}));
        EXPECT_EQ(mediation.integrationChecks, 1);
        EXPECT_EQ(mediation.appKey, "iron-key");
        EXPECT_TRUE(iron.pIsInitialized());
        EXPECT_EQ(bidding.appKey, slots.AppKey);
        EXPECT_TRUE(bidding.geoLocation);
        EXPECT_EQ(bidding.mraidPolicy, Vantor::Ads::MraidPolicy::Custom);
        EXPECT_EQ(bidding.mraidVersions, (std::vector<std::string>{"1.0", "2.0", "3.0"}));
        EXPECT_EQ(bidding.mediationName, "ironSource");
        EXPECT_EQ(mediation.listeners.size(), 1u);
        iron.OnApplicationPause(true);
        EXPECT_EQ(mediation.pauses, std::vector<bool>{true});
    }
    // The inner block has ended, so the adapter's destructor has run. A listener left behind would
    // be a pointer to a dead adapter.
    EXPECT_TRUE(mediation.listeners.empty()) << "every handler is unsubscribed";
}

// Takes the banner through four stages: a bid and load, reuse of the loaded banner, a forced
// reload, and a failed load. The bid comes first, and its data is given to the mediation network
// under the bidder's name.
TEST_F(Adapters, AMediationBannerIsBidOnAndLoadedUnlessOneIsLoadedAndNoNewOneIsForced) {
    IronSourceAds iron(mediation, &bidding, slots);
    iron.Init(*manager, &mediationUnits);
    Answers answers;
    iron.RequestBanner(answers.callback(), false);
    ASSERT_EQ(bidding.requests.size(), 1u);
    EXPECT_EQ(bidding.requests[0].kind, "banner");
    EXPECT_EQ(bidding.requests[0].slotId, slots.APSBannerId);
    EXPECT_EQ(mediation.networkData,
              (std::vector<std::pair<std::string, std::string>>{{"fake_bidder", bidding.bidData}}));
    ASSERT_EQ(mediation.bannerLoads.size(), 1u);
    EXPECT_TRUE(mediation.bannerLoads[0].adaptive);
    EXPECT_EQ(mediation.bannerPositions[0], Vantor::Ads::MediationBannerPosition::Bottom);
    // Unlike the Google fake, this one answers only when the test raises the event, so the
    // request's callback must be kept until then.
    mediation.Raise([](auto& l) { l.OnBannerAdLoaded({}); });
    EXPECT_EQ(answers.got, std::vector<bool>{true});

    iron.RequestBanner(answers.callback(), false);
    EXPECT_EQ(answers.got, (std::vector<bool>{true, true}));
    EXPECT_EQ(bidding.requests.size(), 1u) << "no bid and no load";
    EXPECT_EQ(mediation.bannerLoads.size(), 1u);

    bidding.answer = FakeHeaderBidding::Answer::Fail;  // a failed bid still loads, unlogged
    // True forces a new banner although one is loaded, which is why both counts go from 1 to 2.
    iron.RequestBanner(answers.callback(), true);
    EXPECT_EQ(bidding.requests.size(), 2u);
    EXPECT_EQ(mediation.bannerLoads.size(), 2u);
    mediation.Raise([](auto& l) { l.OnBannerAdLoadFailed({606, "no fill"}); });
    EXPECT_EQ(answers.got.back(), false);
    // The failure also clears the loaded state left by the earlier banner, so a later unforced
    // request would not be answered from it.
    EXPECT_FALSE(iron.IsBannerLoaded());
    EXPECT_EQ(Logged("IronSource Banner failed to load with code:  606 , description:  no fill"), 1);
}

// The two formats answer differently. An interstitial request waits for the network's event unless
// one is ready, while a video request reports the current availability immediately and again when
// it changes.
TEST_F(Adapters, MediationInterstitialsAndVideosAreBidOnAndAnsweredByTheNetworksEvents) {
    IronSourceAds iron(mediation, &bidding, slots);
    iron.Init(*manager, &mediationUnits);
    Answers interstitial, video;

    bidding.answer = FakeHeaderBidding::Answer::Fail;
    // The failed bid is logged here, unlike the banner's, and the load goes ahead regardless.
    iron.RequestInterstitial(interstitial.callback());
    EXPECT_EQ(Logged("IronSource Failed to load ÁP interstitial ad with error:  no bid"), 1);
    EXPECT_EQ(mediation.interstitialLoads, 1) << "loaded without bid data";
    mediation.Raise([](auto& l) { l.OnInterstitialAdLoadFailed({509, "no fill"}); });
    mediation.interstitialReady = true;
    mediation.Raise([](auto& l) { l.OnInterstitialAdReady({}); });
    // Both answers come from the single request above: the callback stays registered after the
    // failure, so the later ready event reaches it too.
    EXPECT_EQ(interstitial.got, (std::vector<bool>{false, true}));
    // Readiness is now true in the fake, so the adapter answers without another load and the count
    // stays at 1.
    iron.RequestInterstitial(interstitial.callback());
    EXPECT_EQ(interstitial.got.back(), true) << "a ready one answers at once";
    EXPECT_EQ(mediation.interstitialLoads, 1);

    bidding.answer = FakeHeaderBidding::Answer::Bid;
    iron.RequestRewardedVideo(video.callback());
    ASSERT_EQ(bidding.requests.back().kind, "video");
    EXPECT_EQ(bidding.requests.back().width, 320);
    EXPECT_EQ(bidding.requests.back().height, 480);
    EXPECT_EQ(bidding.requests.back().slotId, kVideoSlot);
    EXPECT_EQ(Logged("APS Rewarded video network data " + bidding.bidData), 1);
    // No event has been raised yet; this false is the fake's initial availability. Callers must
    // therefore expect more than one answer to a video request.
    EXPECT_EQ(video.got, std::vector<bool>{false}) << "the network's availability, at once";
    mediation.rewardedAvailable = true;
    mediation.Raise([](auto& l) { l.OnRewardedVideoAvailable({"net", "inst", 0.25}); });
    EXPECT_EQ(video.got, (std::vector<bool>{false, true}));
    EXPECT_EQ(Logged("I got RewardedVideoAvailableEvent, value = 0.25"), 1);
    // One event for each format, even though the interstitial was requested twice.
    EXPECT_EQ(services.fake->attribution, (std::vector<std::string>{"af_inters_api_called", "af_rewarded_api_called"}));

    // No app-open format: an error, and a request answers false.
    Answers appOpen;
    iron.RequestAppOpenAd(appOpen.callback());
    EXPECT_EQ(appOpen.got, std::vector<bool>{false});
    EXPECT_FALSE(iron.IsAppOpenAdLoaded());
}

// Raises the impression event first with a null record, then with a full one. The null one must be
// caught before any field is read, and must send neither analytics nor revenue.
TEST_F(Adapters, AnImpressionRecordSendsItsRevenueAndAMissingOneOnlyItsLine) {
    IronSourceAds iron(mediation, &bidding, slots);
    iron.Init(*manager, &mediationUnits);
    mediation.Raise([](auto& l) { l.OnImpressionDataReady(nullptr); });
    EXPECT_EQ(Logged("[IronSource] ImpressionDataReadyEvent, data null? True"), 1);
    EXPECT_EQ(services.fake->Find("ad_impression"), nullptr);
    EXPECT_TRUE(services.fake->revenues.empty());

    // The order of the fields matters: network, ad unit, instance name, placement, revenue. The
    // instance name goes out as the ad unit name, and the ad unit as the format.
    const Vantor::Ads::ImpressionData record{"unity", "rewarded_video", "Unity Bidding", "DefaultRewardedVideo", 0.012};
    mediation.Raise([&](auto& l) { l.OnImpressionDataReady(&record); });
    const auto* impression = services.fake->Find("ad_impression");
    ASSERT_NE(impression, nullptr);
    const Quarn::AnalyticsParameters expected{{"ad_platform", std::string("ironSource")},
                                              {"ad_source", std::string("unity")},
                                              {"ad_unit_name", std::string("Unity Bidding")},
                                              {"ad_format", std::string("rewarded_video")},
                                              {"currency", std::string("USD")},
                                              {"value", 0.012}};
    EXPECT_EQ(impression->parameters, expected);
    ASSERT_EQ(services.fake->revenues.size(), 1u);
    EXPECT_EQ(services.fake->revenues[0].networkType, 2);
    EXPECT_EQ(services.fake->revenues[0].value, 0.012);
    EXPECT_EQ(services.fake->revenues[0].values, (Quarn::AttributionValues{{"ad_unit", "Unity Bidding"},
                                                                           {"ad_type", "rewarded_video"},
                                                                           {"placement", "DefaultRewardedVideo"},
                                                                           {"af_quantity", "1"}}));
    EXPECT_EQ(Logged("[AppLovin] ImpressionDataReadyEvent, value 0.012, adNetwork unity, adUnit rewarded_video, "
                     "instanceName Unity Bidding, placement DefaultRewardedVideo"),
              1);
}

// Every network event the manager hears of, from either adapter, and what it does there.
TEST_F(Adapters, EachNetworkEventBecomesItsReportToTheManager) {
    Admob admob(mobileAds);
    admob.Init(*manager, &googleUnits);
    IronSourceAds iron(mediation, &bidding, slots);
    iron.Init(*manager, &mediationUnits);
    Answers answers;
    // The Google events are raised on ad objects, so an interstitial, an app-open ad and a banner
    // must be loaded before the table runs. The mediation events go through the listener and need
    // no load.
    admob.RequestInterstitial(answers.callback());
    admob.RequestAppOpenAd(answers.callback());
    mobileAds.bannerLoad = FakeLoad::Ad;
    admob.RequestBanner(answers.callback(), false);
    // Looked up when the event is raised, so it yields the newest ad at that moment.
    auto google = [&] { return mobileAds.interstitials.back(); };
    auto appOpen = [&] { return mobileAds.appOpens.back(); };
    using Vantor::Ads::StateName;
    // Each row gives the full expected effect, including what must not happen: a null attribution
    // means that nothing is sent, and a false flag means that the notification must stay silent.
    struct Case {
        const char* name;
        std::function<void()> raise;
        const char* attribution;  // the event sent, or null
        bool click, close;
        const char* interstitialState;
        const char* appOpenState;
    };
    // The app-open rows depend on their order. Opened leaves the state at ShowSuccess, and the
    // closed row directly after it moves on to Closed, from which the loop returns to None before
    // the clicked row.
    const Case cases[] = {
        {"mediation interstitial shown", [&] { mediation.Raise([](auto& l) { l.OnInterstitialAdShowSucceeded({}); }); },
         "af_inters_displayed", false, false, "ShowSuccess", "None"},
        {"mediation interstitial show failed",
         [&] { mediation.Raise([](auto& l) {
                   l.OnInterstitialAdShowFailed({520, "x"}, {});
               }); }, nullptr, false, false,
         "ShowFailed", "None"},
        {"mediation interstitial closed", [&] { mediation.Raise([](auto& l) { l.OnInterstitialAdClosed({}); }); },
         nullptr, false, true, "Closed", "None"},
        {"mediation interstitial clicked", [&] { mediation.Raise([](auto& l) { l.OnInterstitialAdClicked({}); }); },
         nullptr, true, false, "None", "None"},
        {"mediation banner clicked", [&] { mediation.Raise([](auto& l) { l.OnBannerAdClicked({}); }); }, nullptr, true,
         false, "None", "None"},
        {"mediation video clicked",
         [&] { mediation.Raise([](auto& l) {
                   l.OnRewardedVideoAdClicked({"coins", 1}, {});
               }); }, nullptr, true, false,
         "None", "None"},
        {"mediation video opened", [&] { mediation.Raise([](auto& l) { l.OnRewardedVideoAdOpened({}); }); },
         "af_rewarded_ad_displayed", false, false, "None", "None"},
        {"Google interstitial closed", [&] { google()->Close(); }, nullptr, false, true, "Closed", "None"},
        {"Google interstitial clicked", [&] { google()->Click(); }, nullptr, true, false, "None", "None"},
        {"Google banner clicked", [&] { mobileAds.banners.back()->Click(); }, nullptr, true, false, "None", "None"},
        {"Google app-open opened", [&] { appOpen()->Open(); }, "af_aoa_displayed", false, false, "None", "ShowSuccess"},
        {"Google app-open closed", [&] { appOpen()->Close(); }, nullptr, false, false, "None", "Closed"},
        {"Google app-open clicked", [&] { appOpen()->Click(); }, nullptr, true, false, "None", "None"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.fake->attribution.clear();
        // Clears whatever interstitial state the previous row left, such as ShowSuccess: closing
        // sets Closed, and the step after it brings back None.
        manager->HandleOnClosedInterstitial();  // then back to no show at all
        w.Step();
        int clicks = 0, closes = 0;
        // Subscribed only after the reset above, whose own close would otherwise be counted.
        const int clickToken = manager->onAdsClicked.Add([&] { ++clicks; });
        const int closeToken = manager->onClosedInterstitial.Add([&] { ++closes; });
        // Cleared again so that nothing sent during the reset can be taken for this row's event.
        services.fake->attribution.clear();
        c.raise();
        // The handlers refer to counters local to this iteration, so they must be removed before
        // it ends; otherwise the next row's events would write to dead variables.
        manager->onAdsClicked.Remove(clickToken);
        manager->onClosedInterstitial.Remove(closeToken);
        EXPECT_EQ(clicks, c.click ? 1 : 0);
        EXPECT_EQ(closes, c.close ? 1 : 0);
        // Events with "_times" in their name are left out, so the comparison covers just the event
        // named in the row. The remainder must match exactly, which also catches an extra or
        // duplicated event.
        std::vector<std::string> sent;
        for (const std::string& name : services.fake->attribution)
            if (name.find("_times") == std::string::npos) sent.push_back(name);
        EXPECT_EQ(sent, c.attribution ? std::vector<std::string>{c.attribution} : std::vector<std::string>{});
        // State names are C strings, so their text is compared rather than their addresses.
        EXPECT_STREQ(StateName(manager->InterstitialState()), c.interstitialState);
        EXPECT_STREQ(StateName(manager->AppOpenAdState()), c.appOpenState);
        // The reset at the top of the loop closes only the interstitial, so a closed app-open ad
        // needs its own step here or the next row would still read Closed.
        if (manager->AppOpenAdState() == Vantor::Ads::ShowAOAStates::Closed) w.Step();  // back to none
    }
}

}  // namespace
