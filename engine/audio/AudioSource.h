// AudioSource is a component that plays sound for its object through the scene's audio
// backend. It has one voice of its own (Play/Stop: the clip, at the source's volume, looping
// or not) and can fire one-shots on top of it (PlayOneShot), which play to their end on their
// own voices. Changing volume or mute acts on the own voice at once; clip and loop take effect
// at the next Play, so a sound that plays keeps its clip. A source that is disabled, or whose
// object is inactive, plays nothing, and its own voice stops when it is disabled or destroyed.
// Its object owns it; the backend outlives every object (see Scene).
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/VoiceId.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioBackend;

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const ClipPtr& clip() const { return clip_; }
    void SetClip(ClipPtr clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    // Clamped to [0, 1].
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    // A muted source keeps playing, silently, so unmuting resumes mid-sound.
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    // Plays the clip on the source's own voice, restarting it if it plays.
    void Play();
    void Stop();
    // Whether the own voice plays; one-shots do not count.
    bool isPlaying() const;
    // Plays `clip` once on top of whatever plays, at volume() * volumeScale.
    VoiceId PlayOneShot(const ClipPtr& clip, float volumeScale = 1);

protected:
    void OnEnableChanged(bool nowActive) override;

private:
    AudioBackend& backend() const;
    float VolumeFor(float scale) const;

    ClipPtr clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    VoiceId voice_;
};

}  // namespace engine
