/*
 * Maps voice slots one to one onto OpenAL sources and keeps the VoiceTable entry, the mix_ entry
 * and the source of each slot in step. Play turns a clip into a buffer, claims a slot, sets the
 * source up and lets Remix compute the gains before the sound starts. Apart from a stolen one, a
 * voice ends through Silence, whether it is stopped, unloaded or found finished by Update, which
 * must run each frame to free finished slots. OpenAL errors stay pending until read, so a stale
 * one is cleared before calls whose outcome matters.
 */
#include "engine/audio/OpenAlAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// 16-bit mono is the one format every OpenAL implementation takes, the browser's included.
std::vector<int16_t> ToPcm16(const AudioClip& clip) {
    // Scaling by 32767 keeps both ends within int16_t: 1 becomes 32767, -1 becomes -32767, and
    // 0.5, from 16383.5, becomes 16384.
    std::vector<int16_t> pcm(clip.samples().size());
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = int16_t(std::lround(std::clamp(clip.samples()[i], -1.0f, 1.0f) * 32767.0f));
    return pcm;
}

// The context is made non-current before it is destroyed, and the device closes last because it
// cannot close while it still has a context. A null context is allowed, for when creating it
// failed.
void CloseDevice(ALCdevice* device, ALCcontext* context) {
    alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
}

}  // namespace

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open(const char* deviceName) {
    ALCdevice* device = alcOpenDevice(deviceName);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        CloseDevice(device, context);
        return nullptr;
    }
    alGetError();
    Sources sources{};
    alGenSources(ALsizei(sources.size()), sources.data());
    if (alGetError() != AL_NO_ERROR) {
        CloseDevice(device, context);
        return nullptr;
    }
    // Effects are flat: every source sits on the listener, unattenuated.
    for (ALuint s : sources) {
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0, 0, 0);
    }
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(device, context, sources));
}

std::unique_ptr<AudioBackend> OpenAlAudioBackend::CreateBest(const char* deviceName) {
    if (auto backend = Open(deviceName)) {
        const ALCchar* name = alcGetString(backend->device_, ALC_DEVICE_SPECIFIER);
        Log::Info(std::string("Audio: playing through OpenAL device '") + (name ? name : "?") + "'");
        return backend;
    }
    Log::Info("Audio: no sound device opened; sound is off for this run");
    return std::make_unique<SilentAudioBackend>();
}

// gains_ has to match the sources from the start. Left at 0, a first voice granted gain 0 would
// look already set in Remix and be heard at full volume.
OpenAlAudioBackend::OpenAlAudioBackend(ALCdevice* device, ALCcontext* context, const Sources& sources)
    : device_(device), context_(context), sources_(sources) {
    gains_.fill(1);  // OpenAL's own default
}

// Voices are silenced and sources deleted before the buffers, since OpenAL refuses to delete a
// buffer that a source still uses.
OpenAlAudioBackend::~OpenAlAudioBackend() {
    MakeCurrent();
    StopAll();
    alDeleteSources(ALsizei(sources_.size()), sources_.data());
    for (auto& [clip, upload] : uploads_) alDeleteBuffers(1, &upload.buffer);
    Failed("shutting down");
    CloseDevice(device_, context_);
}

void OpenAlAudioBackend::MakeCurrent() const {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

bool OpenAlAudioBackend::Failed(const char* what, const AudioClip* clip) const {
    ALenum error = alGetError();
    if (error == AL_NO_ERROR) return false;
    const ALchar* text = alGetString(error);
    std::string line = std::string("Audio: OpenAL error while ") + what;
    if (clip) line += " '" + clip->name() + "'";
    Log::Warning(line + ": " + (text ? text : "unknown"));
    return true;
}

ALuint OpenAlAudioBackend::BufferFor(const ClipPtr& clip) {
    if (!clip || clip->sampleCount() == 0) return 0;
    if (auto it = uploads_.find(clip.get()); it != uploads_.end()) return it->second.buffer;
    MakeCurrent();
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (Failed("making a buffer")) return 0;
    std::vector<int16_t> pcm = ToPcm16(*clip);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), ALsizei(pcm.size() * sizeof(int16_t)), clip->frequency());
    if (Failed("uploading clip", clip.get())) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    // Only a successful upload is stored, so a clip that failed is tried again at its next Prepare
    // or Play.
    uploads_.emplace(clip.get(), Upload{clip, buffer});
    return buffer;
}

