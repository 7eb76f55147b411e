// OpenAlAudioBackend plays clips through OpenAL (OpenAL Soft on the desktop, the browser's own
// implementation under Emscripten). It owns the device, its context, one source per voice
// (made once, reused) and one buffer per prepared clip, and releases all of them on
// destruction. Its context is made current before each use, yet only one should exist at a
// time. The app creates it with CreateBest, which falls back to a silent backend when no
// device opens (a machine without a sound card).
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <memory>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {

class OpenAlAudioBackend final : public AudioBackend {
public:
    // The named device (the system default when null), or null when it does not open.
    static std::unique_ptr<OpenAlAudioBackend> Open(const char* deviceName = nullptr);
    // An OpenAL backend when a device opens, else a silent one; says which in the log.
    static std::unique_ptr<AudioBackend> CreateBest(const char* deviceName = nullptr);

    ~OpenAlAudioBackend() override;

    void Prepare(const ClipPtr& clip) override { BufferFor(clip); }
    void Unload(const AudioClip& clip) override;
    VoiceId Play(const ClipPtr& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    void StopAll() override;
    void Update(float realDelta) override;
    bool IsSilent() const override { return false; }
    int voiceCount() const override { return voices_.busyCount(); }

protected:
    void Remix() override;

private:
    using Sources = std::array<ALuint, VoiceTable::kCapacity>;
    struct Upload {
        ClipPtr clip;  // held so the key's address cannot be reused by another clip
        ALuint buffer = 0;
    };

    OpenAlAudioBackend(ALCdevice* device, ALCcontext* context, const Sources& sources);
    void MakeCurrent() const;
    // The clip's buffer, uploading it first if needed; 0 when it cannot play.
    ALuint BufferFor(const ClipPtr& clip);
    // Silences the slot's source, detaches its buffer and frees the slot.
    void Silence(int slot);
    // Logs and clears a pending OpenAL error; true when there was one. Builds no text otherwise,
    // so a frame that plays sounds allocates nothing.
    bool Failed(const char* what, const AudioClip* clip = nullptr) const;

    ALCdevice* device_;
    ALCcontext* context_;
    Sources sources_;
    std::array<const AudioClip*, VoiceTable::kCapacity> slotClips_{};
    std::array<float, VoiceTable::kCapacity> gains_{};  // each source's AL_GAIN as last set
    VoiceTable voices_;
    std::unordered_map<const AudioClip*, Upload> uploads_;
};

}  // namespace engine
