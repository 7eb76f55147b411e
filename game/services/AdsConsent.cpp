/*
 * Reads the stored consent answer, keeping a missing key (nullopt) apart from a stored refusal
 * (false).
 */
#include "game/services/AdsConsent.h"

#include "game/foundation/Consts.h"
#include "game/foundation/PrefsUtils.h"

namespace Quarn {

std::optional<bool> StoredAdsConsent() {
    if (!PrefsUtils::HasKey(Consts::PREFS_ADS_CONSENT)) return std::nullopt;
    return PrefsUtils::GetBool(Consts::PREFS_ADS_CONSENT, false);
}

}  // namespace Quarn
