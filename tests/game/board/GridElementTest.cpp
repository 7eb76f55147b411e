// One board cell: its looks (highlight, fill, star), both break styles with their timing, the
// bomb break, the grey-out and the shrink-and-regrow of a replay.
#include <gtest/gtest.h>

#include "BoardTestWorld.h"
#include "CaseName.h"
#include "game/board/BreakBlockAnimation.h"
#include "game/board/EffectTemplates.h"
#include "game/board/GridElementBreakingFXWoodyStyle.h"
#include "game/board/GridElementBreakingFXWoodyStyleSettings.h"

namespace {

using Quarn::GridElement;
using Quarn::GridElementState;
using Quarn::GridElementType;
using testing_support::BoardTestWorld;

// Throughout these tests Blue is the colour already in the cell and Red that of the held or
// clearing piece, so the sprite shown tells which of the two the cell used.
const Quarn::GridElementTypeData* Red() { return BoardTestWorld::Colour(GridElementType::Red); }
const Quarn::GridElementTypeData* Blue() { return BoardTestWorld::Colour(GridElementType::Blue); }

// --- looks ---

enum class Start { Empty, Filled, FilledStar, EmptyStar };
// The case table names sprites instead of holding pointers, so it can be built without touching
// the art catalogue; SpriteOf does the lookup inside the running test.
enum class Sprite { None, BlueIcon, BlueStar, RedIcon, RedStar, RedHighlight, RedStarHighlight };

struct LookCase {
    const char* name;
    Start start;
    GridElementState highlighted;
    Sprite highlightSprite;
    engine::Color highlightColour;
    Sprite afterUnhighlight;
    friend void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }
};

std::shared_ptr<engine::Sprite> SpriteOf(Sprite s) {
    switch (s) {
        case Sprite::None:
            return nullptr;
        case Sprite::BlueIcon:
            return Blue()->icon;
        case Sprite::BlueStar:
            return Blue()->iconWithStar;
        case Sprite::RedIcon:
            return Red()->icon;
        case Sprite::RedStar:
            return Red()->iconWithStar;
        case Sprite::RedHighlight:
            return Red()->iconHighlight;
        case Sprite::RedStarHighlight:
            return Red()->iconWithStarHighlight;
    }
    // The switch covers each enumerator, so this is reached only by a value outside the enum; it
    // also gives every path a return.
    return nullptr;
}

class GridElementLook : public testing::TestWithParam<LookCase> {};

TEST_P(GridElementLook, HighlightShowsTheHeldColourAndUnhighlightRestoresTheCell) {
    BoardTestWorld t;
    const LookCase& c = GetParam();
    GridElement* cell = t.Cell(4, 4);
    if (c.start == Start::Filled || c.start == Start::FilledStar)
        cell->FillWithData(Blue(), c.start == Start::FilledStar, false);
    // The star is set on a cell without colour data, so it does not count as filled, yet it still
    // decides which shadow is shown.
    if (c.start == Start::EmptyStar) cell->FillStar();
    cell->Highlight(Red());
    EXPECT_EQ(cell->state, c.highlighted);
    EXPECT_EQ(cell->m_ForegroundRenderer->sprite(), SpriteOf(c.highlightSprite));
    EXPECT_EQ(cell->m_ForegroundRenderer->color(), c.highlightColour);
    cell->Unhighlight();
    // The state goes to NORMAL even for a filled cell; FILLED is only what a fill leaves behind.
    // To learn whether a cell is occupied, ask IsFilled, as the last check here does.
    EXPECT_EQ(cell->state, GridElementState::NORMAL);
    EXPECT_EQ(cell->m_ForegroundRenderer->sprite(), SpriteOf(c.afterUnhighlight));
    EXPECT_EQ(cell->m_ForegroundRenderer->color(), GridElement::WhiteColor);
    EXPECT_EQ(cell->IsFilled(), c.start == Start::Filled || c.start == Start::FilledStar);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, GridElementLook,
    testing::Values(LookCase{"EmptyShowsShadow", Start::Empty, GridElementState::EMPTY_HIGHLIGHT, Sprite::RedIcon,
                             GridElement::HalfTransparentColor, Sprite::None},
                    LookCase{"EmptyWithStarShowsStarShadow", Start::EmptyStar, GridElementState::EMPTY_HIGHLIGHT,
                             Sprite::RedStar, GridElement::HalfTransparentColor, Sprite::None},
                    LookCase{"FilledShowsHeldColour", Start::Filled, GridElementState::FILLED_HIGHLIGHT,
                             Sprite::RedHighlight, GridElement::WhiteColor, Sprite::BlueIcon},
                    LookCase{"FilledStarKeepsStar", Start::FilledStar, GridElementState::FILLED_HIGHLIGHT,
                             Sprite::RedStarHighlight, GridElement::WhiteColor, Sprite::BlueStar}),
    testing_support::CaseName());

