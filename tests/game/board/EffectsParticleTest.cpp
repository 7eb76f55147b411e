// The break particle burst and its collision sound.
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectPool.h"
#include "game/board/BrokenBlockParticle.h"
#include "game/board/EffectTemplates.h"
#include "game/board/ParticleBurst.h"
#include "game/foundation/PrefsUtils.h"
#include "game/sound/SoundManager.h"

namespace Quarn {
namespace {

using testing_support::TestWorld;

TEST(EffectsParticleTest, EveryParticleBouncesOnceOnTheFloorFadesAndTheBurstReturns) {
    TestWorld w;
    engine::SceneObject* o = w.scene.pool().Spawn(EffectTemplates::BrokenBlockParticles(), {1, 2, 0});
    auto* burst = o->GetComponent<ParticleBurst>();
    int collisions = 0;
    // The handler runs at the moment of a bounce, while the particle is still exactly on the floor
    // line. Several particles may land in one frame, so at least one is required rather than
    // exactly one. Positions are local, so the spawn point (1, 2) plays no part.
    burst->m_OnCollision = [&] {
        ++collisions;
        // The particle that bounced sits on the floor line, below the origin.
        int onFloor = 0;
        for (const auto& p : burst->particles())
            if (std::fabs(p.node->localPosition().y + burst->m_FloorDepth) < 1e-5f) ++onFloor;
        EXPECT_GE(onFloor, 1);
    };

    w.Step(1);
    for (const auto& p : burst->particles()) EXPECT_GT(p.node->localPosition().y, 0) << "thrown upwards";
    w.StepSeconds(1.5f);
    EXPECT_EQ(collisions, EffectTemplates::kParticleCount);
    for (const auto& p : burst->particles()) {
        EXPECT_TRUE(p.bounced);
        EXPECT_LT(p.node->localPosition().y, -burst->m_FloorDepth) << "falls through after its bounce";
        EXPECT_FLOAT_EQ(p.renderer->alpha(), 0);
    }
    // About 3.5 s have now passed. The particles have been below the floor line since their
    // bounce, and being there must not count as another collision.
    w.StepSeconds(2);
    EXPECT_EQ(collisions, EffectTemplates::kParticleCount) << "one collision per particle";
    w.StepSeconds(0.6f);
    EXPECT_FALSE(o->activeInHierarchy()) << "AutoDespawn gives it back after 4 s";

    // The next life throws every particle out again from the origin.
    ASSERT_EQ(w.scene.pool().Spawn(EffectTemplates::BrokenBlockParticles(), {0, 0, 0}), o);
    for (const auto& p : burst->particles()) {
        EXPECT_FALSE(p.bounced);
        EXPECT_EQ(p.node->localPosition(), (engine::Vec3{0, 0, 0}));
        EXPECT_FLOAT_EQ(p.renderer->alpha(), 1);
    }
}

TEST(EffectsParticleTest, AboutOneCollisionInFiveIsHeard) {
    // The store and the audio backend are declared before the scene, which is given their
    // addresses, so they outlive it.
    engine::MemoryPreferenceStore store;
    engine::SilentAudioBackend audio;
    engine::Scene scene{engine::SceneServices{.audio = &audio, .prefs = &store, .seed = 99}};
    engine::PreferenceStore* previous = PrefsUtils::GetStore();
    PrefsUtils::SetStore(&store);
    auto* particle = scene.CreateObject("Burst")->AddComponent<BrokenBlockParticle>();
    SoundManager* sound = SoundManager::Instance();

    constexpr int kCollisions = 60;
    // The copy yields the same sequence without advancing the scene's own source. It predicts the
    // result exactly as long as each collision makes one draw and nothing else draws in between.
    engine::Random copy = scene.random();
    int expected = 0;
    for (int i = 0; i < kCollisions; ++i)
        if (copy.Range(0.0f, 1.0f) >= BrokenBlockParticle::kHeardFrom) ++expected;
    for (int i = 0; i < kCollisions; ++i) particle->OnParticleCollision();

    EXPECT_EQ(int(audio.played().size()), expected);
    // One in five of 60 collisions is about 12. These loose limits keep the exact comparison above
    // from passing on a seed where nearly none or nearly all are heard.
    EXPECT_GT(expected, 3);
    EXPECT_LT(expected, 25);
    for (const auto& play : audio.played()) EXPECT_EQ(play.clip, sound->m_BrokenBlockCollisionClip->name());
    // The previous store is put back before the local one goes out of scope, so later tests do not
    // reach a dead object.
    PrefsUtils::SetStore(previous);
}

}  // namespace
}  // namespace Quarn
