// Cell positions, the point-to-cell mapping and the two fit tests.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "BoardTestWorld.h"
#include "CaseName.h"
#include "game/board/Block.h"
#include "game/board/BlockConfigures.h"

namespace {

using Quarn::GridCoordinate;
using testing_support::BoardTestWorld;

// The board's parent sits off the origin (at values exact in float) so world and board
// space differ.
constexpr engine::Vec3 kParent{0.5f, 1.25f, 0};

// One point to look up. x and y are read only when hit is true; rows that miss fill them with
// zeros.
struct PointCase {
    const char* name;
    float lx, ly;  // board space
    bool hit;
    int x, y;
    // GoogleTest finds this by argument lookup and prints the case's name in failure messages
    // instead of its raw bytes.
    friend void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }
};

class BoardPointMapping : public testing::TestWithParam<PointCase> {};

// The board is 10 by 10 unit cells centred on its parent, so it spans -5 to 5 and a point falls in
// cell floor(coordinate + 5) on each axis. Moving the parent checks that the lookup converts from
// world space first.
TEST_P(BoardPointMapping, MapsBoardPointToHalfOpenCell) {
    BoardTestWorld t;
    t.boardParent->node().SetPosition(kParent);
    const PointCase& c = GetParam();
    // Starts as a real cell, so a miss that returned false but left the argument alone would be
    // caught.
    Quarn::GridElement* element = t.Cell(3, 3);  // must be cleared on a miss
    bool hit = t.board->TryGetElementByWorldPosition(kParent + engine::Vec3{c.lx, c.ly, 0}, element);
    ASSERT_EQ(hit, c.hit);
    if (c.hit) {
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->coordinate, GridCoordinate(c.x, c.y));
    } else {
        EXPECT_EQ(element, nullptr);
    }
}

// Every ordered comparison with NaN is false, so a range check that only rejects values below the
// minimum or above the maximum would let it through to the cell index.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The lower edge of a cell belongs to it and the upper edge does not: -5 maps to cell 0, while 5
// is already off the board. In the same way (-4, -3) gives 1 and 2, and 0.2 gives floor(5.2) = 5.
INSTANTIATE_TEST_SUITE_P(
    Edges, BoardPointMapping,
    testing::Values(
        PointCase{"BottomLeftCorner", -5, -5, true, 0, 0}, PointCase{"LeftEdge", -5, 0.2f, true, 0, 5},
        PointCase{"BottomEdge", 2.5f, -5, true, 7, 0}, PointCase{"RightEdge", 5, 0.2f, false, 0, 0},
        PointCase{"TopEdge", 0.2f, 5, false, 0, 0}, PointCase{"JustInsideTopRight", 4.99f, 4.99f, true, 9, 9},
        PointCase{"JustLeftOfBoard", -5.01f, 0, false, 0, 0}, PointCase{"JustBelowBoard", 0, -5.01f, false, 0, 0},
        PointCase{"CellBorderBelongsToUpperCell", -4, -3, true, 1, 2}, PointCase{"Centre", 0, 0, true, 5, 5},
        PointCase{"NotANumber", kNaN, 0, false, 0, 0}, PointCase{"NotANumberY", 0, kNaN, false, 0, 0}),
    testing_support::CaseName());

// Centres lie at index - 4.5 in board space, so (9, 2) sits at (4.5, -2.5) from the parent. Index
// to position, position to cell, and the cell's own node must agree for all 100 cells.
TEST(BoardPositions, CellCentresRoundTripThroughTheContainer) {
    BoardTestWorld t;
    t.boardParent->node().SetPosition(kParent);
    EXPECT_EQ(t.board->GetWorldPositionByGridIndex(0, 0), kParent + engine::Vec3(-4.5f, -4.5f, 0));
    EXPECT_EQ(t.board->GetWorldPositionByGridIndex(9, 2), kParent + engine::Vec3(4.5f, -2.5f, 0));
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) {
            Quarn::GridElement* element = nullptr;
            ASSERT_TRUE(t.board->TryGetElementByWorldPosition(t.board->GetWorldPositionByGridIndex(x, y), element));
            EXPECT_EQ(element, t.Cell(x, y));
            EXPECT_EQ(element->coordinate, GridCoordinate(x, y));
            EXPECT_EQ(element->node().position(), t.board->GetWorldPositionByGridIndex(x, y));
        }
}

