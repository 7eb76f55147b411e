/*
 * Turns the game manager's touch events into goals for the shared motion state, which LateUpdate
 * then steps towards once a frame. Growing and shrinking run beside that as a separate tween, so
 * position and scale never wait for each other. Exploding ends both and hands the object back to
 * the pool.
 */
#include "game/board/BlockBomb.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"
#include "game/art/ArtBook.h"
#include "game/foundation/Logger.h"

namespace Quarn {

using engine::Vec3;

engine::Prefab BlockBomb::MakePrefab(const engine::Prefab* explodePrefab) {
    return {"BlockBomb", [explodePrefab](engine::SceneObject& obj) {
                obj.AddComponent<engine::SpriteRenderer>(ArtBook::Shared().BombPiece())->SetSortingOrder(kOrder);
                obj.AddComponent<BlockBomb>()->m_ExplodePrefab = explodePrefab;
            }};
}

// The world position is read back after the local one is set, so the parent's transform is
// included; parent the bomb before calling this.
void BlockBomb::ConfigureOriginalPosition(Vec3 localPos) {
    node().SetLocalPosition(localPos);
    m_Motion.m_OriginalPosition = node().position();
}

void BlockBomb::HandleSelected(Vec3 worldPos) {
    m_Motion.Select(worldPos);
    m_Motion.m_ShouldMove = true;
    Scale(1, 0.2f);
}

void BlockBomb::HandleMoving(Vec3 worldPos) {
    // The quick scale runs only when Follow returns true, not on every move event.
    if (m_Motion.Follow(worldPos)) Scale(1, 0.05f);
    m_Motion.m_ShouldMove = true;
}

void BlockBomb::MoveBack() {
    m_Motion.MoveBack();
    Scale(1, 0.2f);
}

void BlockBomb::PlaceBlock(Vec3 targetPos) { m_Motion.Place(targetPos); }

void BlockBomb::Scale(float blockScale, float duration, std::function<void()> onComplete) {
    // The running tween is killed first; otherwise two tweens would write the same node's scale.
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
    // Motion and tween stop before the despawn, since a pooled instance can be handed out again
    // and must not carry on an old glide.
    m_Motion.Stop();
    m_ScaleTween.Kill();
    scene().pool().Despawn(&sceneObject());
}

void BlockBomb::Reset() { m_Motion.Stop(); }

// The game manager acts on release, so arrival only ends the glide.
void BlockBomb::LateUpdate() { m_Motion.Step(node(), time().deltaTime()); }

void BlockBomb::ReleaseMembers() {
    m_ExplodePrefab = nullptr;
    BaseBehaviour::ReleaseMembers();
}

}  // namespace Quarn
