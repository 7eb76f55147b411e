// The canvas settles whole tiles of pixels from a shape's distance bound instead of asking the
// shape at every pixel; that must never change a pixel. Each case paints the same shape twice,
// once as it is and once through a copy that hides its bound, and compares every channel.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "engine/render/PixelCanvas.h"
#include "engine/render/Texture.h"

namespace {

using namespace engine;

// The same shape with no known bound: the canvas then works out every pixel.
Shape Unbounded(const Shape& s) {
    return Shape([s](Vec2 p) { return s.Distance(p); }, s.bounds());
}

struct TileCase {
    std::string name;
    std::function<void(PixelCanvas&, const Shape&)> paint;
};

Shape Sample() {
    // Straight edges, round corners, a hole and a rotated star, in and over the canvas edge.
    Shape body = Shape::RoundedRect({-6, 10, 90, 70}, 14).Subtract(Shape::Circle({40, 44}, 12));
    return body.Union(Shape::Star({70, 70}, 5, 30, 12, 17, 2).Rotate(11, {70, 70}))
        .Union(Shape::Capsule({5, 95}, {60, 90}, 6))
        .Union(Shape::Arc({30, 30}, 20, 5, 10, 250));
}

void PrintTo(const TileCase& c, std::ostream* os) { *os << c.name; }
class PixelCanvasTiles : public testing::TestWithParam<TileCase> {};

TEST_P(PixelCanvasTiles, SettledTilesPaintExactlyWhatEveryPixelWould) {
    const Shape shape = Sample();
    ASSERT_GT(shape.lipschitz(), 0);
    PixelCanvas fast(100, 110), slow(100, 110);
    fast.Clear(Color(0.2f, 0.3f, 0.4f, 0.5f));
    slow.Clear(Color(0.2f, 0.3f, 0.4f, 0.5f));
    GetParam().paint(fast, shape);
    GetParam().paint(slow, Unbounded(shape));
    int differing = 0;
    for (int y = 0; y < fast.height(); ++y)
        for (int x = 0; x < fast.width(); ++x) {
            const Color a = fast.GetPixel(x, y), b = slow.GetPixel(x, y);
            differing += std::memcmp(&a, &b, sizeof a) != 0;
        }
    EXPECT_EQ(differing, 0);
}

const Paint kGradient = Paint::Linear({0, 0}, Color(1, 0.8f, 0.1f, 1), {0, 100}, Color(0.1f, 0.2f, 0.9f, 0.6f));

INSTANTIATE_TEST_SUITE_P(
    EveryCoverageKind, PixelCanvasTiles,
    testing::Values(
        TileCase{"Fill", [](PixelCanvas& c, const Shape& s) { c.Fill(s, kGradient); }},
        TileCase{"FillScreen",
                 [](PixelCanvas& c, const Shape& s) { c.Fill(s, Color(1, 1, 1, 0.4f), BlendMode::Screen); }},
        TileCase{"FillClipped",
                 [](PixelCanvas& c, const Shape& s) {
                     c.Fill(Shape::Circle({50, 50}, 45), kGradient, s);
                 }},
        TileCase{"Stroke", [](PixelCanvas& c, const Shape& s) { c.Stroke(s, 3, Color(0, 0, 0, 1)); }},
        TileCase{"FillSoftWide", [](PixelCanvas& c, const Shape& s) { c.FillSoft(s, 2, Color(1, 0, 0, 1)); }},
        TileCase{"FillSoftNarrow", [](PixelCanvas& c, const Shape& s) { c.FillSoft(s, 0.3f, Color(1, 0, 0, 1)); }},
        TileCase{"DropShadow",
                 [](PixelCanvas& c, const Shape& s) {
                     c.DropShadow(s, {3, 4}, 6, Color(0, 0, 0, 0.5f), 2);
                 }},
        TileCase{"Glow", [](PixelCanvas& c, const Shape& s) { c.Glow(s, 8, Color(1, 1, 0, 0.8f), BlendMode::Add); }},
        TileCase{"InnerShadow",
                 [](PixelCanvas& c, const Shape& s) {
                     c.InnerShadow(s, {2, 3}, 4, Color(0, 0, 0, 0.7f));
                 }},
        TileCase{"InnerGlow", [](PixelCanvas& c, const Shape& s) { c.InnerGlow(s, 5, Color(1, 1, 1, 0.6f)); }},
        TileCase{"Bevel", [](PixelCanvas& c,
                             const Shape& s) { c.Bevel(s, 6, Color(1, 1, 1, 0.5f), Color(0, 0, 0, 0.4f), 120); }}),
    [](const testing::TestParamInfo<TileCase>& param) { return param.param.name; });

TEST(PixelCanvasTiles, BoundsSurviveTransformsAndCombinationsButNotHandMadeDistances) {
    const Shape exact = Shape::Circle({10, 10}, 5);
    EXPECT_EQ(exact.Grow(2).Translate({1, 1}).Rotate(30, {0, 0}).Scale(2, {0, 0}).Outline(1).lipschitz(), 1);
    EXPECT_EQ(exact.Union(Shape::Rectangle({0, 0, 4, 4})).Subtract(exact).lipschitz(), 1);
    EXPECT_EQ(Unbounded(exact).lipschitz(), 0);
    EXPECT_EQ(exact.Intersect(Unbounded(exact)).lipschitz(), 0);
    EXPECT_EQ(Shape::Ellipse({10, 10}, {5, 3}).lipschitz(), 0);  // its distance is an estimate
}

// A soft edge skips the library's erfc where it is exactly 2 or 0 in float: below -3.8326
// and above 10.051. Every float from there out to where nothing could still change is checked.
TEST(PixelCanvasTiles, ErfcIsExactlyTwoAndZeroWhereTheSoftEdgeSkipsIt) {
    auto each = [](float from, float to, auto&& check) {
        uint32_t bits;
        std::memcpy(&bits, &from, sizeof bits);
        for (float x = from; std::abs(x) <= std::abs(to); ++bits) {
            std::memcpy(&x, &bits, sizeof x);
            check(x);
        }
    };
    int wrong = 0;
    each(-3.8326f, -4.5f, [&](float x) { wrong += std::erfc(x) != 2.0f; });
    each(10.051f, 10.5f, [&](float x) { wrong += std::erfc(x) != 0.0f; });
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(std::erfc(-100.0f), 2.0f);
    EXPECT_EQ(std::erfc(100.0f), 0.0f);
}

}  // namespace
