#include "game/art/TutorialPainter.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/render/PixelCanvas.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"

namespace Quarn::TutorialPainter {

using engine::Paint;
using engine::PixelCanvas;
using engine::Shape;
using engine::Vec2;
using namespace ArtPalette;  // the colours, by name

namespace {

constexpr float kPpu = float(ArtBook::kCellPixels);
constexpr float kHandPpu = 100;  // the glove is drawn larger than a cell's density
constexpr int kHandCanvas = 176;
// The glove is laid out upright, then leant so the finger points up and to the left.
constexpr float kLean = 24;
constexpr Vec2 kTip{44, 14};   // the open finger's tip, upright
constexpr float kBend = 10;    // how much shorter the pressing finger looks
constexpr float kFinger = 13;  // the finger's half width

struct Glove {
    Shape outline, fingerLines, cuff;
    Vec2 tip;
};

Glove UprightGlove(bool pressed) {
    const float tipY = kTip.y + (pressed ? kBend : 0);
    const float x = kTip.x;
    Shape finger = Shape::Capsule({x, tipY + kFinger}, {x, 84}, kFinger);
    Shape fist = Shape::RoundedRect({x - kFinger, 64, 80, 70}, 24);
    Shape knuckles =
        Shape::Circle({x + 27, 70}, 12).Union(Shape::Circle({x + 45, 71}, 12)).Union(Shape::Circle({x + 61, 75}, 11));
    Shape thumb = Shape::Capsule({x - 4, 108}, {x - 22, 92}, 11);
    Shape cuff = Shape::RoundedRect({x - 2, 128, 66, 26}, 9);
    Shape outline = finger.Union(fist).Union(knuckles).Union(thumb).Union(cuff);
    // The creases between the curled fingers and along the pointing one.
    Shape fingerLines = Shape::Capsule({x + kFinger, 70}, {x + kFinger, 90}, 1.6f)
                            .Union(Shape::Capsule({x + 36, 72}, {x + 36, 88}, 1.6f))
                            .Union(Shape::Capsule({x + 53, 75}, {x + 53, 90}, 1.6f))
                            .Union(Shape::Capsule({x - 4, 108}, {x + 10, 112}, 1.6f));
    return Glove{outline, fingerLines, cuff, {x, tipY}};
}

Shape Lean(const Shape& s) { return s.Rotate(kLean, kTip); }

// Where `p` goes when the glove leans (Shape::Rotate's turn: counter-clockwise as seen).
Vec2 Lean(Vec2 p) {
    const float a = kLean * engine::kDeg2Rad, c = std::cos(a), s = std::sin(a);
    const Vec2 v = p - kTip;
    return Vec2{v.x * c + v.y * s, -v.x * s + v.y * c} + kTip;
}

}  // namespace

std::shared_ptr<engine::Sprite> PaintHand(bool pressed) {
    PixelCanvas c(kHandCanvas, kHandCanvas);
    const Glove g = UprightGlove(pressed);
    const Shape body = Lean(g.outline), cuff = Lean(g.cuff), lines = Lean(g.fingerLines);
    const Vec2 tip = Lean(g.tip);

    if (pressed) {  // light rings where the finger touches
        c.Fill(Shape::Ring(tip, 22, 4), kWhite.WithAlpha(0.75f));
        c.Fill(Shape::Ring(tip, 33, 3), kWhite.WithAlpha(0.35f));
    }
    c.DropShadow(body, {3, 6}, 7, kShadow.WithAlpha(0.4f));
    c.Fill(body.Grow(4.5f), kInk);
    c.Fill(body, Paint::Linear({0, 10}, kGlove, {0, 160}, kGloveShade));
    c.InnerShadow(body, {-3, -4}, 5, kShadow.WithAlpha(0.18f));
    c.Fill(cuff, Paint::Linear({0, 120}, kGloveCuff, {0, 170}, kBlue));
    c.Stroke(cuff, 3, kInk);
    c.Fill(lines, kInk.WithAlpha(0.55f));
    // A sheen down the pointing finger.
    c.Fill(Lean(Shape::Capsule({kTip.x - 5, g.tip.y + 10}, {kTip.x - 5, 52}, 3.5f)), kWhite.WithAlpha(0.9f));
    return c.ToSprite(kHandPpu, {tip.x / kHandCanvas, 1 - tip.y / kHandCanvas});
}

std::shared_ptr<engine::Sprite> PaintHighlightFrame() {
    constexpr int kSize = 112;
    constexpr float size = kSize, pad = kFramePad * kPpu, radius = 22, rim = 9;
    PixelCanvas c(kSize, kSize);
    const engine::Rect hole{pad, pad, size - 2 * pad, size - 2 * pad};
    const Shape square = Shape::Rectangle(hole), rounded = Shape::RoundedRect(hole, radius);
    const Shape band = rounded.Subtract(rounded.Grow(-rim));
    c.Fill(square.Subtract(rounded), kTutorialDim);  // the veil, into the rounded corners
    c.Glow(band, pad * 0.8f, kGoldGlow.WithAlpha(0.7f));
    c.Fill(band, Paint::Linear({0, pad}, kGoldLight, {0, size - pad}, kAmber));
    c.Stroke(rounded.Grow(-rim), 2, kGoldEdge.WithAlpha(0.8f));
    c.Stroke(rounded.Grow(-1.5f), 2.5f, kGoldPale);
    const float border = pad + radius + 4;
    return c.ToSprite(kPpu, {0.5f, 0.5f}, {border, border, border, border});
}

std::shared_ptr<engine::Sprite> PaintVeil() {
    PixelCanvas c(8, 8);
    c.Clear(kWhite);
    return c.ToSprite(8);
}

}  // namespace Quarn::TutorialPainter
