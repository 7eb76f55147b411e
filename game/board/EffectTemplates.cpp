/*
 * Builds the effect objects that the pool hands out, each from a static prefab whose lambda adds
 * the components and wires them to each other. The renderers start without a sprite: the break
 * animations are given theirs when a cell plays them, so a template fixes only structure and
 * drawing order. Whoever spawns an effect must therefore also start it.
 */
#include "game/board/EffectTemplates.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/art/ArtBook.h"
#include "game/board/AutoDespawn.h"
#include "game/board/BreakBlockAnimation.h"
#include "game/board/BrokenBlockParticle.h"
#include "game/board/GridElementBreakingFXWoodyStyle.h"
#include "game/board/HighlightText.h"
#include "game/board/ParticleBurst.h"

namespace Quarn {

using engine::SceneObject;
using engine::SpriteRenderer;

namespace {

SpriteRenderer* AddRenderer(SceneObject& o, int order) {
    auto* renderer = o.AddComponent<SpriteRenderer>();
    renderer->SetSortingOrder(order);
    return renderer;
}

}  // namespace

const engine::Prefab& EffectTemplates::BreakingEffect() {
    static const engine::Prefab prefab{"BreakingEffect", [](SceneObject& o) {
                                           auto* renderer = AddRenderer(o, kEffectOrder);
                                           // Wired here directly, so the component's own lookup in
                                           // Awake is only a fallback for objects built some other
                                           // way.
                                           o.AddComponent<BreakBlockAnimation>()->m_Renderer = renderer;
                                       }};
    return prefab;
}

const engine::Prefab& EffectTemplates::WoodyBreakingEffect() {
    static const engine::Prefab prefab{"WoodyBreakingEffect", [](SceneObject& o) {
                                           auto* renderer = AddRenderer(o, kEffectOrder);
                                           auto* fx = o.AddComponent<GridElementBreakingFXWoodyStyle>();
                                           fx->_renderer = renderer;
                                           // The table is borrowed and shared by all instances of
                                           // this effect; Init only reads a sprite from it.
                                           fx->_settings = &GridElementBreakingFXWoodyStyleSettings::Default();
                                       }};
    return prefab;
}

const engine::Prefab& EffectTemplates::PraiseBanner() {
    static const engine::Prefab prefab{
        "PraiseBanner", [](SceneObject& o) {
            auto* renderer = AddRenderer(o, kBannerOrder);
            o.AddComponent<HighlightText>()->m_Renderer = renderer;
            o.node().SetLocalScale(0);  // the pool hands it out at this scale: hidden until Show
        }};
    return prefab;
}

const engine::Prefab& EffectTemplates::BrokenBlockParticles() {
    static const engine::Prefab prefab{"BrokenBlockParticles", [](SceneObject& o) {
                                           auto* burst = o.AddComponent<ParticleBurst>();
                                           burst->Build(ArtBook::Shared().Shard(), kParticleCount, kEffectOrder);
                                           auto* sound = o.AddComponent<BrokenBlockParticle>();
                                           // The callback keeps a bare pointer to the sound
                                           // component. Both components sit on the same object, so
                                           // the burst must not be moved to another object without
                                           // rewiring this.
                                           burst->m_OnCollision = [sound] { sound->OnParticleCollision(); };
                                           o.AddComponent<AutoDespawn>();
                                       }};
    return prefab;
}

}  // namespace Quarn
