// STUB: placeholder until the audio package lands (the audio engineer replaces this file).
#pragma once

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {};

}  // namespace engine
