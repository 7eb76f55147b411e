// Dealing trays: turn arithmetic of the road map, per-shape limits, once-per-tray shapes, colour
// balance, stars, preset trays and the determinism of a seeded deal.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CaseName.h"
#include "SpawnerTestWorld.h"

namespace Quarn {
namespace {

using testing_support::Rule;
using testing_support::SlotView;
using testing_support::SpawnerTestWorld;

// --- fit turns ---

struct FitTurnCase {
    // Used by PrintTo, and so in test output, in place of a dump of the whole case.
    const char* name;
    std::vector<std::string> rules;
    std::set<int> fitTurns;  // among turns 1..10
    friend void PrintTo(const FitTurnCase& c, std::ostream* os) { *os << c.name; }
};

class FitTurns : public ::testing::TestWithParam<FitTurnCase> {};

// Row 0 lacks only (3, 0) and (4, 0), so the two-cell bar is the best fit; every slot otherwise
// draws shape 1, so shape 2 shows exactly on fit turns.
TEST_P(FitTurns, OfferTheBestFitEveryIntervalFromTheRuleStart) {
    // Dealing does not place pieces on the board, so the gap in row 0 stays open and the same best
    // fit is available on all ten turns.
    SpawnerTestWorld t;
    t.UseRules(GetParam().rules, "2");
    t.FillRow(0, {3, 4});
    for (int turn = 1; turn <= 10; ++turn) {
        t.spawner->SpawnAllBlocks();
        ASSERT_EQ(t.spawner->spawnedCount(), turn);
        const std::vector<int> ids = t.TrayIds();
        // On a fit turn one slot takes the best fit and the other two draw from the rule, which
        // lists shape 1 alone: one 2 and two 1s. On other turns all three are 1.
        const bool fit = GetParam().fitTurns.count(turn) > 0;
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 2), fit ? 1 : 0) << "turn " << turn;
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 1), fit ? 2 : 3) << "turn " << turn;
        if (fit) {
            EXPECT_EQ(t.spawner->lastBestFitBlockAngle(), BlockAngle::ANGLE_0);
        }
    }
}

// The last argument of Rule is the fit interval, counted from the rule's first turn. Interval 3
// from turn 1 gives 1, 4, 7 and 10; interval 2 from turn 5 gives 5, 7 and 9. An interval of 0
// means no fit turns, which is why turns 1 to 4 of the last case have none.
INSTANTIATE_TEST_SUITE_P(
    Spawner, FitTurns,
    ::testing::Values(FitTurnCase{"EveryThird", {Rule(1, 30, "1", 3)}, {1, 4, 7, 10}},
                      FitTurnCase{"Never", {Rule(1, 30, "1", 0)}, {}},
                      FitTurnCase{"FromALaterStart", {Rule(1, 4, "1", 0), Rule(5, 30, "1", 2)}, {5, 7, 9}}),
    testing_support::CaseName());

// Interval 1 makes the first turn a fit turn, but on an empty board no listed shape completes a
// line. The slot then falls back to the rule's own shapes instead of staying empty.
TEST(SpawnerFit, AFitTurnOnAnEmptyBoardDrawsFromTheRule) {
    SpawnerTestWorld t;
    t.UseRules({Rule(1, 30, "1", 1)}, "2,3,4,5,6,7,8,9,18,10,11,12,13,14,15,16");
    t.spawner->SpawnAllBlocks();
    EXPECT_EQ(t.TrayIds(), (std::vector<int>{1, 1, 1}));
}

// --- rule updates ---

struct LoopBackCase {
    const char* name;
    // The turn to which the last rule sends the counter back.
    int repeat;
    int turnAfter;
    int countAfter;  // shape 1's count after one more tray, from 5 before
    friend void PrintTo(const LoopBackCase& c, std::ostream* os) { *os << c.name; }
};

class LoopBack : public ::testing::TestWithParam<LoopBackCase> {};

