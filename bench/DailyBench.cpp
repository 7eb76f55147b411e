// Checking a daily replay on the rules core: a replay read from its text and played again, as
// the score service and `quarn-sim --verify` do it (target: 100 µs for 200 moves on one core).
//
// No greedy-bot match of the shipped daily lasts 200 moves (the longest of the 36,500 days from
// 2027 on has 188), so the 200-move replay is a greedy match of the same challenge document with
// the easy road map, cut at its 200th move; BM_VerifyDailyReplay keeps the longest real day of
// 2027 and 2028.
#include <benchmark/benchmark.h>

#include <regex>
#include <string>

#include "engine/resources/TextResources.h"
#include "game/rules/DailyChallenge.h"
#include "game/rules/MatchModel.h"
#include "game/rules/PlacementBot.h"
#include "game/rules/Replay.h"
#include "game/supply/DailySpawnData.h"

namespace {

using namespace Quarn;

// The greedy bot's longest daily of `days` days from 2027 on, cut at `moves` moves.
std::string LongestReplay(const DailySpawnData& data, int days, size_t moves, ReplayChallenge& challenge) {
    ReplayDocument best;
    for (int64_t n = 0; n < days && best.moves.size() < moves; ++n) {
        const ReplayChallenge c =
            data.ChallengeFor(DailyChallenge::FromDayNumber(DailyChallenge::DayNumber({2027, 1, 1}) + n));
        engine::Random unused(0);  // the greedy bot draws nothing
        const ReplayDocument doc = PlayByBot(c, BotPolicy::Greedy, unused, moves);
        if (doc.moves.size() > best.moves.size()) {
            best = doc;
            challenge = c;
        }
    }
    return WriteReplay(best);
}

// The shipped daily data; with `difficulty` >= 0 the challenge document names that difficulty.
bool LoadDaily(benchmark::State& state, int difficulty, DailySpawnData& data) {
    const engine::TextResources resources(engine::TextResources::DefaultFolder());
    const auto daily = resources.Load(DailySpawnData::kDocumentName);
    const auto groups = resources.Load("block_group_data");
    const auto roadMaps = resources.Load("block_spawn_roadmap");
    std::string error = "the daily's resources are missing";
    if (daily && groups && roadMaps) {
        std::string text = *daily;
        if (difficulty >= 0)
            text = std::regex_replace(text, std::regex("\"difficulty\": *[0-9]+"),
                                      "\"difficulty\": " + std::to_string(difficulty));
        if (DailySpawnData::FromTexts(text, *groups, *roadMaps, data, error)) return true;
    }
    state.SkipWithError(error.c_str());
    return false;
}

void Verify(benchmark::State& state, const std::string& text, const ReplayChallenge& challenge) {
    for (auto _ : state) {
        const ReplayVerdict verdict = VerifyReplayText(text, challenge);
        if (!verdict.ok) state.SkipWithError(verdict.reason.c_str());
        benchmark::DoNotOptimize(verdict.score);
    }
    const ReplayRead read = ReadReplay(text);
    state.counters["moves"] = read.document ? double(read.document->moves.size()) : 0;
}

void BM_VerifyDailyReplay(benchmark::State& state) {
    DailySpawnData data;
    if (!LoadDaily(state, -1, data)) return;
    ReplayChallenge challenge;
    const std::string text = LongestReplay(data, 730, 200, challenge);
    Verify(state, text, challenge);
}
BENCHMARK(BM_VerifyDailyReplay)->Unit(benchmark::kMicrosecond);

void BM_VerifyReplay200Moves(benchmark::State& state) {
    DailySpawnData data;
    if (!LoadDaily(state, 0, data)) return;
    ReplayChallenge challenge;
    const std::string text = LongestReplay(data, 730, 200, challenge);
    Verify(state, text, challenge);
}
BENCHMARK(BM_VerifyReplay200Moves)->Unit(benchmark::kMicrosecond);

// The two halves of the 200-move check: reading the text, and playing the moves again.
void BM_ReadReplay200Moves(benchmark::State& state) {
    DailySpawnData data;
    if (!LoadDaily(state, 0, data)) return;
    ReplayChallenge challenge;
    const std::string text = LongestReplay(data, 730, 200, challenge);
    for (auto _ : state) benchmark::DoNotOptimize(ReadReplay(text));
}
BENCHMARK(BM_ReadReplay200Moves)->Unit(benchmark::kMicrosecond);

void BM_PlayReplay200Moves(benchmark::State& state) {
    DailySpawnData data;
    if (!LoadDaily(state, 0, data)) return;
    ReplayChallenge challenge;
    const ReplayRead read = ReadReplay(LongestReplay(data, 730, 200, challenge));
    for (auto _ : state) benchmark::DoNotOptimize(VerifyReplay(*read.document, challenge));
}
BENCHMARK(BM_PlayReplay200Moves)->Unit(benchmark::kMicrosecond);

}  // namespace
