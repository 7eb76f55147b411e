// DemoAdSettings say how the local demo network behaves for each ad format: how often a load
// is filled, how long a load takes (real seconds), and how many first loads fail on purpose,
// so a tester can try the game's fall-backs without a real network. They come from the
// settings file's "ads.demo" section; a value out of range is logged and the format keeps its
// default (always filled, one second, no injected failure).
#pragma once

#include <array>
#include <string>

namespace Vantor::Ads {

enum class DemoFormat { Banner = 0, Interstitial = 1, Rewarded = 2, AppOpen = 3 };
inline constexpr int kDemoFormatCount = 4;

// "banner", "interstitial", "rewarded", "app_open": the settings' and the state document's names.
const char* DemoFormatName(DemoFormat format);

struct DemoFormatSettings {
    static constexpr double kMaxLoadSeconds = 60;
    static constexpr int kMaxFailFirst = 1000;
    double fillRate = 1;     // 0 to 1: the share of loads that are filled
    double loadSeconds = 1;  // 0 to kMaxLoadSeconds
    int failFirst = 0;       // 0 to kMaxFailFirst: loads that fail before any is filled
};

struct DemoAdSettings {
    std::array<DemoFormatSettings, kDemoFormatCount> formats{};

    const DemoFormatSettings& Of(DemoFormat format) const { return formats[size_t(format)]; }

    // From the settings' "ads" object (compact JSON); a missing section means the defaults.
    static DemoAdSettings FromAdsJson(const std::string& adsJson);
};

}  // namespace Vantor::Ads
