// The app's icon: a full square on the play screen's blue, its four blocks in the board's
// colours kept well inside the part every platform's mask leaves.
#include "game/art/AppIconPainter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/art/ArtPalette.h"

namespace {

using engine::Color;

float Distance(Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST(AppIconPainter, FillsTheSquareAndKeepsItsBlocksInsideTheMaskedMiddle) {
    for (int size : {180, 192, 512}) {
        SCOPED_TRACE(size);
        const engine::PixelCanvas icon = Quarn::AppIconPainter::Paint(size);
        ASSERT_EQ(icon.width(), size);
        ASSERT_EQ(icon.height(), size);
        const int last = size - 1;
        for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
            EXPECT_EQ(icon.GetPixel(x, y).a, 1.0f) << "corners are painted: platforms cut their own shape";
        // A round mask keeps the inscribed circle; the blocks stay inside it, and off the edge
        // band a squircle or a rounded square would trim.
        const float half = size * 0.5f;
        for (int y = 0; y < size; y += 4)
            for (int x = 0; x < size; x += 4) {
                const float r = std::hypot(x + 0.5f - half, y + 0.5f - half);
                if (r < size * 0.45f) continue;
                const Color c = icon.GetPixel(x, y);
                const Color backdrop = Quarn::ArtPalette::Mix(Quarn::ArtPalette::kBackgroundTop,
                                                              Quarn::ArtPalette::kBackgroundBottom, float(y) / size);
                EXPECT_LT(Distance(c, backdrop), 0.35f) << "a block reaches the mask at " << x << "," << y;
            }
        // The four blocks: red, yellow, blue, green, in reading order.
        const float q = size * 0.36f, p = size * 0.64f;
        const Color red = icon.GetPixel(int(q), int(q)), yellow = icon.GetPixel(int(p), int(q));
        const Color blue = icon.GetPixel(int(q), int(p)), green = icon.GetPixel(int(p), int(p));
        EXPECT_GT(red.r, red.b + 0.3f);
        EXPECT_GT(yellow.g, yellow.b + 0.3f);
        EXPECT_GT(yellow.r, yellow.b + 0.3f);
        EXPECT_GT(blue.b, blue.r + 0.3f);
        EXPECT_GT(green.g, green.r + 0.3f);
    }
}

}  // namespace
