// SilentAudioBackend plays nothing but accounts for every voice as if it did: each one-shot
// lasts its clip's length, advanced by Update on the frame clock, so IsPlaying, voice stealing
// and loops behave as on a device in headless runs and tests. It also keeps a short log of
// what was asked to play, for tests to read. Used when no sound device opens; a scene given
// no backend owns one of these.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend final : public AudioBackend {
public:
    struct PlayRecord {
        std::string clip;  // the clip's name
        float volume;      // as played, after clamping
        bool loop;
        VoiceId voice;
    };
    // The log keeps the latest plays only.
    static constexpr size_t kLogCapacity = 64;

    void Prepare(const ClipPtr& /*clip*/) override {}
    void Unload(const AudioClip& clip) override;
    VoiceId Play(const ClipPtr& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override { return voices_.Find(voice) >= 0; }
    void StopAll() override {
        voices_.ReleaseAll();
        mix_.ClearAll();
    }
    void Update(float realDelta) override;
    bool IsSilent() const override { return true; }
    int voiceCount() const override { return voices_.busyCount(); }

    // The voice's current volume as asked for; 0 when it is not playing.
    float volume(VoiceId voice) const;
    // The gain it would be heard at: its volume under the master level and the headroom.
    float heardVolume(VoiceId voice) const;
    // The loudest the mix could be right now: the sum over voices of gain × the peak still
    // ahead in their clip. Never above 1.
    float mixPeak() const;
    // Oldest first.
    const std::deque<PlayRecord>& played() const { return played_; }
    void ClearPlayed() { played_.clear(); }

protected:
    void Remix() override;

private:
    struct Voice {
        ClipPtr clip;
        double remaining = 0;  // seconds left, for one-shots
        float volume = 0;
    };
    void Release(int slot);
    float Position(int slot) const;

    VoiceTable voices_;
    std::array<Voice, VoiceTable::kCapacity> slots_{};
    std::array<float, VoiceTable::kCapacity> gains_{};
    std::deque<PlayRecord> played_;
};

}  // namespace engine
