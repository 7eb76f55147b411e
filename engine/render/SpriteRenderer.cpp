/*
 * Turns the sprite into quads on the context's draw list; localBounds() gives the rectangle for
 * both the plain and the sliced path.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/DrawList.h"

namespace engine {

Rect SpriteRenderer::localBounds() const {
    if (!sprite_) return {};
    if (drawMode_ == SpriteDrawMode::Simple) return sprite_->bounds();
    Vec2 p = sprite_->pivot();
    // The pivot is a fraction of the size: pivot (0.5, 0.5) with size 4 x 2 gives (-2, -1, 4, 2).
    return {-p.x * size_.x, -p.y * size_.y, size_.x, size_.y};
}

void SpriteRenderer::Draw(DrawContext& ctx) {
    if (!sprite_ || !sprite_->texture()) return;
    Color32 c = Color32::From(color() * ctx.tint);
    if (c.a == 0) return;
    SpriteQuadOptions opt;
    opt.flipX = flipX_;
    opt.flipY = flipY_;
    if (drawMode_ == SpriteDrawMode::Sliced) {
        AddSlicedSprite(ctx.list, *sprite_, ctx.toOutput, localBounds(), 1.0f / sprite_->pixelsPerUnit(), c, opt);
    } else {
        AddSimpleSprite(ctx.list, *sprite_, ctx.toOutput, localBounds(), c, opt);
    }
}

}  // namespace engine
