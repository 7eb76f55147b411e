#include "game/art/CellPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
using namespace ArtPalette;  // the colours, by name

namespace {

constexpr float kSize = float(ArtBook::kCellPixels);
constexpr float kMargin = 5;  // keeps neighbouring cells apart on the board
constexpr float kRadius = 20;
constexpr float kLip = 9;  // the darker edge under the raised face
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

// The glyph's place: the middle of the face, or beside a star in the face's lower right.
constexpr float kGlyphScale = 1, kCornerGlyphScale = 0.5f;
Vec2 GlyphCentre() { return kFace.center() + Vec2{0, 1}; }
Vec2 CornerGlyphCentre() { return {kFace.xMax() - 20, kFace.yMax() - 18}; }

// A band along y = centre.y + amplitude * sin(...), `length` long, `thickness` thick.
Shape Wave(Vec2 centre, float length, float amplitude, float thickness) {
    constexpr int kSteps = 24;
    std::vector<Vec2> top, bottom;
    for (int i = 0; i <= kSteps; ++i) {
        const float t = float(i) / kSteps;
        const float x = centre.x - length / 2 + length * t;
        const float y = centre.y - amplitude * std::sin(t * 2 * 3.14159265f);
        top.push_back({x, y - thickness / 2});
        bottom.push_back({x, y + thickness / 2});
    }
    top.insert(top.end(), bottom.rbegin(), bottom.rend());
    return Shape::Polygon(std::move(top), 1);
}

// Pressed into the face: a light rim on the lower edge (lit from above), the glyph in the
// colour's dark tone. Quiet on the board, yet dark enough to read in greyscale.
void Engrave(PixelCanvas& c, const Shape& glyph, const CellTones& t, float strength) {
    c.Fill(glyph.Translate({0, 2}), kWhite.WithAlpha(0.32f * strength));
    c.Fill(glyph, ArtPalette::Mix(t.dark, kShadow, 0.3f).WithAlpha(std::min(1.0f, 0.58f * strength)));
}

}  // namespace

std::optional<Shape> CellPainter::Glyph(GridElementType type, Vec2 c, float scale) {
    // Bold enough to read on a tray piece (about a third of the board's size), where thin
    // strokes would blur away.
    const float s = scale * 1.2f;
    auto at = [&](float x, float y) { return c + Vec2{x * s, y * s}; };
    switch (type) {
        case GridElementType::Gray:
            return std::nullopt;
        case GridElementType::Blue:  // a diamond
            return Shape::Polygon({at(0, -21), at(17, 0), at(0, 21), at(-17, 0)}, 3 * s);
        case GridElementType::Yellow:  // a dot
            return Shape::Circle(c, 10 * s);
        case GridElementType::Red:  // a cross
            return Shape::Capsule(at(-13, -13), at(13, 13), 6 * s)
                .Union(Shape::Capsule(at(-13, 13), at(13, -13), 6 * s));
        case GridElementType::Pink:  // a ring
            return Shape::Ring(c, 14 * s, 9 * s);
        case GridElementType::Green:  // a triangle, point up
            return Shape::Polygon({at(0, -19), at(20, 15), at(-20, 15)}, 3 * s);
        case GridElementType::Cyan:  // a wave
            return Wave(c, 40 * s, 8 * s, 10 * s);
        case GridElementType::Purple:  // two bars, wide apart so they stay two on a tray piece
            return Shape::Capsule(at(-9, -14), at(-9, 14), 5.5f * s)
                .Union(Shape::Capsule(at(9, -14), at(9, 14), 5.5f * s));
        case GridElementType::Orange:  // a stripe, rising to the right
            return Shape::Capsule(at(-14, 14), at(14, -14), 7.5f * s);
    }
    return std::nullopt;
}

CellPainter::CellPainter() : star_(DrawStarOverlay()), highlight_(DrawHighlightOverlay()) {}