TEST(BoardPositions, GetElementOutsideTheBoardIsNone) {
    BoardTestWorld t;
    // Four of these are one step past a single edge and the last is far outside on both axes. Here
    // (9, 9) is the highest valid cell.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {10, 0}, {0, 10}, {-100, 100}})
        EXPECT_EQ(t.board->GetElement(x, y), nullptr);
    EXPECT_NE(t.board->GetElement(9, 9), nullptr);
}

// --- fit tests ---

TEST(BoardFit, EveryShippedShapeFitsAnEmptyBoardAndNoneFitsAFullOne) {
    BoardTestWorld t;
    const auto& catalogue = Quarn::BlockConfigures::Default();
    // The loops below would pass without checking anything if the catalogue were empty.
    ASSERT_FALSE(catalogue.blocks.empty());
    for (const auto& block : catalogue.blocks)
        for (const auto& byAngle : block.childrenCoordinateByAngleList)
            EXPECT_TRUE(t.board->CheckIfAvailableForBlock(byAngle.childrenCoordinate)) << block.name();
    t.FillAll();
    for (const auto& block : catalogue.blocks)
        for (const auto& byAngle : block.childrenCoordinateByAngleList)
            EXPECT_FALSE(t.board->CheckIfAvailableForBlock(byAngle.childrenCoordinate)) << block.name();
    // With no offsets there is nothing to collide, yet the answer is still no, because the anchor
    // itself has to be an empty cell. The EmptyShapeAtAnyEmptyCell case below shows the other
    // side: one hole is enough.
    EXPECT_FALSE(t.board->CheckIfAvailableForBlock(std::vector<GridCoordinate>{}));
}

// A board described by its few empty cells, and whether the shape can go somewhere on it.
struct AvailableCase {
    const char* name;
    std::vector<GridCoordinate> holes;  // empty cells on an otherwise full board
    std::vector<GridCoordinate> shape;
    bool fits;
    friend void PrintTo(const AvailableCase& c, std::ostream* os) { *os << c.name; }
};

class BoardAvailability : public testing::TestWithParam<AvailableCase> {};

// Starting full and clearing only the listed holes leaves those as the only possible anchors, so
// each case controls exactly what the search can find.
TEST_P(BoardAvailability, FindsAnAnchorOnlyWhereEveryCellIsFree) {
    BoardTestWorld t;
    t.FillAll();
    for (auto h : GetParam().holes) t.Cell(h.x, h.y)->ClearData();
    EXPECT_EQ(t.board->CheckIfAvailableForBlock(GetParam().shape), GetParam().fits);
}

// NoWrapPastTheRightEdge opens (9, 3) and (0, 4), which are neighbours if cells are numbered row
// by row, so a flat index without a column check would wrongly accept a domino. With the offset
// (-1, 0) the anchor that works is (5, 7), which also covers (4, 7).
INSTANTIATE_TEST_SUITE_P(
    Holes, BoardAvailability,
    testing::Values(AvailableCase{"SingleInOneHole", {{4, 7}}, {{0, 0}}, true},
                    AvailableCase{"DominoNeedsTwoHoles", {{4, 7}}, {{0, 0}, {1, 0}}, false},
                    AvailableCase{"DominoAcrossTwoHoles", {{4, 7}, {5, 7}}, {{0, 0}, {1, 0}}, true},
                    AvailableCase{"OffsetsMayPointLeftOfTheAnchor", {{4, 7}, {5, 7}}, {{0, 0}, {-1, 0}}, true},
                    AvailableCase{"NoWrapPastTheRightEdge", {{9, 3}, {0, 4}}, {{0, 0}, {1, 0}}, false},
                    AvailableCase{"NoRoomAboveTheTop", {{2, 9}}, {{0, 0}, {0, 1}}, false},
                    AvailableCase{"EmptyShapeAtAnyEmptyCell", {{6, 6}}, {}, true}),
    testing_support::CaseName());

