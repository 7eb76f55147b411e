/*
 * Derives a sprite's world-space box and its normalised texture coordinates from its pixel
 * rectangle.
 */
#include "engine/render/Sprite.h"

#include <utility>

namespace engine {

// A density that isn't above zero becomes 100, since size() divides by it.
Sprite::Sprite(std::shared_ptr<Texture> texture, Rect pixelRect, Vec2 pivot, float pixelsPerUnit, SpriteBorder border)
    : texture_(std::move(texture)),
      rect_(pixelRect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100),
      border_(border) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit, Vec2 pivot,
                                       SpriteBorder border) {
    // The size must be read before the next line moves the texture away; without a texture the
    // rectangle is empty.
    Rect r{0, 0, texture ? float(texture->width()) : 0.0f, texture ? float(texture->height()) : 0.0f};
    return std::make_shared<Sprite>(std::move(texture), r, pivot, pixelsPerUnit, border);
}

Rect Sprite::bounds() const {
    Vec2 s = size();
    // 200 by 100 pixels at density 100 with a centred pivot give {-1, -0.5, 2, 1}.
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// Without a usable texture size the four edges fall back to the full 0..1 range.
float Sprite::u0() const { return texture_ && texture_->width() ? rect_.x / float(texture_->width()) : 0.0f; }
float Sprite::u1() const { return texture_ && texture_->width() ? rect_.xMax() / float(texture_->width()) : 1.0f; }
float Sprite::vTop() const { return texture_ && texture_->height() ? rect_.y / float(texture_->height()) : 0.0f; }
float Sprite::vBottom() const {
    return texture_ && texture_->height() ? rect_.yMax() / float(texture_->height()) : 1.0f;
}

}  // namespace engine
