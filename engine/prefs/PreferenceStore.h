// PreferenceStore is the engine's key-value store of player data: integers, floats and texts
// under text keys. A key holds one typed value; reading it as another type yields the caller's
// default while HasKey stays true. Writes are visible to reads at once; only Flush makes them
// durable. The app owns the concrete store (SQLite on the desktop, memory in tests) and lends it
// to the game. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace engine {

// One stored value; the alternative is the key's type.
using PreferenceValue = std::variant<int32_t, float, std::string>;

class PreferenceStore {
public:
    virtual ~PreferenceStore();

    virtual int32_t GetInt(const std::string& key, int32_t def) const = 0;
    virtual void SetInt(const std::string& key, int32_t value) = 0;
    virtual float GetFloat(const std::string& key, float def) const = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& def) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    // Makes every write so far durable. Returns false when that failed; the values stay readable
    // and a later Flush tries again.
    virtual bool Flush() = 0;
};

}  // namespace engine
