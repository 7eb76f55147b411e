// PrefsUtils is the game's static doorway to the preference store. Every call goes straight to
// the store the app installed, with no cache or prefix of its own; it adds the boolean encoding
// (true is stored as the integer 1, false as 0, and only a stored 1 reads back as true) and reads
// that hold a stored number to the range its reader can use. Keys are the names in Consts.
//
// The app owns the store and installs it with SetStore before the scene starts (and removes it
// before destroying it). Without a store the calls act on an empty store that keeps nothing:
// reads give their defaults, and the first call logs one warning. Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace engine {
class PreferenceStore;
}

namespace Quarn {

class PrefsUtils {
public:
    PrefsUtils() = delete;

    // Borrows the store; nullptr removes it.
    static void SetStore(engine::PreferenceStore* store);
    static engine::PreferenceStore* GetStore();

    static int32_t GetInt(const std::string& key, int32_t defaultValue);
    // A stored integer held to [minValue, maxValue]: a value outside it (written by hand, by a
    // fault or by another build) is logged as an error and clamped. A missing key reads as
    // `defaultValue`, which the caller keeps inside the range.
    static int32_t GetIntInRange(const std::string& key, int32_t defaultValue, int32_t minValue, int32_t maxValue);
    // The most a stored counter (launches, matches) counts to; counting on from there stays put.
    static constexpr int32_t kMaxCount = 1'000'000'000;
    // A stored counter, 0 to kMaxCount; missing reads as 0.
    static int32_t GetCount(const std::string& key) { return GetIntInRange(key, 0, 0, kMaxCount); }
    static void SetInt(const std::string& key, int32_t value);
    static void SetBool(const std::string& key, bool state);
    static bool GetBool(const std::string& key, bool defaultValue);
    static float GetFloat(const std::string& key, float defaultValue);
    // As GetIntInRange for a float; a stored NaN reads as `defaultValue`.
    static float GetFloatInRange(const std::string& key, float defaultValue, float minValue, float maxValue);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    // Makes every write so far durable.
    static void Save();
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
};

}  // namespace Quarn
