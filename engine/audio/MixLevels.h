// MixLevels decides how loud each voice of a backend is really played, the same way on every
// backend:
//  - the level a voice asked for, times the master level, which moves towards its target over
//    a fade rather than jumping (a hold of the game's sound fades it out);
//  - within the headroom: in start order, each voice gets its level while the sum over voices of
//    gain × the peak still ahead in its clip stays at full scale, so the mix never clips however
//    many sounds overlap. A voice that got less gets more again as older sounds die away;
//  - one clip started again in the same frame adds nothing but loudness: FreshSlot finds the
//    first such start, for the backend to merge the new one into.
// Owned by a backend beside its VoiceTable, indexed by the same slots. Allocation-free.
#pragma once

#include <array>
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/VoiceTable.h"

namespace engine {

class MixLevels {
public:
    static constexpr int kSlots = VoiceTable::kCapacity;

    void Start(int slot, ClipPtr clip, float level, bool loop);
    void Clear(int slot) { voices_[size_t(slot)] = {}; }
    void ClearAll() { voices_.fill({}); }
    void SetLevel(int slot, float level);
    float level(int slot) const { return voices_[size_t(slot)].level; }
    // The slot of a one-shot of `clip` started since the last frame, or -1.
    int FreshSlot(const AudioClip* clip) const;

    // The master level moves to `target` (0 to 1) over `seconds` of frame time (0: at once).
    void FadeMaster(float target, float seconds);
    float master() const { return master_; }
    float masterTarget() const { return masterTarget_; }

    // Once per frame: the fresh starts age and the master fade moves on.
    void NextFrame(float realDelta);
    // The gain each busy slot plays at, given where each is in its clip (seconds).
    void Grant(const std::array<float, kSlots>& positions, std::array<float, kSlots>& gains) const;

private:
    struct Voice {
        ClipPtr clip;  // held while the voice plays: its peaks are read every frame
        float level = 0;
        bool loop = false;
        bool fresh = false;
        uint64_t order = 0;
    };
    std::array<Voice, kSlots> voices_{};
    uint64_t next_ = 1;
    float master_ = 1, masterTarget_ = 1, masterRate_ = 0;
};

}  // namespace engine
