#include "game/art/LetteringPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/PixelCanvas.h"
#include "game/art/ArtPalette.h"

namespace Quarn::LetteringPainter {

using engine::BlendMode;
using engine::Color;
using engine::Font;
using engine::Paint;
using engine::PixelCanvas;
using engine::Rect;
using engine::Shape;
using engine::Vec2;
using namespace ArtPalette;  // the colours, by name

namespace {

// Glyph coverage over the whole canvas, one float per pixel.
struct CoverageMask {
    int width = 0, height = 0;
    std::vector<float> coverage;
    Rect inked;  // bounds of the non-zero pixels
    // Outside the canvas: the nearest edge pixel's value (for distances), else nothing.
    bool extendEdges = false;

    float At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            if (!extendEdges) return 0;
            x = std::clamp(x, 0, width - 1);
            y = std::clamp(y, 0, height - 1);
        }
        return coverage[size_t(y) * size_t(width) + size_t(x)];
    }
    // Bilinear between pixel centres.
    float Sample(Vec2 p) const {
        float fx = p.x - 0.5f, fy = p.y - 0.5f;
        int x = Floor(fx), y = Floor(fy);
        float tx = fx - float(x), ty = fy - float(y);
        float c00, c10, c01, c11;
        if (x >= 0 && y >= 0 && x + 1 < width && y + 1 < height) {
            const float* row = &coverage[size_t(y) * size_t(width) + size_t(x)];
            c00 = row[0], c10 = row[1], c01 = row[width], c11 = row[width + 1];
        } else {
            c00 = At(x, y), c10 = At(x + 1, y), c01 = At(x, y + 1), c11 = At(x + 1, y + 1);
        }
        float top = engine::Lerp(c00, c10, tx);
        float bottom = engine::Lerp(c01, c11, tx);
        return engine::Lerp(top, bottom, ty);
    }
    // std::floor for the canvas's range, without the library call baseline x86-64 makes of it.
    static int Floor(float v) {
        int i = int(v);
        return i - (float(i) > v ? 1 : 0);
    }
};

CoverageMask RasterizeWord(const Font& font, std::string_view word, float ppem, int outline, Vec2 pen, int w, int h) {
    CoverageMask m{w, h, std::vector<float>(size_t(w) * size_t(h), 0.0f), {}};
    int minX = w, minY = h, maxX = 0, maxY = 0;
    uint32_t prev = 0;
    for (size_t i = 0; i < word.size();) {
        uint32_t cp = engine::NextCodepoint(word, i);
        if (prev) pen.x += font.Kerning(prev, cp) * ppem;
        engine::GlyphBitmap g = font.Rasterize(cp, ppem, outline);
        int ox = int(std::lround(pen.x)) + g.offsetX, oy = int(std::lround(pen.y)) + g.offsetY;
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < g.width; ++x) {
                int cx = ox + x, cy = oy + y;
                float c = float(g.coverage[size_t(y) * size_t(g.width) + size_t(x)]) / 255.0f;
                if (c <= 0 || cx < 0 || cy < 0 || cx >= w || cy >= h) continue;
                float& dst = m.coverage[size_t(cy) * size_t(w) + size_t(cx)];
                dst = std::max(dst, c);
                minX = std::min(minX, cx), minY = std::min(minY, cy);
                maxX = std::max(maxX, cx), maxY = std::max(maxY, cy);
            }
        }
        pen.x += font.Advance(cp) * ppem;
        prev = cp;
    }
    if (maxX >= minX) m.inked = {float(minX - 1), float(minY - 1), float(maxX - minX + 3), float(maxY - minY + 3)};
    return m;
}

// Euclidean distance (pixels) from each pixel centre to the nearest inked one, by the
// separable squared-distance transform of Felzenszwalb and Huttenlocher.
void DistanceTransform1D(const std::vector<float>& f, int n, std::vector<float>& d, std::vector<int>& v,
                         std::vector<float>& z) {
    constexpr float kInf = 1e20f;
    int k = 0;
    v[0] = 0;
    z[0] = -kInf, z[1] = kInf;
    for (int q = 1; q < n; ++q) {
        auto meet = [&](int p) {
            return ((f[size_t(q)] + float(q * q)) - (f[size_t(p)] + float(p * p))) / float(2 * (q - p));
        };
        float s;
        while ((s = meet(v[size_t(k)])) <= z[size_t(k)]) --k;  // z[0] is -infinity, so this stops
        ++k;
        v[size_t(k)] = q, z[size_t(k)] = s, z[size_t(k) + 1] = kInf;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[size_t(k) + 1] < float(q)) ++k;
        int p = v[size_t(k)];
        d[size_t(q)] = float((q - p) * (q - p)) + f[size_t(p)];
    }
}

