// AdServices bundles the outside ad services the ad manager works over. The pointers are not
// owned: the app keeps the services alive for as long as the manager lives. Any may be null:
// without the mobile ads service there is no Google-style adapter, without the mediation
// service no mediation adapter, without the consent service the consent step is skipped (ads
// may be requested), and without header bidding the mediation adapter loads without bids.
// With none at all no adapter is created and the manager initialises at once: the ad-free game.
#pragma once

#include <functional>

#include "game/ads/services/AppStateNotifier.h"
#include "game/ads/services/HeaderBiddingService.h"
#include "game/ads/services/MediationService.h"
#include "game/ads/services/MobileAdsService.h"
#include "game/ads/services/UserConsentService.h"

namespace Vantor::Ads {

struct AdServices {
    IMobileAdsService* mobileAds = nullptr;
    IUserConsentService* consent = nullptr;
    IMediationService* mediation = nullptr;
    IHeaderBiddingService* headerBidding = nullptr;
    // Whether the device has some network; null: always. The status check skips without one.
    std::function<bool()> isNetworkReachable;
    // The app-state notification of a network that runs inside the game and so hears of focus
    // and pause only through the ad manager, which hands it each change; null for a network
    // that watches the system itself.
    AppStateNotifier* appState = nullptr;

    bool Any() const { return mobileAds || consent || mediation || headerBidding; }
};

}  // namespace Vantor::Ads
