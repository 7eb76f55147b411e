/*
 * Rasterizes shapes given as signed distances (negative inside) into a float buffer of
 * premultiplied RGBA, and composites, scales, blurs and converts such buffers. The shape effects
 * turn a distance into coverage, multiply it into a paint's colour and hand the result to Blend.
 * They walk the canvas in tiles, where a distance bound at the tile's centre often settles the
 * whole tile without evaluating its pixels. Straight alpha appears at the borders only: colours
 * and textures are premultiplied on the way in and divided by alpha on the way out.
 */
#include "engine/render/PixelCanvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Anti-aliased coverage of a pixel whose centre is `d` pixels from the edge.
float Hard(float d) { return Clamp01(0.5f - d); }

// Where erfc in float is exactly 2 (below) and exactly 0 (above); the library call is skipped
// there. A test checks both against the library.
constexpr float kErfcTwoBelow = -3.8326f, kErfcZeroAbove = 10.051f;

// Coverage of an edge blurred by a gaussian of `sigma` (exact for straight edges).
float Soft(float d, float sigma) {
    // So narrow a blur is treated as a plain anti-aliased edge, which also keeps a sigma of zero
    // out of the division below.
    if (sigma < 0.35f) return Hard(d);
    const float x = d / (sigma * 1.41421356f);
    if (x < kErfcTwoBelow) return 1;
    if (x > kErfcZeroAbove) return 0;
    // The gaussian's integral up to the edge: 0.5 on the edge itself, about 0.16 one sigma outside
    // and 0.84 one sigma inside.
    return 0.5f * std::erfc(x);
}

// Tiles of kTile x kTile pixels are settled at once when a shape's distance bound allows.
constexpr int kTile = 8;

// How far a distance evaluated in float may stray from the true one.
float Slack(float d) { return 1e-3f + 1e-5f * std::abs(d); }

// Distances a tile's pixels may have, from the shape's value at the tile's centre: every
// pixel centre lies within `radius` of it. Unbounded when the shape has no known bound.
struct Reach {
    float lo, hi;
    bool known;
};
Reach DistanceRange(const Shape& shape, Vec2 centre, float radius) {
    // A Lipschitz constant of zero or less stands for a shape without a known bound; callers then
    // have to work pixel by pixel.
    if (shape.lipschitz() <= 0) return {0, 0, false};
    const float d = shape.Distance(centre);
    // The distance can change by at most the constant times the way travelled. With constant 1, a
    // full tile (radius 4.95) and d = 10 give about 5.05 to 14.95, so a hard edge leaves the tile
    // uncovered.
    const float spread = shape.lipschitz() * radius + Slack(d);
    return {d - spread, d + spread, true};
}

// Visits the pixels of [x0, x1) x [y0, y1) tile by tile, skipping the tiles `tile` settles as
// uncovered; `pixel(x, y, cover)` gets the tile's cover with each of its pixels.
template <class TileFn, class PixelFn>
void EachTile(int x0, int y0, int x1, int y1, TileFn&& tile, PixelFn&& pixel) {
    for (int ty = y0; ty < y1; ty += kTile) {
        const int ty1 = std::min(ty + kTile, y1);
        for (int tx = x0; tx < x1; tx += kTile) {
            const int tx1 = std::min(tx + kTile, x1);
            // The tile's middle, and the farthest pixel centre from it.
            const Vec2 centre{float(tx + tx1) * 0.5f, float(ty + ty1) * 0.5f};
            // Pixel centres span one less than the tile's width: a full tile has 7 x 7, hence a
            // radius of 0.5 * sqrt(98) = 4.95. Tiles cut short at the right or bottom get a
            // smaller radius.
            const int w = tx1 - tx - 1, h = ty1 - ty - 1;
            const TileCover cover = tile(centre, 0.5f * std::sqrt(float(w * w + h * h)));
            if (cover == TileCover::None) continue;
            for (int y = ty; y < ty1; ++y)
                for (int x = tx; x < tx1; ++x) pixel(x, y, cover);
        }
    }
}

