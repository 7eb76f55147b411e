// BlockBomb is the bomb booster's piece: a single sprite that rises above the finger and
// follows it like a tray piece, flies back to its slot, or explodes over the board when the
// game manager says so. It has no cells, no highlight and a fixed drawing order.
//
// A pooled scene object: the spawner takes it from the pool when the bomb booster is armed
// and the bomb gives itself back when it explodes. Its explosion template is authored by the
// scene builder and outlives it.
#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/ObjectPool.h"
#include "engine/tween/Tween.h"
#include "game/board/PieceMotion.h"
#include "game/foundation/BaseBehaviour.h"

namespace Quarn {

class BlockBomb : public BaseBehaviour {
public:
    static constexpr int kOrder = 36;

    // Explosion effect, spawned where the bomb goes off with the template's own scale.
    const engine::Prefab* m_ExplodePrefab = nullptr;

    // The bomb's template: the bomb sprite and a BlockBomb, exploding into `explodePrefab`
    // (borrowed; it must outlive the template's instances).
    static engine::Prefab MakePrefab(const engine::Prefab* explodePrefab);

    void Configure() {}
    void ConfigureOriginalPosition(engine::Vec3 localPos);
    void HandleSelected(engine::Vec3 worldPos);
    void HandleMoving(engine::Vec3 worldPos);
    void HandleRelease() { m_Motion.m_HandReleased = true; }
    void MoveBack();
    void PlaceBlock(engine::Vec3 targetPos);
    void Scale(float blockScale, float duration, std::function<void()> onComplete = {});
    void Explode();
    void Reset();
    void LateUpdate() override;

    const PieceMotion& motion() const { return m_Motion; }

protected:
    void ReleaseMembers() override;

private:
    PieceMotion m_Motion;
    engine::Tween m_ScaleTween;
};

}  // namespace Quarn
