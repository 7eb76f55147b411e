#include "game/art/MarkerPainter.h"

#include <cmath>

#include "engine/render/PixelCanvas.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"

namespace Quarn::MarkerPainter {

using engine::Color;
using engine::Paint;
using engine::PixelCanvas;
using engine::Shape;
using engine::Vec2;
using namespace ArtPalette;  // the colours, by name

namespace {

constexpr float kPpu = float(ArtBook::kCellPixels);

// A point at `degrees` (counter-clockwise as seen, y down on the canvas) and `radius`.
Vec2 At(Vec2 centre, float degrees, float radius) {
    const float a = degrees * engine::kDeg2Rad;
    return {centre.x + radius * std::cos(a), centre.y - radius * std::sin(a)};
}

// The arrow: a ring open at the top that runs clockwise from 60 degrees round to 120, with its
// head at the 120 end pointing along the clockwise direction.
Shape CircularArrow(Vec2 centre, float radius, float thickness) {
    constexpr float kHeadAt = 120, kTailAt = 60;
    Shape band = Shape::Arc(centre, radius, thickness, kHeadAt, kTailAt + 360);
    const float a = kHeadAt * engine::kDeg2Rad;
    const Vec2 along{std::sin(a), std::cos(a)};  // clockwise tangent at the head
    const Vec2 head = At(centre, kHeadAt, radius);
    const float reach = thickness * 1.6f, half = thickness * 1.25f;
    const Vec2 out = At({0, 0}, kHeadAt, half);
    Shape tip = Shape::Polygon({head + out, head + Vec2{along.x * reach, along.y * reach}, head - out}, 1.5f);
    return band.Union(tip);
}

}  // namespace

std::shared_ptr<engine::Sprite> PaintRotateMarker() {
    const int size = ArtBook::kCellPixels;
    PixelCanvas c(size, size);
    const Vec2 centre{size / 2.0f, size / 2.0f - 2};
    const float r = 54;
    Shape badge = Shape::Circle(centre, r);
    c.DropShadow(badge, {0, 4}, 6, kShadow.WithAlpha(0.45f));
    c.Fill(badge.Grow(3), kAzureEdge);
    c.Fill(badge, Paint::Radial(centre + Vec2{-16, -20}, r * 1.5f, {{0, kAqua}, {0.5f, kAzure}, {1, kAzureDeep}}));
    c.InnerGlow(badge, 6, kWhite.WithAlpha(0.35f));
    // A soft sheen across the upper half.
    c.Fill(Shape::Ellipse(centre + Vec2{-8, -26}, {34, 16}), kWhite.WithAlpha(0.22f));

    Shape arrow = CircularArrow(centre + Vec2{0, 2}, 28, 11);
    c.Fill(arrow.Grow(2.5f).Translate({0, 2}), kAzureShadow.WithAlpha(0.5f));
    c.Fill(arrow, Paint::Linear(centre + Vec2{0, -30}, kWhite, centre + Vec2{0, 30}, kIce));
    return c.ToSprite(kPpu);
}

}  // namespace Quarn::MarkerPainter
