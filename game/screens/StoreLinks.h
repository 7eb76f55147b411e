// StoreLinks names the pages outside the game that the screens open: the privacy policy (a
// secure web page) and the game's store page, built from the package identifier. They are
// settings of the build, kept in this one place so a release changes them here only.
#pragma once

#include <string>
#include <string_view>

namespace Quarn::StoreLinks {

inline constexpr std::string_view kPrivacyPolicyUrl = "https://quarnblocks.example/privacy";
inline constexpr std::string_view kPackageId = "com.quarn.blocks";
inline constexpr std::string_view kStorePagePrefix = "market://details?id=";

// "market://details?id=" followed by the package identifier.
inline std::string StorePageUrl() { return std::string(kStorePagePrefix) + std::string(kPackageId); }

}  // namespace Quarn::StoreLinks
