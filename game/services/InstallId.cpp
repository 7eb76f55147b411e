/*
 * Provides a random identifier that stays the same between launches: GetOrCreate returns the
 * stored one if it has the right shape, and otherwise makes, stores and returns a new one.
 */
#include "game/services/InstallId.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <random>

#include "game/foundation/PrefsUtils.h"

namespace Quarn::InstallId {

std::string Make() {
    std::random_device device;
    std::array<unsigned char, 16> bytes;
    for (auto& b : bytes) b = static_cast<unsigned char>(device());
    // Fixes the upper four bits and keeps the lower four random: 0xAB becomes 0x4B.
    bytes[6] = static_cast<unsigned char>(0x40 | (bytes[6] & 0x0F));  // version 4
    bytes[8] = static_cast<unsigned char>(0x80 | (bytes[8] & 0x3F));  // the RFC 4122 variant
    // Holds 32 hex digits, 4 dashes and the closing zero.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

// Checks the shape only; the version and variant digits may be any hex digit, in either case.
bool IsWellFormed(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

std::string GetOrCreate() {
    std::string id = PrefsUtils::GetString(kPrefsKey, "");
    if (IsWellFormed(id)) return id;
    id = Make();
    PrefsUtils::SetString(kPrefsKey, id);
    return id;
}

}  // namespace Quarn::InstallId
