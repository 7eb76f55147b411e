/*
 * Keeps what each voice asked for and works out what it gets. Start, SetLevel and FadeMaster only
 * change stored state; the gains come from Grant, which computes them afresh from that state and
 * the positions its caller passes in. NextFrame has to run each frame, or fades stand still and
 * one-shots stay open to merging.
 */
#include "engine/audio/MixLevels.h"

#include <algorithm>
#include <utility>

namespace engine {

void MixLevels::Start(int slot, ClipPtr clip, float level, bool loop) {
    voices_[size_t(slot)] = {std::move(clip), std::clamp(level, 0.0f, 1.0f), loop, true, next_++};
}

void MixLevels::SetLevel(int slot, float level) { voices_[size_t(slot)].level = std::clamp(level, 0.0f, 1.0f); }

int MixLevels::FreshSlot(const AudioClip* clip) const {
    for (int i = 0; i < kSlots; ++i) {
        const Voice& v = voices_[size_t(i)];
        if (v.clip.get() == clip && v.fresh && !v.loop) return i;
    }
    return -1;
}

void MixLevels::FadeMaster(float target, float seconds) {
    masterTarget_ = std::clamp(target, 0.0f, 1.0f);
    if (seconds <= 0) {
        master_ = masterTarget_;
        masterRate_ = 0;
        return;
    }
    // Going from 1 to 0.5 with 2 seconds gives a rate of 0.5 per second and is done after 1
    // second.
    masterRate_ = 1.0f / seconds;  // full scale per second: a fade takes at most `seconds`
}

void MixLevels::NextFrame(float realDelta) {
    for (Voice& v : voices_) v.fresh = false;
    if (realDelta <= 0 || master_ == masterTarget_) return;
    const float step = masterRate_ * realDelta;
    master_ =
        master_ < masterTarget_ ? std::min(masterTarget_, master_ + step) : std::max(masterTarget_, master_ - step);
}

void MixLevels::Grant(const std::array<float, kSlots>& positions, std::array<float, kSlots>& gains) const {
    std::array<int, kSlots> byAge{};
    int n = 0;
    for (int i = 0; i < kSlots; ++i) {
        gains[size_t(i)] = 0;
        if (voices_[size_t(i)].clip) byAge[size_t(n++)] = i;
    }
    std::sort(byAge.begin(), byAge.begin() + n,
              [this](int a, int b) { return voices_[size_t(a)].order < voices_[size_t(b)].order; });
    float headroom = 1;
    for (int k = 0; k < n; ++k) {
        const int slot = byAge[size_t(k)];
        const Voice& v = voices_[size_t(slot)];
        // A loop comes back to its loudest part; a one-shot only has what is left of it.
        const float peak = v.loop ? v.clip->peak() : v.clip->PeakFrom(positions[size_t(slot)]);
        float gain = v.level * master_;
        // With two voices at level 1 and peak 0.8, the older gets gain 1 and leaves 0.2, so the
        // newer gets 0.2 / 0.8 = 0.25. A peak of 0 uses no headroom and must skip the division.
        if (peak > 0) gain = std::min(gain, headroom / peak);
        gain = std::max(0.0f, gain);
        gains[size_t(slot)] = gain;
        headroom = std::max(0.0f, headroom - gain * peak);
    }
}

}  // namespace engine