// Turn 21 falls into the last rule, which moves the counter to its repeat turn before dealing. The
// tray is then dealt under the middle rule, the one that covers the new turn.
TEST_P(LoopBack, TheLastRuleSendsTheCounterBackAndClearsOnlyAtARuleStart) {
    SpawnerTestWorld t;
    t.UseRules({Rule(1, 10, "1"), Rule(11, 20, "1", 0, "1-9"), Rule(21, -1, "1", 0, "", GetParam().repeat)});
    // The next deal counts up from here, so it would be turn 21.
    t.spawner->SetSpawnedCount(20);
    // A count left from earlier turns, to show whether the jump clears it.
    t.spawner->GetSpawnDataById(1)->spawnedCountOnARow = 5;
    t.spawner->SpawnAllBlocks();
    EXPECT_EQ(t.spawner->spawnedCount(), GetParam().turnAfter);
    ASSERT_NE(t.spawner->currentSpawnRule(), nullptr);
    // Turns 11 and 12 both lie in the middle rule, so the expected rule and its limits are the
    // same in both cases.
    EXPECT_EQ(t.spawner->currentSpawnRule()->startTurn, 11);
    EXPECT_EQ(t.spawner->GetSpawnDataById(1)->spawnedCountOnARow, GetParam().countAfter);
    // The limit text "1-9" reads as shape 1, at most 9. Shape 2 is not named in it and has -1, no
    // limit.
    EXPECT_EQ(t.spawner->GetSpawnDataById(1)->limitSpawnedCountOnARow, 9);
    EXPECT_EQ(t.spawner->GetSpawnDataById(2)->limitSpawnedCountOnARow, -1);
}

// Landing on turn 11, where a rule begins, clears the count: 0 plus three dealt is 3. Landing on
// 12, inside the rule, keeps it: 5 plus 3 is 8.
INSTANTIATE_TEST_SUITE_P(Spawner, LoopBack,
                         ::testing::Values(LoopBackCase{"ToARuleStartClears", 11, 11, 3},
                                           LoopBackCase{"IntoARuleKeepsCounting", 12, 12, 8}),
                         testing_support::CaseName());

// A limit of "2-2" allows shape 2 twice in a rule's span. Thirty slots are drawn per span, half of
// them shape 2 if there were no limit, so the cap is reached in both; the second span reaching 2
// again shows the count restarts with the new rule.
TEST(SpawnerRules, AShapeLimitedToTwoIsDealtTwicePerSpan) {
    SpawnerTestWorld t;
    t.UseRules({Rule(1, 10, "1,2", 0, "2-2"), Rule(11, 20, "1,2", 0, "2-2")});
    std::map<int, int> perSpan;  // span start -> shape 2 deals
    for (int turn = 1; turn <= 20; ++turn) {
        t.spawner->SpawnAllBlocks();
        const std::vector<int> ids = t.TrayIds();
        perSpan[turn <= 10 ? 1 : 11] += int(std::count(ids.begin(), ids.end(), 2));
    }
    EXPECT_EQ(perSpan[1], 2);
    EXPECT_EQ(perSpan[11], 2);
}

TEST(SpawnerRules, WithoutARuleSlotsDrawIdsOneToNineAndWarnOncePerMatch) {
    SpawnerTestWorld t;  // no road map decoded
    // Twenty trays leave one warning in the log, so the warning is held back after the first.
    for (int i = 0; i < 20; ++i) {
        t.spawner->SpawnAllBlocks();
        for (int id : t.TrayIds()) EXPECT_TRUE(id >= 1 && id <= 9) << id;
    }
    EXPECT_EQ(t.CountLogged("no spawn rule in force"), 1);
    // A reset starts a new match and lets the warning be given once more.
    t.spawner->Reset(PreloadGameType::CLASSIC);
    t.spawner->SpawnAllBlocks();
    EXPECT_EQ(t.CountLogged("no spawn rule in force"), 2);
}

// --- once-per-tray shapes ---

TEST(SpawnerUnique, ATrayOfOnlyUniqueShapesFallsBackToShapeOneWithAnError) {
    SpawnerTestWorld t;
    // The last argument lists the once-per-tray shapes. Here it names every shape of the rule, so
    // after the first one the tray has nothing left to draw.
    t.UseRules({Rule(1, 50, "4,5")}, "", "4,5");
    for (int turn = 0; turn < 10; ++turn) {
        // The log is counted per tray, so messages of earlier turns must go.
        t.log.clear();
        t.spawner->SpawnAllBlocks();
        const std::vector<int> ids = t.TrayIds();
        EXPECT_EQ(std::count_if(ids.begin(), ids.end(), [](int id) { return id == 4 || id == 5; }), 1);
        // Shape 1 is not in the rule, so a 1 in a slot can only be the fallback, and the error
        // must name that very slot.
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(t.CountLogged("Can not find unique block for index: " + std::to_string(slot)),
                      ids[size_t(slot)] == 1 ? 1 : 0);
    }
}

