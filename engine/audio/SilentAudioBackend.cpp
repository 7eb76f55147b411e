/*
 * Stands in for a sound device by bookkeeping: Play claims a slot and stores the clip's length as
 * time left, and Update counts it down and frees the slot. An entry of slots_ counts only while
 * voices_ has its slot busy, so releasing a voice leaves stale data that the next Play overwrites.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>

namespace engine {

namespace {
// Float frame times summed over a clip's frames may fall a hair short of its length.
constexpr double kEndTolerance = 1e-6;
}

void SilentAudioBackend::Unload(const AudioClip& clip) {
    for (int i = 0; i < VoiceTable::kCapacity; ++i)
        if (voices_.busy(i) && slots_[size_t(i)].clip == &clip) voices_.Release(i);
}

VoiceId SilentAudioBackend::Play(const ClipPtr& clip, float volume, bool loop) {
    if (!clip || clip->sampleCount() == 0) return {};
    int slot = voices_.Acquire(loop).slot;
    float v = std::clamp(volume, 0.0f, 1.0f);
    slots_[size_t(slot)] = {clip.get(), double(clip->length()), v};
    VoiceId id = voices_.id(slot);
    // Dropping the oldest record before adding one holds the log at kLogCapacity.
    if (played_.size() == kLogCapacity) played_.pop_front();
    played_.push_back({clip->name(), v, loop, id});
    return id;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    if (int slot = voices_.Find(voice); slot >= 0) voices_.Release(slot);
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (int slot = voices_.Find(voice); slot >= 0) slots_[size_t(slot)].volume = std::clamp(volume, 0.0f, 1.0f);
}

float SilentAudioBackend::volume(VoiceId voice) const {
    int slot = voices_.Find(voice);
    return slot >= 0 ? slots_[size_t(slot)].volume : 0.0f;
}

void SilentAudioBackend::Update(float realDelta) {
    if (realDelta <= 0) return;
    for (int i = 0; i < VoiceTable::kCapacity; ++i) {
        // Loops have no end to count down to and stay until stopped, unloaded or stolen.
        if (!voices_.busy(i) || voices_.loop(i)) continue;
        Voice& v = slots_[size_t(i)];
        v.remaining -= realDelta;
        // Overshoot is discarded: a 0.5 s clip under 0.2 s frames ends in the third.
        if (v.remaining <= kEndTolerance) voices_.Release(i);
    }
}

}  // namespace engine
