/*
 * Forwards typed reads and writes to one borrowed preference store and supplies the caller's
 * default when there is none. Calls that need the store fetch it through Store(), which also gives
 * the warning about a missing one. Booleans travel through the integer calls, and the
 * range-checked reads build on the plain ones. Setters only hand the value to the store; Save is
 * what asks it to flush.
 */
#include "game/foundation/PrefsUtils.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/foundation/Logger.h"

namespace Quarn {
namespace {

struct PrefsState {
    engine::PreferenceStore* store = nullptr;
    bool warnedMissingStore = false;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// The installed store, or null after one warning per missing-store spell.
engine::PreferenceStore* Store() {
    PrefsState& state = State();
    if (!state.store && !state.warnedMissingStore) {
        state.warnedMissingStore = true;
        engine::Log::Warning("PrefsUtils: no preference store is installed; nothing is kept");
    }
    return state.store;
}

}  // namespace

void PrefsUtils::SetStore(engine::PreferenceStore* store) {
    State().store = store;
    // Starts a new spell: if the store is removed later, the next call warns once more.
    State().warnedMissingStore = false;
}

engine::PreferenceStore* PrefsUtils::GetStore() { return State().store; }

int32_t PrefsUtils::GetInt(const std::string& key, int32_t defaultValue) {
    auto* store = Store();
    return store ? store->GetInt(key, defaultValue) : defaultValue;
}

int32_t PrefsUtils::GetIntInRange(const std::string& key, int32_t defaultValue, int32_t minValue, int32_t maxValue) {
    const int32_t stored = GetInt(key, defaultValue);
    // std::clamp needs minValue <= maxValue. The store is not corrected, so a bad value is logged
    // again on each read. A default outside the range is clamped and logged the same way.
    const int32_t held = std::clamp(stored, minValue, maxValue);
    if (held != stored) Logger::e({"Stored", key, stored, "is outside", minValue, "to", maxValue, "- reading", held});
    return held;
}

void PrefsUtils::SetInt(const std::string& key, int32_t value) {
    if (auto* store = Store()) store->SetInt(key, value);
}

void PrefsUtils::SetBool(const std::string& key, bool state) { SetInt(key, state ? 1 : 0); }

bool PrefsUtils::GetBool(const std::string& key, bool defaultValue) {
    // Any integer but 1 (say a 2 written by hand) reads as false.
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}

float PrefsUtils::GetFloat(const std::string& key, float defaultValue) {
    auto* store = Store();
    return store ? store->GetFloat(key, defaultValue) : defaultValue;
}

float PrefsUtils::GetFloatInRange(const std::string& key, float defaultValue, float minValue, float maxValue) {
    const float stored = GetFloat(key, defaultValue);
    // NaN is tested first because its comparisons are false, so std::clamp would hand it back
    // unchanged.
    const float held = std::isnan(stored) ? defaultValue : std::clamp(stored, minValue, maxValue);
    // NaN equals nothing, so a stored NaN is logged too. A stored 1.5 with a range of 0 to 1 reads
    // as 1 and is logged; 0.5 passes silently.
    if (!(held == stored))
        Logger::e({"Stored", key, stored, "is outside", minValue, "to", maxValue, "- reading", held});
    return held;
}

void PrefsUtils::SetFloat(const std::string& key, float value) {
    if (auto* store = Store()) store->SetFloat(key, value);
}

std::string PrefsUtils::GetString(const std::string& key, const std::string& defaultValue) {
    auto* store = Store();
    return store ? store->GetString(key, defaultValue) : defaultValue;
}

void PrefsUtils::SetString(const std::string& key, const std::string& value) {
    if (auto* store = Store()) store->SetString(key, value);
}

// Tells a missing key from one that holds the default value, which the getters cannot. Without a
// store each key counts as missing.
bool PrefsUtils::HasKey(const std::string& key) {
    auto* store = Store();
    return store && store->HasKey(key);
}

void PrefsUtils::Save() {
    // A failed flush is logged by the store and retried by the next Save.
    if (auto* store = Store()) store->Flush();
}

void PrefsUtils::DeleteKey(const std::string& key) {
    if (auto* store = Store()) store->DeleteKey(key);
}

void PrefsUtils::DeleteAll() {
    if (auto* store = Store()) store->DeleteAll();
}

}  // namespace Quarn
