// The Patterns look of the cells: each piece colour carries its own glyph, told apart from every
// other by shape alone (compared in greyscale, at board and at tray size), present on every
// variant (beside the star on a star cell), and absent from the grey of a lost match. The
// share card draws the board in the look the switch asks for.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/render/PixelCanvas.h"
#include "game/art/ArtBook.h"
#include "game/art/ShareCardPainter.h"
#include "game/foundation/PlayerSettings.h"
#include "game/foundation/PrefsUtils.h"

namespace {

using engine::PixelCanvas;
using Quarn::ArtBook;
using Quarn::GridElementType;

PixelCanvas Pixels(const Quarn::SpritePtr& s) { return PixelCanvas::FromTexture(*s->texture(), s->rect()); }

float Grey(engine::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Where the glyph darkens the face, in greyscale, on a `side` × `side` grid of the cell.
std::vector<bool> GlyphMask(GridElementType t, bool star, int side) {
    const auto& plain = ArtBook::Shared().Cell(t, false);
    const auto& patterned = ArtBook::Shared().Cell(t, true);
    PixelCanvas a = Pixels(star ? plain.iconWithStar : plain.icon);
    PixelCanvas b = Pixels(star ? patterned.iconWithStar : patterned.icon);
    PixelCanvas small_a(side, side), small_b(side, side);
    small_a.DrawScaled(a, {0, 0, float(side), float(side)});
    small_b.DrawScaled(b, {0, 0, float(side), float(side)});
    std::vector<bool> mask;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            mask.push_back(Grey(small_a.GetPixel(x, y)) - Grey(small_b.GetPixel(x, y)) > 0.06f);
    return mask;
}

int Count(const std::vector<bool>& m) {
    int n = 0;
    for (bool b : m) n += b;
    return n;
}

// How much two glyphs overlap: shared pixels over the pixels of either.
float Overlap(const std::vector<bool>& a, const std::vector<bool>& b) {
    int both = 0, either = 0;
    for (size_t i = 0; i < a.size(); ++i) both += a[i] && b[i], either += a[i] || b[i];
    return either ? float(both) / float(either) : 1;
}

TEST(CellPatterns, EachPieceColourHasAGlyphOfItsOwnShapeAtBoardAndTraySize) {
    // 128 is the painted cell; 24 about a tray cell on a phone-sized window.
    for (int side : {128, 24}) {
        std::vector<std::vector<bool>> glyphs;
        for (int t = 1; t < Quarn::kGridElementTypeCount; ++t) {
            glyphs.push_back(GlyphMask(GridElementType(t), false, side));
            // Visible, yet quiet: a small part of the cell.
            const float share = float(Count(glyphs.back())) / float(side * side);
            EXPECT_GT(share, 0.02f) << "colour " << t << " at " << side;
            EXPECT_LT(share, 0.2f) << "colour " << t << " at " << side;
        }
        for (size_t i = 0; i < glyphs.size(); ++i)
            for (size_t j = i + 1; j < glyphs.size(); ++j)
                EXPECT_LT(Overlap(glyphs[i], glyphs[j]), side == 128 ? 0.6f : 0.75f)
                    << "colours " << i + 1 << " and " << j + 1 << " at " << side;
    }
}

TEST(CellPatterns, StarCellsShowTheGlyphBesideTheStarAndGreyHasNone) {
    for (int t = 1; t < Quarn::kGridElementTypeCount; ++t)
        EXPECT_GT(Count(GlyphMask(GridElementType(t), true, 128)), 60) << "colour " << t;
    EXPECT_EQ(Count(GlyphMask(GridElementType::Gray, false, 128)), 0);
    EXPECT_EQ(Count(GlyphMask(GridElementType::Gray, true, 128)), 0);
    // The highlighted variants are painted from the patterned face too.
    const auto& plain = ArtBook::Shared().Cell(GridElementType::Red, false);
    const auto& patterned = ArtBook::Shared().Cell(GridElementType::Red, true);
    EXPECT_NE(Grey(Pixels(plain.iconHighlight).GetPixel(64, 60)),
              Grey(Pixels(patterned.iconHighlight).GetPixel(64, 60)));
}

TEST(CellPatterns, TheShareCardFollowsTheSwitch) {
    engine::MemoryPreferenceStore store;
    Quarn::PrefsUtils::SetStore(&store);
    Quarn::ShareCardContent content;
    for (int x = 0; x < 8; ++x) content.cells[size_t(x)][0] = GridElementType(x + 1);
    const PixelCanvas plain = Quarn::ShareCardPainter::Paint(content);
    Quarn::PlayerSettings::SetPatterns(true);
    const PixelCanvas patterned = Quarn::ShareCardPainter::Paint(content);
    Quarn::PlayerSettings::SetPatterns(false);
    Quarn::PrefsUtils::SetStore(nullptr);
    for (int x = 0; x < 8; ++x) {
        const engine::Rect r = Quarn::ShareCardPainter::CellRect(x, 0);
        // Each glyph darkens some of its cell's middle.
        int darker = 0;
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx) {
                const int px = int(r.center().x) + dx, py = int(r.center().y) + dy;
                darker += Grey(plain.GetPixel(px, py)) - Grey(patterned.GetPixel(px, py)) > 0.06f;
            }
        EXPECT_GT(darker, 8) << "colour " << x + 1;
    }
}

}  // namespace
