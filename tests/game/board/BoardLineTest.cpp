// The preview line test (results, highlight, both breaking orders) and the silent line count.
#include <gtest/gtest.h>

#include "BoardTestWorld.h"
#include "CaseName.h"

namespace {

using Quarn::BrokenElementState;
using Quarn::GridCoordinate;
using Quarn::GridElementState;
using Quarn::GridElementType;
using testing_support::BoardTestWorld;

// A preview only computes and highlights, so no cell may be marked as breaking afterwards. The
// ASSERT leaves just this helper at the first marked cell, and the calling test carries on.
void ExpectNoMarks(const BoardTestWorld& t) {
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) ASSERT_EQ(t.Cell(x, y)->brokenState, BrokenElementState::NONE) << x << "," << y;
}

// A row and a column completed by one cell at their crossing.
struct CrossingCase {
    // The crossing cell doubles as the piece, so one cell completes both lines.
    const char* name;
    int x, y;
    friend void PrintTo(const CrossingCase& c, std::ostream* os) { *os << c.name; }
};

class BoardCrossing : public testing::TestWithParam<CrossingCase> {};

TEST_P(BoardCrossing, CountsTwoLinesOfNineteenCellsAndWavesFromBothEnds) {
    BoardTestWorld t;
    const int cx = GetParam().x, cy = GetParam().y;
    // The second argument lists the gaps to leave. Both fills skip the crossing, otherwise the
    // column fill would occupy the cell the piece is meant to complete.
    t.FillRow(cy, {cx});
    t.FillColumn(cx, {cy});
    auto piece = t.Cells({{cx, cy}});
    // Starts at a value no count can have, so the test sees that the call really wrote it.
    int lines = -1;
    const auto& result = t.board->HandleBreakingElements(piece, BoardTestWorld::Colour(GridElementType::Red), lines);

    EXPECT_EQ(lines, 2);
    // Ten cells in the row plus ten in the column, less the crossing they share.
    EXPECT_EQ(result.size(), 19u);
    // A line is stored as a coordinate with -1 on the axis it runs along: {-1, cy} is a row and
    // {cx, -1} a column.
    EXPECT_EQ(t.board->checkingBrokenLines(), (std::vector<GridCoordinate>{{-1, cy}, {cx, -1}}));
    for (int k = 0; k < 10; ++k) {
        EXPECT_TRUE(result.contains({k, cy}));
        EXPECT_TRUE(result.contains({cx, k}));
    }
    // One step diagonally from the crossing is on neither line. The modulo keeps it on the board,
    // turning (9, 9) into (0, 0).
    EXPECT_FALSE(result.contains({(cx + 1) % 10, (cy + 1) % 10}));
    // Rows wave left to right, columns top down; the crossing takes the smaller.
    for (int k = 0; k < 10; ++k) {
        // The crossing lies on both lines and is checked separately below.
        if (k != cx) {
            EXPECT_EQ(t.Cell(k, cy)->breakingOrderWoody, k);
        }
        if (k != cy) {
            // The top cell, k = 9, gets 1 and the bottom cell gets 10, while a row runs from 0 to
            // 9.
            EXPECT_EQ(t.Cell(cx, k)->breakingOrderWoody, 10 - k);
        }
    }
    // For (6, 3) this is min(6, 7) = 6, from the row; for (8, 5) it is min(8, 5) = 5, from the
    // column.
    EXPECT_EQ(t.Cell(cx, cy)->breakingOrderWoody, std::min(cx, 10 - cy));
    // Walk distance from the piece's cell.
    EXPECT_EQ(t.Cell(cx, cy)->breakingOrder, 0);
    // Unlike the wave order, this counts steps outwards from the piece: with the crossing at (6,
    // 3), the row's left end is 6 away.
    EXPECT_EQ(t.Cell(0, cy)->breakingOrder, cx);
    EXPECT_EQ(t.Cell(cx, 9)->breakingOrder, 9 - cy);
    ExpectNoMarks(t);
}

INSTANTIATE_TEST_SUITE_P(Crossings, BoardCrossing,
                         testing::Values(CrossingCase{"RowOrderWins", 6, 3}, CrossingCase{"ColumnOrderWins", 8, 5},
                                         CrossingCase{"BottomLeftCorner", 0, 0}, CrossingCase{"TopRightCorner", 9, 9}),
                         testing_support::CaseName());

// Each of the three cells leads to row 2, so the line must be recognised as already counted on the
// second and third.
TEST(BoardPreview, SeveralPieceCellsOnOneRowCountItOnce) {
    BoardTestWorld t;
    t.FillRow(2, {3, 4, 5});
    auto piece = t.Cells({{3, 2}, {4, 2}, {5, 2}});
    int lines = 0;
    const auto& result = t.board->HandleBreakingElements(piece, BoardTestWorld::Colour(GridElementType::Blue), lines);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(result.size(), 10u);
    EXPECT_EQ(t.board->checkingBrokenLines(), (std::vector<GridCoordinate>{{-1, 2}}));
    // Distance to the nearest piece cell.
    EXPECT_EQ(t.Cell(0, 2)->breakingOrder, 3);
    // The piece ends at column 5, so column 9 is 4 steps away; on the other side column 0 is 3
    // from column 3.
    EXPECT_EQ(t.Cell(9, 2)->breakingOrder, 4);
    EXPECT_EQ(t.Cell(4, 2)->breakingOrder, 0);
}