PixelCanvas CellPainter::DrawBase(GridElementType type) {
    const CellTones t = ArtPalette::TonesOf(type);
    PixelCanvas c(ArtBook::kCellPixels, ArtBook::kCellPixels);
    Shape body = Body(), face = Face();
    // Lip and face: a block lit from above, its bottom edge in shade.
    c.Fill(body, Paint::Linear({0, kBody.y}, t.base, {0, kBody.yMax()}, t.dark));
    c.Fill(face, Paint::Linear({0, kFace.y}, {0, kFace.yMax()},
                               {{0, t.light}, {0.45f, t.base}, {1, ArtPalette::Mix(t.base, t.dark, 0.2f)}}));
    c.Bevel(face, 7, kWhite.WithAlpha(0.55f), kBlack.WithAlpha(0.12f));
    // A soft pillow in the middle of the face.
    Shape pillow = Shape::RoundedRect({kFace.x + 16, kFace.y + 15, kFace.width - 32, kFace.height - 30}, 13);
    c.Fill(pillow,
           Paint::Linear({0, kFace.y + 15}, kWhite.WithAlpha(0.0f), {0, kFace.yMax() - 15}, kWhite.WithAlpha(0.16f)));
    // Gloss on the upper half and a small glint in the corner.
    Shape gloss = Shape::RoundedRect({kFace.x + 9, kFace.y + 6, kFace.width - 18, 34}, 14);
    c.Fill(gloss, Paint::Linear({0, kFace.y + 6}, kWhite.WithAlpha(0.42f), {0, kFace.y + 40}, kWhite.WithAlpha(0.0f)));
    c.Fill(Shape::Circle({kFace.x + 17, kFace.y + 16}, 5), kWhite.WithAlpha(0.8f));
    c.Fill(Shape::Capsule({kFace.x + 28, kFace.y + 12}, {kFace.x + 44, kFace.y + 12}, 2.5f), kWhite.WithAlpha(0.55f));
    // A thin dark edge keeps the block crisp on any background.
    c.Stroke(body.Grow(-0.75f), 1.5f, t.dark.WithAlpha(0.55f));
    return c;
}

PixelCanvas CellPainter::DrawStarOverlay() {
    PixelCanvas c(ArtBook::kCellPixels, ArtBook::kCellPixels);
    Vec2 centre = kFace.center() + Vec2{0, 1};
    Shape star = Shape::Star(centre, 5, 33, 15, 0, 4);
    c.Fill(star.Grow(4.5f).Translate({0, 3.5f}), kShadow.WithAlpha(0.3f));
    c.Fill(star.Grow(4.5f), kCream);
    c.Fill(star, Paint::Linear({0, centre.y - 33}, {0, centre.y + 28}, {{0, kLemon}, {0.5f, kGold}, {1, kAmber}}));
    // A lighter upper facet.
    Shape facet = Shape::Star(centre + Vec2{0, -3}, 5, 19, 8, 0, 2);
    c.Fill(facet, kWhite.WithAlpha(0.35f), star);
    return c;
}

PixelCanvas CellPainter::DrawHighlightOverlay() {
    PixelCanvas c(ArtBook::kCellPixels, ArtBook::kCellPixels);
    Shape body = Body();
    // A glowing white rim: the block is about to break.
    c.InnerGlow(body, 12, kCream.WithAlpha(0.5f), BlendMode::Screen);
    c.Stroke(body.Grow(-2.5f), 5, kWhite);
    c.Stroke(body.Grow(-6.5f), 2, kWhite.WithAlpha(0.35f));
    return c;
}

GridElementTypeData CellPainter::Paint(GridElementType type, bool patterned) const {
    PixelCanvas base = DrawBase(type);
    PixelCanvas starBase = base;
    if (patterned) {
        const CellTones t = ArtPalette::TonesOf(type);
        if (auto glyph = Glyph(type, GlyphCentre(), kGlyphScale)) Engrave(base, *glyph, t, 1);
        // Beside the star the glyph is small, so it is drawn a little stronger.
        if (auto glyph = Glyph(type, CornerGlyphCentre(), kCornerGlyphScale)) Engrave(starBase, *glyph, t, 1.3f);
    }
    // Lit: the base added onto itself (brighter, still saturated) under the white rim.
    auto lit = [this](const PixelCanvas& face) {
        PixelCanvas c = face;
        c.Draw(face, {}, 0.4f, BlendMode::Add);
        c.Draw(highlight_);
        return c;
    };
    GridElementTypeData d;
    d.type = type;
    d.icon = ToCellSprite(base);
    d.iconWithStar = ToCellSprite(WithOverlay(starBase, star_));
    const PixelCanvas litBase = lit(base);
    d.iconHighlight = ToCellSprite(litBase);
    d.iconWithStarHighlight = ToCellSprite(WithOverlay(patterned ? lit(starBase) : litBase, star_));
    return d;
}

std::shared_ptr<engine::Sprite> CellPainter::PaintEmpty() const {
    PixelCanvas c(ArtBook::kCellPixels, ArtBook::kCellPixels);
    Shape body = Body();
    c.Fill(body, kEmpty);
    // Lit from above, so the inset's top edge is in shade and its bottom edge catches light.
    c.InnerShadow(body, {0, 6}, 8, kShadow.WithAlpha(0.45f));
    c.InnerShadow(body, {0, -2}, 3, kWhite.WithAlpha(0.07f));
    return c.ToSprite(kSize);
}

}  // namespace Quarn