// A tile's coverage by a hard edge: none, full, or to be worked out pixel by pixel.
TileCover HardCover(const Shape& shape, Vec2 centre, float radius) {
    const Reach r = DistanceRange(shape, centre, radius);
    if (!r.known) return TileCover::Partial;
    // The thresholds are those of Hard, which reaches 0 at d = 0.5 and 1 at d = -0.5. They must
    // change together, or tiles would show as blocks along the edge.
    if (r.lo >= 0.5f) return TileCover::None;
    if (r.hi <= -0.5f) return TileCover::Full;
    return TileCover::Partial;
}

// A tile's coverage by an edge blurred by `sigma`, as Soft computes it.
TileCover SoftCover(const Shape& shape, float sigma, Vec2 centre, float radius) {
    // Same switch as in Soft, so that a tile and its pixels follow the same formula.
    if (sigma < 0.35f) return HardCover(shape, centre, radius);
    const Reach r = DistanceRange(shape, centre, radius);
    if (!r.known) return TileCover::Partial;
    // A little inside the thresholds, for the rounding of the division.
    const float scale = sigma * 1.41421356f * 1.001f;
    if (r.lo > kErfcZeroAbove * scale) return TileCover::None;
    if (r.hi < kErfcTwoBelow * scale) return TileCover::Full;
    return TileCover::Partial;
}

Color Premultiply(Color c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

// One horizontal box pass of radius r over rows of premultiplied RGBA; outside is transparent.
void BoxPass(const std::vector<float>& src, std::vector<float>& dst, int w, int h, int r, bool horizontal) {
    // A running sum makes the cost independent of r. The sum subtracts samples behind the write
    // position, so src and dst must be different buffers.
    int len = horizontal ? w : h, lines = horizontal ? h : w;
    float inv = 1.0f / float(2 * r + 1);
    for (int line = 0; line < lines; ++line) {
        auto index = [&](int i) { return horizontal ? (size_t(line) * w + i) * 4 : (size_t(i) * w + line) * 4; };
        float sum[4] = {0, 0, 0, 0};
        // Holds the first r samples; the step for i = 0 adds sample r and completes the first
        // window. With r = 1, the row 0, 3, 0 becomes 1, 1, 1.
        for (int i = 0; i < std::min(r, len); ++i)
            for (int c = 0; c < 4; ++c) sum[c] += src[index(i) + c];
        for (int i = 0; i < len; ++i) {
            int add = i + r, sub = i - r - 1;
            if (add < len)
                for (int c = 0; c < 4; ++c) sum[c] += src[index(add) + c];
            if (sub >= 0)
                for (int c = 0; c < 4; ++c) sum[c] -= src[index(sub) + c];
            // Adding and subtracting floats can leave a sum slightly below zero. The divisor stays
            // 2r + 1 near the ends, so content fades out towards the border.
            for (int c = 0; c < 4; ++c) dst[index(i) + c] = std::max(0.0f, sum[c] * inv);
        }
    }
}

}  // namespace

// Sizes below 1 become 1, so there is at least one pixel for the clamped lookups elsewhere. The
// canvas starts transparent.
PixelCanvas::PixelCanvas(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), px_(size_t(width_) * height_ * 4, 0.0f) {}

void PixelCanvas::Clear(Color color) {
    Color p = Premultiply(color);
    for (size_t i = 0; i < px_.size(); i += 4) {
        px_[i] = p.r;
        px_[i + 1] = p.g;
        px_[i + 2] = p.b;
        px_[i + 3] = p.a;
    }
}

// Returns a half-open pixel range, generous by up to a pixel or so: x from 2.5 to 6.5 with pad 1
// gives x0 = 1 and x1 = 9. Bounds off the canvas give x1 <= x0 or y1 <= y0, over which the
// callers' loops do nothing.
PixelCanvas::Span PixelCanvas::Clip(const Rect& b, float pad) const {
    Span s;
    s.x0 = std::max(0, int(std::floor(b.x - pad)));
    s.y0 = std::max(0, int(std::floor(b.y - pad)));
    s.x1 = std::min(width_, int(std::ceil(b.xMax() + pad)) + 1);
    s.y1 = std::min(height_, int(std::ceil(b.yMax() + pad)) + 1);
    return s;
}

