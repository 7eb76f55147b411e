// The shared ArtBook: every colour's four cell sprites, the colour catalogue, and the effect
// and backdrop sprites the board, pieces and effects ask for.
#include "game/art/ArtBook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include "engine/render/Texture.h"

namespace {

using engine::Color;
using engine::Sprite;
using Quarn::ArtBook;
using Quarn::GridElementType;
using Quarn::kGridElementTypeCount;

// u and v are fractions of the sprite's own rect, offset by its corner, so a sprite that is one
// part of a larger texture reads correctly. Scaling by width - 1 and height - 1 keeps u = 1 or v =
// 1 on the last pixel instead of one past it: in a 100-pixel rect, u = 1 reads pixel 99 and u =
// 0.5 reads int(49.5) = 49. v grows in the opposite direction to a sprite's pivot y, which the
// glove test has to allow for.
Color PixelAt(const Sprite& s, float u, float v) {
    const engine::Rect& r = s.rect();
    return s.texture()->GetPixel(int(r.x + u * (r.width - 1)), int(r.y + v * (r.height - 1)));
}

// True when two sprites differ visibly somewhere on a coarse grid of samples.
bool LookDifferent(const Sprite& a, const Sprite& b) {
    // 17 by 17 samples with both edges included, taken at the same fractions of each sprite, so
    // two sprites of different pixel sizes can still be compared.
    for (int i = 0; i <= 16; ++i) {
        for (int j = 0; j <= 16; ++j) {
            Color p = PixelAt(a, float(i) / 16, float(j) / 16), q = PixelAt(b, float(i) / 16, float(j) / 16);
            // The four channel differences are added before the comparison, so 0.03 in each of
            // them (0.12 in total) already counts as different.
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) + std::abs(p.a - q.a) > 0.1f)
                return true;
        }
    }
    // False means that none of the 289 samples differed; a detail that falls between the samples
    // goes unnoticed.
    return false;
}

// A sample counts as ink when it is more than half opaque, so a faint shadow or glow alone does
// not make a sprite pass.
bool HasInk(const Sprite& s) {
    for (int i = 0; i <= 16; ++i)
        for (int j = 0; j <= 16; ++j)
            if (PixelAt(s, float(i) / 16, float(j) / 16).a > 0.5f) return true;
    return false;
}

// The parameter is the colour's enum value as an int, because testing::Range steps through plain
// numbers; the test casts it back.
class ArtBookCell : public testing::TestWithParam<int> {};

TEST_P(ArtBookCell, HasFourDistinctOneUnitSprites) {
    const auto type = GridElementType(GetParam());
    const auto& d = ArtBook::Shared().Cell(type);
    EXPECT_EQ(d.type, type);
    // The order here gives the numbers in the "i vs j" failure message: 0 plain, 1 star, 2
    // highlight, 3 star and highlight.
    const std::shared_ptr<Sprite> variants[] = {d.icon, d.iconWithStar, d.iconHighlight, d.iconWithStarHighlight};
    for (const auto& s : variants) {
        // Fatal, because the checks below dereference the sprite.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->rect().width, ArtBook::kCellPixels);
        EXPECT_EQ(s->rect().height, ArtBook::kCellPixels);
        // Cells sit one world unit apart, so a sprite of any other size would overlap its
        // neighbours or leave gaps.
        EXPECT_FLOAT_EQ(s->size().x, 1.0f);
        EXPECT_FLOAT_EQ(s->size().y, 1.0f);
        EXPECT_TRUE(HasInk(*s));
        // A clear margin keeps neighbouring blocks apart.
        EXPECT_LT(PixelAt(*s, 0, 0.5f).a, 0.05f);
        EXPECT_LT(PixelAt(*s, 0.5f, 1).a, 0.05f);
    }
    // Starting j after i compares each of the six pairs once and never a sprite with itself.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) EXPECT_TRUE(LookDifferent(*variants[i], *variants[j])) << i << " vs " << j;
    // Asking again returns the same drawing.
    EXPECT_EQ(ArtBook::Shared().Cell(type).icon, d.icon);
}

