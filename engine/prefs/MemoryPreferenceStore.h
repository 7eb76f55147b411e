// MemoryPreferenceStore keeps preferences in memory only: the store of tests and of runs without
// a data directory, and the in-memory view behind the SQLite store. Flush keeps nothing; it only
// counts calls so tests can see when the game asked for durability.
#pragma once

#include <unordered_map>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

class MemoryPreferenceStore final : public PreferenceStore {
public:
    int32_t GetInt(const std::string& key, int32_t def) const override;
    void SetInt(const std::string& key, int32_t value) override { Put(key, value); }
    float GetFloat(const std::string& key, float def) const override;
    void SetFloat(const std::string& key, float value) override { Put(key, value); }
    std::string GetString(const std::string& key, const std::string& def) const override;
    void SetString(const std::string& key, const std::string& value) override { Put(key, value); }

    bool HasKey(const std::string& key) const override { return values_.contains(key); }
    void DeleteKey(const std::string& key) override { values_.erase(key); }
    void DeleteAll() override { values_.clear(); }
    bool Flush() override;

    // The stored value of a key, or null when absent.
    const PreferenceValue* Find(const std::string& key) const;
    // Stores a value; returns false when the key already held exactly this value.
    bool Put(const std::string& key, PreferenceValue value);
    size_t size() const { return values_.size(); }
    // Calls f(key, value) for every stored value, in no particular order.
    template <typename F>
    void ForEach(F&& f) const {
        for (const auto& [key, value] : values_) f(key, value);
    }

    int flushCount() const { return flushCount_; }

private:
    template <typename T>
    T Get(const std::string& key, const T& def) const;

    std::unordered_map<std::string, PreferenceValue> values_;
    int flushCount_ = 0;
};

}  // namespace engine
