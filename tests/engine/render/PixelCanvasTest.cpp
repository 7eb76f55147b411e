/*
 * Paints shapes onto small canvases and checks single pixels read back through GetPixel.
 * Coordinates run y down and pixel (x, y) is sampled at its centre (x + 0.5, y + 0.5), which is
 * what the expected values are worked out from. Each test builds its own canvases, so no state
 * passes between tests. The last test leaves the canvas out and asks the shapes for their signed
 * distance directly.
 */
#include <gtest/gtest.h>

#include "engine/render/PixelCanvas.h"

namespace {

using namespace engine;

TEST(PixelCanvas, CircleIsSolidInsideClearOutsideAndSoftOnTheEdge) {
    PixelCanvas c(40, 40);
    c.Fill(Shape::Circle({20, 20}, 10), Color(1, 0, 0, 1));
    EXPECT_EQ(c.GetPixel(20, 20), Color(1, 0, 0, 1));
    // The centre (2.5, 2.5) is 24.7 from the circle's centre, far past the radius of 10, so exact
    // zero is expected.
    EXPECT_EQ(c.GetPixel(2, 2).a, 0.0f);
    // A pixel whose centre lies on the circle is about half covered.
    float edge = c.GetPixel(29, 19).a;  // centre (29.5, 19.5): 9.51 from the centre
    EXPECT_GT(edge, 0.6f);
    EXPECT_LT(edge, 1.0f);
    // 0.51 outside the radius, just past the soft edge; the tolerance leaves room for a trace of
    // coverage.
    EXPECT_NEAR(c.GetPixel(30, 19).a, 0.0f, 0.05f);  // centre 10.5 away
}

TEST(PixelCanvas, RoundedRectCornersAreCut) {
    PixelCanvas c(40, 40);
    c.Fill(Shape::RoundedRect({0, 0, 40, 40}, 12), Color::White());
    // The corner arc is centred on (12, 12). This pixel's centre is 16.3 away from there, 4.3
    // beyond the arc, while the edge pixels below sit half a pixel inside a straight side and must
    // be fully covered.
    EXPECT_EQ(c.GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(c.GetPixel(20, 0).a, 1.0f);
    EXPECT_EQ(c.GetPixel(0, 20).a, 1.0f);
    EXPECT_EQ(c.GetPixel(20, 20).a, 1.0f);
}

TEST(PixelCanvas, StarPointsUpAndLeavesTheGapsBetweenTips) {
    PixelCanvas c(100, 100);
    c.Fill(Shape::Star({50, 50}, 5, 45, 18), Color::White());
    EXPECT_GT(c.GetPixel(50, 10).a, 0.9f);  // just below the top tip
    // 42.5 below the centre: within the tips' reach of 45, but beyond the inner radius of 18 where
    // two arms meet.
    EXPECT_EQ(c.GetPixel(50, 92).a, 0.0f);  // opposite the top tip lies a gap
    EXPECT_EQ(c.GetPixel(50, 50).a, 1.0f);
}

TEST(PixelCanvas, RoundedStarTipsStayInsideTheSharpStar) {
    PixelCanvas sharp(100, 100), round(100, 100);
    sharp.Fill(Shape::Star({50, 50}, 5, 45, 18), Color::White());
    round.Fill(Shape::Star({50, 50}, 5, 45, 18, 0, 6), Color::White());
    int sharpCount = 0, roundCount = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            // Each comparison adds 1 or 0, so these count the pixels more than half covered.
            sharpCount += sharp.GetPixel(x, y).a > 0.5f;
            roundCount += round.GetPixel(x, y).a > 0.5f;
            EXPECT_LE(round.GetPixel(x, y).a, sharp.GetPixel(x, y).a + 0.5f);
        }
    EXPECT_LT(roundCount, sharpCount);
    // Rounding may trim the tips but not eat the body: over 80 % of the sharp star's pixels must
    // remain.
    EXPECT_GT(roundCount, sharpCount * 8 / 10);
}

TEST(PixelCanvas, LinearGradientRunsBetweenItsPoints) {
    PixelCanvas c(100, 10);
    c.Fill(Shape::Rectangle({0, 0, 100, 10}), Paint::Linear({0, 0}, Color(1, 0, 0, 1), {100, 0}, Color(0, 0, 1, 1)));
    // Pixel 0 is sampled at 0.5, so red is 0.995 and not quite 1; pixel 50 is sampled at 50.5 and
    // gets 0.495. The tolerance of 0.02 covers that half pixel.
    EXPECT_NEAR(c.GetPixel(0, 5).r, 1.0f, 0.02f);
    EXPECT_NEAR(c.GetPixel(99, 5).b, 1.0f, 0.02f);
    EXPECT_NEAR(c.GetPixel(50, 5).r, 0.5f, 0.02f);
    EXPECT_NEAR(c.GetPixel(50, 5).b, 0.5f, 0.02f);
}

TEST(PixelCanvas, GradientToTransparentKeepsItsColour) {
    PixelCanvas c(100, 1);
    c.Fill(Shape::Rectangle({0, 0, 100, 1}), Paint::Linear({0, 0}, Color(1, 1, 0, 1), {100, 0}, Color(0, 0, 0, 0)));
    Color mid = c.GetPixel(50, 0);
    EXPECT_NEAR(mid.a, 0.5f, 0.02f);
    // At about the middle, premultiplied red and alpha are both 0.495, and dividing one by the
    // other gives 1. Mixing the straight colours would give a red near 0.5 instead.
    EXPECT_NEAR(mid.r, 1.0f, 0.02f);  // premultiplied interpolation: no grey in between
}

TEST(PixelCanvas, BlendModes) {
    struct Case {
        BlendMode mode;
        Color expected;
    };
    // Destination: opaque 50 % grey; source: red at alpha 0.5.
    for (Case k : {Case{BlendMode::Normal, {0.75f, 0.25f, 0.25f, 1}}, Case{BlendMode::Add, {1, 0.5f, 0.5f, 1}},
                   Case{BlendMode::Multiply, {0.5f, 0.25f, 0.25f, 1}}, Case{BlendMode::Behind, {0.5f, 0.5f, 0.5f, 1}},
                   Case{BlendMode::Erase, {0.5f, 0.5f, 0.5f, 0.5f}}}) {
        PixelCanvas c(2, 2);
        c.Clear(Color(0.5f, 0.5f, 0.5f, 1));
        // Normal gives red 1 * 0.5 + 0.5 * 0.5 = 0.75. Multiply mixes the product with the old
        // colour half and half, so green is 0 * 0.5 + 0.5 * 0.5 = 0.25. Behind changes nothing
        // under an opaque pixel, and Erase halves the alpha but keeps the colour.
        c.Fill(Shape::Rectangle({0, 0, 2, 2}), Color(1, 0, 0, 0.5f), k.mode);
        Color got = c.GetPixel(0, 0);
        // The mode is printed because all cases fail on the same lines. Blue is left out: it
        // equals green in each expected colour.
        EXPECT_NEAR(got.r, k.expected.r, 0.01f) << int(k.mode);
        EXPECT_NEAR(got.g, k.expected.g, 0.01f) << int(k.mode);
        EXPECT_NEAR(got.a, k.expected.a, 0.01f) << int(k.mode);
    }
}

TEST(PixelCanvas, BehindPaintsOnlyWhereTransparent) {
    PixelCanvas c(4, 1);
    c.Fill(Shape::Rectangle({0, 0, 2, 1}), Color(1, 0, 0, 1));
    c.Fill(Shape::Rectangle({0, 0, 4, 1}), Color(0, 0, 1, 1), BlendMode::Behind);
    EXPECT_EQ(c.GetPixel(0, 0), Color(1, 0, 0, 1));
    EXPECT_EQ(c.GetPixel(3, 0), Color(0, 0, 1, 1));
}

TEST(PixelCanvas, DropShadowIsOffsetAndSoft) {
    PixelCanvas c(60, 60);
    Shape box = Shape::Rectangle({20, 20, 20, 20});
    // The box itself is not filled, so any alpha read below comes from the shadow, whose sharp
    // outline would span y 26 to 46.
    c.DropShadow(box, {0, 6}, 6, Color(0, 0, 0, 1));
    // Below the box (y down) the shadow is present, above it is not.
    EXPECT_GT(c.GetPixel(30, 43).a, 0.3f);
    EXPECT_LT(c.GetPixel(30, 19).a, 0.1f);
    // Soft: it fades out over a few pixels past the moved edge at y = 46.
    float near = c.GetPixel(30, 46).a, far = c.GetPixel(30, 50).a;
    EXPECT_GT(near, far);
    EXPECT_GT(far, 0.0f);
}

TEST(PixelCanvas, InnerShadowStaysInsideTheShape) {
    PixelCanvas c(40, 40);
    Shape box = Shape::Rectangle({10, 10, 20, 20});
    // The offset moves the shading edge down from y = 10 to 14, so row 11 is shaded. At the bottom
    // it moves to 34, outside the box, which leaves row 28 nearly clear.
    c.InnerShadow(box, {0, 4}, 2, Color(0, 0, 0, 1));
    EXPECT_EQ(c.GetPixel(5, 5).a, 0.0f);
    EXPECT_GT(c.GetPixel(20, 11).a, 0.5f);   // the top inner edge is shaded
    EXPECT_LT(c.GetPixel(20, 28).a, 0.05f);  // the bottom is not
}

TEST(PixelCanvas, BevelLightsTheSideFacingTheLight) {
    PixelCanvas c(40, 40);
    Shape box = Shape::Rectangle({0, 0, 40, 40});
    // Mid grey leaves room to get both lighter and darker.
    c.Fill(box, Color(0.5f, 0.5f, 0.5f, 1));
    c.Bevel(box, 6, Color::White(), Color::Black(), 90);
    EXPECT_GT(c.GetPixel(20, 1).r, 0.7f);   // top edge lit
    EXPECT_LT(c.GetPixel(20, 38).r, 0.3f);  // bottom edge shaded
    // 19.5 from the nearest edge, well past the bevel's width of 6, so the fill shows unchanged.
    EXPECT_NEAR(c.GetPixel(20, 20).r, 0.5f, 0.01f);
}

TEST(PixelCanvas, BlurKeepsTheTotalAlpha) {
    PixelCanvas c(40, 40);
    // The 15 clear pixels on each side keep the blur from spilling over the canvas edge, which
    // would lose alpha from the sum of 100.
    c.Fill(Shape::Rectangle({15, 15, 10, 10}), Color::White());
    auto total = [&] {
        float sum = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) sum += c.GetPixel(x, y).a;
        return sum;
    };
    float before = total();
    c.Blur(2);
    EXPECT_NEAR(total(), before, before * 0.02f);
    EXPECT_LT(c.GetPixel(20, 20).a, 1.0f);
    EXPECT_GT(c.GetPixel(13, 20).a, 0.0f);
}

