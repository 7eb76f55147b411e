// AdsConsent is the player's answer on the consent screen as the services read it: whether ad
// partners may use data about this device ("prefs_ads_consent", 1 or 0), or none while the
// player has not been asked. The consent screen writes it; the ad layer and the analytics
// upload (its Measurement Protocol consent) read it.
#pragma once

#include <optional>

namespace Quarn {

std::optional<bool> StoredAdsConsent();

}  // namespace Quarn