// The result is a reference to a set the board owns and clears at each call. Callers must finish
// with it, or copy it, before testing again.
TEST(BoardPreview, ReturnsItsOwnSetRefilledOnEveryCall) {
    BoardTestWorld t;
    t.FillRow(2, {4});
    int lines = 0;
    const auto* data = BoardTestWorld::Colour(GridElementType::Blue);
    const auto& first = t.board->HandleBreakingElements(t.Cells({{4, 2}}), data, lines);
    ASSERT_EQ(first.size(), 10u);
    const auto& second = t.board->HandleBreakingElements(t.Cells({{4, 6}}), data, lines);
    // The first reference now sees the second, empty result, because both name the same set.
    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(lines, 0);
    EXPECT_TRUE(t.board->checkingBrokenLines().empty());
}

TEST(BoardPreview, IncompleteLineHighlightsNothingAndClearsWalkOrders) {
    BoardTestWorld t;
    t.FillRow(3, {0, 6});  // (0, 3) stays empty: the row is one short
    int lines = -1;
    const auto& result =
        t.board->HandleBreakingElements(t.Cells({{6, 3}}), BoardTestWorld::Colour(GridElementType::Red), lines);
    EXPECT_EQ(lines, 0);
    EXPECT_TRUE(result.empty());
    // Starts at 1 because (0, 3) is empty, and skips the piece's own cell, which is checked below.
    // Walking the row had to number these cells before the gap was found, so the orders must be
    // wiped again.
    for (int x = 1; x < 10; ++x) {
        if (x == 6) continue;
        EXPECT_EQ(t.Cell(x, 3)->breakingOrder, -1) << x;
        EXPECT_EQ(t.Cell(x, 3)->breakingOrderWoody, -1) << x;
        EXPECT_EQ(t.Cell(x, 3)->state, GridElementState::FILLED) << x;
    }
    EXPECT_EQ(t.Cell(6, 3)->breakingOrder, 0);  // the piece's own cell keeps its walk order
    ExpectNoMarks(t);
}

// Row 3 gives (6, 3) the order 6. Column 6 is then tested for the piece's third cell, found
// incomplete, and its cells are cleared, including the one the row had just numbered. The
// highlight from the row stays.
TEST(BoardPreview, CellOnAFullRowAndALaterIncompleteColumnLosesItsWoodyOrder) {
    BoardTestWorld t;
    t.FillRow(3, {5});
    // An L of three: (5, 3) completes row 3; (6, 4) then tests column 6, which is not full.
    int lines = 0;
    t.board->HandleBreakingElements(t.Cells({{5, 3}, {5, 4}, {6, 4}}), BoardTestWorld::Colour(GridElementType::Red),
                                    lines);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(t.Cell(6, 3)->breakingOrderWoody, -1);  // breaks at once, first effect frame
    EXPECT_EQ(t.Cell(6, 3)->state, GridElementState::FILLED_HIGHLIGHT);
    EXPECT_EQ(t.Cell(7, 3)->breakingOrderWoody, 7);
    EXPECT_EQ(t.Cell(4, 3)->breakingOrderWoody, 4);
    // Column 5 is incomplete too, yet (5, 3) keeps its order: it is one of the piece's own cells.
    EXPECT_EQ(t.Cell(5, 3)->breakingOrderWoody, 5);
}

TEST(BoardPreview, OrdersSurviveLaterTestsUntilTheBoardResetsThem) {
    BoardTestWorld t;
    t.FillRow(3, {6});
    const auto* data = BoardTestWorld::Colour(GridElementType::Red);
    int lines = 0;
    t.board->HandleBreakingElements(t.Cells({{6, 3}}), data, lines);
    // Removes the highlight only; the breaking orders are separate state and stay as they were.
    t.board->UnhighlightAllElements();
    t.board->HandleBreakingElements(t.Cells({{2, 7}}), data, lines);  // far from row 3
    EXPECT_EQ(lines, 0);
    // The second test looks at row 7 and column 2, and that column crosses row 3 at (2, 3). Column
    // 9 is clear of both, so its orders can only be those from the first test: 9 along the row and
    // 9 - 6 = 3 steps from the piece.
    EXPECT_EQ(t.Cell(9, 3)->breakingOrderWoody, 9);
    EXPECT_EQ(t.Cell(9, 3)->breakingOrder, 3);
    t.board->ResetBreakingOrderForAllElements();
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(t.Cell(x, 3)->breakingOrder, -1);
        EXPECT_EQ(t.Cell(x, 3)->breakingOrderWoody, -1);
    }
}

