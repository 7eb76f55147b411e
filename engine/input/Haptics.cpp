#include "engine/input/Haptics.h"

#include <algorithm>

namespace engine {

void Haptics::Pulse(HapticPulse pulse) {
    // NaN fails both comparisons and ends up as nothing.
    pulse.strength = pulse.strength > 0 ? std::min(pulse.strength, 1.0f) : 0;
    pulse.seconds = pulse.seconds > 0 ? std::min(pulse.seconds, kMaxSeconds) : 0;
    if (pulse.strength == 0 || pulse.seconds == 0) return;
    ++count_;
    last_ = pulse;
    if (backend_) backend_->Pulse(pulse);
}

}  // namespace engine
