// The demo ad network driven through the ad services' interfaces, as the adapters drive it:
// latency and fills from the settings, injected failures, the overlays' close, skip and
// reward rules, revenue 0 in the paid and impression events, and the stored consent answer.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/ads/demo/DemoAdNetwork.h"
#include "game/foundation/Consts.h"
#include "game/foundation/PrefsUtils.h"

namespace Vantor::Ads {
namespace {

using Quarn::PrefsUtils;

// One step of a 60 Hz clock. Loads set to a latency of 0 are expected to have answered after a
// single Advance of this length.
constexpr float kFrame = 1.0f / 60;

// Changes one format only, so whatever a test sees from the other formats comes from the defaults.
// The enum value is the index into `formats`.
DemoAdSettings Settings(DemoFormat format, DemoFormatSettings s) {
    DemoAdSettings all;
    all.formats[size_t(format)] = s;
    return all;
}

// Steps the network's clock by whole frames.
void RunFor(DemoAdNetwork& network, float seconds) {
    // The 0.5 rounds to the nearest frame, because the cast alone would drop a frame whenever the
    // float product falls just short of a whole number: 2.95 s gives 177 frames and 0.05 s gives
    // 3.
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) network.Advance(kFrame);
}

// Points the static PrefsUtils at a store in memory for one test. The destructor's body runs
// before the member `store` is destroyed, so PrefsUtils is never left pointing at a dead store.
struct StoreScope {
    StoreScope() { PrefsUtils::SetStore(&store); }
    ~StoreScope() { PrefsUtils::SetStore(nullptr); }
    engine::MemoryPreferenceStore store;
};

// Values are checked one by one: in FillAboveOne the fill rate of 1.5 falls back to 1 while the
// load time of 3 beside it is still taken. A missing demo section is normal and logs nothing; a
// value or section of the wrong kind logs an error.
TEST(DemoAdSettingsTest, ReadsEachFormatAndKeepsTheDefaultsForAnythingOutOfRange) {
    struct Case {
        const char* name;
        const char* ads;
        DemoFormatSettings interstitial;
        bool logsError;
    };
    // The braces hold the expected fill rate, load seconds and number of first failures, in that
    // order; empty braces mean the defaults.
    const Case cases[] = {
        {"NoSection", R"({"admob":{}})", {}, false},
        {"Read",
         R"({"demo":{"interstitial":{"fill_rate":0.25,"load_seconds":3.5,"fail_first":2}}})",
         {0.25, 3.5, 2},
         false},
        {"FillAboveOne", R"({"demo":{"interstitial":{"fill_rate":1.5,"load_seconds":3}}})", {1, 3, 0}, true},
        {"NegativeLatency", R"({"demo":{"interstitial":{"load_seconds":-1}}})", {}, true},
        {"HugeLatency", R"({"demo":{"interstitial":{"load_seconds":1e30}}})", {}, true},
        {"FractionalFailures", R"({"demo":{"interstitial":{"fail_first":1.5}}})", {}, true},
        {"TooManyFailures", R"({"demo":{"interstitial":{"fail_first":1e12}}})", {}, true},
        {"TextValue", R"({"demo":{"interstitial":{"fill_rate":"all"}}})", {}, true},
        {"FormatNotAnObject", R"({"demo":{"interstitial":5}})", {}, true},
        {"DemoNotAnObject", R"({"demo":[]})", {}, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        // The sink holds a reference to `errors`, which lives for one pass of the loop, so it has
        // to be removed within the same pass. It is in place only around the parse, which keeps
        // other log lines out of the count.
        const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
        const DemoAdSettings s = DemoAdSettings::FromAdsJson(c.ads);
        engine::Log::RemoveSink(sink);
        const DemoFormatSettings& got = s.Of(DemoFormat::Interstitial);
        EXPECT_EQ(got.fillRate, c.interstitial.fillRate) << c.name;
        EXPECT_EQ(got.loadSeconds, c.interstitial.loadSeconds) << c.name;
        EXPECT_EQ(got.failFirst, c.interstitial.failFirst) << c.name;
        EXPECT_EQ(!errors.empty(), c.logsError) << c.name;
        EXPECT_EQ(s.Of(DemoFormat::Banner).fillRate, 1) << c.name << ": other formats keep their defaults";
    }
}

// What one Google-style interstitial load answered, and when.
struct LoadRecord {
    // `answered` is kept apart from the ad and the error so that a load still waiting can be told
    // from one that answered. The error is copied, so the record does not depend on how long the
    // callback's pointer stays valid.
    std::shared_ptr<IInterstitialAd> ad;
    std::optional<AdError> error;
    bool answered = false;
};

// The callback keeps a reference to `record`, which must therefore stay at its address until the
// load answers.
void LoadInterstitial(DemoAdNetwork& network, LoadRecord& record) {
    network.LoadInterstitialAd("unit", {}, [&record](std::shared_ptr<IInterstitialAd> ad, const AdError* error) {
        record.answered = true;
        record.ad = std::move(ad);
        if (error) record.error = *error;
    });
}

TEST(DemoAdNetworkTest, LoadsAnswerAfterTheirLatencyAndTheFirstOnesFailWhenTheSettingsSaySo) {
    // Fill rate 1, latency 2 s, first 2 loads fail. A fill rate of 1 leaves the injected failures
    // as the only reason for a load to fail.
    DemoAdNetwork network(Settings(DemoFormat::Interstitial, {1, 2, 2}), 1);
    std::vector<LoadRecord> loads(3);
    for (LoadRecord& load : loads) {
        LoadInterstitial(network, load);
        // 114 frames here and 6 below make 120, exactly the 2 s of latency. Each load is answered
        // before the next is asked for, so the failures fall on the first two.
        RunFor(network, 1.9f);
        EXPECT_FALSE(load.answered) << "no answer before the latency";
        RunFor(network, 0.1f);
        ASSERT_TRUE(load.answered);
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(loads[size_t(i)].ad);
        ASSERT_TRUE(loads[size_t(i)].error);
        EXPECT_EQ(loads[size_t(i)].error->message, "Injected failure " + std::to_string(i + 1) + " of 2");
    }
    EXPECT_TRUE(loads[2].ad) << "the third load is filled";
    EXPECT_FALSE(loads[2].error);
}

TEST(DemoAdNetworkTest, AFillRateOfZeroNeverFillsAndTheSameSeedDrawsTheSameFills) {
    DemoAdNetwork empty(Settings(DemoFormat::Interstitial, {0, 0, 0}), 1);
    LoadRecord none;
    LoadInterstitial(empty, none);
    empty.Advance(kFrame);
    ASSERT_TRUE(none.error);
    EXPECT_EQ(none.error->message, "No fill");

    // Each call builds a new network, so the pattern depends on the seed alone. `load` is local to
    // one pass and the callback refers to it, so the Advance in that pass must bring the answer.
    auto fills = [](uint64_t seed) {
        DemoAdNetwork network(Settings(DemoFormat::Interstitial, {0.5, 0, 0}), seed);
        std::string pattern;
        for (int i = 0; i < 24; ++i) {
            LoadRecord load;
            LoadInterstitial(network, load);
            network.Advance(kFrame);
            pattern += load.ad ? 'F' : '-';
        }
        return pattern;
    };
    const std::string first = fills(7);
    EXPECT_EQ(first, fills(7));
    // Both outcomes must occur among the 24 loads; otherwise a network that ignored the rate of
    // 0.5 would still pass the comparison above.
    EXPECT_NE(first.find('F'), std::string::npos);
    EXPECT_NE(first.find('-'), std::string::npos);
}

// Everything a Google-style full-screen ad told, in order.
struct GoogleEvents {
    std::vector<std::string> seen;
    // The handlers capture `this`, so the record must outlive any event the ad can still send.
    // Watch has to come before Show, which reports the opening and the payment at once.
    void Watch(IFullScreenAd& ad) {
        ad.events.OnAdFullScreenContentOpened = [this] { seen.push_back("opened"); };
        ad.events.OnAdFullScreenContentClosed = [this] { seen.push_back("closed"); };
        ad.events.OnAdFullScreenContentFailed = [this](const AdError&) { seen.push_back("failed"); };
        ad.events.OnAdPaid = [this](const AdValue& v) { seen.push_back("paid " + std::to_string(v.valueMicros)); };
    }
};

TEST(DemoAdNetworkTest, AnInterstitialsCloseButtonComesAfterThreeSecondsAndTheAdIsSpentAfterOneShow) {
    DemoAdNetwork network(Settings(DemoFormat::Interstitial, {1, 0, 0}), 1);
    LoadRecord load;
    LoadInterstitial(network, load);
    network.Advance(kFrame);
    ASSERT_TRUE(load.ad);
    GoogleEvents events;
    events.Watch(*load.ad);
    load.ad->Show();
    ASSERT_TRUE(network.overlay());
    EXPECT_EQ(events.seen, (std::vector<std::string>{"opened", "paid 0"}));
    EXPECT_FALSE(load.ad->CanShowAd());

    // 177 frames leave 0.05 s of the 3, which the countdown rounds up to 1. The 3 frames further
    // down complete the 180 at which the button appears.
    RunFor(network, 2.95f);
    EXPECT_FALSE(network.overlay()->closeShown());
    EXPECT_EQ(network.overlay()->secondsLeft(), 1);
    EXPECT_FALSE(network.Close()) << "no close button yet";
    EXPECT_FALSE(network.Skip()) << "an interstitial cannot be skipped";
    RunFor(network, 0.05f);
    EXPECT_TRUE(network.overlay()->closeShown());
    EXPECT_TRUE(network.Close());
    EXPECT_FALSE(network.overlay());
    EXPECT_EQ(events.seen.back(), "closed");

    load.ad->Show();
    EXPECT_EQ(events.seen.back(), "failed") << "a spent ad fails to show";
    EXPECT_FALSE(network.overlay());
}

// The reward comes when the video reaches its end, not when it is closed: SkipAfterTheReward
// already has it with the overlay still open. Skip works only before that point and Close only
// after it, while Finish works at either time and never rewards twice.
TEST(DemoAdNetworkTest, ARewardedVideoRewardsOnlyWhenWatchedToItsEnd) {
    struct Case {
        const char* name;
        float watched;  // seconds before the player acts
        const char* action;
        // What the button call should return; false means it was refused and must add no event.
        bool acted;
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {"SkippedHalfway", 2.5f, "skip", true, {"opened", "paid 0", "closed"}},
        {"CloseBeforeTheEnd", 2.5f, "close", false, {"opened", "paid 0"}},
        {"WatchedThenClosed", 5, "close", true, {"opened", "paid 0", "reward", "closed"}},
        {"SkipAfterTheReward", 5, "skip", false, {"opened", "paid 0", "reward"}},
        {"FinishedAtOnce", 0, "finish", true, {"opened", "paid 0", "reward", "closed"}},
        {"FinishedAfterTheReward", 6, "finish", true, {"opened", "paid 0", "reward", "closed"}},
    };
    for (const Case& c : cases) {
        DemoAdNetwork network(Settings(DemoFormat::Rewarded, {1, 0, 0}), 1);
        std::shared_ptr<IRewardedAd> ad;
        network.LoadRewardedAd("unit", {}, [&](std::shared_ptr<IRewardedAd> loaded, const AdError*) { ad = loaded; });
        network.Advance(kFrame);
        ASSERT_TRUE(ad) << c.name;
        GoogleEvents events;
        events.Watch(*ad);
        // The reward has its own callback outside `events`, so it is written into the same list to
        // check that it comes before the close.
        ad->Show([&](const Reward& r) { events.seen.push_back(r.amount > 0 ? "reward" : "empty reward"); });
        RunFor(network, c.watched);
        const std::string action = c.action;
        const bool acted = action == "skip" ? network.Skip() : action == "close" ? network.Close() : network.Finish();
        EXPECT_EQ(acted, c.acted) << c.name;
        EXPECT_EQ(events.seen, c.seen) << c.name;
    }
}

// A mediation listener that writes down what it hears.
struct MediationLog : IMediationListener {
    std::vector<std::string> seen;
    void OnRewardedVideoAvailable(const MediationAdInfo&) override { seen.push_back("available"); }
    void OnRewardedVideoUnavailable() override { seen.push_back("unavailable"); }
    void OnRewardedVideoAdOpened(const MediationAdInfo&) override { seen.push_back("opened"); }
    void OnRewardedVideoAdRewarded(const MediationPlacement& p, const MediationAdInfo&) override {
        seen.push_back("rewarded " + std::to_string(p.rewardAmount));
    }
    void OnRewardedVideoAdClosed(const MediationAdInfo&) override { seen.push_back("closed"); }
    void OnInterstitialAdLoadFailed(const MediationError& e) override {
        seen.push_back("load failed: " + e.description);
    }
    void OnInterstitialAdReady(const MediationAdInfo&) override { seen.push_back("ready"); }
    void OnInterstitialAdShowFailed(const MediationError&, const MediationAdInfo&) override {
        seen.push_back("show failed");
    }
    // Null data is written as "none" and a missing revenue as -1, so neither can pass for a
    // reported revenue of 0, which prints as 0.000000.
    void OnImpressionDataReady(const ImpressionData* d) override {
        seen.push_back(std::string("impression ") +
                       (d ? d->adUnit + " " + std::to_string(d->revenue.value_or(-1)) : "none"));
    }
};

TEST(DemoAdNetworkTest, TheMediationServiceLoadsVideosOnItsOwnAndReportsEveryImpressionWithRevenueZero) {
    DemoAdSettings settings;
    // One injected failure for each of the two formats. The interstitial's message further down
    // still says "1 of 1" after a video has failed, so failures are counted per format.
    settings.formats[size_t(DemoFormat::Rewarded)] = {1, 1, 1};
    settings.formats[size_t(DemoFormat::Interstitial)] = {1, 0, 1};
    DemoAdNetwork network(settings, 1);
    MediationLog log;
    network.AddListener(&log);
    bool initialised = false;
    network.Init("key", [&] { initialised = true; });
    network.Advance(kFrame);
    EXPECT_TRUE(initialised);
    RunFor(network, 1);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"unavailable"})) << "the first video load was set to fail";
    // The test asks for no video itself; 11 s leaves room for the network's own retry and the 1 s
    // load after it.
    RunFor(network, 11);
    EXPECT_EQ(log.seen.back(), "available") << "asked again by itself";
    ASSERT_TRUE(network.IsRewardedVideoAvailable());

    log.seen.clear();
    network.ShowRewardedVideo();
    EXPECT_FALSE(network.IsRewardedVideoAvailable());
    RunFor(network, 5);
    EXPECT_TRUE(network.Close());
    // Closing the video starts the next load, which takes its 1 s and succeeds because the single
    // failure is used up.
    RunFor(network, 1);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"opened", "impression rewarded_video 0.000000", "rewarded 1",
                                                  "closed", "available"}));

    log.seen.clear();
    // Nothing is loaded yet, so the show fails. Unlike videos, interstitials load only on request:
    // the first request meets the injected failure and the second is filled.
    network.ShowInterstitial();
    network.LoadInterstitial();
    network.Advance(kFrame);
    network.LoadInterstitial();
    network.Advance(kFrame);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"show failed", "load failed: Injected failure 1 of 1", "ready"}));
    // `log` was declared after `network` and is destroyed first, so it is taken off the list
    // before the network can be left with a dangling pointer.
    network.RemoveListener(&log);
}

