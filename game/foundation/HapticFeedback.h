// HapticFeedback names the game's vibration pulses and asks the scene's haptics for one only
// while the player's haptics switch is on (PlayerSettings::Haptics: the device's default until
// the player sets it): a short light pulse when a piece lands, a longer strong one when lines
// clear.
#pragma once

#include "engine/input/Haptics.h"

namespace engine {
class Scene;
}

namespace Quarn::HapticFeedback {

inline constexpr engine::HapticPulse kPlacePulse{0.35f, 0.04f};
inline constexpr engine::HapticPulse kClearPulse{0.9f, 0.14f};

// True when the pulse was asked for (the switch is on).
bool Play(engine::Scene& scene, const engine::HapticPulse& pulse);

}  // namespace Quarn::HapticFeedback