void OpenAlAudioBackend::Unload(const AudioClip& clip) {
    auto it = uploads_.find(&clip);
    if (it == uploads_.end()) return;
    MakeCurrent();
    // Voices let go of the buffer first, or deleting it would fail. The upload's own reference
    // keeps the clip alive until the erase at the end.
    for (int i = 0; i < VoiceTable::kCapacity; ++i)
        if (voices_.busy(i) && slotClips_[size_t(i)] == &clip) Silence(i);
    alDeleteBuffers(1, &it->second.buffer);
    Failed("unloading a clip");
    uploads_.erase(it);
}

VoiceId OpenAlAudioBackend::Play(const ClipPtr& clip, float volume, bool loop) {
    ALuint buffer = BufferFor(clip);
    if (buffer == 0) return {};
    MakeCurrent();
    if (!loop) {
        const int fresh = mix_.FreshSlot(clip.get());
        if (fresh >= 0 && voices_.busy(fresh)) {
            // Starts at 0.4 and then 0.7 in one frame become one voice at 0.7. Both callers get
            // the same id, so stopping through either stops the sound for both.
            mix_.SetLevel(fresh, std::max(mix_.level(fresh), volume));
            Remix();
            return voices_.id(fresh);
        }
    }
    alGetError();  // an older error must not be blamed on this play
    VoiceTable::Claim claim = voices_.Acquire(loop);
    ALuint source = sources_[size_t(claim.slot)];
    // OpenAL rejects a new buffer on a source that is playing, and a stolen slot has not been
    // through Silence.
    if (claim.stolen) alSourceStop(source);
    alSourcei(source, AL_BUFFER, ALint(buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    mix_.Start(claim.slot, clip, volume, loop);
    Remix();  // its gain, and the others', before it is heard
    alSourcePlay(source);
    if (Failed("playing clip", clip.get())) {
        Silence(claim.slot);
        return {};
    }
    slotClips_[size_t(claim.slot)] = clip.get();
    return voices_.id(claim.slot);
}

// gains_ stays as it is, since the source keeps its AL_GAIN when stopped and Remix compares the
// next voice in this slot against it.
void OpenAlAudioBackend::Silence(int slot) {
    ALuint source = sources_[size_t(slot)];
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    slotClips_[size_t(slot)] = nullptr;
    voices_.Release(slot);
    mix_.Clear(slot);
}

void OpenAlAudioBackend::Stop(VoiceId voice) {
    int slot = voices_.Find(voice);
    if (slot < 0) return;
    MakeCurrent();
    Silence(slot);
}

void OpenAlAudioBackend::SetVolume(VoiceId voice, float volume) {
    int slot = voices_.Find(voice);
    if (slot < 0) return;
    MakeCurrent();
    mix_.SetLevel(slot, volume);
    Remix();
}

bool OpenAlAudioBackend::IsPlaying(VoiceId voice) const {
    int slot = voices_.Find(voice);
    if (slot < 0) return false;
    MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(sources_[size_t(slot)], AL_SOURCE_STATE, &state);
    return state != AL_STOPPED;
}

void OpenAlAudioBackend::StopAll() {
    MakeCurrent();
    for (int i = 0; i < VoiceTable::kCapacity; ++i)
        if (voices_.busy(i)) Silence(i);
}

void OpenAlAudioBackend::Update(float realDelta) {
    // The device keeps its own time; a frame collects the voices it finished and sets the gains.
    MakeCurrent();
    // Finished voices are freed before Remix, so the headroom they held goes to the others in the
    // same frame.
    for (int i = 0; i < VoiceTable::kCapacity; ++i) {
        if (!voices_.busy(i)) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(sources_[size_t(i)], AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) Silence(i);
    }
    mix_.NextFrame(realDelta);
    Remix();
}

void OpenAlAudioBackend::Remix() {
    MakeCurrent();
    std::array<float, VoiceTable::kCapacity> positions{}, gains{};
    for (int i = 0; i < VoiceTable::kCapacity; ++i)
        if (voices_.busy(i)) alGetSourcef(sources_[size_t(i)], AL_SEC_OFFSET, &positions[size_t(i)]);
    mix_.Grant(positions, gains);
    for (int i = 0; i < VoiceTable::kCapacity; ++i) {
        if (!voices_.busy(i) || gains[size_t(i)] == gains_[size_t(i)]) continue;
        gains_[size_t(i)] = gains[size_t(i)];
        alSourcef(sources_[size_t(i)], AL_GAIN, gains[size_t(i)]);
    }
}

}  // namespace engine
