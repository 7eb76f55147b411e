// SpriteRenderer draws a sprite in the world at its node: the sprite's pixels at its pixels
// per unit, around its pivot, tinted by the colour, with optional mirroring, or 9-sliced to
// a size in world units. The main camera draws world sprites sorted by sortingOrder, ties in
// hierarchy order. Inactive objects and disabled renderers draw nothing.
#pragma once

#include <memory>

#include "engine/render/Graphic.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public Graphic {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::shared_ptr<Sprite> sprite) : sprite_(std::move(sprite)) {}

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

    bool flipX() const { return flipX_; }
    void SetFlipX(bool on) { flipX_ = on; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool on) { flipY_ = on; }

    SpriteDrawMode drawMode() const { return drawMode_; }
    void SetDrawMode(SpriteDrawMode mode) { drawMode_ = mode; }
    // Sliced mode: the drawn size in world units (around the sprite's pivot).
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size) { size_ = size; }

    // Local bounds in world units (before the node's transform).
    Rect localBounds() const;

    void Draw(DrawContext& context) override;

private:
    std::shared_ptr<Sprite> sprite_;
    SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
    Vec2 size_{1, 1};
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace engine
