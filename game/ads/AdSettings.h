// The ad layer's settings: which networks are asked for each format and in what order, the
// daily rewarded-video allowance, each network's unit identifiers and application key, and the
// header-bidding account's key and slots. They come from the `ads` part of the settings file
// (ReadAdSettings); what the file leaves out keeps the defaults below. Plain values, copied
// into the ad manager when it is created.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/ads/AdProvider.h"

namespace Vantor::Ads {

// The networks asked for each format, first to last, and the daily rewarded-video allowance.
struct AdSetting {
    std::vector<AdProvider> BannerAdPriority{AdProvider::IronSource, AdProvider::Admob};
    std::vector<AdProvider> InterstitialAdPriority{AdProvider::IronSource, AdProvider::Admob};
    std::vector<AdProvider> RewardedVideoAdPriority{AdProvider::IronSource, AdProvider::Admob};
    std::vector<AdProvider> AppOpenAdPriority{AdProvider::Admob};
    int RewardedVideoPerDay = 5;
};

// One network's account values.
struct BaseAdUnitSetting {
    AdProvider Provider = AdProvider::Admob;
    std::string GameId;  // the network's application key
    std::string BannerId;
    std::string InterstitialId;
    std::string RewardedVideoId;
    std::string AppOpenAdId;
};

// The header-bidding account: its application key and one slot per format (each a
// 36-character UUID text). The interstitial-video slot is the interstitial slot.
struct HeaderBiddingSetting {
    std::string AppKey;
    std::string APSBannerId;
    std::string APSInterstitialId;
    std::string APSRewardedVideoId;
    const std::string& APSInterstitialVideoId() const { return APSInterstitialId; }
};

struct AdSettings {
    AdSetting adSetting;
    std::vector<BaseAdUnitSetting> adUnitSettings;  // one for Admob, one for IronSource
    HeaderBiddingSetting headerBidding;
};

struct AdSettingsResult {
    AdSettings settings;
    std::string error;  // the first fault, naming its key; empty when all was read
};

// Reads the settings file's `ads` object (compact JSON). Keys this layer does not know (the
// demo network's) are left to their readers. On a fault the defaults stand whole.
AdSettingsResult ReadAdSettings(std::string_view adsJson);

// The network named `name` ("Admob", "IronSource", ...); false for an unknown name.
bool ProviderFromName(std::string_view name, AdProvider& out);

}  // namespace Vantor::Ads
