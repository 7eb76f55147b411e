// Reading the ad layer's part of the settings file: what it sets, what it leaves to the
// defaults, and the faults that make the whole part fall back.
#include <gtest/gtest.h>

#include <string>

#include "AdsWorld.h"
#include "game/ads/AdSettings.h"
#include "game/services/GameSettings.h"

namespace {

using Vantor::Ads::AdProvider;
using Vantor::Ads::ReadAdSettings;

TEST(AdSettingsFile, TheShippedSettingsReadWholeAndATestAccountFillsEveryValue) {
    // For the shipped file only a clean read is checked, not its values, so its account can change
    // without touching this test.
    const Quarn::SettingsResult shipped = Quarn::LoadSettingsFile(Quarn::ShippedSettingsFile());
    ASSERT_TRUE(shipped.ok()) << shipped.error;
    EXPECT_EQ(ReadAdSettings(shipped.settings.ads).error, "");

    const auto read = ReadAdSettings(testing_support::TestAdSettings(testing_support::kGoogleFirst));
    ASSERT_EQ(read.error, "");
    const auto& s = read.settings;
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments;
    // a one-element list needs none.
    EXPECT_EQ(s.adSetting.BannerAdPriority, (std::vector<AdProvider>{AdProvider::Admob, AdProvider::IronSource}));
    EXPECT_EQ(s.adSetting.AppOpenAdPriority, std::vector<AdProvider>{AdProvider::Admob});
    EXPECT_EQ(s.adSetting.RewardedVideoPerDay, 3);
    // Fatal on a wrong count, because the lines below index both entries.
    ASSERT_EQ(s.adUnitSettings.size(), 2u);
    EXPECT_EQ(s.adUnitSettings[0].Provider, AdProvider::Admob);
    EXPECT_EQ(s.adUnitSettings[0].GameId, "g-app");
    EXPECT_EQ(s.adUnitSettings[0].AppOpenAdId, "g-open");
    EXPECT_EQ(s.adUnitSettings[1].Provider, AdProvider::IronSource);
    EXPECT_EQ(s.adUnitSettings[1].GameId, "iron-key");
    EXPECT_EQ(s.headerBidding.AppKey, testing_support::kBiddingAppKey);
    EXPECT_EQ(s.headerBidding.APSInterstitialVideoId(), testing_support::kBiddingInterstitialSlot);
}

TEST(AdSettingsFile, AFaultNamesItsKeyAndLeavesEveryDefaultStanding) {
    struct Case {
        const char* json;
        const char* names;
    };
    // Each `names` is how the error must begin. The banner id's last group has eleven digits where
    // a UUID has twelve, and the last case is an array in place of the whole object, so its error
    // starts at the bare "ads".
    const Case cases[] = {
        {R"({"amazon":{"app_id":"not-a-uuid"}})", "ads.amazon.app_id"},
        {R"({"amazon":{"banner":"0a1b2c3d-0000-4000-8000-00000000b00"}})", "ads.amazon.banner"},
        {R"({"priority":{"banner":["Admob","Nobody"]}})", "ads.priority.banner"},
        {R"({"priority":{"rewarded":"Admob"}})", "ads.priority.rewarded"},
        {R"({"rewarded_video_per_day":-1})", "ads.rewarded_video_per_day"},
        {R"({"rewarded_video_per_day":1e12})", "ads.rewarded_video_per_day"},
        {R"({"admob":{"interstitial":"ca-app-pub\"; rm"}})", "ads.admob.interstitial"},
        {R"({"ironsource":["key"]})", "ads.ironsource"},
        {R"([1,2])", "ads"},
    };
    // Compared against a freshly built AdSetting, so a change to the defaults needs no edit here.
    const Vantor::Ads::AdSetting defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto read = ReadAdSettings(c.json);
        // rfind from position 0 can match only at the start, so this is a prefix test. An empty
        // error gives npos, so a fault that goes unnoticed fails the case too.
        EXPECT_EQ(read.error.rfind(c.names, 0), 0u) << read.error;
        EXPECT_EQ(read.settings.adSetting.BannerAdPriority, defaults.BannerAdPriority);
        EXPECT_EQ(read.settings.adSetting.RewardedVideoPerDay, defaults.RewardedVideoPerDay);
        EXPECT_TRUE(read.settings.headerBidding.AppKey.empty());
    }
}

}  // namespace
