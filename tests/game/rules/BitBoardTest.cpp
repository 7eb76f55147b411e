// The rules' board: fits at every edge, the lines a drop completes (a row and a column at once
// by one cell), placing and clearing.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "CaseName.h"
#include "engine/core/Random.h"
#include "game/rules/BitBoard.h"

namespace Quarn {
namespace {

// Builds a board with just these cells filled, starting from a default board, which is empty.
// Coordinates are expected to lie on the 10 by 10 board, since nothing is checked here.
BitBoard Filled(const std::vector<GridCoordinate>& cells) {
    BitBoard board;
    for (GridCoordinate c : cells) board.Fill(c.x, c.y);
    return board;
}

// Row y full except the listed columns.
void FillRow(BitBoard& board, int y, std::vector<int> except = {}) {
    for (int x = 0; x < 10; ++x)
        if (std::find(except.begin(), except.end(), x) == except.end()) board.Fill(x, y);
}
// The column counterpart of FillRow: here the exceptions are y values, so an x passed by mistake
// would leave the wrong cell open.
void FillColumn(BitBoard& board, int x, std::vector<int> except = {}) {
    for (int y = 0; y < 10; ++y)
        if (std::find(except.begin(), except.end(), y) == except.end()) board.Fill(x, y);
}

// Shapes are lists of offsets from the anchor, with y growing upward. An offset may be negative,
// so the anchor need not be the lowest or leftmost cell.
const std::vector<GridCoordinate> kSingle = {{0, 0}};
const std::vector<GridCoordinate> kBar3 = {{0, 0}, {1, 0}, {2, 0}};
const std::vector<GridCoordinate> kBar3Down = {{0, 0}, {0, -1}, {0, -2}};  // the bar at 90 degrees
const std::vector<GridCoordinate> kSquare3 = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};

struct CrossCase {
    const char* name;
    int x, y;
    // GoogleTest finds this overload by argument-dependent lookup and prints the case name in
    // failure messages instead of the raw bytes of the struct.
    friend void PrintTo(const CrossCase& c, std::ostream* os) { *os << c.name; }
};

class BitBoardCross : public testing::TestWithParam<CrossCase> {};

// Follows one move from prediction to clear: the lines foreseen before the drop must be the full
// lines after it, and clearing them must leave only the bystander.
TEST_P(BitBoardCross, OneCellCompletesItsRowAndColumnAndTheClearEmptiesBoth) {
    const int cx = GetParam().x, cy = GetParam().y;
    BitBoard board;
    // Row and column both leave the crossing (cx, cy) open, so that one cell is all either of them
    // lacks.
    FillRow(board, cy, {cx});
    FillColumn(board, cx, {cy});
    // The shifts by 3 and 4 are not multiples of 10, so even after wrapping the bystander shares
    // neither row nor column with the crossing. For (6, 3) it lands on (9, 7).
    board.Fill((cx + 3) % 10, (cy + 4) % 10);  // a bystander that stays
    const ShapeMask single(kSingle);

    ASSERT_TRUE(board.Fits(single, cx, cy));
    const LineSet lines = board.LinesCompletedBy(single, cx, cy);
    // Rows come first in a LineSet, then columns, with bit i standing for line i. The crossing (6,
    // 3) gives rows 8 and columns 64.
    EXPECT_EQ(lines, (LineSet{uint16_t(1u << cy), uint16_t(1u << cx)}));
    EXPECT_EQ(lines.Count(), 2);
    BitBoard cell;
    cell.Fill(cx, cy);
    EXPECT_EQ(board.LinesCompletedBy(cell), lines);  // the same answer from the cells to fill

    board.Place(single, cx, cy);
    EXPECT_EQ(board.FullLines(), lines);
    // Nine cells of the row, nine of the column, the crossing counted once and the bystander make
    // 20. The clear removes 19 of them.
    EXPECT_EQ(board.FilledCount(), 20);
    board.Clear(lines);
    EXPECT_EQ(board.FilledCount(), 1);
    EXPECT_TRUE(board.IsFilled((cx + 3) % 10, (cy + 4) % 10));
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ((board.Column(k) >> cy) & 1u, 0u);  // both views agree after the clear
        EXPECT_FALSE(board.IsFilled(cx, k));
    }
}

INSTANTIATE_TEST_SUITE_P(Crossings, BitBoardCross,
                         testing::Values(CrossCase{"Inside", 6, 3}, CrossCase{"BottomLeft", 0, 0},
                                         CrossCase{"TopRight", 9, 9}, CrossCase{"TopLeft", 0, 9},
                                         CrossCase{"BottomRight", 9, 0}),
                         testing_support::CaseName());

