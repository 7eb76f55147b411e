// A still screen is not drawn again, and nothing else changes: a scripted match is drawn
// twice every frame, once straight and once through the RedrawFilter, and the two pictures
// must be the same on every frame, while the filter passes over the frames where nothing moved
// and over none where something did.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GamePlayWorld.h"
#include "engine/desktop/SdlRenderBackend.h"
#include "engine/render/RedrawFilter.h"
#include "engine/render/Renderer.h"
#include "game/foundation/Consts.h"
#include "game/supply/BlockSpawner.h"

namespace {

using testing_support::GamePlayWorld;

struct Picture {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
};

Picture Read(engine::Renderer& r) {
    Picture p;
    EXPECT_TRUE(r.ReadPixels(p.rgba, p.w, p.h));
    return p;
}

TEST(RedrawFilter, AScriptedMatchLooksTheSameOnEveryFrameAndStillFramesAreNotDrawn) {
    engine::MemoryPreferenceStore store;
    store.SetInt(Quarn::Consts::PREFS_SHOWN_TUTORIAL, 1);
    GamePlayWorld g(store, 7, 270, 480);
    auto straightBackend = engine::SdlRenderBackend::CreateHeadless(270, 480);
    auto filteredBackend = engine::SdlRenderBackend::CreateHeadless(270, 480);
    engine::RedrawFilter filter(*filteredBackend);
    engine::Renderer straight(*straightBackend), filtered(filter);

    int frame = 0, differing = 0, skipped = 0, skippedWhileChanging = 0;
    Picture previous;
    auto step = [&] {
        g.w.Step();
        ++frame;
        straight.Render(g.w.scene);
        filtered.Render(g.w.scene);
        Picture want = Read(straight), got = Read(filtered);
        if (want.rgba != got.rgba) ++differing;
        if (!filter.drewLastFrame()) {
            ++skipped;
            if (want.rgba != previous.rgba) ++skippedWhileChanging;
        }
        previous = std::move(want);
    };
    for (int i = 0; i < 600 && !g.Playing(); ++i) step();
    ASSERT_TRUE(g.Playing());
    // The board at rest. The chest breathes and the booster buttons pulse without end, so they
    // are put away here: what is measured is a screen where nothing moves.
    for (engine::Node* moving : {g.gm()->wiring().m_Chest, g.gm()->wiring().m_BonusGroup})
        if (moving) moving->sceneObject()->SetActive(false);
    for (int i = 0; i < 60; ++i) step();
    const int restingSkipped = skipped;
    EXPECT_GT(restingSkipped, 30);
    // Two drags of tray pieces onto the board, each held still for a moment on the way.
    Quarn::GameManager* gm = g.gm();
    for (int slot : {0, 2}) {
        const engine::Vec3 from = gm->spawner()->spawningPositions()[size_t(slot)]->position();
        const engine::Vec3 to{-3.0f + 3.0f * float(slot), 0.0f, 0};
        g.Press(from);
        for (int i = 0; i <= 20; ++i) {
            g.Move(from + (to - from) * (float(i) / 20.0f));
            step();
        }
        for (int i = 0; i < 10; ++i) step();  // held still
        g.Release(to);
        for (int i = 0; i < 90; ++i) step();
    }
    EXPECT_EQ(differing, 0) << "of " << frame << " frames";
    EXPECT_EQ(skippedWhileChanging, 0);
    EXPECT_GT(skipped, restingSkipped);
    EXPECT_EQ(uint64_t(skipped), filter.skippedFrames());
}

TEST(RedrawFilter, AnInvalidatedFrameIsDrawnAndPresentedEvenWhenUnchanged) {
    engine::MemoryPreferenceStore store;
    GamePlayWorld g(store, 7, 270, 480);
    auto backend = engine::SdlRenderBackend::CreateHeadless(270, 480);
    engine::RedrawFilter filter(*backend);
    engine::Renderer renderer(filter);
    g.w.Step();
    renderer.Render(g.w.scene);
    EXPECT_TRUE(filter.drewLastFrame());  // the first frame always
    renderer.Render(g.w.scene);
    EXPECT_FALSE(filter.drewLastFrame());
    filter.Invalidate();
    renderer.Render(g.w.scene);
    EXPECT_TRUE(filter.drewLastFrame());
}

}  // namespace
