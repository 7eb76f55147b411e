// FlyingBoosterIcon is the booster icon that rises out of an opened chest and flies to its
// button, with a glowing trail while it travels.
//
// A pooled scene object (the templates of BoosterControllerDefinition); the booster controller
// takes it from the pool and gives it back on arrival. Its object owns the trail.
#pragma once

#include "engine/scene/ObjectPool.h"
#include "game/foundation/BaseBehaviour.h"
#include "game/rules/BoosterType.h"

namespace engine {
class SceneObject;
}

namespace Quarn {

class FlyingBoosterIcon : public BaseBehaviour {
public:
    static constexpr int kSortingOrder = 46;

    // --- authored ---
    engine::SceneObject* _trail = nullptr;

    void EnableTrail(bool enable);
    bool trailEnabled() const;

    // The template of `type`'s icon.
    static engine::Prefab MakePrefab(BoosterType type);

protected:
    void ReleaseMembers() override;
};

}  // namespace Quarn