TEST(PixelCanvas, DrawScaledShrinksSmoothly) {
    PixelCanvas src(64, 64);
    // Stripes one pixel wide average to grey when shrunk, never alias to solid.
    for (int x = 0; x < 64; x += 2) src.Fill(Shape::Rectangle({float(x), 0, 1, 64}), Color::White());
    PixelCanvas dst(8, 8);
    // Each target pixel covers 8 source columns, 4 white and 4 clear, hence 0.5. Picking one
    // column in 8 would land on the same kind of stripe each time and give solid 0 or 1.
    dst.DrawScaled(src, {0, 0, 8, 8});
    for (int x = 0; x < 8; ++x) EXPECT_NEAR(dst.GetPixel(x, 4).a, 0.5f, 0.05f);
}

TEST(PixelCanvas, ToTextureIsStraightAlphaWithBledEdges) {
    PixelCanvas c(4, 1);
    c.Fill(Shape::Rectangle({0, 0, 1, 1}), Color(0, 1, 0, 0.5f));
    auto t = c.ToTexture();
    Color p = t->GetPixel(0, 0);
    EXPECT_NEAR(p.g, 1.0f, 0.01f);
    EXPECT_NEAR(p.a, 0.5f, 0.01f);
    // The neighbour stays invisible but takes over the green, so that texture filtering across the
    // edge does not mix in black.
    Color bled = t->GetPixel(1, 0);
    EXPECT_EQ(bled.a, 0.0f);
    EXPECT_NEAR(bled.g, 1.0f, 0.01f);
}