INSTANTIATE_TEST_SUITE_P(AllColours, ArtBookCell, testing::Range(0, kGridElementTypeCount),
                         [](const testing::TestParamInfo<int>& p) {
                             // The name becomes part of the test's name, so googletest needs it to
                             // be unique and made of letters, digits or underscores.
                             return std::string(Quarn::GridElementTypeName(GridElementType(p.param)));
                         });

TEST(ArtBook, ColoursAreDistinctFromEachOther) {
    std::set<std::tuple<int, int, int>> seen;
    for (int c = 0; c < kGridElementTypeCount; ++c) {
        Color p = PixelAt(*ArtBook::Shared().Cell(GridElementType(c)).icon, 0.5f, 0.5f);
        // Each channel is cut to steps of one eighth, so 0.50 gives 4 and 0.70 gives 5. Two
        // colours whose centres agree in all three steps collapse into one entry, and the count
        // below comes out short.
        seen.insert({int(p.r * 8), int(p.g * 8), int(p.b * 8)});
    }
    EXPECT_EQ(seen.size(), size_t(kGridElementTypeCount));
}

TEST(ArtBook, CatalogueHoldsEveryColourInOrderAndFallsBackToBlue) {
    const auto& catalogue = ArtBook::Shared().Colours();
    // Fatal, because the loop below indexes the list by colour.
    ASSERT_EQ(catalogue.m_Configures.size(), size_t(kGridElementTypeCount));
    // This count is one less than the number of entries, so it is not a bound for walking the
    // whole list.
    EXPECT_EQ(catalogue.GetBlockTypeCount(), kGridElementTypeCount - 1);
    for (int c = 0; c < kGridElementTypeCount; ++c) {
        const auto type = GridElementType(c);
        // An entry's index equals its enum value.
        EXPECT_EQ(catalogue.m_Configures[size_t(c)].type, type);
        const auto* found = catalogue.GetDataByType(type);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->type, type);
        EXPECT_EQ(found->icon, ArtBook::Shared().Cell(type).icon);
        EXPECT_EQ(found->iconWithStarHighlight, ArtBook::Shared().Cell(type).iconWithStarHighlight);
    }
    // 42 is no colour's value. Both lookups answer with Blue rather than null, which is why the
    // results are dereferenced without a check.
    EXPECT_EQ(catalogue.GetDataByType(GridElementType(42))->type, GridElementType::Blue);
    EXPECT_EQ(ArtBook::Shared().Cell(GridElementType(42)).type, GridElementType::Blue);
    EXPECT_EQ(&ArtBook::Shared().Colours(), &catalogue);
}

TEST(ArtBook, PraiseBannersAreWideWordsOnePerClearSize) {
    const ArtBook& art = ArtBook::Shared();
    // Raw addresses tell the banners apart only while every sprite stays alive. The local pointer
    // goes away after each pass, so this relies on the book holding its own reference.
    std::set<Sprite*> banners;
    for (int lines = 2; lines <= 4; ++lines) {
        SCOPED_TRACE(lines);
        auto s = art.Praise(lines);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(HasInk(*s));
        // A banner must be more than twice as wide as it is high, and between 3 and 6 units
        // across, so it stays narrower than the ten-unit board.
        EXPECT_GT(s->size().x, s->size().y * 2);
        EXPECT_GT(s->size().x, 3.0f);
        EXPECT_LT(s->size().x, 6.0f);
        banners.insert(s.get());
    }
    EXPECT_EQ(banners.size(), 3u);
    // Line counts outside 2 to 4 take the nearest banner: 9 gets the one for 4, and 1 the one for
    // 2.
    EXPECT_EQ(art.Praise(9), art.Praise(4));
    EXPECT_EQ(art.Praise(1), art.Praise(2));
}

