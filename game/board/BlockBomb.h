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
    void HandleRelease() { m_HandReleased = true; }
    void MoveBack();
    void PlaceBlock(engine::Vec3 targetPos);
    void Scale(float blockScale, float duration, std::function<void()> onComplete = {});
    void Explode();
    void Reset();
    void LateUpdate() override;

    engine::Vec3 originalPosition() const { return m_OriginalPosition; }
    engine::Vec3 targetPosition() const { return m_TargetPosition; }
    bool handMoving() const { return m_HandMoving; }
    bool shouldMove() const { return m_ShouldMove; }
    bool handReleased() const { return m_HandReleased; }
    bool shouldMoveBack() const { return m_ShouldMoveBack; }
    bool shouldBePlaced() const { return m_ShouldBePlaced; }

protected:
    void ReleaseMembers() override;

private:
    engine::Vec3 m_OriginalPosition;
    bool m_HandMoving = false;
    bool m_ShouldMove = false;
    bool m_HandReleased = false;
    bool m_ShouldMoveBack = false;
    bool m_ShouldBePlaced = false;
    engine::Vec3 m_LastTargetPosition;
    engine::Vec3 m_TargetPosition;
    engine::Tween m_ScaleTween;
};

}  // namespace Quarn