// The limit is one for the listed shapes together, not one for each: a 4 in the tray also rules
// out a 5 or a 7.
TEST(SpawnerUnique, NeverTwoUniqueShapesInOneTray) {
    SpawnerTestWorld t;
    t.UseRules({Rule(1, 100, "1,4,5,7")}, "", "4,5,7");
    int traysWithOne = 0;
    for (int turn = 0; turn < 60; ++turn) {
        t.spawner->SpawnAllBlocks();
        const std::vector<int> ids = t.TrayIds();
        const auto unique = std::count_if(ids.begin(), ids.end(), [](int id) { return id == 4 || id == 5 || id == 7; });
        EXPECT_LE(unique, 1);
        traysWithOne += unique == 1;
    }
    // Guards the check above, which would also hold if no unique shape were ever dealt.
    EXPECT_GT(traysWithOne, 20);
}

// --- colours ---

TEST(SpawnerColours, WithNothingCountedEveryColourIsEquallyLikely) {
    SpawnerTestWorld t;
    std::map<GridElementType, int> seen;
    // 8000 draws over eight colours give about 1000 each. The 15 % allowance is 150, around five
    // standard deviations, so a fair draw stays inside it.
    const int draws = 8000;
    for (int i = 0; i < draws; ++i) ++seen[t.spawner->GetRandomBlockType()];
    ASSERT_EQ(seen.size(), 8u);  // Blue .. Orange, never Gray
    for (auto [type, n] : seen) {
        EXPECT_NE(type, GridElementType::Gray);
        EXPECT_NEAR(n, draws / 8, draws / 8 * 0.15) << GridElementTypeName(type);
    }
    // With no cells counted there are no shares to compare, so each draw logs the message and
    // picks evenly.
    EXPECT_EQ(t.CountLogged("Spawner: Can't find a balanced block type "), draws);
}

struct BalanceCase {
    const char* name;
    std::vector<GridElementType> empty;  // the colours without counted cells; the rest have 10
    friend void PrintTo(const BalanceCase& c, std::ostream* os) { *os << c.name; }
};

class ColourBalance : public ::testing::TestWithParam<BalanceCase> {};

// Writes the colour counts straight into the board's dictionary, so no pieces are needed to
// unbalance it.
TEST_P(ColourBalance, OnlyColoursBelowTheirShareAreDealt) {
    SpawnerTestWorld t;
    for (auto& [type, count] : t.board->typeCountDictionary()) {
        const auto& empty = GetParam().empty;
        // With yellow alone empty the others hold 10 of 70 cells each, 14.3 %, above the fair 12.5
        // %. With two empty they hold 10 of 60, 16.7 %. Either way the empty colours are the ones
        // left to deal.
        count = std::find(empty.begin(), empty.end(), type) == empty.end() ? 10 : 0;
    }
    std::set<GridElementType> seen;
    // GetRandomBlockType does not add to the counts, so all draws are made against the same
    // balance. 500 of them are ample for two colours to both appear.
    for (int i = 0; i < 500; ++i) seen.insert(t.spawner->GetRandomBlockType());
    EXPECT_EQ(seen, std::set<GridElementType>(GetParam().empty.begin(), GetParam().empty.end()));
}

INSTANTIATE_TEST_SUITE_P(Spawner, ColourBalance,
                         ::testing::Values(BalanceCase{"YellowEmpty", {GridElementType::Yellow}},
                                           BalanceCase{"BlueAndOrangeEmpty",
                                                       {GridElementType::Blue, GridElementType::Orange}}),
                         testing_support::CaseName());

// Below its share a colour is dealt in proportion to how far below it is: the counts of the
// colours named (the rest hold `others` each), and how often each named colour comes.
struct WeightCase {
    const char* name;
    std::map<GridElementType, int> counts;
    // The cell count of each colour not named in counts.
    int others;
    std::map<GridElementType, double> expected;  // every other colour: never
    friend void PrintTo(const WeightCase& c, std::ostream* os) { *os << c.name; }
};

