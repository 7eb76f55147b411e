#include "game/art/CellPainter.h"

#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"

namespace Quarn {

using engine::BlendMode;
using engine::Color;
using engine::Paint;
using engine::PixelCanvas;
using engine::Rect;
using engine::Shape;
using engine::Vec2;

namespace {

constexpr float kSize = float(ArtBook::kCellPixels);
constexpr float kMargin = 5;   // keeps neighbouring cells apart on the board
constexpr float kRadius = 20;
constexpr float kLip = 9;      // the darker edge under the raised face
constexpr Rect kBody{kMargin, kMargin, kSize - 2 * kMargin, kSize - 2 * kMargin};
constexpr Rect kFace{kBody.x, kBody.y, kBody.width, kBody.height - kLip};

Shape Body() { return Shape::RoundedRect(kBody, kRadius); }
Shape Face() { return Shape::RoundedRect(kFace, kRadius - 1); }

PixelCanvas WithOverlay(const PixelCanvas& base, const PixelCanvas& overlay) {
    PixelCanvas c = base;
    c.Draw(overlay);
    return c;
}

std::shared_ptr<engine::Sprite> ToCellSprite(const PixelCanvas& c) { return c.ToSprite(kSize); }

}  // namespace

CellPainter::CellPainter() : star_(DrawStarOverlay()), highlight_(DrawHighlightOverlay()) {}

PixelCanvas CellPainter::DrawBase(GridElementType type) {
    const CellTones t = ArtPalette::TonesOf(type);
    PixelCanvas c(ArtBook::kCellPixels, ArtBook::kCellPixels);
    Shape body = Body(), face = Face();
    // Lip and face: a block lit from above, its bottom edge in shade.
    c.Fill(body, Paint::Linear({0, kBody.y}, t.base, {0, kBody.yMax()}, t.dark));
    c.Fill(face, Paint::Linear({0, kFace.y}, {0, kFace.yMax()},
                               {{0, t.light}, {0.45f, t.base}, {1, ArtPalette::Mix(t.base, t.dark, 0.2f)}}));
    c.Bevel(face, 7, Color(1, 1, 1, 0.55f), Color(0, 0, 0, 0.12f));
    // A soft pillow in the middle of the face.
    Shape pillow = Shape::RoundedRect({kFace.x + 16, kFace.y + 15, kFace.width - 32, kFace.height - 30}, 13);
    c.Fill(pillow, Paint::Linear({0, kFace.y + 15}, Color(1, 1, 1, 0.0f), {0, kFace.yMax() - 15},
                                 Color(1, 1, 1, 0.16f)));
    // Gloss on the upper half and a small glint in the corner.
    Shape gloss = Shape::RoundedRect({kFace.x + 9, kFace.y + 6, kFace.width - 18, 34}, 14);
    c.Fill(gloss, Paint::Linear({0, kFace.y + 6}, Color(1, 1, 1, 0.42f), {0, kFace.y + 40}, Color(1, 1, 1, 0.0f)));
    c.Fill(Shape::Circle({kFace.x + 17, kFace.y + 16}, 5), Color(1, 1, 1, 0.8f));
    c.Fill(Shape::Capsule({kFace.x + 28, kFace.y + 12}, {kFace.x + 44, kFace.y + 12}, 2.5f), Color(1, 1, 1, 0.55f));
    // A thin dark edge keeps the block crisp on any background.
    c.Stroke(body.Grow(-0.75f), 1.5f, t.dark.WithAlpha(0.55f));
    return c;
}

PixelCanvas CellPainter::DrawStarOverlay() {
    PixelCanvas c(ArtBook::kCellPixels, ArtBook::kCellPixels);
    Vec2 centre = kFace.center() + Vec2{0, 1};
    Shape star = Shape::Star(centre, 5, 33, 15, 0, 4);
    c.Fill(star.Grow(4.5f).Translate({0, 3.5f}), Color(0.1f, 0.05f, 0.2f, 0.3f));
    c.Fill(star.Grow(4.5f), Color::Hex(0xfffdf2));
    c.Fill(star, Paint::Linear({0, centre.y - 33}, {0, centre.y + 28},
                               {{0, Color::Hex(0xfff27a)}, {0.5f, Color::Hex(0xffcf1f)}, {1, Color::Hex(0xff9d0a)}}));
    // A lighter upper facet.
    Shape facet = Shape::Star(centre + Vec2{0, -3}, 5, 19, 8, 0, 2);
    c.Fill(facet, Color(1, 1, 1, 0.35f), star);
    return c;
}

PixelCanvas CellPainter::DrawHighlightOverlay() {
    PixelCanvas c(ArtBook::kCellPixels, ArtBook::kCellPixels);
    Shape body = Body();
    // A glowing white rim: the block is about to break.
    c.InnerGlow(body, 12, Color(1, 1, 0.9f, 0.5f), BlendMode::Screen);
    c.Stroke(body.Grow(-2.5f), 5, Color(1, 1, 1, 1));
    c.Stroke(body.Grow(-6.5f), 2, Color(1, 1, 1, 0.35f));
    return c;
}

GridElementTypeData CellPainter::Paint(GridElementType type) const {
    PixelCanvas base = DrawBase(type);
    // Lit: the base added onto itself (brighter, still saturated) under the white rim.
    PixelCanvas lit = base;
    lit.Draw(base, {}, 0.4f, BlendMode::Add);
    lit.Draw(highlight_);
    GridElementTypeData d;
    d.type = type;
    d.icon = ToCellSprite(base);
    d.iconWithStar = ToCellSprite(WithOverlay(base, star_));
    d.iconHighlight = ToCellSprite(lit);
    d.iconWithStarHighlight = ToCellSprite(WithOverlay(lit, star_));
    return d;
}

std::shared_ptr<engine::Sprite> CellPainter::PaintEmpty() const {
    PixelCanvas c(ArtBook::kCellPixels, ArtBook::kCellPixels);
    Shape body = Body();
    c.Fill(body, ArtPalette::kEmpty);
    // Lit from above, so the inset's top edge is in shade and its bottom edge catches light.
    c.InnerShadow(body, {0, 6}, 8, Color(0.02f, 0.02f, 0.12f, 0.45f));
    c.InnerShadow(body, {0, -2}, 3, Color(1, 1, 1, 0.07f));
    return c.ToSprite(kSize);
}

}  // namespace Quarn
