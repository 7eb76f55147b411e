// EffectTemplates are the pooled effect objects of the board, the way an editor would author
// them as prefabs: the break fragment, the woody break flash, the praise banner and the break
// particle burst. Each template is process-wide, built on first use and read-only; the scene's
// pool builds and reuses the instances. Sorting orders: effects 40, the banner 60.
#pragma once

#include "engine/scene/ObjectPool.h"

namespace Quarn {

struct EffectTemplates {
    static constexpr int kEffectOrder = 40;
    static constexpr int kBannerOrder = 60;
    static constexpr int kParticleCount = 6;

    // SpriteRenderer + BreakBlockAnimation.
    static const engine::Prefab& BreakingEffect();
    // SpriteRenderer + GridElementBreakingFXWoodyStyle with the shipped sprite table.
    static const engine::Prefab& WoodyBreakingEffect();
    // SpriteRenderer + HighlightText, at scale 0 until shown.
    static const engine::Prefab& PraiseBanner();
    // ParticleBurst of shards + BrokenBlockParticle + AutoDespawn.
    static const engine::Prefab& BrokenBlockParticles();
};

}  // namespace Quarn
