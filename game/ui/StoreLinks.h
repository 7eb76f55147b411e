// StoreLinks names the pages outside the game that the screens open: the privacy policy (a
// secure web page) and the game's store page, built from the package identifier. Both come
// from the settings file (resources/settings.json), so a release changes them there; with no
// settings installed they are empty and nothing opens.
#pragma once

#include <string>
#include <string_view>

#include "game/services/GameSettings.h"

namespace Quarn::StoreLinks {

inline constexpr std::string_view kStorePagePrefix = "market://details?id=";

inline std::string PrivacyPolicyUrl() { return CurrentSettings().privacyPolicyUrl; }

// "market://details?id=" followed by the package identifier; empty without one.
inline std::string StorePageUrl() {
    const std::string& packageId = CurrentSettings().packageId;
    return packageId.empty() ? std::string() : std::string(kStorePagePrefix) + packageId;
}

}  // namespace Quarn::StoreLinks
