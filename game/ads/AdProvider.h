// AdProvider names the ad networks the game knows. Only Admob and IronSource have adapters;
// the others exist in the settings' vocabulary and the manager never creates anything for them.
#pragma once

#include <string>

namespace Vantor::Ads {

enum class AdProvider { Admob = 0, OstrelAds = 1, FacebookAudienceNetwork = 2, IronSource = 3, Applovin = 4 };

inline std::string ProviderToString(AdProvider provider) {
    switch (provider) {
        case AdProvider::Admob:
            return "Admob";
        case AdProvider::OstrelAds:
            return "OstrelAds";
        case AdProvider::FacebookAudienceNetwork:
            return "Fan";
        case AdProvider::IronSource:
            return "IronSource";
        case AdProvider::Applovin:
            return "Applovin";
    }
    return "Unknown";
}

// The enumeration's own name, as the settings file writes it.
inline const char* ProviderName(AdProvider provider) {
    switch (provider) {
        case AdProvider::Admob:
            return "Admob";
        case AdProvider::OstrelAds:
            return "OstrelAds";
        case AdProvider::FacebookAudienceNetwork:
            return "FacebookAudienceNetwork";
        case AdProvider::IronSource:
            return "IronSource";
        case AdProvider::Applovin:
            return "Applovin";
    }
    return "";
}

// The suffix of the network's daily rewarded-video counter key.
inline const char* PrefsKeySuffix(AdProvider provider) {
    switch (provider) {
        case AdProvider::Admob:
            return "admob";
        case AdProvider::OstrelAds:
            return "ostrel";
        case AdProvider::FacebookAudienceNetwork:
            return "fan";
        case AdProvider::IronSource:
            return "iron";
        case AdProvider::Applovin:
            return "applovin";
    }
    return "";
}

inline constexpr AdProvider kAllProviders[] = {AdProvider::Admob, AdProvider::OstrelAds,
                                               AdProvider::FacebookAudienceNetwork, AdProvider::IronSource,
                                               AdProvider::Applovin};

}  // namespace Vantor::Ads
