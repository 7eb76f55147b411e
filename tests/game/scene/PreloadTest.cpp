// The scene a run starts in: the loading screen is the first picture, the art is painted
// behind it, and the hand-over to "GamePlay" shows nothing of the new scene before its own
// loading screen is up.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GamePlayWorld.h"
#include "engine/desktop/SdlRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/art/UiPainter.h"
#include "game/scene/GamePlayScene.h"
#include "game/scene/Preload.h"
#include "game/screens/GUILoading.h"

namespace {

using testing_support::GamePlayWorld;

std::vector<uint8_t> Picture(engine::Scene& scene) {
    auto backend = engine::SdlRenderBackend::CreateHeadless(540, 960);
    engine::Renderer renderer(*backend);
    renderer.Render(scene);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer.ReadPixels(rgba, w, h));
    return rgba;
}

int DifferingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < std::min(a.size(), b.size()); i += 4)
        n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return n;
}

TEST(Preload, TheLoadingScreenIsTheFirstPictureAndCoversTheHandOver) {
    engine::MemoryPreferenceStore store;
    GamePlayWorld g(store, 7, 540, 960);
    g.w.Step();
    EXPECT_EQ(g.w.scene.sceneName(), "Preload");
    const std::vector<uint8_t> first = Picture(g.w.scene);
    g.w.Step();  // the art is done; the game scene is built at the end of this frame
    ASSERT_EQ(g.w.scene.sceneName(), "GamePlay");
    EXPECT_EQ(DifferingPixels(first, Picture(g.w.scene)), 0) << "the new scene shows through before it started";
    g.w.Step();  // the game's own loading screen is up; the preload's goes
    EXPECT_EQ(g.w.scene.FindByName("Preload"), nullptr);
    EXPECT_EQ(g.w.scene.FindObjectsOfType<Quarn::GUILoading>(true).size(), 1u);
    // The same picture, but for a frame of the progress bar's fill.
    EXPECT_LT(DifferingPixels(first, Picture(g.w.scene)), 200);
    EXPECT_GT(g.LogIndex("[Preload] Art and sounds made in"), -1);
}

// A browser build has no threads: each frame paints a slice on the main thread until done.
TEST(Preload, WithoutWorkerThreadsThePaintingIsSlicedOverFramesAndStillHandsOver) {
    engine::MemoryPreferenceStore store;
    GamePlayWorld g(store, 7, 540, 960);
    g.w.scene.RegisterScene(Quarn::kPreloadSceneName, [](engine::Scene& s) { Quarn::BuildPreloadScene(s, 0); });
    g.w.scene.LoadScene(Quarn::kPreloadSceneName);
    int frames = 0;
    while (g.w.scene.sceneName() != Quarn::kGamePlaySceneName && frames < 600) {
        g.w.Step();
        ++frames;
    }
    EXPECT_EQ(g.w.scene.sceneName(), Quarn::kGamePlaySceneName);
    EXPECT_GE(frames, 2);
    EXPECT_TRUE(Quarn::ArtBook::Shared().PaintedAhead());
    EXPECT_GT(g.StepUntilPlaying(), 0);
}

// Painting on workers gives the very pictures painting on the main thread gives.
TEST(Preload, ArtPaintedAheadOnWorkersIsTheArtOfThePainters) {
    engine::WorkerPool pool(3);
    const Quarn::ArtBook& art = Quarn::ArtBook::Shared();
    art.PaintAhead(pool, "NEW BEST");
    art.FinishPaintingAhead();
    EXPECT_TRUE(art.PaintedAhead());
    auto same = [](const engine::Sprite& a, const engine::Sprite& b) {
        const engine::Texture &ta = *a.texture(), &tb = *b.texture();
        return ta.width() == tb.width() && ta.height() == tb.height() &&
               std::equal(ta.pixels(), ta.pixels() + size_t(ta.width()) * ta.height() * 4, tb.pixels());
    };
    using namespace Quarn::ArtPalette;
    EXPECT_TRUE(same(*art.TitleWord(0), *Quarn::UiPainter::PaintTitleWord("Quarn", kLemon, kAmber)));
    EXPECT_TRUE(same(*art.ProgressTrack(), *Quarn::UiPainter::PaintProgressTrack()));
    EXPECT_EQ(art.CelebrationLetter('N'), art.CelebrationLetter('N'));
}

}  // namespace
