// Image draws a sprite (or, without one, a solid colour) over its RectTransform's rectangle
// on a canvas: stretched (Simple, optionally keeping the sprite's aspect), 9-sliced (Sliced),
// or cut horizontally to its fill amount (Filled, from the left unless told otherwise; a
// sprite with a border keeps both ends whole and narrows its middle, so rounded bars stay
// rounded). It is a raycast target by default, even when fully transparent.
//
// Sliced borders: a sprite pixel is 100 / pixelsPerUnit canvas units, divided by
// pixelsPerUnitMultiplier (art drawn at twice the size uses a multiplier of 2).
#pragma once

#include <memory>

#include "engine/render/Graphic.h"
#include "engine/render/Sprite.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillOrigin { Left, Right };

    Image() : Graphic(true) {}
    explicit Image(std::shared_ptr<Sprite> sprite) : Graphic(true), sprite_(std::move(sprite)) {}

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

    Type type() const { return type_; }
    void SetType(Type type) { type_ = type; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }
    float pixelsPerUnitMultiplier() const { return ppuMultiplier_; }
    void SetPixelsPerUnitMultiplier(float m) { ppuMultiplier_ = m > 0 ? m : 1; }

    // Resizes the RectTransform to the sprite's size in canvas units.
    void SetNativeSize();
    // Canvas units per sprite pixel.
    float unitsPerSpritePixel() const;

    bool drawsInWorld() const override { return false; }
    void Draw(DrawContext& context) override;

private:
    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    float fillAmount_ = 1;
    FillOrigin fillOrigin_ = FillOrigin::Left;
    bool preserveAspect_ = false;
    float ppuMultiplier_ = 1;
};

}  // namespace engine
