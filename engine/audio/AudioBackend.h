// STUB: placeholder until the audio package lands (the audio engineer replaces this file).
#pragma once

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
};

}  // namespace engine
