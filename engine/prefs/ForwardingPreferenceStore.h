// ForwardingPreferenceStore is the base of the stores that keep a file behind an in-memory view
// (SQLite on the desktop, the JSON file in the browser): every read is answered by the view,
// every typed write goes through the store's own Put, which decides what the file must take
// (and may refuse a value). Deleting and flushing stay the store's own. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {

class ForwardingPreferenceStore : public PreferenceStore {
public:
    int32_t GetInt(const std::string& key, int32_t def) const final { return values_.GetInt(key, def); }
    void SetInt(const std::string& key, int32_t value) final { Put(key, value); }
    float GetFloat(const std::string& key, float def) const final { return values_.GetFloat(key, def); }
    void SetFloat(const std::string& key, float value) final { Put(key, value); }
    std::string GetString(const std::string& key, const std::string& def) const final {
        return values_.GetString(key, def);
    }
    void SetString(const std::string& key, const std::string& value) final { Put(key, value); }
    bool HasKey(const std::string& key) const final { return values_.HasKey(key); }

protected:
    // Stores one typed value in the view and notes what the file must take.
    virtual void Put(const std::string& key, PreferenceValue value) = 0;

    MemoryPreferenceStore values_;
};

}  // namespace engine
