// The rules core at full speed, without scene objects: the preview line test, a best-fit search
// and a whole tray dealt on the half-filled board of the spawner benchmarks, and whole matches
// played by the balance simulator's bots on the shipped road maps.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BalanceSimulator.h"
#include "SimCommandLine.h"
#include "SimulationData.h"
#include "engine/core/Random.h"
#include "game/board/BlockConfigures.h"
#include "game/rules/BestFit.h"
#include "game/rules/BitBoard.h"
#include "game/rules/MatchModel.h"
#include "game/rules/SpawnRules.h"
#include "game/services/RemoteConfigure.h"
#include "game/services/SpawnDataDecoder.h"
#include "game/supply/BlockSpawnDataOf.h"

namespace {

using namespace Quarn;

// The board of SpawnerBench and BoardBench: rows 0..2 nearly complete, 23 cells scattered above
// (the same draws, a colour per filled cell included, so the same cells).
BitBoard HalfFilledBoard() {
    BitBoard board;
    engine::Random random(3);
    auto fill = [&](int x, int y) {
        random.Range(1, 8);  // the colour the scene's board draws
        board.Fill(x, y);
    };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 10; ++x)
            if (!(y == 1 && (x == 4 || x == 5)) && !(y == 2 && x == 4) && !(y == 0 && x == 7)) fill(x, y);
    for (int filled = 27; filled < 50;) {
        int x = random.Range(0, 10), y = random.Range(3, 10);
        if (board.IsFilled(x, y)) continue;
        fill(x, y);
        ++filled;
    }
    return board;
}

std::vector<BlockSpawnData> ShippedRecords() {
    std::vector<int32_t> tooBig;
    return BlockSpawnDataListOf(BlockConfigures::Default().blocks,
                                SpawnDataDecoder::IdList(RemoteConfigure::DEFAULT_FIT_BLOCK_IDS),
                                SpawnDataDecoder::IdList(RemoteConfigure::DEFAULT_UNIQUE_BLOCK_IDS), tooBig);
}

// The held L of three at (4..5, 1..2) of BoardBench: it completes rows 1 and 2.
void BM_RulesPreviewLineTest(benchmark::State& state) {
    const BitBoard board = HalfFilledBoard();
    BitBoard piece;
    piece.Fill(4, 1);
    piece.Fill(5, 1);
    piece.Fill(4, 2);
    LineSet lines;
    for (auto _ : state) {
        benchmark::DoNotOptimize(piece);
        lines = board.LinesCompletedBy(piece);
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = lines.Count();
}
BENCHMARK(BM_RulesPreviewLineTest);

void BM_RulesBestFit(benchmark::State& state) {
    const BitBoard board = HalfFilledBoard();
    const std::vector<BlockSpawnData> records = ShippedRecords();
    BestFitResult result;
    for (auto _ : state) {
        result = BestFit::Find(board, records);
        benchmark::DoNotOptimize(result);
    }
    state.counters["id"] = result.id;
    state.counters["lines"] = result.lines;
}
BENCHMARK(BM_RulesBestFit);

// Arg 1: a fit turn (the best fit for the first slot dealt); arg 0: a plain turn. Every slot
// draws from the whole catalogue, as in SpawnerBench.
void BM_RulesDealTray(benchmark::State& state) {
    const BitBoard board = HalfFilledBoard();
    std::vector<BlockSpawnData> records = ShippedRecords();
    SpawnByTurnRule rule;
    rule.startTurn = 1;
    rule.endTurn = 1'000'000;
    rule.spawnCountForFit = int(state.range(0));
    for (int id = 1; id <= 22; ++id) rule.leftBlockIds.push_back(id);
    rule.midBlockIds = rule.rightBlockIds = rule.leftBlockIds;
    SpawnModel model;
    model.records = records;
    model.rule = &rule;
    model.turn = 1;
    model.board = &board;
    engine::Random random(7);
    for (auto _ : state) {
        TrayDeal deal = SpawnRules::DealTray(model, {}, random);
        benchmark::DoNotOptimize(deal);
    }
}
BENCHMARK(BM_RulesDealTray)->Arg(1)->Arg(0);

// Whole matches on the shipped data, difficulties 0 to 3 in turn, at most 300 trays each: the
// simulator's speed on one core. `shippedLists` plays what `quarn-sim` plays by default (the
// best fit's and the once-per-tray shape lists of the game); without them no shape is offered as
// the best fit and none is held to once a tray, which is another game (shorter matches).
void SimulatedMatches(benchmark::State& state, BotPolicy bot, bool shippedLists) {
    SimOptions options = ParseSimCommandLine({}).options;
    if (!shippedLists) options.fitIds = options.uniqueIds = "";
    options.bot = bot;
    SimulationData data;
    std::string error;
    if (!SimulationData::Load(options, data, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const BalanceSimulator simulator(data, options);
    const std::vector<int32_t> difficulties = data.Difficulties();
    int match = 0;
    long long trays = 0;
    for (auto _ : state) {
        const MatchOutcome outcome = simulator.PlayMatch(difficulties[size_t(match) % difficulties.size()], match);
        trays += outcome.traysDealt;
        ++match;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["trays_per_match"] = double(trays) / double(std::max(1, match));
}
void BM_SimulatedMatchGreedy(benchmark::State& state) { SimulatedMatches(state, BotPolicy::Greedy, true); }
void BM_SimulatedMatchRandom(benchmark::State& state) { SimulatedMatches(state, BotPolicy::Random, true); }
void BM_SimulatedMatchGreedyWithoutFitLists(benchmark::State& state) {
    SimulatedMatches(state, BotPolicy::Greedy, false);
}
BENCHMARK(BM_SimulatedMatchGreedy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SimulatedMatchRandom)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SimulatedMatchGreedyWithoutFitLists)->Unit(benchmark::kMicrosecond);

}  // namespace
