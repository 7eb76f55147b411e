// One engine frame of a busy play screen: 300 sprites, a third of them tweening, stepped and
// drawn by the headless software renderer at the default 540x960.
#include <benchmark/benchmark.h>

#include "engine/desktop/SdlRenderBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tween.h"

namespace {

using namespace engine;

// Builds a scene of 300 cells sharing one painted sprite and times it twice: stepped and rendered,
// then stepped only. The gap between the two figures is roughly what rendering costs. Each
// benchmark makes its own BusyScene, so setup stays outside the timed loop and tweens start
// afresh.
std::shared_ptr<Sprite> CellSprite() {
    PixelCanvas c(128, 128);
    Shape body = Shape::RoundedRect({6, 6, 116, 116}, 18);
    c.Fill(body, Paint::Linear({0, 6}, Color::Hex(0x6fb0ff), {0, 122}, Color::Hex(0x2f6fd8)));
    c.Bevel(body, 7, Color(1, 1, 1, 0.45f), Color(0, 0, 0, 0.25f));
    return c.ToSprite(128);
}

// Member order matters: the renderer is built from *backend, so backend must be declared before
// it.
struct BusyScene {
    Scene scene{SceneServices{.seed = 1}};
    std::unique_ptr<SdlRenderBackend> backend = SdlRenderBackend::CreateHeadless(540, 960);
    Renderer renderer{*backend};

    BusyScene() {
        scene.screen().Resize(540, 960);
        auto* cam = scene.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>()->orthographicSize = 10;
        auto sprite = CellSprite();
        // Ten columns by thirty rows: i = 299 lands at x = -5 + 9 = 4, y = -9 + 29 * 0.6 = 8.4.
        for (int i = 0; i < 300; ++i) {
            auto* o = scene.CreateObject("cell");
            o->node().SetLocalPosition({-5.0f + float(i % 10), -9.0f + float(i / 10) * 0.6f});
            auto* r = o->AddComponent<SpriteRenderer>();
            r->SetSprite(sprite);
            r->SetSortingOrder(i % 3);
            // The same i % 3 picks the sorting order, so the 100 tweened cells all have order 0.
            if (i % 3 == 0) DOMoveX(scene.tweens(), o->node(), 5.0f, 2.0f).SetLoops(-1, LoopType::Yoyo);
        }
    }
};

void BM_FrameWith300Sprites(benchmark::State& state) {
    BusyScene s;
    for (auto _ : state) {
        s.scene.Step(Time::kFixedStep);
        s.renderer.Render(s.scene);
    }
}
BENCHMARK(BM_FrameWith300Sprites)->Unit(benchmark::kMicrosecond);

void BM_UpdateOnlyWith300Sprites(benchmark::State& state) {
    BusyScene s;
    for (auto _ : state) s.scene.Step(Time::kFixedStep);
}
BENCHMARK(BM_UpdateOnlyWith300Sprites)->Unit(benchmark::kMicrosecond);

}  // namespace
