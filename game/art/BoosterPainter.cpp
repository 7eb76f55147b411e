/*
 * Draws each sprite on a canvas of its own, from back to front, and hands it over through
 * ToSprite, which turns pixels into world units. Positions are canvas pixels with y running down,
 * and many are written out as numbers, so moving a shape usually means moving its gradient and
 * gloss too. The button icon and the flying icon share their glyphs through GlyphOf, and the
 * closed and open chest share the box and the lock. No function keeps state between calls.
 */
#include "game/art/BoosterPainter.h"

#include <cmath>

#include "engine/render/PixelCanvas.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/art/EndScreenPainter.h"

namespace Quarn::BoosterPainter {

using engine::BlendMode;
using engine::Color;
using engine::Paint;
using engine::PixelCanvas;
using engine::Shape;
using engine::Vec2;
using namespace ArtPalette;

namespace {

constexpr float kPpu = float(ArtBook::kCellPixels);
// Hides the palette's colour of the same name, so a bare kShadow below means this one.
// PaintStarBarTrack qualifies the name to start from the palette's own.
constexpr Color kShadow = ArtPalette::kShadow.WithAlpha(0.5f);
constexpr int kDiscCanvas = 224;
// Sits 4 pixels above the canvas's middle to leave room below: the disc ends at 108 + 92 = 200,
// its lip 8 pixels lower, and the shadow lower still.
constexpr Vec2 kDiscCentre{112, 108};
constexpr float kDiscRadius = 92;

// Degrees run counterclockwise from the right. The sine is subtracted because y grows downwards:
// 90 degrees on a circle of radius 38 around {64, 66} gives {64, 28}, straight up.
Vec2 OnCircle(Vec2 centre, float radius, float degrees) {
    const float a = degrees * engine::kDeg2Rad;
    return {centre.x + radius * std::cos(a), centre.y - radius * std::sin(a)};
}

// An arrow head at `tip`, pointing along the unit vector `along`.
Shape ArrowHead(Vec2 tip, Vec2 along, float length, float halfWidth) {
    // The vector must have length 1, or the head would be scaled by it. For tip {112, 44}, along
    // {1, 0}, length 30 and half width 20, the base corners are {82, 64} and {82, 24}.
    const Vec2 side{-along.y, along.x};
    const Vec2 base = tip - along * length;
    return Shape::Polygon({tip, base + side * halfWidth, base - side * halfWidth}, 2);
}

// The white glyph of each booster on a 128 px square.
Shape RotateGlyph() {
    const Vec2 centre{64, 66};
    const float radius = 38, end = 62;
    Shape arc = Shape::Arc(centre, radius, 14, end, 330);
    // The head carries the turn on clockwise past the arc's upper end.
    const Vec2 p = OnCircle(centre, radius, end);
    const float a = end * engine::kDeg2Rad;
    // The clockwise tangent at that angle, here about {0.88, 0.47}: right and down. The tip lies
    // 20 pixels ahead of the arc's end while the head is 28 long, so its base reaches 8 pixels
    // back and overlaps the arc without a gap.
    const Vec2 along{std::sin(a), std::cos(a)};
    Shape head = ArrowHead(p + along * 20, along, 28, 20);
    return arc.Union(head).Union(Shape::Circle(centre, 9));
}

Shape SwitchGlyph() {
    // The shaft runs on to x = 86 while the head's base is at 112 - 30 = 82, so the two join. The
    // lower arrow is the same figure mirrored across the 128-pixel width.
    Shape top = Shape::Capsule({20, 44}, {86, 44}, 7).Union(ArrowHead({112, 44}, {1, 0}, 30, 20));
    Shape bottom = Shape::Capsule({42, 86}, {108, 86}, 7).Union(ArrowHead({16, 86}, {-1, 0}, 30, 20));
    return top.Union(bottom);
}

Shape BombGlyph() {
    Shape body = Shape::Circle({58, 74}, 36);
    // Turned about {77, 38}, the middle of its own rectangle, so the tilt doesn't shift it.
    Shape cap = Shape::RoundedRect({66, 28, 22, 20}, 4).Rotate(-40, {77, 38});
    Shape spark = Shape::Star({100, 20}, 8, 18, 7, 0, 1);
    // A white window of light on the body, as the bomb's gloss.
    Shape shine = Shape::Circle({46, 62}, 9);
    // The shine is subtracted last, from the whole union. Its centre is about 17 pixels from the
    // body's and its radius is 9, so the hole stays inside the 36-pixel body.
    return body.Union(cap).Union(spark).Subtract(shine);
}

// Any type other than switch and bomb gets the rotate glyph, the same fallback as
// BoosterArt::Index.
Shape GlyphOf(BoosterType type) {
    switch (type) {
        case BoosterType::SWITCH:
            return SwitchGlyph();
        case BoosterType::BOMB:
            return BombGlyph();
        default:
            return RotateGlyph();
    }
}

// A glossy disc with a lip below, in three tones.
void GlossyDisc(PixelCanvas& c, Vec2 centre, float radius, Color light, Color base, Color dark, Color rim) {
    Shape disc = Shape::Circle(centre, radius);
    // The lip is the disc moved down by 9% of its radius, about 6 pixels for a radius of 66. As
    // the disc is filled over it, only a crescent shows below.
    Shape lip = disc.Translate({0, radius * 0.09f});
    c.DropShadow(lip, {0, 3}, 5, kShadow);
    c.Fill(lip, dark);
    c.Fill(disc, Paint::Linear({0, centre.y - radius}, light, {0, centre.y + radius}, base));
    c.Fill(Shape::Ellipse({centre.x, centre.y - radius * 0.5f}, {radius * 0.62f, radius * 0.32f}),
           Paint::Linear({0, centre.y - radius * 0.85f}, kWhite.WithAlpha(0.55f), {0, centre.y - radius * 0.15f},
                         kWhite.WithAlpha(0.05f)),
           disc);
    c.Stroke(disc.Grow(-1.5f), 3, rim);
}

// Draws the glyph last and exactly where the caller placed it, so the glyph must be laid out in
// this canvas's coordinates. At size 88 the white disc has radius 40 and the coloured one about
// 32, which leaves a white rim 8 pixels wide.
SpritePtr MarkOn(const Shape& glyph, Color light, Color base, Color dark, int size) {
    PixelCanvas c(size, size);
    const float r = float(size) * 0.5f - 5;
    const Vec2 centre{float(size) * 0.5f, float(size) * 0.5f - 2};
    Shape disc = Shape::Circle(centre, r);
    c.DropShadow(disc, {0, 3}, 3, kShadow);
    c.Fill(disc.Grow(1), Color::White());
    c.Fill(disc.Grow(-float(size) * 0.08f), Paint::Linear({0, centre.y - r}, light, {0, centre.y + r}, base));
    c.Stroke(disc.Grow(-float(size) * 0.08f), 2, dark.WithAlpha(0.5f));
    c.Fill(glyph, Color::White());
    return c.ToSprite(kPpu);
}

// All proportions follow the size: 16 gives an inner radius of 4.16 and a halo of 14.4 pixels.
void Sparkle(PixelCanvas& c, Vec2 at, float size) {
    Shape s = Shape::Star(at, 4, size, size * 0.26f);
    c.Glow(s, size * 0.9f, kSparkleHalo, BlendMode::Screen);
    c.Fill(s, Color::White());
}

}  // namespace

// --- the buttons ---

SpritePtr PaintButtonDisc() {
    PixelCanvas c(kDiscCanvas, kDiscCanvas);
    Shape disc = Shape::Circle(kDiscCentre, kDiscRadius);
    Shape lip = disc.Translate({0, 8});
    c.DropShadow(lip, {0, 4}, 7, kShadow);
    c.Fill(lip, kInk);
    // The gradient's ends are the disc's top and bottom, 108 - 92 and 108 + 92, and must follow if
    // kDiscCentre or kDiscRadius changes.
    c.Fill(disc, Paint::Linear({0, 16}, kBoosterRimLight, {0, 200}, kBoosterRim));
    // Shrinking by 12 pixels leaves a band of the blue disc showing as the rim.
    Shape face = disc.Grow(-12);
    c.Fill(face, Paint::Radial({112, 80}, 110, kBoosterFace, kInk));
    c.InnerShadow(face, {0, 6}, 8, kDeepShade.WithAlpha(0.55f));
    c.Fill(Shape::Ellipse({112, 46}, {56, 20}),
           Paint::Linear({0, 26}, kWhite.WithAlpha(0.42f), {0, 66}, kWhite.WithAlpha(0.02f)), disc);
    return c.ToSprite(kPpu);
}

SpritePtr PaintButtonIcon(BoosterType type) {
    PixelCanvas c(128, 128);
    // The glyphs are laid out for 128 pixels from the origin, so a canvas of another size would
    // crop them or put them off centre.
    EndScreenPainter::DrawWhiteIcon(c, GlyphOf(type));
    return c.ToSprite(kPpu);
}

SpritePtr PaintCountBadge() {
    PixelCanvas c(76, 76);
    Shape disc = Shape::Circle({38, 37}, 32);
    c.DropShadow(disc, {0, 3}, 3, kShadow);
    c.Fill(disc, Color::White());
    Shape face = disc.Grow(-5);
    c.Fill(face, Paint::Linear({0, 8}, Mix(kBadgeRed, Color::White(), 0.25f), {0, 66}, kBadgeRedDeep));
    c.Fill(Shape::Ellipse({38, 20}, {17, 8}), kWhite.WithAlpha(0.28f), face);
    return c.ToSprite(kPpu);
}

SpritePtr PaintPlusMark() {
    Shape plus = Shape::RoundedRect({22, 35, 28, 7}, 3).Union(Shape::RoundedRect({32.5f, 24.5f, 7, 28}, 3));
    return MarkOn(plus, Mix(kPlusGreen, Color::White(), 0.3f), kPlusGreen, kPlusGreenDeep, 72);
}

SpritePtr PaintCancelMark() {
    // Must equal the centre MarkOn works out for size 88: 88 / 2 = 44 across and 44 - 2 = 42 down.
    const Vec2 centre{44, 42};
    Shape cross = Shape::Capsule(centre + Vec2{-14, -14}, centre + Vec2{14, 14}, 5)
                      .Union(Shape::Capsule(centre + Vec2{-14, 14}, centre + Vec2{14, -14}, 5));
    return MarkOn(cross, Mix(kBadgeRed, Color::White(), 0.3f), kBadgeRed, kBadgeRedDeep, 88);
}

SpritePtr PaintButtonHighlight() {
    // The ring and its glow can reach 96 + 8 + 16 = 120 pixels from the centre, more than the 108
    // the disc's canvas has above it. Adding 48 pixels and moving the centre by half of that keeps
    // the ring in line with the disc when both sprites are placed by their middles.
    PixelCanvas c(kDiscCanvas + 48, kDiscCanvas + 48);
    const Vec2 centre = kDiscCentre + Vec2{24, 24};
    Shape ring = Shape::Ring(centre, kDiscRadius + 4, 8);
    c.Glow(ring, 16, kWarmGlow.WithAlpha(0.9f));
    c.Fill(ring, kHighlightRing);
    return c.ToSprite(kPpu);
}

SpritePtr PaintButtonDisabled() {
    PixelCanvas c(kDiscCanvas, kDiscCanvas);
    c.Fill(Shape::Circle(kDiscCentre, kDiscRadius + 1), kDisabledVeil);
    // The same circle again, 8 pixels lower like the lip in PaintButtonDisc, so that the veil
    // covers the lip too.
    c.Fill(Shape::Circle(kDiscCentre, kDiscRadius + 1).Translate({0, 8}), kDisabledVeil, BlendMode::Behind);
    return c.ToSprite(kPpu);
}

SpritePtr PaintReceivedGlow() {
    PixelCanvas c(320, 320);
    const Vec2 centre{160, 160};
    for (int i = 0; i < 12; ++i) {
        // Twelve rays 30 degrees apart close the circle. Each is 12 degrees wide, so the second
        // spans 24 to 36 and gaps of 18 remain.
        const float a = float(i) * 30;
        Shape ray = Shape::Polygon({centre, OnCircle(centre, 150, a - 6), OnCircle(centre, 150, a + 6)});
        c.Fill(ray, Paint::Radial(centre, 150, kGlowRay, kGlowFade));
    }
    // Comes after the rays to cover the point where they meet. The gradient runs to 110, past the
    // circle's radius of 70, so the colour still has strength where the soft edge begins.
    c.FillSoft(Shape::Circle(centre, 70), 30, Paint::Radial(centre, 110, kGlint.WithAlpha(0.95f), kGlowFade));
    Sparkle(c, {74, 86}, 16);
    Sparkle(c, {246, 110}, 12);
    Sparkle(c, {220, 248}, 14);
    return c.ToSprite(kPpu);
}

// --- the star bar ---

SpritePtr PaintStarBarTrack() {
    // The pixel width is the length in units times kPpu, which ToSprite divides out again. A
    // changed kStarBarLength therefore lengthens the groove without stretching its round ends.
    const int width = int(kStarBarLength * kPpu), height = 56;
    PixelCanvas c(width, height);
    Shape groove = Shape::RoundedRect({3, 5, float(width) - 6, 44}, 22);
    c.DropShadow(groove, {0, 3}, 4, ArtPalette::kShadow.WithAlpha(0.35f));
    c.Fill(groove.Grow(3), kGrooveRim);
    c.Fill(groove, kInk);
    c.InnerShadow(groove, {0, 5}, 5, kDeepShade.WithAlpha(0.7f));
    return c.ToSprite(kPpu);
}

SpritePtr PaintStarBarFill() {
    PixelCanvas c(96, 40);
    Shape bar = Shape::RoundedRect({2, 2, 92, 36}, 18);
    c.Fill(bar, Paint::Linear({0, 2}, kGoldPale, {0, 38}, kGoldDeep));
    c.Fill(Shape::RoundedRect({12, 6, 72, 11}, 5.5f), kWhite.WithAlpha(0.45f), bar);
    c.Stroke(bar.Grow(-1), 2, kGoldDeep.WithAlpha(0.7f));
    // The pivot is at the left end, so a wider bar grows to the right. The 24-pixel side borders
    // hold the round ends, which stop at 2 + 18 = 20, and the curved ends of the gloss as well.
    return c.ToSprite(kPpu, {0, 0.5f}, {24, 18, 24, 18});
}

SpritePtr PaintStarBarTick() {
    PixelCanvas c(12, 40);
    c.Fill(Shape::RoundedRect({3, 2, 6, 36}, 3), kStarBarTick);
    c.Fill(Shape::RoundedRect({8, 4, 2, 32}, 1), kWhite.WithAlpha(0.25f));
    return c.ToSprite(kPpu);
}

SpritePtr PaintStar() {
    PixelCanvas c(104, 104);
    // With a point upwards the star reaches 46 pixels above its centre but only 46 * cos 36° = 37
    // below, so a centre 3 pixels under the canvas's middle balances it.
    Shape star = Shape::Star({52, 55}, 5, 46, 21, 0, 6);
    c.Glow(star, 8, kStarHalo);
    c.DropShadow(star, {0, 3}, 3, kShadow);
    c.Fill(star.Grow(3), kGoldEdge);
    c.Fill(star, Paint::Linear({0, 10}, kGoldPale, {0, 98}, kGoldDeep));
    c.Fill(Shape::Star({52, 55}, 5, 30, 13, 0, 4),
           Paint::Linear({0, 26}, kWhite.WithAlpha(0.55f), {0, 70}, kWhite.WithAlpha(0)));
    return c.ToSprite(kPpu);
}

SpritePtr PaintStarGlow() {
    PixelCanvas c(200, 200);
    c.FillSoft(Shape::Circle({100, 100}, 50), 28, Paint::Radial({100, 100}, 90, kWarmGlow.WithAlpha(0.95f), kGlowFade));
    Sparkle(c, {56, 62}, 14);
    Sparkle(c, {150, 140}, 11);
    return c.ToSprite(kPpu);
}

// --- the chest ---

namespace {

// Shared by both chest states and drawn over what is already on the canvas, so its place in the
// order decides what it hides.
void ChestBody(PixelCanvas& c) {
    Shape body = Shape::RoundedRect({26, 112, 188, 96}, 16);
    c.DropShadow(body, {0, 6}, 7, kShadow);
    c.Fill(body.Grow(5), kWoodEdge);
    c.Fill(body, Paint::Linear({0, 112}, kWood, {0, 208}, kWoodDeep));
    // Planks and brass straps.
    for (float y : {144.0f, 176.0f}) c.Fill(Shape::Rectangle({26, y, 188, 3}), kWoodEdge.WithAlpha(0.35f), body);
    for (float x : {54.0f, 166.0f}) {
        Shape strap = Shape::Rectangle({x, 108, 20, 104});
        // Clipping to the body grown by 5 lets the straps run over the wooden edge, while the
        // planks above stop at the body itself.
        c.Fill(strap, Paint::Linear({x, 0}, kBrass, {x + 20, 0}, kBrassDeep), body.Grow(5));
    }
    c.Fill(Shape::Rectangle({21, 108, 198, 10}), Paint::Linear({0, 108}, kBrass, {0, 118}, kBrassDeep), body.Grow(5));
}

// The plate spans y 96 to 138, across the seam between lid and box, so it has to be drawn after
// both.
void ChestLock(PixelCanvas& c) {
    Shape plate = Shape::RoundedRect({102, 96, 36, 42}, 8);
    c.DropShadow(plate, {0, 3}, 3, kShadow);
    c.Fill(plate.Grow(3), kWoodEdge);
    c.Fill(plate, Paint::Linear({0, 96}, kGoldPale, {0, 138}, kBrassDeep));
    c.Fill(Shape::Circle({120, 112}, 6).Union(Shape::RoundedRect({117, 112, 6, 16}, 2)), kWoodEdge);
}

}  // namespace

SpritePtr PaintChest(bool open) {
    PixelCanvas c(240, 232);
    if (!open) {
        ChestBody(c);
        // The added rectangle squares off the lower corners, leaving the lid round only at the
        // top. It ends at 116, 4 pixels below the box's top at 112, so no gap opens between them.
        Shape lid = Shape::RoundedRect({22, 46, 196, 70}, 30)
                        .Intersect(Shape::Rectangle({0, 0, 240, 116}))
                        .Union(Shape::Rectangle({22, 92, 196, 24}));
        c.Fill(lid.Grow(5), kWoodEdge);
        c.Fill(lid, Paint::Linear({0, 46}, kWoodLight, {0, 116}, kWood));
        c.Fill(Shape::RoundedRect({40, 54, 160, 16}, 8), kWhite.WithAlpha(0.28f), lid);
        // Same x positions as the straps in ChestBody, so the brass runs on from box to lid.
        for (float x : {54.0f, 166.0f})
            c.Fill(Shape::Rectangle({x, 40, 20, 80}), Paint::Linear({x, 0}, kBrass, {x + 20, 0}, kBrassDeep),
                   lid.Grow(5));
        ChestLock(c);
        return c.ToSprite(kPpu);
    }
    // Open: the lid stands up behind, light pours out of the box.
    Shape lidBack = Shape::Polygon({{30, 20}, {210, 20}, {222, 86}, {18, 86}}, 10);
    c.Fill(lidBack.Grow(5), kWoodEdge);
    c.Fill(lidBack, Paint::Linear({0, 20}, kWoodDeep, {0, 86}, Mix(kWoodDeep, kWoodEdge, 0.5f)));
    for (float x : {60.0f, 160.0f}) c.Fill(Shape::Rectangle({x, 14, 20, 78}), kBrassDeep, lidBack.Grow(5));
    const Vec2 mouth{120, 104};
    for (int i = 0; i < 7; ++i) {
        // Seven rays from 30 to 150 degrees fan out evenly around straight up, which is the
        // fourth: 30 + 3 * 20 = 90.
        const float a = 30 + float(i) * 20;
        Shape ray = Shape::Polygon({mouth, OnCircle(mouth, 130, a - 5), OnCircle(mouth, 130, a + 5)});
        c.Fill(ray, Paint::Radial(mouth, 130, kChestRay, kChestRayFade), BlendMode::Screen);
    }
    Shape inside = Shape::Ellipse({120, 108}, {92, 16});
    c.Fill(inside, kChestInside);
    c.FillSoft(Shape::Ellipse({120, 104}, {70, 12}), 10, kWarmGlow.WithAlpha(0.95f));
    // The box must follow the light: its front covers the lower half of the opening, an ellipse
    // from y 92 to 124, and hides the feet of the rays.
    ChestBody(c);
    ChestLock(c);
    Sparkle(c, {64, 60}, 14);
    Sparkle(c, {184, 50}, 11);
    Sparkle(c, {128, 30}, 16);
    return c.ToSprite(kPpu);
}

SpritePtr PaintChestBubble() {
    PixelCanvas c(300, 150);
    Shape box = Shape::RoundedRect({8, 8, 256, 126}, 40);
    Shape tail = Shape::Polygon({{250, 48}, {292, 72}, {250, 98}}, 4);
    // Joined into one shape first, so the shadow, outline and fill run round box and tail without
    // a seam. The tail starts at x = 250, inside the box's right edge at 264.
    Shape bubble = box.Union(tail);
    c.DropShadow(bubble, {0, 5}, 6, kShadow);
    c.Fill(bubble.Grow(4), kBoardRim);
    c.Fill(bubble, Paint::Linear({0, 8}, Color::White(), {0, 134}, kFrost));
    return c.ToSprite(kPpu);
}

// --- flying booster icons ---

SpritePtr PaintFlyingIcon(BoosterType type) {
    PixelCanvas c(168, 168);
    GlossyDisc(c, {84, 80}, 66, kBoosterRimLight, kBoosterRim, kInk, kWhite.WithAlpha(0.6f));
    PixelCanvas icon(128, 128);
    EndScreenPainter::DrawWhiteIcon(icon, GlyphOf(type));
    // The icon gets its own canvas because the glyphs can't be placed elsewhere, then shrinks from
    // 128 to 112 pixels. Its middle lands at {84, 78}, level with the disc's centre across and 2
    // pixels above it.
    c.DrawScaled(icon, {28, 22, 112, 112});
    // Drawn large and shown at two thirds of a cell across, so it stays crisp when it grows.
    return c.ToSprite(kPpu * 1.5f);
}

SpritePtr PaintFlyingTrail() {
    PixelCanvas c(240, 240);
    c.FillSoft(Shape::Circle({120, 120}, 66), 34, Paint::Radial({120, 120}, 116, kTrailCore, kTrailFade));
    Sparkle(c, {62, 70}, 15);
    Sparkle(c, {186, 92}, 11);
    Sparkle(c, {140, 190}, 13);
    return c.ToSprite(kPpu);
}

// --- the bomb ---

SpritePtr PaintTargetCorner() {
    PixelCanvas c(84, 84);
    const Vec2 corner{16, 16};
    Shape bracket = Shape::Capsule(corner, {70, 16}, 7).Union(Shape::Capsule(corner, {16, 70}, 7));
    c.Glow(bracket, 8, kTargetGlow);
    c.Fill(bracket.Grow(2), kBadgeRedDeep);
    c.Fill(bracket, Paint::Linear({0, 10}, Color::White(), {0, 76}, kBadgePale));
    // The pivot is a fraction of the canvas with y counted from the bottom, hence the 1 - 16/84:
    // {16, 16} becomes about {0.19, 0.81}. It must follow if the corner or the canvas size
    // changes.
    return c.ToSprite(kPpu, {16.0f / 84, 1 - 16.0f / 84});
}

SpritePtr PaintBlastFlash() {
    PixelCanvas c(320, 320);
    const Vec2 centre{160, 160};
    Shape flare = Shape::Star(centre, 10, 150, 60, 9, 8);
    c.FillSoft(flare, 10, Paint::Radial(centre, 150, kBlastFlare, kBlastFlareFade));
    // Screen adds the core's light to the flare instead of covering it, so the middle is the
    // brightest part.
    c.FillSoft(Shape::Circle(centre, 74), 18, Paint::Radial(centre, 92, kBlastCore, kBlastCoreFade), BlendMode::Screen);
    return c.ToSprite(kPpu);
}

SpritePtr PaintBlastRing() {
    PixelCanvas c(320, 320);
    // Radius, band and glow add up to 132 + 14 + 14 = 160, half the canvas, so the glow has room
    // on every side.
    Shape ring = Shape::Ring({160, 160}, 132, 14);
    c.Glow(ring, 14, kBlastRingGlow);
    c.Fill(ring, kBlastRing);
    return c.ToSprite(kPpu);
}

}  // namespace Quarn::BoosterPainter