TEST(DemoAdNetworkTest, TheConsentFormWaitsForTheStoredAnswerOnlyWhenThereIsNone) {
    StoreScope prefs;
    DemoAdNetwork network({}, 1);
    // Each callback adds 1 when it ends cleanly and 100 when it brings an error, so one number
    // shows both how many ran and that none failed.
    int done = 0;
    network.Update({}, [&](std::optional<FormError> e) { done += e ? 100 : 1; });
    EXPECT_EQ(done, 1);
    network.LoadAndShowConsentFormIfRequired([&](std::optional<FormError> e) { done += e ? 100 : 1; });
    EXPECT_EQ(done, 1) << "the form waits for the player";
    EXPECT_TRUE(network.ConsentFormWanted());
    EXPECT_FALSE(network.CanRequestAds());

    PrefsUtils::SetBool(Quarn::Consts::PREFS_ADS_CONSENT, true);  // what the consent screen stores
    // The answer has to be in the preferences before this call, which releases the waiting
    // callback.
    network.ConsentAnswered();
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(network.ConsentFormWanted());
    EXPECT_TRUE(network.CanRequestAds());

    // A refusal counts as an answer too: the callback comes at once with no form, but ads may not
    // be requested. The new value takes effect without another ConsentAnswered.
    PrefsUtils::SetBool(Quarn::Consts::PREFS_ADS_CONSENT, false);
    network.LoadAndShowConsentFormIfRequired([&](std::optional<FormError> e) { done += e ? 100 : 1; });
    EXPECT_EQ(done, 3) << "answered before: no form";
    EXPECT_FALSE(network.CanRequestAds());
}

}  // namespace
}  // namespace Vantor::Ads
