// OverlayPreferenceStore lets a run read a player's stored preferences without ever changing them:
// reads see the base store, writes and deletions land in memory on top of it, and Flush keeps
// nothing. Watching a replay plays on one, so the player's saved match, results and settings stay
// exactly as they were on disk.
#pragma once

#include <unordered_set>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {

class OverlayPreferenceStore final : public PreferenceStore {
public:
    explicit OverlayPreferenceStore(const PreferenceStore& base) : base_(base) {}

    int32_t GetInt(const std::string& key, int32_t def) const override {
        return top_.HasKey(key) ? top_.GetInt(key, def) : Hidden(key) ? def : base_.GetInt(key, def);
    }
    void SetInt(const std::string& key, int32_t value) override { top_.SetInt(key, value); }
    float GetFloat(const std::string& key, float def) const override {
        return top_.HasKey(key) ? top_.GetFloat(key, def) : Hidden(key) ? def : base_.GetFloat(key, def);
    }
    void SetFloat(const std::string& key, float value) override { top_.SetFloat(key, value); }
    std::string GetString(const std::string& key, const std::string& def) const override {
        return top_.HasKey(key) ? top_.GetString(key, def) : Hidden(key) ? def : base_.GetString(key, def);
    }
    void SetString(const std::string& key, const std::string& value) override { top_.SetString(key, value); }
    bool HasKey(const std::string& key) const override {
        return top_.HasKey(key) || (!Hidden(key) && base_.HasKey(key));
    }
    void DeleteKey(const std::string& key) override {
        top_.DeleteKey(key);
        deleted_.insert(key);
    }
    void DeleteAll() override {
        top_.DeleteAll();
        allDeleted_ = true;
    }
    bool Flush() override { return true; }

private:
    bool Hidden(const std::string& key) const { return allDeleted_ || deleted_.contains(key); }

    const PreferenceStore& base_;
    MemoryPreferenceStore top_;
    std::unordered_set<std::string> deleted_;
    bool allDeleted_ = false;
};

}  // namespace engine
