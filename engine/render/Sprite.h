// Sprite is a drawable piece of a texture: a pixel rectangle of a shared texture, a pivot
// (normalised, (0, 0) bottom left, (0.5, 0.5) centre), a pixels-per-unit density that sets its
// world size, and an optional 9-slice border (pixels kept unscaled at each edge when drawn
// sliced). Sprites are immutable values shared by std::shared_ptr between renderers.
//
// Pixel rectangles are in texture pixels with y growing DOWN from the top row, the way the
// image is stored; everything else about a sprite (pivot, border bottom/top) is y-up.
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// Edge widths in pixels, for 9-slicing.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const SpriteBorder&) const = default;
    constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

class Sprite {
public:
    Sprite(std::shared_ptr<Texture> texture, Rect pixelRect, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
           SpriteBorder border = {});

    // The whole texture, centred.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100,
                                          Vec2 pivot = {0.5f, 0.5f}, SpriteBorder border = {});

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const SpriteBorder& border() const { return border_; }
    bool hasBorder() const { return !border_.IsZero(); }

    // Size in world units (pixels / pixelsPerUnit).
    Vec2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    // Local bounds in world units around the pivot.
    Rect bounds() const;

    // Normalised texture coordinates (0..1, v down) of the rect's left/right/top/bottom edges.
    float u0() const;
    float u1() const;
    float vTop() const;
    float vBottom() const;

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vec2 pivot_;
    float pixelsPerUnit_;
    SpriteBorder border_;
};

}  // namespace engine
