// The best-fit search on the rules' board: more lines win, then fewer cells, then the first
// candidate in the order anchor x, anchor y, record, angle, whatever order the search visits
// them in.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "CaseName.h"
#include "engine/core/Random.h"
#include "game/board/BlockConfigures.h"
#include "game/rules/BestFit.h"
#include "game/rules/BlockSpawnData.h"
#include "game/supply/BlockSpawnDataOf.h"

namespace Quarn {
namespace {

// Records of the shipped shapes with these ids, in the given order, all offered as the fit.
std::vector<BlockSpawnData> Records(std::vector<int> ids) {
    std::vector<BlockSpawnData> records;
    for (int id : ids) {
        records.push_back(BlockSpawnDataOf(*BlockConfigures::Default().GetBlockById(id)));
        records.back().canUseForFit = true;
    }
    return records;
}

void FillRow(BitBoard& board, int y, std::vector<int> except) {
    for (int x = 0; x < 10; ++x)
        if (std::find(except.begin(), except.end(), x) == except.end()) board.Fill(x, y);
}

struct TieCase {
    const char* name;
    std::vector<std::pair<int, std::vector<int>>> rows;  // row y filled except the columns
    std::vector<int> records;                            // shape ids, in record order
    int id, angle, x, y, lines;
    friend void PrintTo(const TieCase& c, std::ostream* os) { *os << c.name; }
};

class BestFitTies : public testing::TestWithParam<TieCase> {};

TEST_P(BestFitTies, SettleByLinesThenCellsThenSearchOrder) {
    const TieCase& c = GetParam();
    BitBoard board;
    for (const auto& [y, except] : c.rows) FillRow(board, y, except);
    const std::vector<BlockSpawnData> records = Records(c.records);
    const BestFitResult r = BestFit::Find(board, records);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.id, c.id);
    EXPECT_EQ(Degrees(r.angle), c.angle);
    EXPECT_EQ(r.x, c.x);
    EXPECT_EQ(r.y, c.y);
    EXPECT_EQ(r.lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BestFitTies,
    testing::Values(
        // Row 7 open at 8 and 9, row 2 open at 0 and 1: a domino completes either; the anchor in
        // column 0 comes first.
        TieCase{"EarlierAnchorColumnWins", {{7, {8, 9}}, {2, {0, 1}}}, {2}, 2, 0, 0, 2, 1},
        TieCase{"EarlierAnchorRowWins", {{7, {4, 5}}, {2, {4, 5}}}, {2}, 2, 0, 4, 2, 1},
        // Row 5 open at 4 only: the upright domino and the diagonal pair (two cells each) both
        // complete it from anchor (4, 5); the record listed first wins, and within a record the
        // angle listed first.
        TieCase{"FirstRecordWinsAtOneAnchor", {{5, {4}}}, {2, 20}, 2, 90, 4, 5, 1},
        TieCase{"FirstAngleOfTheFirstRecord", {{5, {4}}}, {20, 2}, 20, 0, 4, 5, 1},
        // The diagonal pair is searched first but only completes row 6 from column 7 on; the
        // domino, listed later, completes row 1 from column 1 and wins.
        TieCase{"AnchorBeatsRecordOrder", {{6, {8}}, {1, {1, 2}}}, {20, 2}, 2, 0, 1, 1, 1},
        TieCase{"FewerCellsBeatRecordOrder", {{0, {3}}}, {2, 1}, 1, 0, 3, 0, 1},
        TieCase{"MoreLinesBeatFewerCells", {{0, {3, 4}}, {1, {3, 4}}, {5, {9}}}, {1, 6}, 6, 0, 3, 1, 2}),
    testing_support::CaseName());

TEST(BestFit, NothingWhenNoCandidateCompletesALineOrNoneMayBeOffered) {
    BitBoard board;
    EXPECT_FALSE(BestFit::Find(board, Records({1, 2, 3})).found);
    FillRow(board, 4, {6});
    board.Fill(6, 5);
    board.Fill(6, 3);  // the gap is walled in above and below
    std::vector<BlockSpawnData> records = Records({1, 2, 3});
    records[0].canUseForFit = false;  // only the single cell could do it
    const BestFitResult r = BestFit::Find(board, records);
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.id, -1);
    EXPECT_EQ(r.x, -1);
    EXPECT_EQ(r.lines, 0);
}

// The search as the rule reads, step by step: anchors x then y, records, angles, replacing the
// best on more lines or on equal lines with fewer cells.
BestFitResult SearchInRuleOrder(const BitBoard& board, const std::vector<BlockSpawnData>& records) {
    BestFitResult best;
    int bestCells = 0;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) {
            if (board.IsFilled(x, y)) continue;
            for (const BlockSpawnData& record : records) {
                if (!record.canUseForFit) continue;
                for (BlockAngle angle : record.availableAngles) {
                    const ShapeMask& shape = record.GetShapeByAngle(angle);
                    if (!board.Fits(shape, x, y)) continue;
                    const int lines = board.LinesCompletedBy(shape, x, y).Count();
                    if (lines > best.lines || (lines >= 1 && lines == best.lines && shape.cellCount() < bestCells)) {
                        best = {true, record.id, angle, x, y, lines};
                        bestCells = shape.cellCount();
                    }
                }
            }
        }
    return best;
}

TEST(BestFit, AgreesWithTheStepByStepSearchOnRandomBoards) {
    std::vector<int> all;
    for (int id = 1; id <= 22; ++id) all.push_back(id);
    const std::vector<BlockSpawnData> records = Records(all);
    engine::Random random(17);
    int found = 0;
    for (int board = 0; board < 600; ++board) {
        BitBoard b;
        // Dense boards with nearly full lines, where ties are common.
        const int density = 55 + random.Range(0, 40);
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y)
                if (random.Range(0, 100) < density) b.Fill(x, y);
        const BestFitResult fast = BestFit::Find(b, records), slow = SearchInRuleOrder(b, records);
        ASSERT_EQ(fast.found, slow.found) << "board " << board;
        found += fast.found;
        EXPECT_EQ(std::tie(fast.id, fast.angle, fast.x, fast.y, fast.lines),
                  std::tie(slow.id, slow.angle, slow.x, slow.y, slow.lines))
            << "board " << board;
    }
    EXPECT_GT(found, 300);
}

}  // namespace
}  // namespace Quarn
