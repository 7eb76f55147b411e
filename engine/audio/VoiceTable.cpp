/*
 * Gives each new sound a slot by looking for a free one first and evicting only when none is left.
 * Acquire overwrites the slot with a fresh id, so Find on an evicted id yields -1. A zero id is
 * what marks a slot free.
 */
#include "engine/audio/VoiceTable.h"

namespace engine {

VoiceTable::Claim VoiceTable::Acquire(bool loop) {
    Claim claim{-1, false};
    for (int i = 0; i < kCapacity && claim.slot < 0; ++i)
        if (!busy(i)) claim.slot = i;
    if (claim.slot < 0) claim = {Victim(), true};
    slots_[size_t(claim.slot)] = {VoiceId{next_}, next_, loop};
    ++next_;
    return claim;
}

// Meant for a full table: a free slot has order 0 and would pass for the oldest.
int VoiceTable::Victim() const {
    int oldestShot = -1, oldest = 0;
    for (int i = 0; i < kCapacity; ++i) {
        const Slot& s = slots_[size_t(i)];
        if (s.order < slots_[size_t(oldest)].order) oldest = i;
        if (!s.loop && (oldestShot < 0 || s.order < slots_[size_t(oldestShot)].order)) oldestShot = i;
    }
    return oldestShot >= 0 ? oldestShot : oldest;
}

int VoiceTable::Find(VoiceId id) const {
    // Free slots hold the default id too, so without this check it would match one.
    if (!id) return -1;
    for (int i = 0; i < kCapacity; ++i)
        if (slots_[size_t(i)].id == id) return i;
    return -1;
}

void VoiceTable::Release(int slot) { slots_[size_t(slot)] = {}; }

void VoiceTable::ReleaseAll() { slots_.fill({}); }

int VoiceTable::busyCount() const {
    int n = 0;
    for (int i = 0; i < kCapacity; ++i) n += busy(i) ? 1 : 0;
    return n;
}

}  // namespace engine
