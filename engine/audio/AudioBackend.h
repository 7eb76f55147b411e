// AudioBackend is the engine's one door to a sound device. It plays clips on a fixed set of
// voices (kMaxVoices; when all are busy the oldest one-shot is stolen) and names each playing
// sound by a VoiceId. How loud each voice is really heard is MixLevels' rule, the same on every
// backend: under the master level, and never past full scale all together (the same clip
// started twice in one frame plays once). The app creates one backend (OpenAlAudioBackend::CreateBest) and lends it
// to the scene, calling Update once per frame; a scene given none owns a silent one.
// Main thread only; nothing here throws, failures are logged and the sound is skipped.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixLevels.h"
#include "engine/audio/VoiceId.h"
#include "engine/audio/VoiceTable.h"

namespace engine {

class AudioBackend {
public:
    static constexpr int kMaxVoices = VoiceTable::kCapacity;

    AudioBackend() = default;
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;
    virtual ~AudioBackend() = default;

    // Readies a clip before its first play (on a device: uploads its samples), so that play
    // costs nothing extra mid-game. Play prepares clips it has not seen. The backend keeps a
    // reference to each prepared clip until Unload or its own end.
    virtual void Prepare(const ClipPtr& clip) = 0;
    // Stops the clip's voices and drops what Prepare made for it.
    virtual void Unload(const AudioClip& clip) = 0;

    // Starts the clip at `volume` (clamped to [0, 1]); a looping voice plays until stopped.
    // Returns the default (empty) id when nothing could play: no clip, an empty clip, a device error.
    virtual VoiceId Play(const ClipPtr& clip, float volume, bool loop) = 0;
    // Stopping a voice that already ended is harmless.
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void StopAll() = 0;
    // Once per frame with the real frame time: reclaims the voices whose sound ended.
    virtual void Update(float realDelta) = 0;

    // The level every voice is heard at (0 to 1), reached over `seconds` of Update's frame
    // time: holding the game's sound fades it out instead of cutting it off. Voices keep
    // playing underneath, so a loop is heard again where it has got to when the level returns.
    void FadeMaster(float level, float seconds) {
        mix_.FadeMaster(level, seconds);
        Remix();
    }
    float masterLevel() const { return mix_.master(); }
    float masterTarget() const { return mix_.masterTarget(); }

    // True when sounds are only accounted for, not heard.
    virtual bool IsSilent() const = 0;
    // Voices playing right now (as of the last Update for sounds that end by themselves).
    virtual int voiceCount() const = 0;

protected:
    // Gives every busy voice the gain mix_ grants it now (after a start, a stop, a change of
    // volume, a frame).
    virtual void Remix() = 0;

    MixLevels mix_;
};

}  // namespace engine