class ColourWeight : public ::testing::TestWithParam<WeightCase> {};

// A colour missing from expected must not be drawn at all; the named ones are held to their share
// of the draws.
TEST_P(ColourWeight, FollowsEachColoursShortfall) {
    const WeightCase& c = GetParam();
    SpawnerTestWorld t;
    for (auto& [type, count] : t.board->typeCountDictionary())
        count = c.counts.contains(type) ? c.counts.at(type) : c.others;
    // At 6000 draws a share varies by well under 0.01, so the tolerance of 0.03 still tells the
    // expected shares apart.
    const int draws = 6000;
    std::map<GridElementType, int> seen;
    for (int i = 0; i < draws; ++i) ++seen[t.spawner->GetRandomBlockType()];
    for (auto [type, n] : seen)
        EXPECT_TRUE(c.expected.contains(type)) << GridElementTypeName(type) << " is at its share";
    for (auto [type, share] : c.expected)
        EXPECT_NEAR(double(seen[type]) / draws, share, 0.03) << GridElementTypeName(type);
}

// Eight colours, a fair share of 12.5 %. One empty (12.5 short) and one at 5 of 65 cells (7.7 %,
// 4.8 short): 72 % and 28 %. Three below: 2, 4, 6 of 72 cells, 9.7, 6.9 and 4.2 short: 47, 33, 20 %.
INSTANTIATE_TEST_SUITE_P(
    Spawner, ColourWeight,
    ::testing::Values(
        WeightCase{"OneEmptyOneHalfFull",
                   {{GridElementType::Blue, 0}, {GridElementType::Red, 5}},
                   10,
                   {{GridElementType::Blue, 0.722}, {GridElementType::Red, 0.278}}},
        WeightCase{
            "ThreeShortByDifferentAmounts",
            {{GridElementType::Yellow, 2}, {GridElementType::Green, 4}, {GridElementType::Orange, 6}},
            12,
            {{GridElementType::Yellow, 0.467}, {GridElementType::Green, 0.333}, {GridElementType::Orange, 0.2}}}),
    testing_support::CaseName());

// The board starts with nothing counted, so after one deal the total must equal the cells of the
// three pieces.
TEST(SpawnerColours, DealtPiecesAddTheirCellsToTheColourCount) {
    SpawnerTestWorld t;
    t.UseRules({Rule(1, 50, "2,3,6,7")});
    t.spawner->SpawnAllBlocks();
    int counted = 0, cells = 0;
    for (auto [type, count] : t.board->typeCountDictionary()) counted += count;
    for (int slot = 0; slot < 3; ++slot) cells += int(t.spawner->GetBlock(slot)->relativeGridCoordinates().size());
    EXPECT_EQ(counted, cells);
}

// --- stars ---

struct StarCase {
    const char* name;
    // The number of game opens, the turn, and the draws per star expected for that pair.
    int opens, turn, range;
    friend void PrintTo(const StarCase& c, std::ostream* os) { *os << c.name; }
};

class StarChance : public ::testing::TestWithParam<StarCase> {};

// The chance depends on two inputs, the stored number of opens and the current turn, and both are
// set before drawing.
TEST_P(StarChance, OneStarInRangeDraws) {
    SpawnerTestWorld t;
    PrefsUtils::SetInt(Consts::PREFS_OPENED_GAME_TIME, GetParam().opens);
    t.spawner->SetSpawnedCount(GetParam().turn);
    const int draws = 6000;
    int stars = 0;
    for (int i = 0; i < draws; ++i) stars += t.spawner->GetRandomTotalStarsForOneSpawningBlock();
    // A range of 10 expects 600 stars and allows 150 either way; a range of 30 expects 200 and
    // allows 50.
    const double expected = double(draws) / GetParam().range;
    EXPECT_NEAR(stars, expected, expected * 0.25);
}

// The cases sit at the edges. Up to 2 opens the range is 10 through turn 9, 20 from turn 10
// through 49, and 30 from turn 50. From 3 opens it is already 20 at turn 9 and 30 from turn 10.
INSTANTIATE_TEST_SUITE_P(Spawner, StarChance,
                         ::testing::Values(StarCase{"Opens0Turn1", 0, 1, 10}, StarCase{"Opens2Turn9", 2, 9, 10},
                                           StarCase{"Opens2Turn10", 2, 10, 20}, StarCase{"Opens1Turn49", 1, 49, 20},
                                           StarCase{"Opens2Turn50", 2, 50, 30}, StarCase{"Opens3Turn9", 3, 9, 20},
                                           StarCase{"Opens5Turn10", 5, 10, 30}, StarCase{"Opens3Turn200", 3, 200, 30}),
                         testing_support::CaseName());

