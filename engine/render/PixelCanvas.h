// PixelCanvas is the procedural drawing board the game's art is made on: a width x height
// image of premultiplied float RGBA (so layers composite exactly), with anti-aliased shapes
// (see Shape), gradients (see Paint), soft drop shadows and glows, inner shadows, bevels,
// blur, and compositing of one canvas onto another. When finished it becomes a Texture
// (straight alpha, colours bled into transparent texels) or directly a Sprite.
//
// Coordinates are pixels with the origin at the top left and y DOWN, as the image is stored;
// a pixel's centre is at (x + 0.5, y + 0.5). Calls draw in order, like layers: draw shadows
// first, then bodies, then highlights. The caller owns the canvas; it holds no shared state.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Paint.h"
#include "engine/render/Shape.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

// A tile of pixels as an edge covers it: not at all, wholly, or in part.
enum class TileCover { None, Full, Partial };

enum class BlendMode {
    Normal,    // source over destination
    Add,       // lighten by adding (glows, sparkles)
    Multiply,  // darken by the source colour where both are present
    Screen,    // lighten softly
    Behind,    // destination over source: paints only where the canvas is still transparent
    Erase,     // removes destination by the source's coverage
};

class PixelCanvas {
public:
    PixelCanvas(int width, int height);

    // A canvas of one pixel rectangle of `texture` (clipped to it), to draw finished art into
    // another picture.
    static PixelCanvas FromTexture(const Texture& texture, Rect pixelRect);

    int width() const { return width_; }
    int height() const { return height_; }

    void Clear(Color color = Color::Clear());

    // --- shapes ---
    void Fill(const Shape& shape, const Paint& paint, BlendMode mode = BlendMode::Normal);
    // Fills only where `clip` is (anti-aliased on both edges).
    void Fill(const Shape& shape, const Paint& paint, const Shape& clip, BlendMode mode = BlendMode::Normal);
    void Stroke(const Shape& shape, float width, const Paint& paint, BlendMode mode = BlendMode::Normal);
    // A fill whose edge is blurred as by a gaussian of `sigma` pixels.
    void FillSoft(const Shape& shape, float sigma, const Paint& paint, BlendMode mode = BlendMode::Normal);

    // --- effects (each is a layer drawn now) ---
    // The shape's soft shadow, moved by `offset` and grown by `spread`.
    void DropShadow(const Shape& shape, Vec2 offset, float blur, Color color, float spread = 0);
    // A soft halo of `radius` pixels around (and under) the shape.
    void Glow(const Shape& shape, float radius, Color color, BlendMode mode = BlendMode::Normal);
    // Shadow cast inside the shape by its edge, as if the shape were a hole lit from `offset`.
    void InnerShadow(const Shape& shape, Vec2 offset, float blur, Color color);
    // A soft band of `width` just inside the edge.
    void InnerGlow(const Shape& shape, float width, Color color, BlendMode mode = BlendMode::Normal);
    // Raised-edge shading: a band of `width` inside the edge, lit on the side facing
    // `lightDegrees` (counter-clockwise from +x; 90 = light from the top) and shaded opposite.
    void Bevel(const Shape& shape, float width, Color light, Color dark, float lightDegrees = 90);

    // --- whole canvases ---
    void Draw(const PixelCanvas& source, Vec2 offset = {}, float opacity = 1, BlendMode mode = BlendMode::Normal);
    // Draws `source` resampled into `dest` (box-filtered when shrinking, bilinear otherwise).
    void DrawScaled(const PixelCanvas& source, Rect dest, float opacity = 1, BlendMode mode = BlendMode::Normal);
    // Draws the soft shadow of everything on `source` (its alpha, in `color`).
    void DrawShadowOf(const PixelCanvas& source, Vec2 offset, float blur, Color color);
    // Gaussian-like blur (three box passes) of the whole canvas.
    void Blur(float sigma);
    // Multiplies every pixel (premultiplied) by `tint`.
    void Tint(Color tint);
    // A canvas of this one's alpha in one colour.
    PixelCanvas Silhouette(Color color) const;

    // --- results ---
    Color GetPixel(int x, int y) const;  // straight alpha
    std::shared_ptr<Texture> ToTexture() const;
    std::shared_ptr<Sprite> ToSprite(float pixelsPerUnit, Vec2 pivot = {0.5f, 0.5f}, SpriteBorder border = {}) const;

private:
    struct Span {
        int x0, y0, x1, y1;  // clipped pixel bounds, exclusive max
    };
    Span Clip(const Rect& bounds, float pad) const;
    // Composites premultiplied `src` scaled by `coverage` into pixel (x, y).
    void Blend(int x, int y, Color src, float coverage, BlendMode mode);
    // Paints every pixel near `bounds` by its coverage, tile by tile: `tile(centre, radius)`
    // settles a tile whose pixel centres all lie within `radius` of `centre` when it can.
    template <class CoverageFn, class TileFn>
    void PaintCoverage(const Rect& bounds, float pad, const Paint& paint, BlendMode mode, CoverageFn&& coverage,
                       TileFn&& tile);
    float* At(int x, int y) { return &px_[(size_t(y) * width_ + x) * 4]; }
    const float* At(int x, int y) const { return &px_[(size_t(y) * width_ + x) * 4]; }
    PixelCanvas Halved() const;

    int width_, height_;
    std::vector<float> px_;  // premultiplied RGBA, rows from the top
};

}  // namespace engine