inline void PixelCanvas::Blend(int x, int y, Color s, float coverage, BlendMode mode) {
    if (coverage <= 0) return;
    // The source is premultiplied, so coverage scales its colour and alpha alike.
    s = {s.r * coverage, s.g * coverage, s.b * coverage, s.a * coverage};
    float* d = At(x, y);
    switch (mode) {
        case BlendMode::Normal:
            // Half-covered opaque red over opaque blue: s = (0.5, 0, 0, 0.5) gives (0.5, 0, 0.5,
            // 1).
            d[0] = s.r + d[0] * (1 - s.a);
            d[1] = s.g + d[1] * (1 - s.a);
            d[2] = s.b + d[2] * (1 - s.a);
            d[3] = s.a + d[3] * (1 - s.a);
            break;
        case BlendMode::Add:
            // Sums can exceed 1, so they are capped here.
            d[0] = std::min(1.0f, d[0] + s.r);
            d[1] = std::min(1.0f, d[1] + s.g);
            d[2] = std::min(1.0f, d[2] + s.b);
            d[3] = std::min(1.0f, d[3] + s.a);
            break;
        case BlendMode::Multiply:
            // The second term shows the source where the destination is transparent, the third
            // keeps the destination where the source is. Colours read the old d[3], so alpha has
            // to be written last.
            d[0] = s.r * d[0] + s.r * (1 - d[3]) + d[0] * (1 - s.a);
            d[1] = s.g * d[1] + s.g * (1 - d[3]) + d[1] * (1 - s.a);
            d[2] = s.b * d[2] + s.b * (1 - d[3]) + d[2] * (1 - s.a);
            d[3] = s.a + d[3] * (1 - s.a);
            break;
        case BlendMode::Screen:
            d[0] = s.r + d[0] - s.r * d[0];
            d[1] = s.g + d[1] - s.g * d[1];
            d[2] = s.b + d[2] - s.b * d[2];
            d[3] = s.a + d[3] - s.a * d[3];
            break;
        case BlendMode::Behind: {
            // Only the part the destination leaves open is filled. Taken before d[3] changes.
            float k = 1 - d[3];
            d[0] += s.r * k;
            d[1] += s.g * k;
            d[2] += s.b * k;
            d[3] += s.a * k;
            break;
        }
        case BlendMode::Erase:
            // The source's alpha alone decides how much is removed; its colour has no effect.
            for (int c = 0; c < 4; ++c) d[c] *= 1 - s.a;
            break;
    }
}

template <class CoverageFn, class TileFn>
void PixelCanvas::PaintCoverage(const Rect& bounds, float pad, const engine::Paint& paint, BlendMode mode,
                                CoverageFn&& coverage, TileFn&& tile) {
    // The tile callback may answer Partial whenever it is unsure, but None and Full must hold for
    // the whole tile, since the pixels are then not checked.
    Span s = Clip(bounds, pad);
    bool solid = paint.isSolid();
    // Evaluated once for solid paints; for gradients the value goes unused and the paint is
    // sampled per pixel.
    Color solidColor = paint.PremultipliedAt({});
    EachTile(s.x0, s.y0, s.x1, s.y1, tile, [&](int x, int y, TileCover cover) {
        // Distances and gradients are taken at the pixel's centre.
        Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
        float cov = cover == TileCover::Full ? 1.0f : coverage(p);
        if (cov <= 0) return;
        Blend(x, y, solid ? solidColor : paint.PremultipliedAt(p), cov, mode);
    });
}

// The pad of 1 takes in the half pixel by which an anti-aliased edge reaches outside the bounds.
void PixelCanvas::Fill(const Shape& shape, const engine::Paint& paint, BlendMode mode) {
    PaintCoverage(
        shape.bounds(), 1, paint, mode, [&](Vec2 p) { return Hard(shape.Distance(p)); },
        [&](Vec2 centre, float radius) { return HardCover(shape, centre, radius); });
}

