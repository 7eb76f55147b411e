/*
 * Composes a 720 by 1080 picture of a finished match on one canvas, working from back to front:
 * gradient, backdrop, title words, caption, score, board and footer. Paint runs the steps in that
 * order because later ones cover earlier ones. The ready-made sprites come from the shared art
 * book, while the caption, score and footer are lettered afresh on each call. A missing sprite is
 * skipped, so the card still comes out with a gap in its place. The bands sit at fixed pixel
 * heights that just clear one another, so moving one means checking its neighbours.
 */
#include "game/art/ShareCardPainter.h"

#include <algorithm>
#include <map>
#include <string>

#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/art/LetteringPainter.h"

namespace Quarn::ShareCardPainter {

using engine::Paint;
using engine::PixelCanvas;
using engine::Rect;
using engine::Shape;
using engine::Vec2;
using namespace ArtPalette;  // the colours, by name

namespace {

// The score's band above ends at 222 + 118 = 340 and the board's frame runs from 350 to 970, which
// leaves the footer to start at 1000.
constexpr float kBoardTopY = 350, kBoardSide = 620, kRimInset = 18, kCellGap = 3;

const LetteringPainter::LetterStyle kScoreStyle{kGoldLight, kAmber, kInk};
const LetteringPainter::LetterStyle kCaptionStyle{kIceWhite, kPanelPale, kInk};
const LetteringPainter::LetterStyle kFooterStyle{kGoldPale, kScoreGold, kInk};

// The sprite's pixels drawn into `dest`.
void DrawSprite(PixelCanvas& card, const SpritePtr& sprite, Rect dest) {
    if (!sprite || !sprite->texture()) return;
    card.DrawScaled(PixelCanvas::FromTexture(*sprite->texture(), sprite->rect()), dest);
}

// The sprite `height` pixels tall, its left edge at `x` (its width kept to its shape); returns
// the width it took.
float DrawSpriteAt(PixelCanvas& card, const SpritePtr& sprite, float x, float top, float height) {
    if (!sprite || sprite->rect().height <= 0) return 0;
    const float width = sprite->rect().width * height / sprite->rect().height;
    DrawSprite(card, sprite, {x, top, width, height});
    return width;
}

// Measures without drawing. It must agree with the width DrawSpriteAt returns, because lines are
// centred with this one and then laid out with the other; both give 0 for a null or flat sprite.
float WidthAt(const SpritePtr& sprite, float height) {
    return sprite && sprite->rect().height > 0 ? sprite->rect().width * height / sprite->rect().height : 0;
}

// A line of banner lettering centred on the card, fitted into `maxWidth`.
void DrawCentredWord(PixelCanvas& card, const std::string& word, float top, float height, float maxWidth,
                     const LetteringPainter::LetterStyle& style, const SpritePtr& before = nullptr) {
    // An empty footer leaves out its crown too.
    if (word.empty()) return;
    SpritePtr sprite = LetteringPainter::PaintWord(word, height, style, 100);
    const float gap = before ? height * 0.15f : 0;
    float beforeWidth = WidthAt(before, height * 0.9f);
    float width = WidthAt(sprite, height) + beforeWidth + gap;
    // Lines only shrink. A score 800 pixels wide at height 118 gets 600 / 800 = 0.75, so it is
    // drawn 88.5 tall and 14.75 lower, still centred in its band.
    float scale = width > maxWidth ? maxWidth / width : 1;
    float x = (float(kWidth) - width * scale) * 0.5f;
    const float h = height * scale;
    // The gap shrinks with the sprites, so the parts add up to the width that was centred.
    if (before) x += DrawSpriteAt(card, before, x, top + (height - h * 0.9f) * 0.5f, h * 0.9f) + gap * scale;
    DrawSpriteAt(card, sprite, x, top + (height - h) * 0.5f, h);
}

void DrawTitle(PixelCanvas& card) {
    const ArtBook& art = ArtBook::Shared();
    SpritePtr quarn = art.TitleWord(0), blocks = art.TitleWord(1);
    constexpr float kTop = 34, kHeight = 112, kGap = 18;
    const float width = WidthAt(quarn, kHeight) + kGap + WidthAt(blocks, kHeight);
    float x = (float(kWidth) - width) * 0.5f;
    x += DrawSpriteAt(card, quarn, x, kTop, kHeight) + kGap;
    DrawSpriteAt(card, blocks, x, kTop, kHeight);
}

// Its left edge is (720 - 620) / 2 = 50. The panel, the cells and the footer's height all follow
// from this rectangle.
constexpr Rect kFrame{(float(kWidth) - kBoardSide) * 0.5f, kBoardTopY, kBoardSide, kBoardSide};

void DrawBoard(PixelCanvas& card, const ShareCardContent& content) {
    const ArtBook& art = ArtBook::Shared();
    const Shape panel = Shape::RoundedRect(kFrame, 30);
    card.DropShadow(panel, {0, 10}, 18, kShadow.WithAlpha(0.55f));
    card.Fill(panel, Paint::Linear({0, kFrame.y}, kBoardTop, {0, kFrame.yMax()}, kBoardBottom));
    card.Stroke(panel, 4, kBoardRim);
    // Each look is scaled to the cell's size once, then copied: a board has at most ten looks.
    const Rect first = CellRect(0, 0);
    // Cells measure 55.4 pixels, cut here to 55. The cached face and its destination both use this
    // whole number, so the copy keeps its size and the lost 0.4 widens the gap to the right and
    // below.
    const int side = int(first.width);
    std::map<int, PixelCanvas> looks;  // -1: the empty square
    // The key must tell looks apart, so no element type may have the value -1. A missing sprite
    // caches its untouched canvas as well. The returned reference stays valid as looks are added,
    // since std::map does not move its entries.
    auto look = [&](const SpritePtr& sprite, int key) -> const PixelCanvas& {
        auto found = looks.find(key);
        if (found != looks.end()) return found->second;
        PixelCanvas scaled(side, side);
        if (sprite && sprite->texture())
            scaled.DrawScaled(PixelCanvas::FromTexture(*sprite->texture(), sprite->rect()),
                              {0, 0, float(side), float(side)});
        return looks.emplace(key, std::move(scaled)).first->second;
    };
    for (int x = 0; x < ShareCardContent::kSide; ++x) {
        for (int y = 0; y < ShareCardContent::kSide; ++y) {
            const Rect cell = CellRect(x, y);
            const auto& type = content.cells[size_t(x)][size_t(y)];
            const PixelCanvas& face = type ? look(art.Cell(*type).icon, int(*type)) : look(art.EmptyCell(), -1);
            card.DrawScaled(face, {cell.x, cell.y, float(side), float(side)});
        }
    }
}

}  // namespace

// The pitch is (620 - 36) / 10 = 58.4. Cell (0, 0) falls in the lowest row, at x = 50 + 18 + 1.5 =
// 69.5 and y = 350 + 18 + 9 * 58.4 + 1.5 = 895.1.
Rect CellRect(int x, int y) {
    const float pitch = (kBoardSide - 2 * kRimInset) / float(ShareCardContent::kSide);
    const int row = ShareCardContent::kSide - 1 - y;  // row 0 is the bottom one
    return {kFrame.x + kRimInset + float(x) * pitch + kCellGap * 0.5f,
            kFrame.y + kRimInset + float(row) * pitch + kCellGap * 0.5f, pitch - kCellGap, pitch - kCellGap};
}

// This function shares its name with engine::Paint. Paint::Linear still finds the class, because a
// name before :: is looked up without regard to functions.
PixelCanvas Paint(const ShareCardContent& content) {
    const ArtBook& art = ArtBook::Shared();
    PixelCanvas card(kWidth, kHeight);
    card.Fill(Shape::Rectangle({0, 0, float(kWidth), float(kHeight)}),
              Paint::Linear({0, 0}, kBackgroundTop, {0, float(kHeight)}, kBackgroundBottom));
    // The play screen's backdrop, as wide as the card, its light shapes over the gradient.
    SpritePtr backdrop = art.Background();
    if (backdrop && backdrop->rect().width > 0) {
        // A 1080 by 1920 backdrop becomes 720 by 1280 and starts at y = -100, losing equal strips
        // at top and bottom.
        const float h = backdrop->rect().height * float(kWidth) / backdrop->rect().width;
        DrawSprite(card, backdrop, {0, (float(kHeight) - h) * 0.5f, float(kWidth), h});
    }
    DrawTitle(card);
    DrawCentredWord(card, content.caption, 168, 50, 620, kCaptionStyle);
    DrawCentredWord(card, std::to_string(std::max(0, content.score)), 222, 118, 600, kScoreStyle);
    DrawBoard(card, content);
    DrawCentredWord(card, content.footer, kFrame.yMax() + 30, 64, 620, kFooterStyle,
                    content.crown ? art.Crown() : nullptr);
    return card;
}

}  // namespace Quarn::ShareCardPainter
