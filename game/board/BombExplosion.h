// BombExplosion is the blast where the bomb goes off: a hot flash that swells and fades and a
// ring that races outwards, then it gives itself back to the pool.
//
// A pooled scene object of Template() (process-wide, built on first use); the bomb piece spawns
// it. Its object owns the two renderers.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/ObjectPool.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class SpriteRenderer;
}

namespace Quarn {

class BombExplosion : public BaseBehaviour {
public:
    static constexpr float kDuration = 0.55f;
    static constexpr int kSortingOrder = 42;

    // --- authored ---
    engine::SpriteRenderer* m_Flash = nullptr;
    engine::SpriteRenderer* m_Ring = nullptr;

    void OnSpawn() override;

    static const engine::Prefab& Template();

protected:
    void ReleaseMembers() override;

private:
    engine::Routine YieldPlay();
};

}  // namespace Quarn