// Anchors of a shape on an empty board: exactly those that keep its box inside.
struct EdgeCase {
    const char* name;
    std::vector<GridCoordinate> shape;
    // Both ends are inclusive. They bound the anchor, not the cells of the shape.
    int minX, maxX, minY, maxY;  // the anchors that fit
    friend void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }
};

class BitBoardEdges : public testing::TestWithParam<EdgeCase> {};

// Checks Fits and AnchorsInRow against the same expected box, so the two ways of asking cannot
// drift apart unnoticed.
TEST_P(BitBoardEdges, AShapeFitsUpToEveryEdgeAndNotOneCellBeyond) {
    const EdgeCase& c = GetParam();
    const BitBoard board;
    const ShapeMask shape(c.shape);
    // Runs two cells past each side, so anchors off the board, negative ones included, must be
    // refused rather than wrap around or read out of range.
    for (int y = -2; y < 12; ++y) {
        const uint16_t anchors = board.AnchorsInRow(shape, y);
        for (int x = -2; x < 12; ++x) {
            const bool inside = x >= c.minX && x <= c.maxX && y >= c.minY && y <= c.maxY;
            EXPECT_EQ(board.Fits(shape, x, y), inside) << x << "," << y;
            // The row mask has a bit only for columns 0 to 9, and a shift by a negative x would be
            // undefined, so outside columns are checked through Fits alone.
            if (x >= 0 && x < 10) {
                EXPECT_EQ(bool((anchors >> x) & 1u), inside) << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(board.FitsAnywhere(shape));
}

// The limits follow from the extreme offsets: a cell at -4 needs an anchor x of at least 4, a cell
// at -2 in y needs a y of at least 2, and a cell at +9 leaves only x = 0.
INSTANTIATE_TEST_SUITE_P(Shapes, BitBoardEdges,
                         testing::Values(EdgeCase{"Single", kSingle, 0, 9, 0, 9},
                                         EdgeCase{"BarRight", kBar3, 0, 7, 0, 9},
                                         EdgeCase{"BarDown", kBar3Down, 0, 9, 2, 9},
                                         EdgeCase{"Square", kSquare3, 0, 7, 0, 7},
                                         EdgeCase{"LeftOfCellZero", {{0, 0}, {-4, 0}}, 4, 9, 0, 9},
                                         EdgeCase{"FullWidth", {{0, 0}, {9, 0}}, 0, 0, 0, 9}),
                         testing_support::CaseName());

TEST(BitBoard, AFilledCellOnAnyEdgeBlocksOnlyThePlacementsCoveringIt) {
    const ShapeMask bar(kBar3);
    // The four corners, plus one cell inside the bottom edge and one inside the left edge.
    for (GridCoordinate blocked : {GridCoordinate{0, 0}, GridCoordinate{9, 0}, GridCoordinate{0, 9},
                                   GridCoordinate{9, 9}, GridCoordinate{5, 0}, GridCoordinate{0, 5}}) {
        const BitBoard board = Filled({blocked});
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 8; ++x) {
                // The bar covers x to x + 2 in its own row. With (5, 0) blocked, the anchors 3, 4
                // and 5 in row 0 are refused and all others still fit.
                const bool covers = y == blocked.y && blocked.x >= x && blocked.x <= x + 2;
                EXPECT_EQ(board.Fits(bar, x, y), !covers) << blocked.x << "," << blocked.y << " at " << x << "," << y;
            }
    }
}

// Fits looks only at the cells the shape covers, while AnchorsInRow also wants the anchor cell
// empty. The two therefore differ for a shape with no cell at (0, 0).
TEST(BitBoard, AnAnchorMustBeEmptyEvenForAShapeWithoutCellZero) {
    BitBoard board;
    board.Fill(0, 0);
    const ShapeMask right({{1, 0}});  // no cell at (0, 0)
    EXPECT_TRUE(board.Fits(right, 0, 0));
    EXPECT_FALSE(board.AnchorsInRow(right, 0) & 1u) << "the anchor (0, 0) is filled";
}

TEST(BitBoard, FitsNowhereOnAFullBoardAndAnEmptyShapeFitsAtAnyEmptyCell) {
    BitBoard board;
    board.FillAll();
    EXPECT_FALSE(board.FitsAnywhere(ShapeMask(kSingle)));
    // With no cells to collide, only the rule that the anchor be empty can refuse this shape. That
    // is why it fails on a full board and fits once (7, 7) is opened.
    EXPECT_FALSE(board.FitsAnywhere(ShapeMask()));
    board.Empty(7, 7);
    EXPECT_TRUE(board.FitsAnywhere(ShapeMask()));
    EXPECT_TRUE(board.FitsAnywhere(ShapeMask(kSingle)));
    EXPECT_FALSE(board.FitsAnywhere(ShapeMask(kBar3)));
}

TEST(BitBoard, AShapeWiderThanTheBoardFitsNowhere) {
    std::vector<GridCoordinate> wide;
    // The offsets 0 to 10 make eleven cells, one more than a row holds.
    for (int x = 0; x <= 10; ++x) wide.push_back({x, 0});
    const ShapeMask mask(wide);
    EXPECT_FALSE(mask.placeable());
    EXPECT_FALSE(BitBoard().FitsAnywhere(mask));
    EXPECT_FALSE(BitBoard().Fits(mask, 0, 0));
    const ShapeMask far({{0, 0}, {0, 2000000000}});  // offsets far apart do not overflow
    EXPECT_FALSE(BitBoard().FitsAnywhere(far));
}

// Separates the two questions: LinesCompletedBy reports row 5 and leaves out row 2, which was full
// before. FullLines reports row 2 alone, because the piece is only tested and never placed.
TEST(BitBoard, OnlyLinesThroughTheNewCellsCount) {
    BitBoard board;
    FillRow(board, 2);          // already full: no cell of the piece is on it
    FillRow(board, 5, {0, 1});  // completed by the piece
    const ShapeMask domino({{0, 0}, {1, 0}});
    EXPECT_EQ(board.LinesCompletedBy(domino, 0, 5), (LineSet{uint16_t(1u << 5), 0}));
    BitBoard cells;
    cells.Fill(0, 5);
    cells.Fill(1, 5);
    EXPECT_EQ(board.LinesCompletedBy(cells), (LineSet{uint16_t(1u << 5), 0}));
    EXPECT_EQ(board.FullLines(), (LineSet{uint16_t(1u << 2), 0}));
}

// The line tests read all twenty lines at once; here they are checked line by line, cell by
// cell, on boards dense enough that rows and columns complete often, alone and crossing, with
// cells to add that sometimes overlap filled ones and sometimes miss every line they would close.
TEST(BitBoard, LineTestsAgreeWithACellByCellCountOnRandomBoards) {
    engine::Random random(11);
    for (int round = 0; round < 3000; ++round) {
        BitBoard board, cells;
        const int density = random.Range(70, 100);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                if (random.Range(0, 100) < density) board.Fill(x, y);
                if (random.Range(0, 100) < 8) cells.Fill(x, y);
            }
        // Bits are only or-ed in below, so both sets must start empty in every round.
        LineSet full, completed;
        // One index serves both directions: (j, i) walks along row i while (i, j) walks up column
        // i.
        for (int i = 0; i < 10; ++i) {
            bool row = true, column = true, rowTouched = false, columnTouched = false;
            for (int j = 0; j < 10; ++j) {
                // A cell counts as filled if either board has it, so a cell to add that overlaps a
                // filled one changes nothing.
                row = row && (board.IsFilled(j, i) || cells.IsFilled(j, i));
                column = column && (board.IsFilled(i, j) || cells.IsFilled(i, j));
                rowTouched = rowTouched || cells.IsFilled(j, i);
                columnTouched = columnTouched || cells.IsFilled(i, j);
                if (j == 9) {
                    // A line needs a new cell on it as well as being full. One already full still
                    // counts when an overlapping new cell touches it, but not when none does.
                    if (row && rowTouched) completed.rows |= uint16_t(1u << i);
                    if (column && columnTouched) completed.columns |= uint16_t(1u << i);
                }
            }
            // Uses the board without the added cells, and reads rows and columns separately, so a
            // mismatch between the two views would show up here.
            if (board.Row(i) == BitBoard::kFullLine) full.rows |= uint16_t(1u << i);
            if (board.Column(i) == BitBoard::kFullLine) full.columns |= uint16_t(1u << i);
        }
        // Stops at the first round that disagrees, and the message names that round.
        ASSERT_EQ(board.FullLines(), full) << "round " << round;
        ASSERT_EQ(board.LinesCompletedBy(cells), completed) << "round " << round;
    }
}

}  // namespace
}  // namespace Quarn