TEST(SpawnerStars, AStarSitsOnOneOfThePiecesOwnCells) {
    SpawnerTestWorld t;
    t.UseRules({Rule(1, 50, "2,3,7,10,11,12,16,22")});
    int starred = 0;
    for (int i = 0; i < 150; ++i) {
        // Puts the turn back so every tray is dealt as turn 1. Otherwise the turn would climb past
        // 10 and 50 and stars would grow rarer.
        t.spawner->SetSpawnedCount(0);
        t.spawner->SpawnAllBlocks();
        for (int slot = 0; slot < 3; ++slot) {
            const Block* block = t.spawner->GetBlock(slot);
            const auto& stars = block->starCoordinates();
            ASSERT_LE(stars.size(), 1u);
            if (stars.empty()) continue;
            ++starred;
            const auto& cells = block->relativeGridCoordinates();
            // The star must match the cells of the piece as turned, so the shapes are dealt at
            // their different angles and the message names the angle.
            EXPECT_NE(std::find(cells.begin(), cells.end(), stars[0]), cells.end())
                << "id " << block->Id() << " angle " << Degrees(block->blockAngle());
        }
    }
    // Without enough starred pieces the membership check above would prove little.
    EXPECT_GT(starred, 20);
}

// --- preset trays ---

using Entry = std::tuple<int, int, int>;  // shape id, angle, colour

// A multiset ignores which slot holds which piece but keeps duplicates, so three equal pieces
// still need three equal entries.
std::multiset<Entry> TrayEntries(const std::vector<SlotView>& tray) {
    std::multiset<Entry> out;
    for (const SlotView& s : tray) out.insert({s.id, s.angle, s.type});
    return out;
}

TEST(SpawnerPreset, TheFirstPresetIsDealtInOrderThenTheRuleTakesOver) {
    SpawnerTestWorld t;
    t.UseRules({Rule(1, 50, "1")});
    struct Row {
        const char* name;
        int angle;
        GridElementType colour;
    };
    using T = GridElementType;
    // Read in threes, one row of the source per tray. Names are looked up in the default catalogue
    // below, so the list does not depend on shape ids.
    const std::vector<Row> video1 = {
        {"Block_11_1", 0, T::Red},    {"Block_11_1", 0, T::Red},    {"Block_11_1", 0, T::Red},
        {"Block_11_1", 180, T::Blue}, {"Block_11_1", 180, T::Blue}, {"Block_11_1", 180, T::Blue},
        {"Block_4", 0, T::Green},     {"Block_5_1", 90, T::Green},  {"Block_1", 0, T::Green},
        {"Block_13_1", 0, T::Cyan},   {"Block_6_1", 0, T::Purple},  {"Block_3_1", 0, T::Pink},
        {"Block_13_1", 0, T::Orange}, {"Block_6_1", 0, T::Blue},    {"Block_11_1", 270, T::Red},
        {"Block_14_1", 0, T::Orange}, {"Block_4", 0, T::Red},       {"Block_1", 0, T::Cyan}};
    t.spawner->Reset(PreloadGameType::VIDEO_1);
    for (size_t tray = 0; tray < 6; ++tray) {
        // Checked before each deal: the preset kind must last up to and including the sixth tray.
        EXPECT_EQ(t.spawner->preloadGameType(), PreloadGameType::VIDEO_1);
        t.spawner->SpawnAllBlocks();
        std::multiset<Entry> expected;
        // Tray 0 takes entries 0 to 2, tray 1 takes 3 to 5, and tray 5 takes 15 to 17.
        for (size_t i = tray * 3; i < tray * 3 + 3; ++i)
            expected.insert({BlockConfigures::Default().GetBlockByName(video1[i].name)->id, video1[i].angle,
                             int(video1[i].colour)});
        EXPECT_EQ(TrayEntries(t.Tray()), expected) << "tray " << tray;
    }
    // The change to classic comes with the deal that uses the last of the 18 entries, not with the
    // one after it.
    EXPECT_EQ(t.spawner->preloadGameType(), PreloadGameType::CLASSIC);
    EXPECT_EQ(t.spawner->spawnedPreloadCount(), 18);
    t.spawner->SpawnAllBlocks();
    // The seventh tray comes from the rule, which knows shape 1 alone.
    EXPECT_EQ(t.TrayIds(), (std::vector<int>{1, 1, 1}));
}