// Inside means a distance below zero. The circles overlap between x = 0 and 10, so (5, 0) is in
// both and (-5, 0) only in the first.
TEST(PixelCanvas, ShapeCombinations) {
    Shape a = Shape::Circle({0, 0}, 10), b = Shape::Circle({10, 0}, 10);
    struct Case {
        Shape shape;
        Vec2 point;
        bool inside;
    };
    const Case cases[] = {
        {a.Union(b), {15, 0}, true},
        {a.Intersect(b), {5, 0}, true},
        {a.Intersect(b), {-5, 0}, false},
        {a.Subtract(b), {-5, 0}, true},
        {a.Subtract(b), {5, 0}, false},
        {a.Grow(5), {13, 0}, true},
        {a.Grow(-5), {7, 0}, false},
        {a.Translate({30, 0}), {30, 0}, true},
        {a.Outline(2), {10, 0}, true},
        {a.Outline(2), {0, 0}, false},
        {Shape::Capsule({0, 0}, {20, 0}, 3), {10, 2}, true},
        {Shape::Rectangle({0, 0, 10, 2}).Rotate(90, {0, 0}), {1, -5}, true},
        {Shape::Arc({0, 0}, 10, 2, 0, 90), {0, -10}, true},  // 90 degrees counter-clockwise is up (y down)
        {Shape::Arc({0, 0}, 10, 2, 0, 90), {0, 10}, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].shape.Distance(cases[i].point) < 0, cases[i].inside) << "case " << i;
}

}  // namespace
