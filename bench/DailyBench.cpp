// Checking a daily replay on the rules core: a 200-move replay of the shipped challenge read
// from its text and played again (target: 200 µs on one core).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/resources/TextResources.h"
#include "game/rules/DailyChallenge.h"
#include "game/rules/MatchModel.h"
#include "game/rules/PlacementBot.h"
#include "game/rules/Replay.h"
#include "game/supply/DailySpawnData.h"

namespace {

using namespace Quarn;

constexpr size_t kMoves = 200;

// The greedy bot's first daily match from 2027 on that lasts 200 moves, cut there.
std::string Replay200(const DailySpawnData& data, ReplayChallenge& challenge) {
    ReplayDocument best;
    for (int64_t n = 0; n < 730 && best.moves.size() < kMoves; ++n) {
        const ReplayChallenge c =
            data.ChallengeFor(DailyChallenge::FromDayNumber(DailyChallenge::DayNumber({2027, 1, 1}) + n));
        engine::Random unused(0);  // the greedy bot draws nothing
        const ReplayDocument doc = PlayByBot(c, BotPolicy::Greedy, unused, kMoves);
        if (doc.moves.size() > best.moves.size()) {
            best = doc;
            challenge = c;
        }
    }
    return WriteReplay(best);
}

void BM_VerifyDailyReplay(benchmark::State& state) {
    DailySpawnData data;
    std::string error;
    engine::TextResources resources(engine::TextResources::DefaultFolder());
    if (!DailySpawnData::Load(resources, data, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    ReplayChallenge challenge;
    const std::string text = Replay200(data, challenge);
    size_t moves = 0;
    for (auto _ : state) {
        const ReplayVerdict verdict = VerifyReplayText(text, challenge);
        if (!verdict.ok) state.SkipWithError(verdict.reason.c_str());
        benchmark::DoNotOptimize(verdict.score);
    }
    if (auto read = ReadReplay(text); read.document) moves = read.document->moves.size();
    state.counters["moves"] = double(moves);
}
BENCHMARK(BM_VerifyDailyReplay)->Unit(benchmark::kMicrosecond);

}  // namespace