void PixelCanvas::Fill(const Shape& shape, const engine::Paint& paint, const Shape& clip, BlendMode mode) {
    PaintCoverage(
        shape.Intersect(clip).bounds(), 1, paint, mode,
        [&](Vec2 p) {
            // The two coverages are multiplied, so a pixel half inside both gets 0.25. The clip's
            // distance is evaluated only where the shape covers something.
            float c = Hard(shape.Distance(p));
            return c > 0 ? c * Hard(clip.Distance(p)) : 0.0f;
        },
        [&](Vec2 centre, float radius) {
            const TileCover a = HardCover(shape, centre, radius);
            if (a == TileCover::None) return a;
            const TileCover b = HardCover(clip, centre, radius);
            if (b == TileCover::None) return b;
            // Full needs both to be full; a tile that either shape misses has already returned
            // None.
            return a == TileCover::Full && b == TileCover::Full ? TileCover::Full : TileCover::Partial;
        });
}

void PixelCanvas::Stroke(const Shape& shape, float width, const engine::Paint& paint, BlendMode mode) {
    // The outline is itself a shape, so a stroke gets the same anti-aliasing and tile skipping as
    // a fill.
    Fill(shape.Outline(width), paint, mode);
}

// Three sigma outside a straight edge the coverage has dropped to about 0.001, so the pad cuts off
// next to nothing.
void PixelCanvas::FillSoft(const Shape& shape, float sigma, const engine::Paint& paint, BlendMode mode) {
    PaintCoverage(
        shape.bounds(), 3 * sigma + 1, paint, mode, [&](Vec2 p) { return Soft(shape.Distance(p), sigma); },
        [&](Vec2 centre, float radius) { return SoftCover(shape, sigma, centre, radius); });
}

void PixelCanvas::DropShadow(const Shape& shape, Vec2 offset, float blur, Color color, float spread) {
    // The blur is a width of two sigma: a blur of 10 gives a sigma of 5. Spread enlarges the shape
    // before it is softened. The shape itself is not drawn, so it has to be filled afterwards to
    // lie on top.
    FillSoft(shape.Translate(offset).Grow(spread), blur * 0.5f, color);
}

void PixelCanvas::Glow(const Shape& shape, float radius, Color color, BlendMode mode) {
    // A radius of 20 grows the shape by 6 and blurs it with sigma 7, so the glow is at half
    // strength 6 pixels outside the edge.
    FillSoft(shape.Grow(radius * 0.3f), radius * 0.35f, color, mode);
}

void PixelCanvas::InnerShadow(const Shape& shape, Vec2 offset, float blur, Color color) {
    float sigma = blur * 0.5f;
    const Shape moved = shape.Translate(offset);
    PaintCoverage(
        shape.bounds(), 1, color, BlendMode::Normal,
        [&](Vec2 p) {
            float inside = Hard(shape.Distance(p));
            // The shadow is what the softened, moved shape leaves uncovered within the original.
            // With offset (0, 4), a pixel 1 below a flat top edge lies 3 outside the moved shape
            // and is therefore mostly shaded.
            return inside > 0 ? inside * (1 - Soft(shape.Distance(p - offset), sigma)) : 0.0f;
        },
        [&](Vec2 centre, float radius) {
            if (HardCover(shape, centre, radius) == TileCover::None) return TileCover::None;
            // Deep inside the moved edge the shadow is exactly nothing.
            if (SoftCover(moved, sigma, centre, radius) == TileCover::Full) return TileCover::None;
            return TileCover::Partial;
        });
}