// Unlike the whole-board search, this tries only the given slots as anchors, and it refuses
// outright when there are fewer slots than cells.
TEST(BoardFitSlots, NeedsAsManySlotsAsCellsAndTriesEachSlotAsAnchor) {
    BoardTestWorld t;
    const std::vector<GridCoordinate> domino{{0, 0}, {1, 0}};
    EXPECT_FALSE(t.board->CheckIfBlockFitSlots(domino, std::vector<GridCoordinate>{{2, 2}}));
    // An empty shape is refused here even though the slot count matches.
    EXPECT_FALSE(t.board->CheckIfBlockFitSlots(std::vector<GridCoordinate>{}, std::vector<GridCoordinate>{}));
    EXPECT_TRUE(t.board->CheckIfBlockFitSlots(domino, std::vector<GridCoordinate>{{2, 2}, {3, 2}}));

    // First slot blocked on the right, the second one works.
    t.Fill(3, 2);
    // From (2, 2) the domino would need the filled (3, 2); from (5, 5) it covers (5, 5) and (6,
    // 5), both free.
    EXPECT_TRUE(t.board->CheckIfBlockFitSlots(domino, std::vector<GridCoordinate>{{2, 2}, {5, 5}}));
    // Off the board from every slot.
    EXPECT_FALSE(t.board->CheckIfBlockFitSlots(domino, std::vector<GridCoordinate>{{9, 0}, {9, 9}}));
    // The slots need not be the cells the piece covers.
    EXPECT_TRUE(t.board->CheckIfBlockFitSlots(domino, std::vector<GridCoordinate>{{0, 0}, {7, 7}}));
    t.FillAll();
    EXPECT_FALSE(t.board->CheckIfBlockFitSlots(domino, std::vector<GridCoordinate>{{0, 0}, {1, 0}}));
}

}  // namespace

namespace {

TEST(BoardFitSlots, ReadsThePieceAtItsCurrentAngle) {
    BoardTestWorld t;
    const auto& catalogue = Quarn::BlockConfigures::Default();
    // A straight piece of three: fits lying along row 0 from (0, 0), not standing up at (0, 8).
    const Quarn::BlockData* line = nullptr;
    // Picks the shape by its offsets and not by name, so the anchor must be its leftmost cell when
    // it lies flat. The slot arithmetic below depends on that.
    for (const auto& b : catalogue.blocks)
        if (b.cellCount() == 3 && b.GetChildrenCoordinatesByAngle(Quarn::BlockAngle::ANGLE_0) ==
                                      std::vector<GridCoordinate>{{0, 0}, {1, 0}, {2, 0}})
            line = &b;
    ASSERT_NE(line, nullptr);
    engine::SceneObject* object = t.w.scene.pool().Spawn(line->prefab, {});
    auto* block = object->GetComponent<Quarn::Block>();
    ASSERT_NE(block, nullptr);
    // No colour is set, as the fit test needs only the shape and angle.
    block->Configure(line->id, Quarn::BlockAngle::ANGLE_0);
    const std::vector<GridCoordinate> slots{{0, 8}, {1, 8}, {2, 8}};
    // Anchored at (0, 8) the piece covers columns 0 to 2 of row 8. Standing up it would need rows
    // past the top.
    EXPECT_TRUE(t.board->CheckIfBlockFitSlots(*block, slots));
    t.Fill(2, 8);
    EXPECT_FALSE(t.board->CheckIfBlockFitSlots(*block, slots));  // every slot runs into (2, 8) or the edge
    // From (7, 0) it covers columns 7, 8 and 9, just inside the right edge. The other two slots
    // are still blocked by (2, 8), so this one alone makes the fit.
    EXPECT_TRUE(t.board->CheckIfBlockFitSlots(*block, std::vector<GridCoordinate>{{7, 0}, {1, 8}, {2, 8}}));
}

}  // namespace