TEST(GridElementLook, FillChoosesHighlightThenStarThenPlainSprite) {
    BoardTestWorld t;
    GridElement* cell = t.Cell(0, 0);
    // With both flags set the highlight wins and the sprite is the plain highlight, not the one
    // with a star. The star is still recorded in the cell. The fills that follow replace colour,
    // star and sprite without a clear in between.
    cell->FillWithData(Red(), true, true);
    EXPECT_EQ(cell->m_ForegroundRenderer->sprite(), Red()->iconHighlight);
    EXPECT_EQ(cell->state, GridElementState::FILLED);
    EXPECT_TRUE(cell->containStar());
    cell->FillWithData(Red(), true, false);
    EXPECT_EQ(cell->m_ForegroundRenderer->sprite(), Red()->iconWithStar);
    cell->FillWithData(Blue(), false, false);
    EXPECT_EQ(cell->m_ForegroundRenderer->sprite(), Blue()->icon);
    EXPECT_FALSE(cell->containStar());
    // Unhighlight on a just-filled cell only settles its state.
    cell->Unhighlight();
    EXPECT_EQ(cell->state, GridElementState::NORMAL);
    EXPECT_EQ(cell->m_ForegroundRenderer->sprite(), Blue()->icon);
    // On a filled cell the sprite changes at once, with no new fill needed.
    cell->FillStar();
    EXPECT_EQ(cell->m_ForegroundRenderer->sprite(), Blue()->iconWithStar);
    // A star on an empty cell shows nothing.
    t.Cell(1, 0)->FillStar();
    EXPECT_TRUE(t.Cell(1, 0)->containStar());
    EXPECT_EQ(t.Cell(1, 0)->m_ForegroundRenderer->sprite(), nullptr);
}

TEST(GridElementLook, ResetAllElementsEmptiesEveryCellAtOnce) {
    BoardTestWorld t;
    t.FillRow(5);
    t.Fill(2, 2, GridElementType::Red, true);
    t.Cell(2, 2)->breakingOrderWoody = 3;
    t.board->ResetAllElements();
    EXPECT_EQ(t.FilledCount(), 0);
    EXPECT_FALSE(t.Cell(2, 2)->containStar());
    // -1 means that the cell has no place in the woody breaking order, so a reset must not leave
    // an old 3 to delay a later break.
    EXPECT_EQ(t.Cell(2, 2)->breakingOrderWoody, -1);
    EXPECT_EQ(t.Cell(2, 2)->m_ForegroundRenderer->sprite(), nullptr);
}

// --- breaking ---

TEST(GridElementBreak, ExplodeStyleFliesAFragmentOfThePiecesColourAndEmptiesAtOnce) {
    BoardTestWorld t;
    // The parent is moved off the origin, so a fragment placed by the cell's local position would
    // land in the wrong spot and fail the position check.
    t.boardParent->node().SetPosition({0, 1.05f, 0});
    GridElement* cell = t.Cell(3, 6);
    cell->FillWithData(Blue(), true, false);
    // The colour passed in is that of the clearing piece. The fragment shows its plain icon, so
    // neither the cell's own Blue nor its star flies off.
    cell->Break(Red(), 1);  // "prefs_break_block_style" unset: style 1
    EXPECT_FALSE(cell->IsFilled());
    EXPECT_FALSE(cell->containStar());
    EXPECT_EQ(cell->state, GridElementState::NORMAL);
    EXPECT_EQ(cell->m_ForegroundRenderer->sprite(), nullptr);
    auto fragments = t.w.scene.FindObjectsOfType<Quarn::BreakBlockAnimation>();
    ASSERT_EQ(fragments.size(), 1u);
    EXPECT_EQ(fragments[0]->node().position(), t.board->GetWorldPositionByGridIndex(3, 6));
    ASSERT_NE(fragments[0]->m_Renderer, nullptr);
    EXPECT_EQ(fragments[0]->m_Renderer->sprite(), Red()->icon);
    // Counts the objects built for the template, so 0 shows that the other style was not even
    // spawned and handed back.
    EXPECT_EQ(t.w.scene.pool().builtCount(Quarn::EffectTemplates::WoodyBreakingEffect()), 0);
}

