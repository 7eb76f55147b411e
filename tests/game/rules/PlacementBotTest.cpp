// The simulator's bots: the greedy policy's order (lines, then isolated holes, then the lowest
// position, then the leftmost slot) and the random policy's reach over every legal placement.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Random.h"
#include "game/rules/PlacementBot.h"

namespace Quarn {
namespace {

const ShapeMask kSingle(std::vector<GridCoordinate>{{0, 0}});
const ShapeMask kDomino(std::vector<GridCoordinate>{{0, 0}, {1, 0}});
const ShapeMask kUpright(std::vector<GridCoordinate>{{0, 0}, {0, -1}});

BitBoard Board(const std::vector<std::string>& rows) {  // top row first, 'X' filled
    BitBoard board;
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t x = 0; x < rows[r].size(); ++x)
            if (rows[r][x] == 'X') board.Fill(int(x), int(rows.size() - 1 - r));
    return board;
}

TEST(PlacementBot, IsolatedHolesAreEmptyCellsWalledInOnAllFourSides) {
    EXPECT_EQ(PlacementBot::IsolatedHoles(BitBoard()), 0);
    BitBoard full;
    full.FillAll();
    full.Empty(0, 0);  // a corner: two walls, two filled neighbours
    full.Empty(5, 5);
    full.Empty(9, 3);
    EXPECT_EQ(PlacementBot::IsolatedHoles(full), 3);
    full.Empty(5, 6);  // two empty cells side by side wall in neither
    EXPECT_EQ(PlacementBot::IsolatedHoles(full), 2);
}

TEST(PlacementBot, GreedyTakesTheMostLinesFirst) {
    BitBoard board;
    for (int x = 0; x < 10; ++x)
        if (x != 4 && x != 5) board.Fill(x, 6);
    const Placement p = PlacementBot::Greedy(board, {&kSingle, &kDomino, nullptr});
    EXPECT_EQ(std::tie(p.slot, p.x, p.y), std::make_tuple(1, 4, 6));
}

TEST(PlacementBot, GreedyThenLeavesTheFewestIsolatedHoles) {
    // (1, 1) and (2, 0) filled. A single cell at (0, 0), the lowest and leftmost spot, would wall
    // (1, 0) in; at (1, 0) it walls in nothing, since (0, 0) still opens upwards.
    const BitBoard board = Board({".X........", "..X......."});
    const Placement p = PlacementBot::Greedy(board, {&kSingle, nullptr, nullptr});
    EXPECT_EQ(std::tie(p.slot, p.x, p.y), std::make_tuple(0, 1, 0));
}

TEST(PlacementBot, GreedyBreaksTiesByTheLowestPositionThenTheLeftmostSlot) {
    const BitBoard board;
    // The upright domino's cell 0 is its top cell: its lowest spot has cell 0 on row 1.
    const Placement p = PlacementBot::Greedy(board, {&kUpright, &kDomino, nullptr});
    EXPECT_EQ(std::tie(p.slot, p.x, p.y), std::make_tuple(0, 0, 1));
    const Placement q = PlacementBot::Greedy(board, {nullptr, &kDomino, &kDomino});
    EXPECT_EQ(std::tie(q.slot, q.x, q.y), std::make_tuple(1, 0, 0));
}

TEST(PlacementBot, NoPlacementWhenNothingFits) {
    BitBoard board;
    board.FillAll();
    board.Empty(3, 3);
    engine::Random random(1);
    EXPECT_FALSE(PlacementBot::Greedy(board, {&kDomino, &kUpright, nullptr}).found());
    EXPECT_FALSE(PlacementBot::Random(board, {&kDomino, &kUpright, nullptr}, random).found());
    EXPECT_TRUE(PlacementBot::Greedy(board, {&kDomino, nullptr, &kSingle}).found());
}

TEST(PlacementBot, RandomReachesEveryLegalPlacementAndNothingElse) {
    const BitBoard board = Board({"XXXXXXXXXX", "XXXXXXXX..", "XXXXXXXX.."});  // rows 2, 1, 0
    engine::Random random(3);
    std::set<std::tuple<int, int, int>> seen;
    for (int i = 0; i < 2000; ++i) {
        const Placement p = PlacementBot::Random(board, {&kDomino, nullptr, &kUpright}, random);
        ASSERT_TRUE(p.found());
        seen.insert({p.slot, p.x, p.y});
    }
    // Dominoes on rows 0 and 1 at x 8; upright pieces with cell 0 on row 1 at x 8 and 9, and on
    // rows 2 and up (every cell of rows 3..9 is free).
    std::set<std::tuple<int, int, int>> legal = {{0, 8, 0}, {0, 8, 1}, {2, 8, 1}, {2, 9, 1}};
    for (int y = 3; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            if (x < 9) legal.insert({0, x, y});
            if (y >= 4) legal.insert({2, x, y});
        }
    EXPECT_EQ(seen, legal);
}

}  // namespace
}  // namespace Quarn
