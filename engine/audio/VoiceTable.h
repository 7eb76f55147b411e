// VoiceTable is the bookkeeping every audio backend shares: a fixed number of voice slots, the
// id each busy slot plays under, and which slot a new sound takes. When all slots are busy the
// oldest one-shot is stolen (a looping sound only when nothing but loops play), so a burst of
// effects never silences a running loop. Owned by its backend, which keeps the actual sound of
// each slot in arrays indexed by slot.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/audio/VoiceId.h"

namespace engine {

class VoiceTable {
public:
    static constexpr int kCapacity = 24;

    struct Claim {
        int slot;
        bool stolen;  // the slot was busy: its backend must stop what it played
    };

    // A slot for a new sound, under a fresh id.
    Claim Acquire(bool loop);
    // The slot playing `id`, or -1.
    int Find(VoiceId id) const;
    void Release(int slot);
    void ReleaseAll();

    bool busy(int slot) const { return bool(slots_[size_t(slot)].id); }
    VoiceId id(int slot) const { return slots_[size_t(slot)].id; }
    bool loop(int slot) const { return slots_[size_t(slot)].loop; }
    int busyCount() const;

private:
    int Victim() const;

    struct Slot {
        VoiceId id;
        uint64_t order = 0;  // start order, for "oldest"
        bool loop = false;
    };
    std::array<Slot, kCapacity> slots_{};
    uint64_t next_ = 1;  // both the next id and the next start order
};

}  // namespace engine