// Searches the scene anew on each call; a list taken before a step does not pick up flashes that
// appear later.
std::vector<Quarn::GridElementBreakingFXWoodyStyle*> Flashes(BoardTestWorld& t) {
    return t.w.scene.FindObjectsOfType<Quarn::GridElementBreakingFXWoodyStyle>();
}

TEST(GridElementBreak, WoodyStyleWaitsItsOrderTimesSixHundredthsThenFlashes) {
    BoardTestWorld t;
    // The style is set before Break, which picks the effect by it: 0 is the woody flash.
    Quarn::PrefsUtils::SetInt("prefs_break_block_style", 0);
    GridElement* cell = t.Cell(7, 2);
    cell->FillWithData(Blue(), false, false);
    // The order gives both the delay and the sprite index. 3 * 0.06 is 0.18 s: ten frames make
    // 0.167 s, still too early, and the eleventh makes 0.183 s.
    cell->breakingOrderWoody = 3;
    cell->Break(Red(), 2);
    EXPECT_FALSE(cell->IsFilled());                                 // empty at once ...
    EXPECT_EQ(cell->m_ForegroundRenderer->sprite(), Blue()->icon);  // ... still showing until its turn
    // From here the cell is free for game logic while its old sprite stays on screen.
    // hasPendingBreak tells this apart from a cell that is simply empty.
    EXPECT_TRUE(cell->hasPendingBreak());
    t.w.Step(10);  // 0.167 s
    EXPECT_TRUE(Flashes(t).empty());
    t.w.Step();  // 0.18 s reached
    EXPECT_EQ(cell->m_ForegroundRenderer->sprite(), nullptr);
    auto flashes = Flashes(t);
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_EQ(flashes[0]->node().position(), cell->node().position());
    EXPECT_EQ(flashes[0]->pRenderer()->sprite(), flashes[0]->_settings->GetSprite(3, 2));
    EXPECT_FALSE(cell->hasPendingBreak());
}

// The wait is fixed when Break is called, 4 * 0.06 = 0.24 s, and the reset does not shorten it:
// the flash is there after 2 + 13 = 15 frames, or 0.25 s. The sprite index is read only then, so
// it is the reset value -1, which GetSprite clamps to the first sprite.
TEST(GridElementBreak, WoodyFlashReadsTheOrderAgainWhenItsWaitEnds) {
    BoardTestWorld t;
    Quarn::PrefsUtils::SetInt("prefs_break_block_style", 0);
    GridElement* cell = t.Cell(7, 2);
    cell->FillWithData(Blue(), false, false);
    cell->breakingOrderWoody = 4;
    cell->Break(Red(), 1);
    t.w.Step(2);
    t.board->ResetBreakingOrderForAllElements();  // the match flow's reset while the cell waits
    t.w.Step(13);
    auto flashes = Flashes(t);
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_EQ(flashes[0]->pRenderer()->sprite(), flashes[0]->_settings->GetSprite(-1, 1));
}

// A built cell starts with order -1, which must not turn into a negative wait. No frame is stepped
// here, so the flash and the cleared sprite both have to come from the Break call itself.
TEST(GridElementBreak, WoodyCellWithoutOrderBreaksAtOnce) {
    BoardTestWorld t;
    Quarn::PrefsUtils::SetInt("prefs_break_block_style", 0);
    GridElement* cell = t.Cell(0, 9);
    cell->FillWithData(Blue(), false, false);
    cell->Break(Red(), 1);
    EXPECT_EQ(cell->m_ForegroundRenderer->sprite(), nullptr);
    EXPECT_EQ(Flashes(t).size(), 1u);
    EXPECT_FALSE(cell->hasPendingBreak());
}

