/*
 * Plays nothing but keeps accounts as if it did: voices take slots, run down a clock and receive
 * gains from mix_, and starts are logged in played_. Time passes only in Update, which counts down
 * one-shots, frees those that ended and then grants the gains again. The volume asked for is kept
 * in slots_ and the granted gain in gains_, which volume and heardVolume report separately.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>

namespace engine {

namespace {
// Float frame times summed over a clip's frames may fall a hair short of its length.
constexpr double kEndTolerance = 1e-6;
}  // namespace

void SilentAudioBackend::Release(int slot) {
    voices_.Release(slot);
    mix_.Clear(slot);
    slots_[size_t(slot)] = {};
}

void SilentAudioBackend::Unload(const AudioClip& clip) {
    for (int i = 0; i < VoiceTable::kCapacity; ++i)
        if (voices_.busy(i) && slots_[size_t(i)].clip.get() == &clip) Release(i);
}

VoiceId SilentAudioBackend::Play(const ClipPtr& clip, float volume, bool loop) {
    if (!clip || clip->sampleCount() == 0) return {};
    float v = std::clamp(volume, 0.0f, 1.0f);
    VoiceId id;
    // Loops never merge. A merged start keeps the louder volume and returns the first start's id,
    // yet still gets its own entry in played_, with the volume it asked for.
    if (const int fresh = loop ? -1 : mix_.FreshSlot(clip.get()); fresh >= 0 && voices_.busy(fresh)) {
        id = voices_.id(fresh);
        slots_[size_t(fresh)].volume = std::max(slots_[size_t(fresh)].volume, v);
        mix_.SetLevel(fresh, slots_[size_t(fresh)].volume);
    } else {
        int slot = voices_.Acquire(loop).slot;
        slots_[size_t(slot)] = {clip, double(clip->length()), v};
        mix_.Start(slot, clip, v, loop);
        id = voices_.id(slot);
    }
    Remix();
    if (played_.size() == kLogCapacity) played_.pop_front();
    played_.push_back({clip->name(), v, loop, id});
    return id;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    if (int slot = voices_.Find(voice); slot >= 0) Release(slot);
    Remix();
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
    int slot = voices_.Find(voice);
    if (slot < 0) return;
    slots_[size_t(slot)].volume = std::clamp(volume, 0.0f, 1.0f);
    mix_.SetLevel(slot, volume);
    Remix();
}

float SilentAudioBackend::volume(VoiceId voice) const {
    int slot = voices_.Find(voice);
    return slot >= 0 ? slots_[size_t(slot)].volume : 0.0f;
}

float SilentAudioBackend::heardVolume(VoiceId voice) const {
    int slot = voices_.Find(voice);
    return slot >= 0 ? gains_[size_t(slot)] : 0.0f;
}

// A clip of 2 seconds with 0.5 remaining is at 1.5. Update does not count loops down, so a loop's
// position stays 0.
float SilentAudioBackend::Position(int slot) const {
    const Voice& v = slots_[size_t(slot)];
    return v.clip ? float(double(v.clip->length()) - v.remaining) : 0.0f;
}

// Picks the peak the same way as MixLevels::Grant, so right after Remix the sum stays within 1, up
// to rounding.
float SilentAudioBackend::mixPeak() const {
    float sum = 0;
    for (int i = 0; i < VoiceTable::kCapacity; ++i) {
        const Voice& v = slots_[size_t(i)];
        if (!voices_.busy(i) || !v.clip) continue;
        sum += gains_[size_t(i)] * (voices_.loop(i) ? v.clip->peak() : v.clip->PeakFrom(Position(i)));
    }
    return sum;
}

void SilentAudioBackend::Remix() {
    std::array<float, VoiceTable::kCapacity> positions{};
    for (int i = 0; i < VoiceTable::kCapacity; ++i)
        if (voices_.busy(i)) positions[size_t(i)] = Position(i);
    mix_.Grant(positions, gains_);
}

void SilentAudioBackend::Update(float realDelta) {
    if (realDelta > 0) {
        for (int i = 0; i < VoiceTable::kCapacity; ++i) {
            if (!voices_.busy(i) || voices_.loop(i)) continue;
            Voice& v = slots_[size_t(i)];
            v.remaining -= realDelta;
            if (v.remaining <= kEndTolerance) Release(i);
        }
    }
    // Runs even on a zero delta, so one-shots started before this call no longer merge with later
    // ones.
    mix_.NextFrame(realDelta);
    Remix();
}

}  // namespace engine