void PixelCanvas::InnerGlow(const Shape& shape, float width, Color color, BlendMode mode) {
    // The floor keeps sigma above the limit at which Soft turns into a hard edge.
    float sigma = std::max(0.5f, width / 3);
    // Used for settling tiles only; the pixels use d + width as the distance to this shrunken
    // shape.
    const Shape deep = shape.Grow(-width);
    PaintCoverage(
        shape.bounds(), 1, color, mode,
        [&](Vec2 p) {
            float d = shape.Distance(p);
            float inside = Hard(d);
            // With width 6, sigma is 2: the glow is almost full near the edge, half at 6 pixels
            // deep and almost gone at 12.
            return inside > 0 ? inside * (1 - Soft(d + width, sigma)) : 0.0f;
        },
        [&](Vec2 centre, float radius) {
            if (HardCover(shape, centre, radius) == TileCover::None) return TileCover::None;
            // Full cover by the shrunken shape makes the 1 - Soft factor zero, so the tile gets no
            // glow.
            if (SoftCover(deep, sigma, centre, radius) == TileCover::Full) return TileCover::None;
            return TileCover::Partial;
        });
}

void PixelCanvas::Bevel(const Shape& shape, float width, Color light, Color dark, float lightDegrees) {
    if (width <= 0) return;
    // The sine is negated because canvas y points down: 90 degrees gives (0, -1), light from
    // above.
    Vec2 toLight{std::cos(lightDegrees * kDeg2Rad), -std::sin(lightDegrees * kDeg2Rad)};
    Color pl = Premultiply(light), pd = Premultiply(dark);
    Span s = Clip(shape.bounds(), 1);
    // Only the band just inside the edge is shaded.
    auto band = [&](Vec2 centre, float radius) {
        const Reach r = DistanceRange(shape, centre, radius);
        // A shape without a known bound keeps its tiles, and the test per pixel below does the
        // sorting out.
        return r.known && (r.lo > 0.5f || r.hi < -width) ? TileCover::None : TileCover::Partial;
    };
    EachTile(s.x0, s.y0, s.x1, s.y1, band, [&](int x, int y, TileCover) {
        Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
        float d = shape.Distance(p);
        if (d > 0.5f || d < -width) return;
        const float h = 0.5f;
        // Differences across one pixel approximate the distance's gradient, which points outwards
        // across the nearest edge.
        Vec2 g{shape.Distance(p + Vec2{h, 0}) - shape.Distance(p - Vec2{h, 0}),
               shape.Distance(p + Vec2{0, h}) - shape.Distance(p - Vec2{0, h})};
        float len = g.Length();
        // The gradient can vanish, for example at the centre of a symmetric shape; there is no
        // direction to shade by, and the division below needs a length.
        if (len == 0) return;
        // The cosine between the outward direction and the light: 1 facing it, -1 facing away, 0
        // side-on, where neither colour is drawn.
        float facing = (g.x * toLight.x + g.y * toLight.y) / len;
        float t = Clamp01(1 + d / width);
        // Smoothstep fades the shading from the edge inwards: with width 4, d = -2 gives t = 0.5
        // and a factor of 0.5, and d = -4 gives 0.
        float cov = Hard(d) * t * t * (3 - 2 * t);
        if (facing > 0) Blend(x, y, pl, cov * facing, BlendMode::Normal);
        if (facing < 0) Blend(x, y, pd, cov * -facing, BlendMode::Normal);
    });
}

void PixelCanvas::Draw(const PixelCanvas& source, Vec2 offset, float opacity, BlendMode mode) {
    // Offsets are rounded to whole pixels, so the source is copied without resampling.
    int ox = int(std::lround(offset.x)), oy = int(std::lround(offset.y));
    int x0 = std::max(0, ox), y0 = std::max(0, oy);
    int x1 = std::min(width_, ox + source.width_), y1 = std::min(height_, oy + source.height_);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float* s = source.At(x - ox, y - oy);
            // In Add mode colour is added regardless of alpha, so a pixel with zero alpha still
            // goes through.
            if (s[3] <= 0 && mode != BlendMode::Add) continue;
            Blend(x, y, {s[0], s[1], s[2], s[3]}, opacity, mode);
        }
    }
}

