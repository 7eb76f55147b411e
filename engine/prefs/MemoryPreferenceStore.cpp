/*
 * Holds typed values in a hash map. The getters share one lookup that falls back to the default
 * when the key is absent or holds another type, and Put reports whether anything changed, which
 * lets a file-backed store skip needless writes.
 */
#include "engine/prefs/MemoryPreferenceStore.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace engine {
namespace {
// Floats compare by bits so that -0 replaces 0 and a NaN rewrite counts as unchanged.
uint32_t Bits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);  // std::bit_cast, which the browser toolchain's library lacks
    return bits;
}
bool SameValue(const PreferenceValue& a, const PreferenceValue& b) {
    const float* fa = std::get_if<float>(&a);
    const float* fb = std::get_if<float>(&b);
    if (fa && fb) return Bits(*fa) == Bits(*fb);
    // Variants of different types are unequal, so replacing the integer 1 with the float 1.0
    // counts as a change.
    return a == b;
}
}  // namespace

// T follows from the default's type, so that argument decides which alternative is read.
template <typename T>
T MemoryPreferenceStore::Get(const std::string& key, const T& def) const {
    const PreferenceValue* value = Find(key);
    if (!value) return def;
    const T* typed = std::get_if<T>(value);
    return typed ? *typed : def;
}

int32_t MemoryPreferenceStore::GetInt(const std::string& key, int32_t def) const { return Get(key, def); }

float MemoryPreferenceStore::GetFloat(const std::string& key, float def) const { return Get(key, def); }

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& def) const {
    return Get(key, def);
}

bool MemoryPreferenceStore::Flush() {
    ++flushCount_;
    return true;
}

// The pointer survives later insertions, but not the removal of its key.
const PreferenceValue* MemoryPreferenceStore::Find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool MemoryPreferenceStore::Put(const std::string& key, PreferenceValue value) {
    // try_emplace leaves `value` untouched when the key exists.
    auto [it, inserted] = values_.try_emplace(key, std::move(value));
    if (inserted) return true;
    if (SameValue(it->second, value)) return false;
    it->second = std::move(value);
    return true;
}

}  // namespace engine
