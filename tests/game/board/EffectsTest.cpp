// The board's one-shot effects on the fixed 1/60 s clock: the break fragment, the woody flash,
// the praise banner, the timed return to the pool and the effect templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "TestWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/ObjectPool.h"
#include "game/board/AutoDespawn.h"
#include "game/board/BreakBlockAnimation.h"
#include "game/board/BrokenBlockParticle.h"
#include "game/board/EffectTemplates.h"
#include "game/board/GridElementBreakingFXWoodyStyle.h"
#include "game/board/GridElementBreakingFXWoodyStyleSettings.h"
#include "game/board/HighlightText.h"
#include "game/board/ParticleBurst.h"

namespace Quarn {
namespace {

using engine::Vec3;
using testing_support::TestWorld;

// Each call returns a new sprite over its own small texture, so comparing pointers tells exactly
// which sprite an effect is showing.
SpritePtr MakeSprite() { return engine::Sprite::Create(std::make_shared<engine::Texture>(2, 2)); }

std::vector<SpritePtr> MakeSprites(int n) {
    std::vector<SpritePtr> out;
    for (int i = 0; i < n; ++i) out.push_back(MakeSprite());
    return out;
}

// The pool is not asked directly: an object given back is inactive in the hierarchy, and that is
// what is read here.
bool InPool(const engine::SceneObject* o) { return !o->activeInHierarchy(); }

// --- the break fragment ---

// The values the fragment draws, in its order, from a copy of the scene's random source.
struct Draws {
    float a, dx, up;
};
// The generator is taken by value, so looking ahead leaves the scene's own sequence where it was.
// Call it after the spawn and right before the effect starts, with no draw in between. The order
// and the kind of each draw must match the effect: a whole-number angle, then the sideways drift,
// then the rise. A draw added or moved in the effect shifts the values after it.
Draws Expect(engine::Random copy, float dxRange) {
    float a = float(copy.Range(-270, 270));
    float dx = copy.Range(-dxRange, dxRange);
    float up = copy.Range(2.0f, 3.0f);
    return {a, dx, up};
}

TEST(EffectsFragmentTest, NormalBreakPopsSpinsRisesAndFallsThenReturnsAtScaleOne) {
    TestWorld w;
    engine::SceneObject* o = w.scene.pool().Spawn(EffectTemplates::BreakingEffect(), {1, 2, 0});
    // Leftover scale and rotation are put on the object, so that the test shows the effect
    // resetting them and not just starting from a fresh spawn.
    o->node().SetLocalScale(Vec3{0.5f, 0.5f, 1});  // as a thrown-away tray piece sets it
    o->node().SetLocalRotation(33);
    auto* fx = o->GetComponent<BreakBlockAnimation>();
    Draws d = Expect(w.scene.random(), 4);
    SpritePtr sprite = MakeSprite();
    fx->Break(sprite);
    EXPECT_EQ(fx->m_Renderer->sprite(), sprite);
    EXPECT_FLOAT_EQ(o->node().localRotation(), 0) << "rotation reset before the spin";

    w.Step(12);  // 0.2 s
    EXPECT_NEAR(o->node().localScale().x, 0.55f, 1e-3f);
    w.Step(12);  // 0.4 s: the top of the jump
    // The rise is measured from the spawn height of 2, and up lies between 2 and 3, so the top is
    // somewhere between 4 and 5.
    EXPECT_NEAR(o->node().position().y, 2 + d.up, 1e-3f);
    // 12 + 12 + 48 = 72 frames make 1.2 s. The fall ends kFallDepth below the spawn height, not
    // below the top of the jump, so the random rise has no influence on the final y.
    w.Step(48);  // 1.2 s: the end of every part
    Vec3 end = o->node().position();
    EXPECT_NEAR(end.y, 2 - BreakBlockAnimation::kFallDepth, 1e-2f);
    EXPECT_NEAR(end.x, 1 + d.dx, 1e-3f);
    EXPECT_NEAR(o->node().rotation(), d.a, 1e-2f);

    // Two spare frames leave room for the return after the last part ends. The scale must be back
    // at one by then, or the next user of the pooled object would inherit the shrunken size.
    w.Step(2);
    EXPECT_TRUE(InPool(o));
    EXPECT_EQ(w.scene.pool().inactiveCount(EffectTemplates::BreakingEffect()), 1);
    EXPECT_EQ(o->node().localScale(), (Vec3{1, 1, 1}));
}

// The direction is the unit vector from the blast to the fragment: (2,1) minus (-1,1) is (3,0),
// which becomes (1,0), so x ends at 2 + 15 plus the drift. A fragment right at the blast has no
// direction; it must get zero there, not a division by zero, and then moves only by its random
// drift and rise.
TEST(EffectsFragmentTest, BombFlingsAwayFromTheBlastWithoutFalling) {
    const struct {
        const char* name;
        Vec3 fragment, blast, direction;
    } cases[] = {
        {"zero direction", {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, 0}},
        {"blast on the left", {2, 1, 0}, {-1, 1, 0}, {1, 0, 0}},
        {"blast below", {0, 3, 0}, {0, -1, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        engine::SceneObject* o = w.scene.pool().Spawn(EffectTemplates::BreakingEffect(), c.fragment);
        // The bomb's drift range is 1, where the normal break uses 4.
        Draws d = Expect(w.scene.random(), 1);
        o->GetComponent<BreakBlockAnimation>()->BreakByBomb(c.blast, MakeSprite());

        // The height is sampled on each of the 72 frames, because a dip that recovers before the
        // end would not show in the final position.
        float lowest = c.fragment.y;
        for (int frame = 0; frame < 72; ++frame) {
            w.Step();
            lowest = std::min(lowest, o->node().position().y);
        }
        Vec3 end = o->node().position();
        EXPECT_GE(lowest, c.fragment.y - 1e-4f) << "no falling part";
        EXPECT_NEAR(end.y, c.fragment.y + c.direction.y * 15 + d.up, 1e-3f);
        EXPECT_NEAR(end.x, c.fragment.x + c.direction.x * 15 + d.dx, 1e-3f);
        EXPECT_LE(std::fabs(d.dx), 1.0f);
        w.Step(2);
        EXPECT_TRUE(InPool(o));
    }
}

// Here the limits themselves are tested, without the predicted draws, over five seeds. Starting
// from the origin, the end position is the random part alone: y within 2 to 3 and x within -1 to
// 1.
TEST(EffectsFragmentTest, ZeroDirectionFragmentRisesTwoToThreeAndDriftsAtMostOne) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        TestWorld w({.seed = seed});
        engine::SceneObject* o = w.scene.pool().Spawn(EffectTemplates::BreakingEffect(), {0, 0, 0});
        o->GetComponent<BreakBlockAnimation>()->BreakByBomb({0, 0, 0}, MakeSprite());
        w.Step(72);
        Vec3 end = o->node().position();
        EXPECT_GE(end.y, 2 - 1e-3f);
        EXPECT_LE(end.y, 3 + 1e-3f);
        EXPECT_LE(std::fabs(end.x), 1 + 1e-3f);
    }
}

// --- the woody flash ---

TEST(EffectsWoodyTest, GetSpriteClampsIntoTheTableForTheLineCount) {
    GridElementBreakingFXWoodyStyleSettings s{MakeSprites(5), MakeSprites(2), MakeSprites(3)};
    const struct {
        int index, lines;
        SpritePtr expected;
    } cases[] = {
        {7, 1, s.oneLineFXs[4]}, {0, 2, s.threeLinesFXs[0]}, {-2, 0, s.oneLineFXs[0]},
        {2, 1, s.oneLineFXs[2]}, {1, 3, s.threeLinesFXs[1]}, {9, 5, s.threeLinesFXs[2]},
    };
    // One line or fewer reads the one-line table, two or more the three-line table; the middle
    // table of two sprites is never expected. The index is then clamped to the chosen table: 7 of
    // 5 gives 4, -2 gives 0, and 9 of 3 gives 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " " << c.lines);
        EXPECT_EQ(s.GetSprite(c.index, c.lines), c.expected);
    }
    // With empty tables there is no index to clamp to, so the answer is null.
    EXPECT_EQ(GridElementBreakingFXWoodyStyleSettings{}.GetSprite(0, 1), nullptr);
}

TEST(EffectsWoodyTest, ShippedTableComesFromTheWoodyFrames) {
    const auto& s = GridElementBreakingFXWoodyStyleSettings::Default();
    EXPECT_EQ(s.oneLineFXs, ArtBook::Shared().WoodyFrames(1));
    EXPECT_EQ(s.threeLinesFXs, ArtBook::Shared().WoodyFrames(3));
    // Two empty lists would also compare equal, so this makes sure that the comparison above had
    // something to compare.
    EXPECT_FALSE(s.oneLineFXs.empty());
}

TEST(EffectsWoodyTest, FlashFadesInThenOutAndShrinksThenReturns) {
    TestWorld w;
    GridElementBreakingFXWoodyStyleSettings settings{MakeSprites(5), {}, MakeSprites(3)};
    engine::SceneObject* o = w.scene.pool().Spawn(EffectTemplates::WoodyBreakingEffect(), {0, 0, 0});
    auto* fx = o->GetComponent<GridElementBreakingFXWoodyStyle>();
    fx->_settings = &settings;
    fx->pRenderer()->SetAlpha(0);  // the board sets the starting colour and scale
    o->node().SetLocalScale(1.2f);
    // Order 7 is beyond the five one-line sprites and is clamped to the last, index 4.
    fx->Init(7, 1);
    EXPECT_EQ(fx->pRenderer()->sprite(), settings.oneLineFXs[4]);
    fx->Break(0.68f);

    // Linear parts: in over 0 .. 0.28, out over 0.28 .. 0.68, shrinking over 0.1 .. 0.68.
    for (int frame = 1; frame <= 40; ++frame) {
        w.Step();
        float t = float(frame) / 60;
        SCOPED_TRACE(t);
        float alpha = t < 0.28f ? t / 0.28f : 1 - (t - 0.28f) / 0.4f;
        float scale = t < 0.1f ? 1.2f : 1.2f * (1 - (t - 0.1f) / 0.58f);
        EXPECT_NEAR(fx->pRenderer()->alpha(), alpha, 2e-3f);
        EXPECT_NEAR(o->node().localScale().x, scale, 2e-3f);
        EXPECT_FALSE(InPool(o));
    }
    w.Step(3);
    EXPECT_TRUE(InPool(o));
    EXPECT_NEAR(fx->pRenderer()->alpha(), 0, 1e-4f);
}

// --- the praise banner ---

TEST(EffectsBannerTest, BannerGrowsHoldsTiltsHopsFallsFadesAndReturnsAfterOnePointNineSeconds) {
    TestWorld w;
    engine::SceneObject* o = w.scene.pool().Spawn(EffectTemplates::PraiseBanner(), {0.5f, 3, 0});
    EXPECT_FLOAT_EQ(o->node().localScale().x, 0) << "hidden until shown";
    auto* banner = o->GetComponent<HighlightText>();
    // A half-transparent red stands for what an earlier use might leave behind; Show has to put
    // back opaque white, or the sprite would be tinted.
    banner->m_Renderer->SetColor({1, 0, 0, 0.5f});
    SpritePtr sprite = MakeSprite();
    banner->Show(sprite);
    EXPECT_EQ(banner->m_Renderer->sprite(), sprite);
    EXPECT_EQ(banner->m_Renderer->color(), (engine::Color{1, 1, 1, 1}));

    // Marks a value that is not checked at that moment. NaN is unequal even to itself, so the loop
    // has to test it with isnan and not with ==.
    constexpr float kAny = NAN;
    const struct {
        int frame;  // 1/60 s each
        float scale, rotation, y, alpha;
    } checkpoints[] = {
        {42, 1, 0, 3, 1},        // 0.70 s: fully grown
        {71, 1, 0, 3, 1},        // 1.18 s: still holding
        {73, 1, 7, kAny, kAny},  // 1.22 s: tilted, rising, fading
        {84, 1, 7, 4.5f, kAny},  // 1.40 s: top of the hop
        {102, 1, 7, kAny, 0},    // 1.70 s: fully transparent
        {111, 1, 7, kAny, 0},    // 1.85 s: still falling
    };
    // The table holds frames counted from Show, while Step takes a difference, so this remembers
    // the last one reached: 42, then 29 more to 71, then 2 more to 73. The rows must stay in
    // rising order.
    int at = 0;
    for (const auto& c : checkpoints) {
        SCOPED_TRACE(c.frame);
        w.Step(c.frame - at);
        at = c.frame;
        ASSERT_FALSE(InPool(o));
        EXPECT_NEAR(o->node().localScale().x, c.scale, 0.02f);
        EXPECT_NEAR(o->node().rotation(), c.rotation, 1e-4f);
        if (!std::isnan(c.y)) {
            EXPECT_NEAR(o->node().position().y, c.y, 0.01f);
        }
        if (!std::isnan(c.alpha)) {
            EXPECT_NEAR(banner->m_Renderer->alpha(), c.alpha, 0.01f);
        }
    }
    // At 1.85 s the banner is still above its final height of 3 - 10 = -7, so the fall outlasts
    // the fade.
    EXPECT_GT(o->node().position().y, 3 - 10);
    EXPECT_LT(banner->m_Renderer->alpha(), 1);

    // Five more frames reach 1.93 s. The position is kept when the object goes back, so the end of
    // the fall can still be read. Scale and colour are reset for the next life, which again starts
    // hidden until Show.
    w.Step(116 - at);  // past 1.9 s
    EXPECT_TRUE(InPool(o));
    EXPECT_NEAR(o->node().position().y, 3 - 10, 1e-3f);
    EXPECT_FLOAT_EQ(o->node().localScale().x, 0);
    EXPECT_EQ(banner->m_Renderer->color(), (engine::Color{1, 1, 1, 1}));
}

// --- the timed return to the pool ---

TEST(EffectsAutoDespawnTest, ReturnsAfterItsDelayInScaledTime) {
    // A delay of 0 means that the template leaves the component's default alone, which is 4 s. The
    // wait runs on scaled time, so at half speed those 4 s take 8 real seconds. Each case looks
    // 0.05 s before and 0.05 s after the expected moment.
    const struct {
        const char* name;
        float delay, timeScale, expectedRealSeconds;
    } cases[] = {{"default", 0, 1, 4}, {"half speed", 0, 0.5f, 8}, {"authored 1 s", 1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the world: the pool keys its shelves by the template's address.
        const engine::Prefab timed{"Timed", [&c](engine::SceneObject& o) {
                                       auto* despawn = o.AddComponent<AutoDespawn>();
                                       if (c.delay > 0) despawn->m_DelayTime = c.delay;
                                   }};
        TestWorld w;
        w.scene.time().SetTimeScale(c.timeScale);
        engine::SceneObject* o = w.scene.pool().Spawn(timed, {});
        w.StepSeconds(c.expectedRealSeconds - 0.05f);
        EXPECT_FALSE(InPool(o));
        w.StepSeconds(0.1f);
        EXPECT_TRUE(InPool(o));
    }
}

TEST(EffectsAutoDespawnTest, EachLifeGetsTheWholeDelay) {
    // Static, so it outlives the world and keeps the one address by which the pool finds the
    // object again.
    static const engine::Prefab kTimed{"Timed", [](engine::SceneObject& o) { o.AddComponent<AutoDespawn>(); }};
    TestWorld w;
    engine::SceneObject* o = w.scene.pool().Spawn(kTimed, {});
    w.StepSeconds(2);
    w.scene.pool().Despawn(o);  // given back early by someone else
    // Getting the same object back is what makes the test meaningful, as a different one could not
    // carry an old wait.
    ASSERT_EQ(w.scene.pool().Spawn(kTimed, {}), o);
    // The first life's wait would have ended 4 s after the first spawn, only 2 s into this life.
    // Being active at 3.9 s shows that it was dropped and the full delay started anew.
    w.StepSeconds(3.9f);
    EXPECT_FALSE(InPool(o)) << "the first life's wait was cancelled";
    w.StepSeconds(0.2f);
    EXPECT_TRUE(InPool(o));
}

// --- early return ---

TEST(EffectsLifeTest, EffectGivenBackEarlyDoesNotCutItsNextLifeShort) {
    const struct {
        const char* name;
        // A reference and not a copy, since the pool tells templates apart by address.
        const engine::Prefab& prefab;
        void (*start)(engine::SceneObject&);
        float seconds;  // how long one play lasts
    } cases[] = {
        {"fragment", EffectTemplates::BreakingEffect(),
         [](engine::SceneObject& o) { o.GetComponent<BreakBlockAnimation>()->Break(nullptr); }, 1.2f},
        {"woody flash", EffectTemplates::WoodyBreakingEffect(),
         [](engine::SceneObject& o) { o.GetComponent<GridElementBreakingFXWoodyStyle>()->Break(0.68f); }, 0.68f},
        {"banner", EffectTemplates::PraiseBanner(),
         [](engine::SceneObject& o) { o.GetComponent<HighlightText>()->Show(nullptr); }, 1.9f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        engine::SceneObject* o = w.scene.pool().Spawn(c.prefab, {});
        c.start(*o);
        // For the banner, half a play is 0.95 s. If its first run went on after the early return,
        // it would end 0.95 s into the second life, well before the check at 1.85 s. Starting the
        // same effect twice on one object must therefore leave only the second run alive.
        w.StepSeconds(c.seconds / 2);
        w.scene.pool().Despawn(o);  // a board wipe takes it back mid-play
        ASSERT_EQ(w.scene.pool().Spawn(c.prefab, {}), o);
        c.start(*o);
        w.StepSeconds(c.seconds - 0.05f);
        EXPECT_FALSE(InPool(o));
        w.StepSeconds(0.1f);
        EXPECT_TRUE(InPool(o));
    }
}

// --- the templates ---

TEST(EffectsTemplatesTest, TemplatesCarryTheirPartsAndDrawingOrders) {
    TestWorld w;
    auto& pool = w.scene.pool();

    engine::SceneObject* fragment = pool.Spawn(EffectTemplates::BreakingEffect(), {});
    auto* renderer = fragment->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sortingOrder(), 40);
    EXPECT_EQ(fragment->GetComponent<BreakBlockAnimation>()->m_Renderer, renderer);

    engine::SceneObject* woody = pool.Spawn(EffectTemplates::WoodyBreakingEffect(), {});
    auto* fx = woody->GetComponent<GridElementBreakingFXWoodyStyle>();
    EXPECT_EQ(fx->pRenderer(), woody->GetComponent<engine::SpriteRenderer>());
    EXPECT_EQ(fx->pRenderer()->sortingOrder(), 40);
    // Compared by address: the template points at the shared default settings and holds no copy.
    EXPECT_EQ(fx->_settings, &GridElementBreakingFXWoodyStyleSettings::Default());

    engine::SceneObject* banner = pool.Spawn(EffectTemplates::PraiseBanner(), {});
    EXPECT_EQ(banner->GetComponent<engine::SpriteRenderer>()->sortingOrder(), 60);
    EXPECT_EQ(banner->GetComponent<HighlightText>()->m_Renderer, banner->GetComponent<engine::SpriteRenderer>());

    engine::SceneObject* burst = pool.Spawn(EffectTemplates::BrokenBlockParticles(), {});
    ASSERT_NE(burst->GetComponent<ParticleBurst>(), nullptr);
    EXPECT_NE(burst->GetComponent<BrokenBlockParticle>(), nullptr);
    EXPECT_FLOAT_EQ(burst->GetComponent<AutoDespawn>()->m_DelayTime, 4);
    const auto& particles = burst->GetComponent<ParticleBurst>()->particles();
    // The particles are there right after the spawn, before any frame has been stepped.
    EXPECT_EQ(int(particles.size()), EffectTemplates::kParticleCount);
    for (const auto& p : particles) {
        EXPECT_EQ(p.node->parent(), &burst->node());
        EXPECT_EQ(p.renderer->sprite(), ArtBook::Shared().Shard());
        EXPECT_EQ(p.renderer->sortingOrder(), 40);
    }
}

}  // namespace
}  // namespace Quarn
