/*
 * Keeps the switches in the preference store through PrefsUtils and holds only the device defaults
 * and a change counter in memory. Getters ask the store each time; setters write, save and then
 * raise the counter, so a reader that notices a new number already reads the new value.
 */
#include "game/foundation/PlayerSettings.h"

#include <algorithm>

#include "engine/core/MessageText.h"
#include "game/foundation/Consts.h"
#include "game/foundation/Logger.h"
#include "game/foundation/PrefsUtils.h"
#include "game/foundation/Translate.h"

namespace Quarn {

namespace {

PlayerSettings::DeviceDefaults g_Defaults;
uint64_t g_Version = 1;

void Store(const char* key, bool on) {
    PrefsUtils::SetBool(key, on);
    PrefsUtils::Save();
    // Raised even when the stored value was the same, so a new number means a setter ran, not that
    // something differs.
    ++g_Version;
}

bool IsShipped(std::string_view tag) {
    auto languages = ShippedLanguages();
    return std::any_of(languages.begin(), languages.end(), [&](const ShippedLanguage& l) { return l.tag == tag; });
}

}  // namespace

void PlayerSettings::SetDeviceDefaults(DeviceDefaults defaults) {
    g_Defaults = defaults;
    // New defaults can change what a switch without a stored value reads as, so this counts as a
    // change too.
    ++g_Version;
}

PlayerSettings::DeviceDefaults PlayerSettings::deviceDefaults() { return g_Defaults; }

bool PlayerSettings::Haptics() { return PrefsUtils::GetBool(Consts::PREFS_HAPTICS_SWITCH, g_Defaults.haptics); }
bool PlayerSettings::Patterns() { return PrefsUtils::GetBool(Consts::PREFS_PATTERNS_SWITCH, false); }
bool PlayerSettings::ReducedMotion() {
    return PrefsUtils::GetBool(Consts::PREFS_REDUCED_MOTION, g_Defaults.reducedMotion);
}

std::string PlayerSettings::Language() {
    std::string tag = PrefsUtils::GetString(Consts::PREFS_LANGUAGE, "");
    // A stored tag that is not among the shipped languages reads as empty, but stays in the store
    // as it was.
    return tag.empty() || IsShipped(tag) ? tag : std::string();
}

void PlayerSettings::SetHaptics(bool on) { Store(Consts::PREFS_HAPTICS_SWITCH, on); }
void PlayerSettings::SetPatterns(bool on) { Store(Consts::PREFS_PATTERNS_SWITCH, on); }
void PlayerSettings::SetReducedMotion(bool on) { Store(Consts::PREFS_REDUCED_MOTION, on); }

void PlayerSettings::SetLanguage(std::string_view tag) {
    if (!tag.empty() && !IsShipped(tag)) {
        Logger::e("not a shipped language: " + engine::ShortForMessage(tag));
        return;
    }
    PrefsUtils::SetString(Consts::PREFS_LANGUAGE, std::string(tag));
    PrefsUtils::Save();
    ++g_Version;
}

uint64_t PlayerSettings::Version() { return g_Version; }

}  // namespace Quarn
