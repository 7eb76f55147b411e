// The spawner's decisions on the rules alone: limits that run out inside a rule's span and
// come back with the next span, the once-per-tray list, the loop back of a final rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/Random.h"
#include "game/board/BlockConfigures.h"
#include "game/rules/BitBoard.h"
#include "game/rules/BlockSpawnData.h"
#include "game/rules/SpawnByTurnRule.h"
#include "game/rules/SpawnRules.h"
#include "game/supply/BlockSpawnDataOf.h"

namespace Quarn {
namespace {

SpawnByTurnRule Rule(int start, int end, std::vector<int32_t> ids, std::vector<SpawnCountLimitById> limits = {},
                     int repeat = 0) {
    SpawnByTurnRule rule;
    rule.startTurn = start;
    rule.endTurn = end;
    rule.leftBlockIds = rule.midBlockIds = rule.rightBlockIds = std::move(ids);
    rule.spawnCountLimitByIdArray = std::move(limits);
    rule.repeatOnTurn = repeat;
    return rule;
}

// The spawner's state over the shipped catalogue; `unique` are the once-per-tray shapes.
struct Dealer {
    explicit Dealer(std::vector<SpawnByTurnRule> r, std::vector<int32_t> unique = {}, uint64_t seed = 5)
        : rules(std::move(r)), random(seed) {
        std::vector<int32_t> tooBig;
        records = BlockSpawnDataListOf(BlockConfigures::Default().blocks, {}, unique, tooBig);
        model.records = records;
        model.board = &board;
    }
    // One tray on the next turn: the ids by slot.
    std::vector<int> Deal() {
        ++model.turn;
        if (const SpawnByTurnRule* rule = SpawnRules::UpdateRule(rules, model.turn, records)) model.rule = rule;
        last = SpawnRules::DealTray(model, {}, random);
        std::vector<int> ids(3, -1);
        for (const DealtPiece& p : last.pieces) ids[size_t(p.slot)] = records[size_t(p.record)].id;
        return ids;
    }
    BlockSpawnData& Record(int id) { return records[size_t(SpawnRules::IndexOfId(records, id))]; }

    std::vector<SpawnByTurnRule> rules;
    std::vector<BlockSpawnData> records;
    BitBoard board;
    SpawnModel model;
    engine::Random random;
    TrayDeal last;
};

TEST(SpawnRules, ALimitReachedInsideItsSpanHoldsUntilTheNextSpanStarts) {
    Dealer d({Rule(1, 10, {2, 3}, {{2, 4}}), Rule(11, 20, {2, 3}, {{2, 4}})});
    std::map<int, int> perSpan;  // first turn of the span -> deals of shape 2
    int turnLimitReached = 0;
    for (int turn = 1; turn <= 20; ++turn) {
        const std::vector<int> ids = d.Deal();
        ASSERT_EQ(d.model.turn, turn);
        const int span = turn <= 10 ? 1 : 11;
        perSpan[span] += int(std::count(ids.begin(), ids.end(), 2));
        EXPECT_LE(perSpan[span], 4) << "turn " << turn;
        EXPECT_EQ(d.Record(2).spawnedCountOnARow, perSpan[span]) << "turn " << turn;
        EXPECT_EQ(d.Record(2).limitSpawnedCountOnARow, 4);
        EXPECT_EQ(d.Record(3).limitSpawnedCountOnARow, -1);
        if (span == 1 && perSpan[1] == 4 && !turnLimitReached) turnLimitReached = turn;
    }
    EXPECT_EQ(perSpan[1], 4);
    EXPECT_EQ(perSpan[11], 4);
    // Reached well inside the first span (thirty draws for four deals), after which shape 3 fills
    // every slot.
    EXPECT_GT(turnLimitReached, 0);
    EXPECT_LT(turnLimitReached, 10);
}

TEST(SpawnRules, ATrayHoldsAtMostOneShapeOfTheUniqueList) {
    Dealer d({Rule(1, 200, {1, 4, 5, 7})}, {4, 5, 7});
    int traysWithOne = 0;
    for (int turn = 1; turn <= 150; ++turn) {
        const std::vector<int> ids = d.Deal();
        const auto unique = std::count_if(ids.begin(), ids.end(), [](int id) { return id == 4 || id == 5 || id == 7; });
        ASSERT_LE(unique, 1) << "turn " << turn;
        traysWithOne += unique == 1;
    }
    EXPECT_GT(traysWithOne, 60);
}

TEST(SpawnRules, WhenOnlyUniqueShapesAreListedTheLaterSlotsFallBackToShapeOne) {
    Dealer d({Rule(1, 50, {4, 5})}, {4, 5});
    for (int turn = 1; turn <= 10; ++turn) {
        const std::vector<int> ids = d.Deal();
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 1), 2);
        for (const DealtPiece& p : d.last.pieces)
            EXPECT_EQ(p.uniqueFallback, d.records[size_t(p.record)].id == 1) << "turn " << turn;
        EXPECT_FALSE(d.last.pieces[0].uniqueFallback);  // the first slot dealt takes its draw
    }
}

TEST(SpawnRules, AFinalLoopingRuleSendsTheTurnBackAndClearsCountsOnlyAtASpanStart) {
    std::vector<SpawnByTurnRule> rules = {Rule(1, 10, {1}), Rule(11, 20, {1}, {{1, 9}}), Rule(21, -1, {1}, {}, 11)};
    std::vector<int32_t> tooBig;
    std::vector<BlockSpawnData> records = BlockSpawnDataListOf(BlockConfigures::Default().blocks, {}, {}, tooBig);
    records[0].spawnedCountOnARow = 5;
    int turn = 21;
    const SpawnByTurnRule* rule = SpawnRules::UpdateRule(rules, turn, records);
    ASSERT_EQ(rule, &rules[1]);
    EXPECT_EQ(turn, 11);
    EXPECT_EQ(records[0].spawnedCountOnARow, 0);  // 11 starts the span
    EXPECT_EQ(records[0].limitSpawnedCountOnARow, 9);

    records[0].spawnedCountOnARow = 5;
    turn = 12;  // entered in the middle: the counts stay
    EXPECT_EQ(SpawnRules::UpdateRule(rules, turn, records), &rules[1]);
    EXPECT_EQ(records[0].spawnedCountOnARow, 5);

    turn = 0;  // no rule holds turn 0: nothing changes
    EXPECT_EQ(SpawnRules::UpdateRule(rules, turn, records), nullptr);
    EXPECT_EQ(records[0].limitSpawnedCountOnARow, 9);
}

TEST(SpawnRules, FitTurnsCountFromTheRuleStart) {
    SpawnByTurnRule rule = Rule(5, 30, {1});
    rule.spawnCountForFit = 3;
    std::vector<int> fit;
    for (int turn = 5; turn <= 15; ++turn)
        if (SpawnRules::IsFitTurn(&rule, turn)) fit.push_back(turn);
    EXPECT_EQ(fit, (std::vector<int>{5, 8, 11, 14}));
    rule.spawnCountForFit = 0;
    EXPECT_FALSE(SpawnRules::IsFitTurn(&rule, 5));
    EXPECT_FALSE(SpawnRules::IsFitTurn(nullptr, 5));
}

}  // namespace
}  // namespace Quarn