TEST(ArtBook, WoodyTablesHaveAFrameForEveryBreakingOrder) {
    const ArtBook& art = ArtBook::Shared();
    for (int lines = 1; lines <= 3; ++lines) {
        SCOPED_TRACE(lines);
        const auto& frames = art.WoodyFrames(lines);
        // Ten is the number of cells in a full line, so each breaking order from 0 to 9 has a
        // frame of its own.
        ASSERT_GE(frames.size(), 10u);
        for (const auto& f : frames) {
            ASSERT_NE(f, nullptr);
            EXPECT_TRUE(HasInk(*f));
        }
        // Neighbouring orders differ, so a breaking line flashes as a wave.
        EXPECT_TRUE(LookDifferent(*frames[0], *frames[1]));
        // The same vector comes back by address, so a caller may keep the reference between calls.
        EXPECT_EQ(&art.WoodyFrames(lines), &frames);
    }
    EXPECT_NE(art.WoodyFrames(1)[0], art.WoodyFrames(3)[0]);
    // Line counts are held to 1 to 3: 0 uses the first table and 7 the third.
    EXPECT_EQ(&art.WoodyFrames(0), &art.WoodyFrames(1));
    EXPECT_EQ(&art.WoodyFrames(7), &art.WoodyFrames(3));
}

TEST(ArtBook, BoardAndPieceSpritesHaveTheirWorldSizes) {
    const ArtBook& art = ArtBook::Shared();
    auto empty = art.EmptyCell(), frame = art.BoardFrame(), bg = art.Background();
    auto shard = art.Shard(), bomb = art.BombPiece();
    for (const auto& s : {empty, frame, bg, shard, bomb}) {
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(HasInk(*s));
    }
    EXPECT_FLOAT_EQ(empty->size().x, 1.0f);
    EXPECT_TRUE(frame->hasBorder());  // drawn sliced to the board's size
    // The side borders must leave a strip between them, since that middle is what stretches when
    // the frame is sliced.
    EXPECT_LT(frame->border().left + frame->border().right, frame->rect().width);
    // The backdrop covers a 9:16 view; the game stretches it to the window.
    EXPECT_NEAR(bg->size().x / bg->size().y, 9.0f / 16.0f, 0.01f);
    EXPECT_NEAR(bomb->size().x, 1.6f, 0.1f);
    EXPECT_LT(shard->size().x, 0.5f);
    // The empty square is darker than the board behind it.
    Color e = PixelAt(*empty, 0.5f, 0.5f), f = PixelAt(*frame, 0.5f, 0.5f);
    // The sum of the three channels stands in for brightness; alpha plays no part.
    EXPECT_LT(e.r + e.g + e.b, f.r + f.g + f.b);
}

}  // namespace

namespace {

// The glove hangs below and right of its pivot, the fingertip, so the hand points at what it
// is put on; the frame is hollow and sliced, to fit any target.
TEST(ArtBook, TheTutorialGlovePointsWithItsPivotAndTheFrameIsAHollowSlice) {
    const ArtBook& art = ArtBook::Shared();
    for (bool pressed : {false, true}) {
        SCOPED_TRACE(pressed ? "pressed" : "open");
        auto hand = art.Hand(pressed);
        ASSERT_NE(hand, nullptr);
        // The pivot is a fraction of the sprite with y measured upwards, so these bounds put the
        // fingertip in the upper left.
        const engine::Vec2 tip = hand->pivot();
        EXPECT_LT(tip.x, 0.4f);
        EXPECT_GT(tip.y, 0.6f);
        // 1 - tip.y turns the upward pivot into PixelAt's downward v. For a pivot of (0.3, 0.8)
        // this samples (0.34, 0.26), just right of and below the tip, and the next line samples
        // (0.1, 0.14), left of and above it.
        EXPECT_GT(PixelAt(*hand, tip.x + 0.04f, 1 - tip.y + 0.06f).a, 0.9f) << "glove just behind the tip";
        EXPECT_LT(PixelAt(*hand, tip.x - 0.2f, 1 - tip.y - 0.06f).a, 0.1f) << "nothing beyond it";
        EXPECT_NEAR(hand->size().y, 1.76f, 0.2f);
    }
    EXPECT_TRUE(LookDifferent(*art.Hand(false), *art.Hand(true)));
    auto frame = art.HighlightFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->hasBorder());
    // A faint tint in the middle is allowed, up to 0.2 alpha; the rim is sampled a little way in
    // from the top edge, at v = 0.17.
    EXPECT_LT(PixelAt(*frame, 0.5f, 0.5f).a, 0.2f) << "the target shows through";
    EXPECT_GT(PixelAt(*frame, 0.5f, 0.17f).a, 0.8f) << "the rim";
    EXPECT_TRUE(HasInk(*art.TutorialVeil()));
}

}  // namespace
