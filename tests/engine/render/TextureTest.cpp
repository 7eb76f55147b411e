#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace {

using engine::Color;
using engine::Texture;

TEST(Texture, LevelsHalveDownToOnePixel) {
    Texture t(8, 5);
    ASSERT_EQ(t.levelCount(), 4);  // 8x5, 4x3 (odd sizes round up), 2x2, 1x1
    EXPECT_EQ(t.level(1).width, 4);
    EXPECT_EQ(t.level(1).height, 3);
    EXPECT_EQ(t.level(t.levelCount() - 1).width, 1);
    EXPECT_EQ(t.level(t.levelCount() - 1).height, 1);
    t.SetMipmaps(false);
    EXPECT_EQ(t.levelCount(), 1);
}

TEST(Texture, DownsamplingIgnoresTheColourOfTransparentTexels) {
    // Opaque red beside transparent black: the smaller level must be half-transparent RED,
    // not a dark red that would draw a dark fringe.
    Texture t(2, 2);
    t.SetPixel(0, 0, Color(1, 0, 0, 1));
    t.SetPixel(0, 1, Color(1, 0, 0, 1));
    t.MarkChanged();
    const auto& l1 = t.level(1);
    ASSERT_EQ(l1.width, 1);
    EXPECT_EQ(l1.pixels[0], 255);
    EXPECT_EQ(l1.pixels[1], 0);
    EXPECT_NEAR(l1.pixels[3], 128, 1);
}

TEST(Texture, LevelsFollowChanges) {
    Texture t(4, 4);
    uint32_t v = t.version();
    EXPECT_EQ(t.level(1).pixels[3], 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) t.SetPixel(x, y, Color::White());
    t.MarkChanged();
    EXPECT_GT(t.version(), v);
    EXPECT_EQ(t.level(1).pixels[3], 255);
}

TEST(Texture, IdsAreUnique) {
    Texture a(1, 1), b(1, 1);
    EXPECT_NE(a.id(), b.id());
}

TEST(Texture, BleedFillsTransparentTexelsWithNeighbourColour) {
    engine::TextureLevel img{3, 1, {0, 200, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0}};
    engine::BleedTransparentColors(img);
    EXPECT_EQ(img.pixels[5], 200);  // green spread into the transparent neighbour
    EXPECT_EQ(img.pixels[9], 200);  // and one further on the next pass
    EXPECT_EQ(img.pixels[7], 0);    // alpha untouched
}

TEST(Texture, ChooseLevelPicksTheClosestSize) {
    Texture t(256, 256);
    struct Case {
        float texelsPerPixel;
        int level;
    };
    for (Case c : {Case{0.5f, 0}, Case{1.0f, 0}, Case{1.3f, 0}, Case{2.0f, 1}, Case{2.7f, 1}, Case{3.0f, 2},
                   Case{4.0f, 2}, Case{1000.0f, 8}}) {
        EXPECT_EQ(engine::ChooseLevel(t, c.texelsPerPixel), c.level) << c.texelsPerPixel;
    }
    t.SetMipmaps(false);
    EXPECT_EQ(engine::ChooseLevel(t, 4.0f), 0);
}

}  // namespace
