/*
 * Composes small canvases in code and turns each into a sprite at the board's cell scale. A flash
 * frame is layered: the halo and core are drawn once per table on separate canvases, because rays
 * and an optional ring go between them, and shards go on top. Variation comes from integer
 * remainders of the breaking order, not a random source, so a given line count and order give the
 * same picture every time.
 */
#include "game/art/EffectPainter.h"

#include <cmath>

#include "engine/render/PixelCanvas.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"

namespace Quarn::EffectPainter {

using engine::BlendMode;
using engine::Color;
using engine::kDeg2Rad;
using engine::Paint;
using engine::PixelCanvas;
using engine::Shape;
using engine::Vec2;
using namespace ArtPalette;  // the colours, by name

namespace {

constexpr float kPpu = float(ArtBook::kCellPixels);
// Half of this, 88 pixels, is the limit for anything drawn around the centre: ray tips reach at
// most 85, shard tips 85 before their rim, and sparks 86.
constexpr int kFlashPixels = 176;  // over a cell, so the burst spills onto neighbours
constexpr Vec2 kFlashCentre{kFlashPixels / 2.0f, kFlashPixels / 2.0f};

struct FlashStyle {
    Color core, glow, splinter;
    int splinters;
    float reach;  // splinter tip distance from the centre, pixels
    bool ring;    // a shock ring for multi-line clears
};

// Any count other than 1 or 2, zero included, takes the richest style.
FlashStyle StyleFor(int lines) {
    switch (lines) {
        case 1:
            return {kCream, kGoldLight, kSunlight, 6, 72, false};
        case 2:
            return {kIceWhite, kAqua, kIce, 7, 78, true};
        default:
            return {kCream, kGold, kGoldLight, 8, 85, true};
    }
}

// An offset, not a point. The sine is negated because canvas y runs down, so Polar(90, 10) is (0,
// -10), straight up.
Vec2 Polar(float degrees, float radius) {
    return {std::cos(degrees * kDeg2Rad) * radius, -std::sin(degrees * kDeg2Rad) * radius};
}

// The parts every frame of a table shares: the soft halo, and the bright cell-shaped core
// drawn over each frame's rays.
struct FlashLayers {
    PixelCanvas halo{kFlashPixels, kFlashPixels};
    PixelCanvas core{kFlashPixels, kFlashPixels};
};

FlashLayers DrawFlashLayers(const FlashStyle& s) {
    FlashLayers l;
    Shape cell = Shape::RoundedRect({kFlashCentre.x - 46, kFlashCentre.y - 46, 92, 92}, 20);
    l.halo.Glow(cell, 34, s.glow.WithAlpha(0.55f));
    l.core.Fill(cell, Paint::Radial(kFlashCentre, 66, s.core, s.glow));
    l.core.InnerGlow(cell, 17, kWhite.WithAlpha(0.9f));
    return l;
}

// Rays, shards, ring and sparks turn and reach with the order, so neighbouring cells of a
// line never flash alike and the line reads as a wave.
void DrawRays(PixelCanvas& c, const FlashStyle& s, int order) {
    const float turn = float(order) * 23.0f;
    for (int i = 0; i < s.splinters; ++i) {
        // The remainder adds 0 to 18 degrees of uneven spacing. With 6 splinters, order 1 and i 2,
        // the angle is 23 + 120 + 9 = 152 degrees, and the reach below is about 0.87 of 72, or 62
        // pixels.
        float a = turn + float(i) * 360.0f / float(s.splinters) + float((i * 37 + order * 11) % 19);
        float reach = s.reach * (0.8f + 0.2f * float((i * 5 + order * 3) % 4) / 3.0f);
        // The base corners lie 34 pixels out, inside the 46 pixel half-width of the core drawn
        // later, so the blunt end is covered.
        Shape ray = Shape::Polygon(
            {kFlashCentre + Polar(a - 10, 34), kFlashCentre + Polar(a, reach), kFlashCentre + Polar(a + 10, 34)});
        // The gradient's radius is this ray's own reach, so each ray fades out exactly at its tip,
        // whatever its length.
        c.Fill(ray, Paint::Radial(kFlashCentre, reach,
                                  {{0, kWhite}, {0.6f, s.glow.WithAlpha(0.9f)}, {1, s.glow.WithAlpha(0)}}));
    }
}

void DrawShards(PixelCanvas& c, const FlashStyle& s, int order) {
    // The extra half step, 30 degrees for 6 splinters, sets the shards between the rays before the
    // remainders shift both.
    const float turn = float(order) * 23.0f + 180.0f / float(s.splinters);
    for (int i = 0; i < s.splinters; ++i) {
        float a = turn + float(i) * 360.0f / float(s.splinters) + float((i * 29 + order * 7) % 23);
        float at = 54.0f + float((i * 3 + order) % 4) * 5.0f;
        float len = 11.0f + float((i + order) % 3) * 2.5f;
        Vec2 p = kFlashCentre + Polar(a, at);
        Shape shard = Shape::Polygon(
            {p + Polar(a, len), p + Polar(a + 100, 4), p + Polar(a + 180, len * 0.6f), p + Polar(a - 80, 5)}, 1);
        c.Fill(shard.Grow(1.5f), s.glow);
        c.Fill(shard, s.splinter);
    }
    for (int i = 0; i < 3; ++i) {
        float a = turn * 1.7f + 50.0f + float(i) * 120.0f;
        // For any order the three sparks take the distances 64, 70 and 76 once each, since order +
        // i covers every remainder of 3.
        Vec2 p = kFlashCentre + Polar(a, 64.0f + float((order + i) % 3) * 6.0f);
        Shape spark = Shape::Star(p, 4, 10, 2.5f, float(order) * 10);
        c.Glow(spark, 7, s.glow.WithAlpha(0.7f), BlendMode::Screen);
        c.Fill(spark, kWhite);
    }
}

void DrawRing(PixelCanvas& c, const FlashStyle& s, int order) {
    float radius = 60.0f + float(order % 4) * 4.0f;
    c.Fill(Shape::Ring(kFlashCentre, radius, 5), s.glow.WithAlpha(0.7f));
    c.Fill(Shape::Ring(kFlashCentre, radius, 2), kWhite.WithAlpha(0.9f));
}

}  // namespace

std::vector<std::shared_ptr<engine::Sprite>> PaintWoodyFrames(int lines) {
    const FlashStyle style = StyleFor(lines);
    const FlashLayers layers = DrawFlashLayers(style);
    std::vector<std::shared_ptr<engine::Sprite>> frames;
    frames.reserve(kWoodyFrameCount);
    for (int order = 0; order < kWoodyFrameCount; ++order) {
        // Each frame starts from a copy of the halo; drawing into the shared layer would pile up
        // the rays of earlier frames.
        PixelCanvas c = layers.halo;
        DrawRays(c, style, order);
        if (style.ring) DrawRing(c, style, order);
        c.Draw(layers.core);
        DrawShards(c, style, order);
        frames.push_back(c.ToSprite(kPpu));
    }
    return frames;
}

std::shared_ptr<engine::Sprite> PaintShard() {
    PixelCanvas c(40, 40);
    Shape shard = Shape::Polygon({{6, 12}, {22, 3}, {36, 15}, {27, 36}, {11, 30}}, 2);
    c.Fill(shard.Translate({0, 2}), kBlack.WithAlpha(0.25f));
    c.Fill(shard, Paint::Linear({6, 3}, kWhite, {30, 36}, kSilver));
    // A lit facet so the spinning splinter glints.
    c.Fill(Shape::Polygon({{8, 12}, {22, 5}, {24, 19}}, 1), kWhite.WithAlpha(0.9f));
    c.Stroke(shard, 1.5f, kWhite.WithAlpha(0.8f));
    return c.ToSprite(kPpu);
}

std::shared_ptr<engine::Sprite> PaintBomb() {
    const int size = 205;  // 1.6 units
    PixelCanvas c(size, size);
    const Vec2 centre{90, 122};
    const float r = 72;
    Shape body = Shape::Circle(centre, r);
    c.DropShadow(body, {3, 6}, 10, kShadow.WithAlpha(0.45f));
    // The cap: a metal collar tilted towards the fuse.
    Vec2 capAt = centre + Polar(48, r - 7);
    // Painted before the body, which then covers the collar's inner end.
    Shape cap = Shape::RoundedRect({capAt.x - 25, capAt.y - 18, 50, 34}, 8).Rotate(-42, capAt);
    c.Fill(cap.Grow(3), kIron);
    c.Fill(cap, Paint::Linear(capAt + Vec2{-20, -16}, kFrost, capAt + Vec2{18, 16}, kSteel));
    // The round body with a cartoon sheen.
    c.Fill(body.Grow(3), kIron);
    c.Fill(body, Paint::Radial(centre + Vec2{-22, -26}, r * 1.45f, {{0, kIronLight}, {0.45f, kIronMid}, {1, kIron}}));
    c.InnerGlow(body, 10, kSteelGlow.WithAlpha(0.35f));
    c.Fill(Shape::Ellipse(centre + Vec2{-26, -30}, {22, 14}).Rotate(35, centre + Vec2{-26, -30}),
           kWhite.WithAlpha(0.55f));
    c.Fill(Shape::Circle(centre + Vec2{-44, -8}, 5), kWhite.WithAlpha(0.4f));
    // The fuse: a curled cord from the cap with a spark at its end.
    Vec2 fuseFrom = capAt + Polar(48, 16);
    // Joined into one shape so the edge colour, drawn from its grown copy, runs round both pieces
    // without a seam where they meet.
    Shape fuse = Shape::Arc(fuseFrom + Vec2{22, 2}, 24, 11, 100, 185)
                     .Union(Shape::Capsule(fuseFrom + Vec2{22, -22}, fuseFrom + Vec2{36, -30}, 5.5f));
    c.Fill(fuse.Grow(2), kFuseEdge);
    c.Fill(fuse, kFuse);
    // Works out near (182, 30). The star's 19 pixel points end at about x 201 on a 205 pixel
    // canvas, so moving the cap or fuse further right would clip them.
    Vec2 spark = fuseFrom + Vec2{38, -32};
    c.Glow(Shape::Circle(spark, 8), 14, kAmber.WithAlpha(0.85f), BlendMode::Screen);
    c.Fill(Shape::Star(spark, 8, 19, 7, 12, 2), kGold);
    c.Fill(Shape::Star(spark, 8, 11, 4.5f, 35, 1), kGlint);
    return c.ToSprite(kPpu);
}

}  // namespace Quarn::EffectPainter