TEST(BoardPreview, CompleteLineShowsTheHeldPiecesColourUntilUnhighlighted) {
    BoardTestWorld t;
    t.FillRow(1, {4});
    // Refills one cell of the row with a star, so the preview has to choose between plain and
    // starred highlights.
    t.Fill(8, 1, GridElementType::Blue, true);
    const auto* red = BoardTestWorld::Colour(GridElementType::Red);
    const auto* blue = BoardTestWorld::Colour(GridElementType::Blue);
    auto piece = t.Cells({{4, 1}});
    piece[0]->Highlight(red);  // the shadow the match flow draws first
    int lines = 0;
    t.board->HandleBreakingElements(piece, red, lines);
    ASSERT_EQ(lines, 1);
    EXPECT_EQ(t.Cell(0, 1)->m_ForegroundRenderer->sprite(), red->iconHighlight);
    EXPECT_EQ(t.Cell(0, 1)->state, GridElementState::FILLED_HIGHLIGHT);
    // The cell takes the held piece's colour but keeps showing its star.
    EXPECT_EQ(t.Cell(8, 1)->m_ForegroundRenderer->sprite(), red->iconWithStarHighlight);
    // The piece's cell holds no data yet, so it stays a half-transparent shadow even though its
    // line is complete.
    EXPECT_EQ(t.Cell(4, 1)->state, GridElementState::EMPTY_HIGHLIGHT);
    EXPECT_EQ(t.Cell(4, 1)->m_ForegroundRenderer->color(), Quarn::GridElement::HalfTransparentColor);

    t.board->UnhighlightAllElements();
    EXPECT_EQ(t.Cell(0, 1)->m_ForegroundRenderer->sprite(), blue->icon);
    EXPECT_EQ(t.Cell(8, 1)->m_ForegroundRenderer->sprite(), blue->iconWithStar);
    EXPECT_EQ(t.Cell(4, 1)->m_ForegroundRenderer->sprite(), nullptr);
    // Filled cells also end up NORMAL here, not back at FILLED, so this state alone does not tell
    // whether a cell is occupied.
    for (int x = 0; x < 10; ++x) EXPECT_EQ(t.Cell(x, 1)->state, GridElementState::NORMAL);
}

// --- silent count ---

struct SilentCase {
    // count is passed separately from the cells and may be smaller, larger or negative. lines is
    // the number of completed lines expected.
    const char* name;
    std::vector<GridCoordinate> cells;
    int count;
    int lines;
    friend void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.name; }
};

class BoardSilentCount : public testing::TestWithParam<SilentCase> {};

TEST_P(BoardSilentCount, CountsLinesWithoutTouchingTheLook) {
    BoardTestWorld t;
    // Row 3 lacks columns 5 and 6, and column 6 lacks only row 3, so a piece on (5, 3) and (6, 3)
    // completes one of each.
    t.FillRow(3, {5, 6});
    t.FillColumn(6, {3});
    t.Cell(6, 3)->ClearData();
    // A marker value in a cell of the tested row: the silent count must not renumber or clear it,
    // as the preview would.
    t.Cell(2, 3)->breakingOrderWoody = 4;
    int lines = -1;
    t.board->CheckElementsCanBreak(t.Cells(GetParam().cells), GetParam().count, lines);
    EXPECT_EQ(lines, GetParam().lines);
    EXPECT_EQ(int(t.board->checkingBrokenLines().size()), GetParam().lines);
    ExpectNoMarks(t);
    for (int x = 0; x < 10; ++x) {
        // The two gaps stay NORMAL and the rest FILLED, so neither the piece nor the completed row
        // is drawn.
        EXPECT_EQ(t.Cell(x, 3)->state, x == 5 || x == 6 ? GridElementState::NORMAL : GridElementState::FILLED);
        EXPECT_EQ(t.Cell(x, 3)->breakingOrder, -1);
    }
    EXPECT_EQ(t.Cell(2, 3)->breakingOrderWoody, 4);
}

// With a count of 1 only (5, 3) is treated as placed, which leaves (6, 3) empty and the row one
// short. A count of 7 stops at the two cells given, and a negative count behaves like zero.
INSTANTIATE_TEST_SUITE_P(Cases, BoardSilentCount,
                         testing::Values(SilentCase{"RowAndColumn", {{5, 3}, {6, 3}}, 2, 2},
                                         SilentCase{"OnlyTheFirstCountCells", {{5, 3}, {6, 3}}, 1, 0},
                                         SilentCase{"CountBeyondTheList", {{5, 3}, {6, 3}}, 7, 2},
                                         SilentCase{"ZeroCount", {{5, 3}, {6, 3}}, 0, 0},
                                         SilentCase{"NegativeCount", {{5, 3}, {6, 3}}, -3, 0},
                                         SilentCase{"NothingComplete", {{0, 0}, {1, 0}}, 2, 0}),
                         testing_support::CaseName());

}  // namespace
