// VoiceId names one playing sound in an audio backend. Ids are never reused by a backend, so a
// stale id (its sound ended or was stolen) is simply "not playing". The default id names nothing.
#pragma once

#include <cstdint>

namespace engine {

struct VoiceId {
    uint64_t value = 0;

    explicit operator bool() const { return value != 0; }
    friend bool operator==(VoiceId, VoiceId) = default;
};

}  // namespace engine