// The pending break is due at 5 * 0.06 = 0.3 s, and the refill comes at 0.05 s. If it were still
// alive during the 60 frames that follow, it would flash and wipe the sprite of the new Green
// block.
TEST(GridElementBreak, RefillingACellCancelsItsPendingWoodyBreak) {
    BoardTestWorld t;
    Quarn::PrefsUtils::SetInt("prefs_break_block_style", 0);
    GridElement* cell = t.Cell(5, 5);
    cell->FillWithData(Blue(), false, false);
    cell->breakingOrderWoody = 5;
    cell->Break(Red(), 1);
    t.w.Step(3);
    cell->FillWithData(BoardTestWorld::Colour(GridElementType::Green), false, false);
    t.w.Step(60);
    EXPECT_TRUE(Flashes(t).empty());
    EXPECT_EQ(cell->m_ForegroundRenderer->sprite(), BoardTestWorld::Colour(GridElementType::Green)->icon);
}

// BreakByBomb is given only the position of the blast, so the colour has to be taken from the cell
// before its data is cleared. The fragment shows the plain icon although the cell held a star.
TEST(GridElementBreak, BombBreakSendsTheCellsOwnColourAwayFromTheBlast) {
    BoardTestWorld t;
    GridElement* cell = t.Cell(2, 2);
    cell->FillWithData(Blue(), true, false);
    cell->BreakByBomb({3, 3, 0});
    EXPECT_FALSE(cell->IsFilled());
    EXPECT_FALSE(cell->containStar());
    EXPECT_EQ(cell->m_ForegroundRenderer->sprite(), nullptr);
    auto fragments = t.w.scene.FindObjectsOfType<Quarn::BreakBlockAnimation>();
    ASSERT_EQ(fragments.size(), 1u);
    EXPECT_EQ(fragments[0]->m_Renderer->sprite(), Blue()->icon);
}

// --- grey-out and replay of one cell ---

TEST(GridElementGrayOut, OverlayFadesInToARandomGreyOverTheColour) {
    BoardTestWorld t;
    GridElement* cell = t.Cell(1, 1);
    cell->FillWithData(Red(), true, false);
    const auto* gray = BoardTestWorld::Colour(GridElementType::Gray);
    // Both grey sprites are handed over and the cell picks one by its own star, here the starred
    // one.
    cell->HandleLose(gray->icon, gray->iconWithStar);
    EXPECT_EQ(cell->m_GrayRenderer->sprite(), gray->iconWithStar);
    EXPECT_EQ(cell->m_GrayRenderer->color(), GridElement::TransparentColor);
    // By 0.45 s the fade is over. The final alpha is random, so only its range of 0.6 to 0.8 can
    // be checked.
    t.w.StepSeconds(0.45f);
    EXPECT_GE(cell->m_GrayRenderer->alpha(), 0.6f);
    EXPECT_LE(cell->m_GrayRenderer->alpha(), 0.8f);
    EXPECT_EQ(cell->m_ForegroundRenderer->sprite(), Red()->iconWithStar);
    // The overlay's colour goes back to white as well as its sprite to none; a leftover alpha
    // would otherwise show the next time the overlay is used.
    cell->ResetRender();
    EXPECT_EQ(cell->m_GrayRenderer->sprite(), nullptr);
    EXPECT_EQ(cell->m_GrayRenderer->color(), GridElement::WhiteColor);
}

TEST(GridElementClean, ShrinksEmptiesAndRegrowsInSixTenths) {
    BoardTestWorld t;
    GridElement* cell = t.Cell(6, 1);
    cell->FillWithData(Red(), true, false);
    cell->breakingOrder = 2;
    cell->breakingOrderWoody = 2;
    cell->AnimateClean();
    // Nine frames are 0.15 s, the middle of the shrink, and the cell still holds its data. It is
    // emptied at 0.3 s, when the scale is zero, so the block is not seen vanishing at full size.
    // The second 0.3 s grows the empty square back.
    t.w.Step(9);
    EXPECT_TRUE(cell->IsFilled());
    EXPECT_LT(cell->node().localScale().x, 1.0f);
    t.w.Step(9);  // 0.3 s
    EXPECT_NEAR(cell->node().localScale().x, 0.0f, 1e-4f);
    EXPECT_FALSE(cell->IsFilled());
    EXPECT_FALSE(cell->containStar());
    // Both orders are cleared along with the data, so a cell that was queued to break starts the
    // next match without a place in either order.
    EXPECT_EQ(cell->breakingOrder, -1);
    EXPECT_EQ(cell->breakingOrderWoody, -1);
    t.w.Step(18);  // 0.6 s
    EXPECT_FLOAT_EQ(cell->node().localScale().x, 1.0f);
}

}  // namespace
