#include "game/board/BlockBomb.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"
#include "game/art/ArtBook.h"
#include "game/board/Block.h"
#include "game/foundation/Logger.h"

namespace Quarn {

using engine::Vec3;

engine::Prefab BlockBomb::MakePrefab(const engine::Prefab* explodePrefab) {
    return {"BlockBomb", [explodePrefab](engine::SceneObject& obj) {
                obj.AddComponent<engine::SpriteRenderer>(ArtBook::Shared().BombPiece())->SetSortingOrder(kOrder);
                obj.AddComponent<BlockBomb>()->m_ExplodePrefab = explodePrefab;
            }};
}

void BlockBomb::ConfigureOriginalPosition(Vec3 localPos) {
    node().SetLocalPosition(localPos);
    m_OriginalPosition = node().position();
}

void BlockBomb::HandleSelected(Vec3 worldPos) {
    m_TargetPosition = worldPos + Vec3{0, Block::kLift, 0};
    m_LastTargetPosition = m_TargetPosition;
    m_HandMoving = m_HandReleased = m_ShouldMoveBack = m_ShouldBePlaced = false;
    m_ShouldMove = true;
    Scale(1, 0.2f);
}

void BlockBomb::HandleMoving(Vec3 worldPos) {
    m_TargetPosition = worldPos + Vec3{0, Block::kLift, 0};
    if (!m_HandMoving && Vec3::Distance(m_TargetPosition, m_LastTargetPosition) >= Block::kMovingThreshold) {
        Scale(1, 0.05f);
        m_HandMoving = true;
    }
    m_ShouldMove = true;
}

void BlockBomb::MoveBack() {
    m_ShouldMoveBack = true;
    m_TargetPosition = m_OriginalPosition;
    Scale(1, 0.2f);
}

void BlockBomb::PlaceBlock(Vec3 targetPos) {
    m_TargetPosition = targetPos;
    m_ShouldBePlaced = true;
}

void BlockBomb::Scale(float blockScale, float duration, std::function<void()> onComplete) {
    m_ScaleTween.Kill();
    m_ScaleTween = engine::DOScale(scene().tweens(), node(), blockScale, duration);
    if (onComplete) m_ScaleTween.OnComplete(std::move(onComplete));
}

void BlockBomb::Explode() {
    if (m_ExplodePrefab) {
        scene().pool().Spawn(*m_ExplodePrefab, node().position());  // the pool restores its own scale
    } else {
        Logger::w({"BlockBomb Explode without an explosion effect"});
    }
    m_ShouldMove = false;
    m_ShouldMoveBack = false;
    m_ScaleTween.Kill();
    scene().pool().Despawn(&sceneObject());
}

void BlockBomb::Reset() {
    m_ShouldMove = false;
    m_ShouldMoveBack = false;
}

void BlockBomb::LateUpdate() {
    if (!m_ShouldMove) return;
    Vec3 target = m_TargetPosition;
    float s = Block::StepToward(node(), target,
                                Block::MotionSpeed(m_HandReleased, m_HandMoving, m_ShouldBePlaced, m_ShouldMoveBack),
                                time().deltaTime());
    if (s <= Block::kReturnSnapSqrDistance && m_ShouldMoveBack) {
        node().SetPosition(target);
        m_ShouldMove = false;
        m_ShouldMoveBack = false;
    }
    // The game manager acts on release, so arrival only ends the glide.
    if (s <= Block::kPlacedSqrDistance && m_ShouldBePlaced) m_ShouldBePlaced = false;
}

void BlockBomb::ReleaseMembers() {
    m_ExplodePrefab = nullptr;
    BaseBehaviour::ReleaseMembers();
}

}  // namespace Quarn
