// The best-fit search: the fit-list shape and angle that completes the most lines, fewer cells
// on a tie, nothing when no fit-list shape completes a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseName.h"
#include "SpawnerTestWorld.h"

namespace Quarn {
namespace {

using testing_support::Rule;
using testing_support::SpawnerTestWorld;

constexpr const char* kDefaultFit = "2,3,4,5,6,7,8,9,18,10,11,12,13,14,15,16";

struct BestFitCase {
    const char* name;
    std::vector<std::pair<int, std::vector<int>>> rows;  // row y filled except the listed columns
    std::vector<GridCoordinate> extra;                   // single filled cells
    const char* fit;
    bool found;
    int id, angle, x, y, lines;
    friend void PrintTo(const BestFitCase& c, std::ostream* os) { *os << c.name; }
};

class BestFit : public ::testing::TestWithParam<BestFitCase> {};

TEST_P(BestFit, PicksTheWinnerByLinesThenCellsThenOrder) {
    const BestFitCase& c = GetParam();
    SpawnerTestWorld t;
    t.UseRules({Rule(1, 50, "1")}, c.fit);
    for (const auto& [y, except] : c.rows) t.FillRow(y, except);
    for (GridCoordinate cell : c.extra) t.Fill(cell.x, cell.y);

    int id = 0, x = 0, y = 0, lines = 0;
    BlockAngle angle = BlockAngle::ANGLE_270;
    EXPECT_EQ(t.spawner->FindBlockForBestMatching(id, angle, x, y, lines), c.found);
    EXPECT_EQ(id, c.id);
    EXPECT_EQ(Degrees(angle), c.angle);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(lines, c.lines);
}

// Row 5 open at columns 0..2 (the three-cell bar completes it, met first) and row 0 open at
// column 9 (the single cell completes it, met last).
const std::vector<std::pair<int, std::vector<int>>> kBarAndCell = {{5, {0, 1, 2}}, {0, {9}}};
// The same with the openings swapped: the single cell is met first.
const std::vector<std::pair<int, std::vector<int>>> kCellAndBar = {{0, {0}}, {5, {7, 8, 9}}};

INSTANTIATE_TEST_SUITE_P(
    Spawner, BestFit,
    ::testing::Values(
        BestFitCase{"EmptyBoard", {}, {}, kDefaultFit, false, -1, 0, -1, -1, 0},
        BestFitCase{"RowZeroTwoCellGap", {{0, {3, 4}}}, {}, "2", true, 2, 0, 3, 0, 1},
        BestFitCase{"RowZeroTwoCellGapDefaultList", {{0, {3, 4}}}, {}, kDefaultFit, true, 2, 0, 3, 0, 1},
        BestFitCase{"TwoLinesBeatFewerCells", {{0, {3, 4}}, {1, {3, 4}}}, {}, kDefaultFit, true, 6, 0, 3, 1, 2},
        BestFitCase{"OneCellBeatsThreeMetLater", kBarAndCell, {}, "3,1", true, 1, 0, 9, 0, 1},
        BestFitCase{"OneCellBeatsThreeListedLater", kBarAndCell, {}, "1,3", true, 1, 0, 9, 0, 1},
        BestFitCase{"EqualCellsFirstMetWins", {{0, {0}}, {5, {9}}}, {}, "1", true, 1, 0, 0, 0, 1},
        BestFitCase{"OneCellBeatsThreeMetFirst", kCellAndBar, {}, "3,1", true, 1, 0, 0, 0, 1},
        BestFitCase{"ShapeOutsideTheListNeverChosen", {{0, {9}}}, {{9, 1}}, "2,3", false, -1, 0, -1, -1, 0},
        BestFitCase{"SameBoardWithTheCellListed", {{0, {9}}}, {{9, 1}}, "2,3,1", true, 1, 0, 9, 0, 1}),
    testing_support::CaseName());

TEST(SpawnerBestFit, LeavesTheBoardAsItWas) {
    SpawnerTestWorld t;
    t.UseRules({Rule(1, 50, "1")}, kDefaultFit);
    t.FillRow(0, {3, 4});
    int id, x, y, lines;
    BlockAngle angle;
    ASSERT_TRUE(t.spawner->FindBlockForBestMatching(id, angle, x, y, lines));
    for (int cx = 0; cx < 10; ++cx)
        for (int cy = 0; cy < 10; ++cy) {
            const GridElement* cell = t.board->GetElement(cx, cy);
            EXPECT_EQ(cell->IsFilled(), cy == 0 && cx != 3 && cx != 4);
            EXPECT_EQ(cell->brokenState, BrokenElementState::NONE);
        }
}

}  // namespace
}  // namespace Quarn
