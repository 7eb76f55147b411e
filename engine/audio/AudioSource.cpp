#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioBackend.h"
#include "engine/scene/Scene.h"

namespace engine {

// Safe while the scene tears down: Scene destroys every object before its backend goes (an
// owned silent one is declared before the objects; a lent one must outlive the scene).
AudioSource::~AudioSource() {
    if (voice_) backend().Stop(voice_);
}

AudioBackend& AudioSource::backend() const { return scene().audio(); }

float AudioSource::VolumeFor(float scale) const { return mute_ ? 0.0f : std::clamp(volume_ * scale, 0.0f, 1.0f); }

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (voice_) backend().SetVolume(voice_, VolumeFor(1));
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (voice_) backend().SetVolume(voice_, VolumeFor(1));
}

void AudioSource::Play() {
    Stop();
    if (!clip_ || !isActiveAndEnabled()) return;
    voice_ = backend().Play(clip_, VolumeFor(1), loop_);
}

void AudioSource::Stop() {
    if (voice_) backend().Stop(std::exchange(voice_, VoiceId{}));
}

bool AudioSource::isPlaying() const { return voice_ && backend().IsPlaying(voice_); }

VoiceId AudioSource::PlayOneShot(const ClipPtr& clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return {};
    return backend().Play(clip, VolumeFor(volumeScale), false);
}

void AudioSource::OnEnableChanged(bool nowActive) {
    if (!nowActive) Stop();
}

}  // namespace engine
