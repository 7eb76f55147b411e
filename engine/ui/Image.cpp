/*
 * Draw turns the component's settings into quads on the context's draw list, reading the
 * rectangle, sprite and colour afresh on each call. It gives up early when nothing would show,
 * then takes one of three paths: a plain white quad when there is no texture, a sliced sprite, or
 * a simple one.
 */
#include "engine/ui/Image.h"

#include "engine/render/DrawList.h"
#include "engine/render/GlyphCache.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Shrinks the rectangle about its centre to the wanted width / height. A 200 x 100 rectangle at x
// 0 with aspect 1 becomes 100 wide at x 50.
Rect FitAspect(Rect r, float aspect) {
    if (aspect <= 0 || r.height <= 0) return r;
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.center().x - w * 0.5f, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.center().y - h * 0.5f, r.width, h};
}

}  // namespace

float Image::unitsPerSpritePixel() const {
    if (!sprite_) return 1;
    // At 200 pixels per unit and a multiplier of 2 this is 0.25. SetPixelsPerUnitMultiplier keeps
    // the divisor above zero.
    return 100.0f / sprite_->pixelsPerUnit() / ppuMultiplier_;
}

void Image::SetNativeSize() {
    auto* rt = sceneObject().GetComponent<RectTransform>();
    if (!rt || !sprite_) return;
    float k = unitsPerSpritePixel();
    rt->SetSize({sprite_->rect().width * k, sprite_->rect().height * k});
}

void Image::Draw(DrawContext& ctx) {
    const RectTransform* rt = sceneObject().GetComponent<RectTransform>();
    if (!rt) return;
    Color32 c = Color32::From(color() * ctx.tint);
    if (c.a == 0) return;
    Rect r = rt->rect();
    SpriteQuadOptions opt;
    if (type_ == Type::Filled) {
        if (fillAmount_ <= 0) return;
        opt.fill = fillAmount_;
        opt.fillFromRight = fillOrigin_ == FillOrigin::Right;
    }
    if (!sprite_ || !sprite_->texture()) {
        const Texture& white = ctx.white;
        Rect cut = r;
        if (opt.fill < 1) {
            cut.width = r.width * opt.fill;
            if (opt.fillFromRight) cut.x = r.xMax() - cut.width;
        }
        ctx.list.AddRect(white, 0, ctx.toOutput, cut, 0.25f, 0.25f, 0.75f, 0.75f, c);
        return;
    }
    // A Filled sprite without a border takes the simple path below, the only one that keeps the
    // aspect.
    bool sliced = type_ == Type::Sliced || (type_ == Type::Filled && sprite_->hasBorder());
    if (sliced) {
        AddSlicedSprite(ctx.list, *sprite_, ctx.toOutput, r, unitsPerSpritePixel(), c, opt);
        return;
    }
    if (preserveAspect_ && sprite_->rect().height > 0) r = FitAspect(r, sprite_->rect().width / sprite_->rect().height);
    AddSimpleSprite(ctx.list, *sprite_, ctx.toOutput, r, c, opt);
}

}  // namespace engine