PixelCanvas PixelCanvas::Halved() const {
    // Odd sizes round up: a width of 5 becomes 3, and the last column reads source column 4 twice
    // through the clamp below.
    PixelCanvas out((width_ + 1) / 2, (height_ + 1) / 2);
    for (int y = 0; y < out.height_; ++y) {
        for (int x = 0; x < out.width_; ++x) {
            float* d = out.At(x, y);
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const float* s = At(std::min(width_ - 1, 2 * x + dx), std::min(height_ - 1, 2 * y + dy));
                    // The new canvas starts at zero, so the four quarters add up to the mean.
                    // Premultiplied values keep transparent pixels from tinting it.
                    for (int c = 0; c < 4; ++c) d[c] += s[c] * 0.25f;
                }
        }
    }
    return out;
}

void PixelCanvas::DrawScaled(const PixelCanvas& source, Rect dest, float opacity, BlendMode mode) {
    if (dest.width <= 0 || dest.height <= 0) return;
    // Shrink by halves first so bilinear sampling never skips source pixels.
    const PixelCanvas* src = &source;
    PixelCanvas reduced(1, 1);
    // Stops once either side is within twice its target: 400 x 400 drawn at 50 x 50 is halved to
    // 200 and then to 100.
    while (float(src->width_) > 2 * dest.width && float(src->height_) > 2 * dest.height) {
        // Halved builds its result before the assignment replaces the canvas that src may point
        // to.
        reduced = src->Halved();
        src = &reduced;
    }
    float sx = float(src->width_) / dest.width, sy = float(src->height_) / dest.height;
    Span s = Clip(dest, 0);
    for (int y = s.y0; y < s.y1; ++y) {
        // Partial coverage of the destination's edge pixels keeps its edges smooth.
        float covY = Clamp01(std::min(float(y) + 1.0f, dest.yMax()) - std::max(float(y), dest.y));
        for (int x = s.x0; x < s.x1; ++x) {
            float covX = Clamp01(std::min(float(x) + 1.0f, dest.xMax()) - std::max(float(x), dest.x));
            float cov = covX * covY * opacity;
            if (cov <= 0) continue;
            // Maps the pixel's centre into the source; the last 0.5 makes whole numbers fall on
            // source pixel centres.
            float u = (float(x) + 0.5f - dest.x) * sx - 0.5f, v = (float(y) + 0.5f - dest.y) * sy - 0.5f;
            // Floor, since u and v can be negative at the left and top edges, where a cast alone
            // would round towards zero. The lookup then clamps to the border pixels.
            int iu = int(std::floor(u)), iv = int(std::floor(v));
            float fu = u - float(iu), fv = v - float(iv);
            auto texel = [&](int tx, int ty) {
                return src->At(std::clamp(tx, 0, src->width_ - 1), std::clamp(ty, 0, src->height_ - 1));
            };
            const float *a = texel(iu, iv), *b = texel(iu + 1, iv), *c = texel(iu, iv + 1), *d = texel(iu + 1, iv + 1);
            float out[4];
            for (int k = 0; k < 4; ++k)
                out[k] = (a[k] * (1 - fu) + b[k] * fu) * (1 - fv) + (c[k] * (1 - fu) + d[k] * fu) * fv;
            Blend(x, y, {out[0], out[1], out[2], out[3]}, cov, mode);
        }
    }
}

void PixelCanvas::Blur(float sigma) {
    if (sigma < 0.5f) return;
    // Three box passes approximate a gaussian. Their variances add up to ((2r + 1)^2 - 1) / 4,
    // which is solved here for r: sigma 5 gives 4.52, rounded to 5.
    int r = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) * 0.5f)));
    std::vector<float> tmp(px_.size());
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(px_, tmp, width_, height_, r, true);
        // The vertical pass writes back to px_, so the next round starts from this one's result.
        BoxPass(tmp, px_, width_, height_, r, false);
    }
}

void PixelCanvas::Tint(Color tint) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        // The pixels are premultiplied, so a lower tint alpha has to reduce the colours as well.
        px_[i] *= tint.r * tint.a;
        px_[i + 1] *= tint.g * tint.a;
        px_[i + 2] *= tint.b * tint.a;
        px_[i + 3] *= tint.a;
    }
}

