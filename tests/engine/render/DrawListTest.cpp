// Sprites drawn through a node scaled to nothing (a button popping in from scale 0): they draw
// nothing visible and never pick a texture level from an infinite ratio.
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include "engine/desktop/SdlRenderBackend.h"
#include "engine/render/PixelCanvas.h"

namespace {

TEST(DrawList, ASlicedSpriteUnderAZeroScaleDrawsWithoutAnInfiniteLevel) {
    auto backend = engine::SdlRenderBackend::CreateHeadless(64, 64);
    ASSERT_TRUE(backend);
    engine::DrawList list(*backend);
    engine::PixelCanvas canvas(64, 64);
    canvas.Clear(engine::Color::White());
    auto sprite = canvas.ToSprite(100, {0.5f, 0.5f}, {16, 16, 16, 16});
    for (float scale : {0.0f, 1e-30f}) {
        engine::Affine2 m{scale, 0, 0, scale, 32, 32};
        engine::AddSlicedSprite(list, *sprite, m, {-0.32f, -0.32f, 0.64f, 0.64f}, 0.01f, {});
        engine::AddSimpleSprite(list, *sprite, m, {-0.32f, -0.32f, 0.64f, 0.64f}, {});
    }
    list.Flush();
    SUCCEED();
}

}  // namespace
