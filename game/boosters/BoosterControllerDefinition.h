// BoosterControllerDefinition is the booster controller's authored asset: the templates of the
// flying star and of the three flying booster icons. Process-wide templates (Default) are built
// on first use and outlive every scene.
#pragma once

#include "engine/scene/ObjectPool.h"

namespace Quarn {

struct BoosterControllerDefinition {
    const engine::Prefab* starPrefab = nullptr;
    const engine::Prefab* rotateIconPrefab = nullptr;
    const engine::Prefab* switchIconPrefab = nullptr;
    const engine::Prefab* bombIconPrefab = nullptr;

    // The shipped templates.
    static const BoosterControllerDefinition& Default();
};

}  // namespace Quarn
