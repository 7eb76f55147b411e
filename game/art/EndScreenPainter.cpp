/*
 * Paints UI sprites back to front in fixed canvas coordinates: shadow and lower edge first, then
 * the body, then gloss and highlights. The icon functions only build a silhouette and hand it to
 * PaintWhiteIcon, which adds the shared shadow and white gradient. Overlapping parts are joined
 * with Union before filling, so they read as one piece. Gradients use the same coordinates as the
 * shapes, so moving or resizing a shape means adjusting its gradient too.
 */
#include "game/art/EndScreenPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/PixelCanvas.h"
#include "game/art/ArtPalette.h"
#include "game/art/UiPainter.h"

namespace Quarn::EndScreenPainter {

using engine::BlendMode;
using engine::Color;
using engine::Paint;
using engine::PixelCanvas;
using engine::Shape;
using engine::SpriteBorder;
using engine::Vec2;
using namespace ArtPalette;  // the colours, by name

namespace {

constexpr float kPpu = UiPainter::kUiPixelsPerUnit;
constexpr Color kDropShadow = kShadow.WithAlpha(0.45f);

// Light from the top: a white band over the upper part of `body`, fading downwards.
void Gloss(PixelCanvas& c, const Shape& body, engine::Rect band, float alpha) {
    // The last argument clips the band to the body, so the highlight stays within its edge. The
    // band fades to a tenth of alpha, not to zero: 0.5 at the top ends at 0.05.
    c.Fill(Shape::RoundedRect(band, band.height * 0.5f),
           Paint::Linear({0, band.y}, kWhite.WithAlpha(alpha), {0, band.yMax()}, kWhite.WithAlpha(alpha * 0.1f)), body);
}

// The point at `degrees` (counter-clockwise from +x, as seen) on a circle; canvas y runs down.
Vec2 OnCircle(Vec2 centre, float radius, float degrees) {
    const float a = degrees * engine::kDeg2Rad;
    return {centre.x + radius * std::cos(a), centre.y - radius * std::sin(a)};
}

void Twinkle(PixelCanvas& c, Vec2 at, float size) {
    Shape s = Shape::Star(at, 4, size, size * 0.26f);
    c.Glow(s, size * 0.8f, kGlint.WithAlpha(0.7f), BlendMode::Screen);
    c.Fill(s, kWhite);
}

}  // namespace

void DrawWhiteIcon(PixelCanvas& c, const Shape& icon) {
    c.DropShadow(icon, {0, 4}, 3, kShadow.WithAlpha(0.4f));
    // The gradient is fixed to y 16 to 112, which suits a 128 pixel square; an icon drawn at
    // another size or place gets a different share of the shading.
    c.Fill(icon, Paint::Linear({0, 16}, kWhite, {0, 112}, kFrost));
}

std::shared_ptr<engine::Sprite> PaintWhiteIcon(const Shape& icon) {
    PixelCanvas c(128, 128);
    DrawWhiteIcon(c, icon);
    return c.ToSprite(kPpu);
}

std::shared_ptr<engine::Sprite> PaintActionButton(Color light, Color base, Color dark) {
    PixelCanvas c(220, 150);
    Shape body = Shape::RoundedRect({6, 6, 208, 126}, 56);
    // Moved 10 pixels down, the lip shows only below the body. Its bottom is at y 142, so the
    // shadow's offset of 3 and softness of 4 just fit the 150 pixel height.
    Shape lip = body.Translate({0, 10});
    c.DropShadow(lip, {0, 3}, 4, kDropShadow);
    c.Fill(lip, dark);
    c.Fill(body, Paint::Linear({0, 6}, light, {0, 132}, base));
    c.InnerGlow(body, 5, kWhite.WithAlpha(0.18f));
    Gloss(c, body, {22, 14, 176, 44}, 0.5f);
    c.Stroke(body.Grow(-1.5f), 3, light.WithAlpha(0.55f));
    // The side curves end at x 62 and begin again at x 158, inside the 70 pixel borders, which
    // leaves a stretchable middle 80 pixels wide and 10 high.
    return c.ToSprite(kPpu, {0.5f, 0.5f}, SpriteBorder{70, 70, 70, 70});
}

std::shared_ptr<engine::Sprite> PaintRoundButton(Color light, Color base, Color dark) {
    PixelCanvas c(180, 180);
    Shape disc = Shape::Circle({90, 84}, 78);
    Shape lip = disc.Translate({0, 9});
    c.DropShadow(lip, {0, 3}, 4, kDropShadow);
    c.Fill(lip, dark);
    c.Fill(disc, Paint::Linear({0, 6}, light, {0, 162}, base));
    c.InnerGlow(disc, 5, kWhite.WithAlpha(0.16f));
    c.Fill(Shape::Ellipse({90, 42}, {52, 26}),
           Paint::Linear({0, 16}, kWhite.WithAlpha(0.5f), {0, 68}, kWhite.WithAlpha(0.04f)), disc);
    c.Stroke(disc.Grow(-1.5f), 3, light.WithAlpha(0.6f));
    return c.ToSprite(kPpu);
}

std::shared_ptr<engine::Sprite> PaintReplayIcon() {
    const Vec2 centre{64, 66};
    const float radius = 36, end = 50;
    Shape arc = Shape::Arc(centre, radius, 15, end, 320);
    // The head continues the turn clockwise from the arc's upper end.
    const Vec2 p = OnCircle(centre, radius, end);
    const float a = end * engine::kDeg2Rad;
    // The clockwise tangent at the arc's end, and the outward radius there, both with y flipped
    // for the canvas. At 50 degrees p is near (87, 38) and along is about (0.77, 0.64), so the
    // head's tip lands near (104, 53). Its base starts 6 pixels back to overlap the arc and leave
    // no gap.
    const Vec2 along{std::sin(a), std::cos(a)}, out{std::cos(a), -std::sin(a)};
    Shape head = Shape::Polygon({p + out * 21 - along * 6, p - out * 21 - along * 6, p + along * 22}, 2);
    return PaintWhiteIcon(arc.Union(head));
}

std::shared_ptr<engine::Sprite> PaintLeaderboardIcon() {
    // All three steps end at y 104, so a step's top and height must change together.
    Shape steps = Shape::RoundedRect({48, 28, 32, 76}, 6)
                      .Union(Shape::RoundedRect({14, 52, 32, 52}, 6))
                      .Union(Shape::RoundedRect({82, 66, 32, 38}, 6));
    Shape crownStar = Shape::Star({64, 14}, 5, 12, 5, 0, 1);
    return PaintWhiteIcon(steps.Union(crownStar).Subtract(Shape::Circle({64, 48}, 7)));
}

std::shared_ptr<engine::Sprite> PaintStarIcon() { return PaintWhiteIcon(Shape::Star({64, 68}, 5, 52, 23, 0, 7)); }

std::shared_ptr<engine::Sprite> PaintShareIcon() {
    const Vec2 a{36, 64}, b{90, 34}, d{90, 94};
    Shape links = Shape::Capsule(a, b, 6).Union(Shape::Capsule(a, d, 6));
    Shape dots = Shape::Circle(a, 16).Union(Shape::Circle(b, 16)).Union(Shape::Circle(d, 16));
    return PaintWhiteIcon(links.Union(dots));
}

std::shared_ptr<engine::Sprite> PaintVideoIcon() {
    Shape body = Shape::RoundedRect({12, 38, 74, 56}, 12);
    // The lens starts at x 82, inside the body's right edge at 86, and the reels reach y 39, just
    // past its top at 38. These small overlaps keep the camera in one piece.
    Shape lens = Shape::Polygon({{82, 66}, {118, 42}, {118, 90}}, 4);
    Shape reels = Shape::Circle({30, 26}, 13).Union(Shape::Circle({62, 26}, 13));
    return PaintWhiteIcon(body.Union(lens).Union(reels));
}

std::shared_ptr<engine::Sprite> PaintCountdownDial() {
    PixelCanvas c(320, 320);
    const Vec2 centre{160, 158};
    Shape ring = Shape::Circle(centre, 146);
    Shape face = Shape::Circle(centre, 124);
    c.Glow(ring, 10, kGoldGlow.WithAlpha(0.35f));
    c.DropShadow(ring, {0, 5}, 5, kDropShadow);
    c.Fill(ring, Paint::Linear({0, 12}, kGoldPale, {0, 304}, kGoldDeep));
    c.Bevel(ring, 5, kWhite.WithAlpha(0.5f), kGoldShade.WithAlpha(0.4f));
    // The grown face covers 4 pixels of the ring's 22 pixel band, leaving 18 of gold.
    c.Fill(face.Grow(4), kGoldEdge);
    c.Fill(face, Paint::Radial({160, 120}, 150, kHollow, kInk));
    c.InnerShadow(face, {0, 6}, 8, kBlack.WithAlpha(0.6f));
    for (int i = 0; i < 12; ++i)
        c.Fill(Shape::Circle(OnCircle(centre, 106, float(i) * 30), i % 3 == 0 ? 5.0f : 3.0f), kWhite.WithAlpha(0.35f));
    return c.ToSprite(kPpu);
}

std::shared_ptr<engine::Sprite> PaintBannerWord(std::string_view word, float pixelsPerEm,
                                                const LetteringPainter::LetterStyle& style) {
    // An empty word gets no sprite here either, so it also falls through to the capsule.
    if (auto sprite = LetteringPainter::PaintWord(word, pixelsPerEm, style, kPpu)) return sprite;
    // Length is counted in bytes, so letters that take several UTF-8 bytes widen the capsule. At
    // 100 pixels per em a three-byte word gives 180 x 90; the max keeps short or empty words at
    // least as wide as high.
    const float h = pixelsPerEm * 0.9f, w = std::max(h, pixelsPerEm * 0.6f * float(word.size()));
    PixelCanvas c{int(w), int(h)};
    Shape capsule = Shape::RoundedRect({4, 4, w - 8, h - 8}, h * 0.5f - 4);
    c.Fill(capsule, style.outline);
    c.Fill(capsule.Grow(-8), Paint::Linear({0, 12}, style.top, {0, h - 12}, style.bottom));
    return c.ToSprite(kPpu);
}

std::shared_ptr<engine::Sprite> PaintLightRays() {
    PixelCanvas c(512, 512);
    const Vec2 centre{256, 256};
    constexpr int kRays = 14;
    constexpr float kHalfWidth = 6.5f;  // degrees
    // A tiny disc seeds the union. Gathering the rays into one shape and filling it once keeps
    // their translucent colour from building up where they meet near the centre.
    Shape all = Shape::Circle(centre, 1);
    for (int i = 0; i < kRays; ++i) {
        // Rays stand about 25.7 degrees apart and are 13 wide, so the gaps nearly match them; ray
        // 1 spans roughly 19.2 to 32.2 degrees.
        const float at = float(i) * 360.0f / kRays;
        all = all.Union(
            Shape::Polygon({centre, OnCircle(centre, 256, at - kHalfWidth), OnCircle(centre, 256, at + kHalfWidth)}));
    }
    // Alpha reaches zero at 256, half the canvas, so no cut edge shows as the rays turn.
    c.Fill(all, Paint::Radial(
                    centre, 256,
                    {{0, kSunlight.WithAlpha(0.6f)}, {0.4f, kGoldGlow.WithAlpha(0.26f)}, {1, kGoldGlow.WithAlpha(0)}}));
    c.Fill(Shape::Circle(centre, 170), Paint::Radial(centre, 170, kGoldPale.WithAlpha(0.5f), kGoldPale.WithAlpha(0)),
           BlendMode::Screen);
    return c.ToSprite(kPpu);
}

std::shared_ptr<engine::Sprite> PaintTrophy() {
    PixelCanvas c(320, 400);
    // One paint in canvas coordinates serves the handles and the cup, so the light and dark bands
    // line up across both.
    const Paint metal = Paint::Linear(
        {48, 0}, {272, 0}, {{0, kGoldDeep}, {0.22f, kGoldPale}, {0.5f, kGold}, {0.85f, kGoldDeep}, {1, kBronze}});
    // The rectangle keeps the ellipse from y 56 down, and the rim, y 40 to 70, hides the flat cut.
    Shape bowl = Shape::Ellipse({160, 66}, {104, 174}).Intersect(Shape::Rectangle({0, 56, 320, 186}));
    Shape rim = Shape::RoundedRect({44, 40, 232, 30}, 15);
    Shape handles = Shape::Arc({64, 118}, 44, 18, 80, 280).Union(Shape::Arc({256, 118}, 44, 18, -100, 100));
    Shape stem = Shape::Polygon({{146, 230}, {174, 230}, {188, 302}, {132, 302}}, 3)
                     .Union(Shape::Ellipse({160, 250}, {28, 11}))
                     .Union(Shape::RoundedRect({100, 296, 120, 26}, 8));
    Shape cup = bowl.Union(rim).Union(stem);
    Shape plinth = Shape::RoundedRect({74, 318, 172, 62}, 14);

    c.DropShadow(cup.Union(handles).Union(plinth), {0, 8}, 8, kDropShadow);
    c.Fill(plinth, Paint::Linear({0, 318}, kPlum, {0, 380}, kWine));
    c.Bevel(plinth, 4, kWhite.WithAlpha(0.3f), kBlack.WithAlpha(0.3f));
    c.Fill(Shape::RoundedRect({116, 336, 88, 26}, 6), Paint::Linear({0, 336}, kGoldPale, {0, 362}, kGoldDeep));
    c.Fill(handles.Grow(4), kGoldEdge);
    c.Fill(handles, metal);
    // The handles are finished first so that the cup's dark edge and metal cover the places where
    // they join it.
    c.Fill(cup.Grow(4), kGoldEdge);
    c.Fill(cup, metal);
    c.Fill(rim, Paint::Linear({0, 40}, kGoldPale, {0, 70}, kGold));
    c.Bevel(cup, 5, kWhite.WithAlpha(0.45f), kGoldShade.WithAlpha(0.35f));
    // A tall reflection down the left of the bowl.
    c.Fill(Shape::Ellipse({104, 128}, {14, 52}), kWhite.WithAlpha(0.5f), bowl);
    Shape star = Shape::Star({166, 136}, 5, 46, 20, 0, 4);
    c.Fill(star.Grow(4), kGoldEdge.WithAlpha(0.8f));
    c.Fill(star, Paint::Linear({0, 90}, kWhite, {0, 180}, kGoldGlow));
    Twinkle(c, {58, 48}, 20);
    Twinkle(c, {250, 220}, 14);
    return c.ToSprite(kPpu);
}

std::shared_ptr<engine::Sprite> PaintSpark() {
    PixelCanvas c(48, 128);
    // A streak pointing up: a bright round head and a tail that thins and fades below it.
    Shape tail = Shape::Polygon({{24, 18}, {33, 30}, {25, 122}, {23, 122}, {15, 30}}, 3);
    c.FillSoft(tail, 3, Paint::Linear({0, 18}, kWhite.WithAlpha(0.9f), {0, 124}, kWhite.WithAlpha(0)));
    c.Fill(Shape::Circle({24, 24}, 22),
           Paint::Radial({24, 24}, 22, {{0, kWhite}, {0.35f, kWhite.WithAlpha(0.9f)}, {1, kWhite.WithAlpha(0)}}));
    return c.ToSprite(kPpu);
}

std::shared_ptr<engine::Sprite> PaintConfetti() {
    PixelCanvas c(28, 44);
    Shape scrap = Shape::RoundedRect({2, 2, 24, 40}, 5);
    c.Fill(scrap, Paint::Linear({0, 2}, kWhite, {0, 42}, kSilver));
    c.Fill(Shape::Rectangle({2, 20, 24, 3}), kSilverFold.WithAlpha(0.6f), scrap);  // the fold
    return c.ToSprite(kPpu);
}

std::shared_ptr<engine::Sprite> PaintCelebrationShade() {
    PixelCanvas c(90, 160);
    // A bottom corner lies about 100.6 pixels from (45, 70), so the full 0.92 is reached there; a
    // top corner, about 83 away, gets roughly 0.88.
    c.Fill(Shape::Rectangle({0, 0, 90, 160}),
           Paint::Radial({45, 70}, 100, kWhite.WithAlpha(0.68f), kWhite.WithAlpha(0.92f)));
    return c.ToSprite(kPpu);
}

}  // namespace Quarn::EndScreenPainter
