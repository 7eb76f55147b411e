/*
 * Asks the player's switch at each call, before touching the scene, so a refused pulse never
 * reaches its haptics.
 */
#include "game/foundation/HapticFeedback.h"

#include "engine/scene/Scene.h"
#include "game/foundation/PlayerSettings.h"

namespace Quarn::HapticFeedback {

bool Play(engine::Scene& scene, const engine::HapticPulse& pulse) {
    if (!PlayerSettings::Haptics()) return false;
    scene.haptics().Pulse(pulse);
    return true;
}

}  // namespace Quarn::HapticFeedback