struct PresetLengthCase {
    const char* name;
    PreloadGameType kind;
    // The number of deals after which the list is used up.
    int trays;
    friend void PrintTo(const PresetLengthCase& c, std::ostream* os) { *os << c.name; }
};

class PresetLength : public ::testing::TestWithParam<PresetLengthCase> {};

// The kind is checked before each deal, so a list that ends a tray early fails inside the loop and
// one that runs on fails after it.
TEST_P(PresetLength, TheKindReturnsToClassicWhenItsListIsUsedUp) {
    SpawnerTestWorld t;
    t.UseRules({Rule(1, 50, "1")});
    t.spawner->Reset(GetParam().kind);
    for (int tray = 0; tray < GetParam().trays; ++tray) {
        EXPECT_EQ(t.spawner->preloadGameType(), GetParam().kind) << tray;
        t.spawner->SpawnAllBlocks();
    }
    EXPECT_EQ(t.spawner->preloadGameType(), PreloadGameType::CLASSIC);
    // Every name in the preset was found in the catalogue; an unknown one would have logged this
    // and been dealt as shape 1.
    EXPECT_EQ(t.CountLogged("no piece template named"), 0);
}

INSTANTIATE_TEST_SUITE_P(Spawner, PresetLength,
                         ::testing::Values(PresetLengthCase{"Video2", PreloadGameType::VIDEO_2, 5},
                                           PresetLengthCase{"Video3", PreloadGameType::VIDEO_3, 7}),
                         testing_support::CaseName());

TEST(SpawnerPreset, AnEntryNamingNoTemplateDealsShapeOne) {
    // The world is given a pointer to this catalogue, so it is declared first and outlives it.
    const BlockConfigures small = testing_support::SmallCatalogue();
    SpawnerTestWorld t({.catalogue = &small});
    t.spawner->Reset(PreloadGameType::VIDEO_2);  // Block_11_1, Block_7_1, Block_14_1: none in this catalogue
    t.spawner->SpawnAllBlocks();
    // Just the shape is replaced: the angle and colour of each preset entry are kept.
    EXPECT_EQ(TrayEntries(t.Tray()), (std::multiset<Entry>{{1, 180, int(GridElementType::Green)},
                                                           {1, 270, int(GridElementType::Purple)},
                                                           {1, 90, int(GridElementType::Orange)}}));
    EXPECT_EQ(t.CountLogged("no piece template named"), 3);
}

// --- determinism ---

std::vector<std::vector<SlotView>> FirstTrays(uint64_t seed) {
    // Each call builds its own world from the seed, so no state is carried from one run to the
    // next.
    SpawnerTestWorld t({.seed = seed});
    // The setup mixes best-fit turns, once-per-tray shapes and a counter that jumps back, so the
    // comparison covers those paths and not just plain draws.
    t.UseRules({Rule(1, 10, "1,2,3,6,7", 2), Rule(11, -1, "2,3,10,11,12", 0, "", 3)},
               "2,3,4,5,6,7,8,9,18,10,11,12,13,14,15,16", "4,5,7,8");
    t.FillRow(0, {3, 4});
    std::vector<std::vector<SlotView>> trays;
    // Twenty deals go past turn 10: the eleventh enters the last rule, which sends the counter
    // back to turn 3.
    for (int i = 0; i < 20; ++i) {
        t.spawner->SpawnAllBlocks();
        trays.push_back(t.Tray());
    }
    return trays;
}

TEST(SpawnerDeterminism, TheSameSeedDealsTheSameTrays) {
    const auto first = FirstTrays(77);
    EXPECT_EQ(first, FirstTrays(77));
    // A different seed must change something in the 60 pieces, or the equality above could hold
    // simply because the seed was ignored.
    EXPECT_NE(first, FirstTrays(78));
}

}  // namespace
}  // namespace Quarn
