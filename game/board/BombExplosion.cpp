/*
 * Plays a one-shot blast made of two child sprites and gives its object back to the pool when the
 * time is up. Spawning starts a routine that resets both sprites, launches their tweens side by
 * side and then just waits; the return hangs on that wait, not on the tweens. The template's
 * builder creates the two children and wires them into the fields the routine reads.
 */
#include "game/board/BombExplosion.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/tween/ComponentShortcuts.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"
#include "game/art/ArtBook.h"
#include "game/art/BoosterArt.h"

namespace Quarn {

void BombExplosion::OnSpawn() { StartRoutine(YieldPlay()); }

engine::Routine BombExplosion::YieldPlay() {
    auto& tweens = scene().tweens();
    if (m_Flash) {
        // The last play of a reused object ended at scale 2.6 and alpha 0, so both start values
        // are set again here.
        m_Flash->node().SetLocalScale(0.4f);
        m_Flash->SetAlpha(1);
        engine::DOScale(tweens, m_Flash->node(), 2.6f, 0.3f).SetEase(engine::Ease::OutCubic);
        // The delayed fade ends at 0.15 + 0.35 = 0.5 s and the ring at 0.45 s, both within the
        // 0.55 s of kDuration; a longer tween needs a longer kDuration.
        engine::DOFade(tweens, *m_Flash, 0, 0.35f).SetDelay(0.15f);
    }
    if (m_Ring) {
        m_Ring->node().SetLocalScale(0.3f);
        m_Ring->SetAlpha(1);
        engine::DOScale(tweens, m_Ring->node(), 2.4f, 0.45f).SetEase(engine::Ease::OutQuad);
        engine::DOFade(tweens, *m_Ring, 0, 0.45f).SetEase(engine::Ease::InQuad);
    }
    co_await engine::Seconds(kDuration);
    scene().pool().Despawn(&sceneObject());
}

void BombExplosion::ReleaseMembers() {
    m_Flash = m_Ring = nullptr;
    BaseBehaviour::ReleaseMembers();
}

const engine::Prefab& BombExplosion::Template() {
    static const engine::Prefab explosion{
        "BombExplosion", [](engine::SceneObject& object) {
            const BoosterArt& art = ArtBook::Shared().Boosters();
            auto add = [&](const char* name, SpritePtr sprite, int order) {
                engine::SceneObject* part = object.scene().CreateObject(name, &object.node());
                auto* renderer = part->AddComponent<engine::SpriteRenderer>(std::move(sprite));
                renderer->SetSortingOrder(order);
                return renderer;
            };
            auto* blast = object.AddComponent<BombExplosion>();
            blast->m_Ring = add("Ring", art.blastRing, kSortingOrder);
            blast->m_Flash = add("Flash", art.blastFlash, kSortingOrder + 1);
        }};
    return explosion;
}

}  // namespace Quarn