PixelCanvas PixelCanvas::Silhouette(Color color) const {
    PixelCanvas out(width_, height_);
    Color p = Premultiply(color);
    for (size_t i = 0; i < px_.size(); i += 4) {
        // Only the source's alpha is used; its colours are replaced.
        float a = px_[i + 3];
        out.px_[i] = p.r * a;
        out.px_[i + 1] = p.g * a;
        out.px_[i + 2] = p.b * a;
        out.px_[i + 3] = p.a * a;
    }
    return out;
}

void PixelCanvas::DrawShadowOf(const PixelCanvas& source, Vec2 offset, float blur, Color color) {
    // The shadow canvas has the source's size, so blur that would reach past the source's borders
    // is cut off. The source itself is not drawn.
    PixelCanvas shadow = source.Silhouette(color);
    shadow.Blur(blur * 0.5f);
    Draw(shadow, offset);
}

Color PixelCanvas::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    const float* p = At(x, y);
    // Returning here also keeps a zero alpha out of the divisions that restore straight colour.
    if (p[3] <= 0) return Color::Clear();
    return {std::min(1.0f, p[0] / p[3]), std::min(1.0f, p[1] / p[3]), std::min(1.0f, p[2] / p[3]),
            std::min(1.0f, p[3])};
}

PixelCanvas PixelCanvas::FromTexture(const Texture& texture, Rect pixelRect) {
    const int x0 = std::clamp(int(std::lround(pixelRect.x)), 0, texture.width());
    const int y0 = std::clamp(int(std::lround(pixelRect.y)), 0, texture.height());
    // Using x0 as the lower limit keeps the range from turning negative and gives std::clamp
    // ordered limits, even for a negative width.
    const int x1 = std::clamp(int(std::lround(pixelRect.x + pixelRect.width)), x0, texture.width());
    const int y1 = std::clamp(int(std::lround(pixelRect.y + pixelRect.height)), y0, texture.height());
    PixelCanvas c(std::max(1, x1 - x0), std::max(1, y1 - y0));
    // An empty selection yields a single transparent pixel.
    if (x1 <= x0 || y1 <= y0) return c;
    const uint8_t* src = texture.pixels();
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = src + (size_t(y) * size_t(texture.width()) + size_t(x)) * 4;
            const float a = float(p[3]) / 255.0f;
            float* d = c.At(x - x0, y - y0);
            // The texture's bytes are read as straight alpha and premultiplied here.
            d[0] = float(p[0]) / 255.0f * a, d[1] = float(p[1]) / 255.0f * a, d[2] = float(p[2]) / 255.0f * a;
            d[3] = a;
        }
    }
    return c;
}

std::shared_ptr<Texture> PixelCanvas::ToTexture() const {
    TextureLevel img;
    img.width = width_;
    img.height = height_;
    img.pixels.resize(px_.size());
    // Rounds to nearest, so 0.5 becomes 128. The test for v > 0 also sends NaN to 0.
    auto byte = [](float v) { return v > 0 ? uint8_t(std::min(v, 1.0f) * 255.0f + 0.5f) : uint8_t(0); };
    for (size_t i = 0; i < px_.size(); i += 4) {
        float a = px_[i + 3];
        uint8_t ab = byte(a);
        img.pixels[i + 3] = ab;
        // An alpha that rounds to 0 leaves the colour bytes at zero from the resize, and skips
        // dividing by a zero alpha.
        if (ab == 0) continue;
        img.pixels[i] = byte(px_[i] / a);
        img.pixels[i + 1] = byte(px_[i + 1] / a);
        img.pixels[i + 2] = byte(px_[i + 2] / a);
    }
    // Has to run while img still owns the pixels, which are moved into the texture next.
    BleedTransparentColors(img);
    return std::make_shared<Texture>(width_, height_, std::move(img.pixels));
}

std::shared_ptr<Sprite> PixelCanvas::ToSprite(float pixelsPerUnit, Vec2 pivot, SpriteBorder border) const {
    return Sprite::Create(ToTexture(), pixelsPerUnit, pivot, border);
}

}  // namespace engine