CoverageMask DistanceOutside(const CoverageMask& m) {
    const int w = m.width, h = m.height, n = std::max(w, h);
    std::vector<float> f(static_cast<size_t>(n)), d(static_cast<size_t>(n)), z(static_cast<size_t>(n) + 1);
    std::vector<int> v(static_cast<size_t>(n));
    CoverageMask out{w, h, std::vector<float>(size_t(w) * size_t(h)), m.inked, true};
    for (size_t i = 0; i < out.coverage.size(); ++i) out.coverage[i] = m.coverage[i] >= 0.5f ? 0.0f : 1e20f;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[size_t(y)] = out.coverage[size_t(y) * size_t(w) + size_t(x)];
        DistanceTransform1D(f, h, d, v, z);
        for (int y = 0; y < h; ++y) out.coverage[size_t(y) * size_t(w) + size_t(x)] = d[size_t(y)];
    }
    for (int y = 0; y < h; ++y) {
        float* row = &out.coverage[size_t(y) * size_t(w)];
        std::copy(row, row + w, f.begin());
        DistanceTransform1D(f, w, d, v, z);
        for (int x = 0; x < w; ++x) row[x] = std::sqrt(d[size_t(x)]);
    }
    return out;
}

// Bilinear samples of a grid whose neighbours differ by at most 1 (a distance transform's, or
// coverage) change by at most 1 per pixel along each axis: by at most sqrt 2 in all.
constexpr float kBilinearBound = 1.4143f;

// The letters grown by `pixels`, from their outside distance (which is 0 inside).
Shape GrownShape(std::shared_ptr<const CoverageMask> distance, float pixels) {
    Rect b = distance->inked;
    Rect bounds{b.x - pixels - 2, b.y - pixels - 2, b.width + 2 * pixels + 4, b.height + 2 * pixels + 4};
    return Shape([m = std::move(distance), pixels](Vec2 p) { return m->Sample(p) - 0.5f - pixels; }, bounds,
                 kBilinearBound);
}

// A mask as a Shape: its "distance" is 0.5 - coverage, which the canvas turns straight back
// into that coverage. Good for fills and clips, not for growing or blurring.
Shape MaskShape(std::shared_ptr<const CoverageMask> mask) {
    Rect bounds = mask->inked;
    return Shape([m = std::move(mask)](Vec2 p) { return 0.5f - m->Sample(p); }, bounds, kBilinearBound);
}

void Sparkle(PixelCanvas& c, Vec2 at, float size) {
    Shape s = Shape::Star(at, 4, size, size * 0.28f, 0);
    c.Glow(s, size * 0.7f, kGlint.WithAlpha(0.7f), BlendMode::Screen);
    c.Fill(s, kWhite);
}

}  // namespace

std::shared_ptr<engine::Sprite> PaintWord(std::string_view word, float ppem, const LetterStyle& style,
                                          float pixelsPerUnit) {
    std::shared_ptr<const Font> font = Font::Default(engine::FontWeight::Bold);
    if (!font || word.empty()) return nullptr;
    const int outline = std::max(3, int(ppem * 0.062f));
    const float drop = ppem * 0.07f;
    const float pad = float(outline) + ppem * 0.16f;
    const int w = int(std::ceil(font->MeasureLine(word) * ppem + 2 * pad));
    const float capTop = ppem * 0.1f;  // DejaVu's cap height sits a tenth of an em below the ascent
    const int h = int(std::ceil((font->ascent() - 0.0f) * ppem - capTop + 2 * pad + drop + ppem * 0.06f));
    const Vec2 pen{pad, pad + font->ascent() * ppem - capTop};

    auto fill = std::make_shared<const CoverageMask>(RasterizeWord(*font, word, ppem, 0, pen, w, h));
    const Shape letters = MaskShape(fill);
    auto distance = std::make_shared<const CoverageMask>(DistanceOutside(*fill));
    const Shape outlined = GrownShape(distance, float(outline));
    // A light rim around the outline and the 3D edge, so dark outlines read on dark backdrops.
    const Shape rim = GrownShape(distance, float(outline) + drop * 0.5f + ppem * 0.022f).Translate({0, drop * 0.5f});
    const Rect ink = fill->inked;

    PixelCanvas c(w, h);
    // Shadow and the letters' 3D edge, then the outline over it.
    c.FillSoft(rim.Translate({0, ppem * 0.04f}), ppem * 0.025f, kShadow.WithAlpha(0.35f));
    c.Fill(rim, kWhite.WithAlpha(0.92f));
    c.Fill(outlined.Translate({0, drop}), engine::Lerp(style.outline, kBlack, 0.35f));
    c.Fill(outlined, style.outline);
    c.Fill(letters, Paint::Linear({0, ink.y}, {0, ink.yMax()},
                                  {{0, engine::Lerp(style.top, kWhite, 0.35f)}, {0.3f, style.top}, {1, style.bottom}}));
    // Gloss across the upper part of the letters.
    Shape band = Shape::Rectangle({ink.x, ink.y, ink.width, ink.height * 0.42f});
    c.Fill(band,
           Paint::Linear({0, ink.y}, kWhite.WithAlpha(0.55f), {0, ink.y + ink.height * 0.42f}, kWhite.WithAlpha(0.08f)),
           letters);
    Sparkle(c, {ink.x + ppem * 0.08f, ink.y + ppem * 0.1f}, ppem * 0.16f);
    Sparkle(c, {ink.xMax() - ppem * 0.12f, ink.yMax() - ppem * 0.08f}, ppem * 0.11f);
    return c.ToSprite(pixelsPerUnit);
}

}  // namespace Quarn::LetteringPainter
