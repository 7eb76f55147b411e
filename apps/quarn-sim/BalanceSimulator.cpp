/*
 * Spreads the matches of all difficulties over threads that claim job numbers from one atomic
 * counter. Run allocates a slot for each outcome beforehand, so a thread writes only to the slot
 * of its own job and needs no lock. PlayMatch builds a fresh model and derives its seeds from its
 * arguments, sharing just the records and data that the constructor set up.
 */
#include "BalanceSimulator.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "game/board/BlockConfigures.h"
#include "game/services/SpawnDataDecoder.h"
#include "game/supply/BlockSpawnDataOf.h"

namespace Quarn {

namespace {

// SplitMix64's finaliser: neighbouring inputs give unrelated seeds.
uint64_t Mix(uint64_t z) {
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

// Keeps a reference to data, which must outlive the simulator; the options are copied.
BalanceSimulator::BalanceSimulator(const SimulationData& data, const SimOptions& options)
    : m_Data(data), m_Options(options) {
    std::vector<int32_t> tooBig;
    m_Records = BlockSpawnDataListOf(BlockConfigures::Default().blocks, data.fitIds, data.uniqueIds, tooBig);
}

uint64_t BalanceSimulator::MatchSeed(uint64_t seed, int32_t difficulty, int match) {
    // Mixes after each input, so that pairs a plain XOR would confuse, such as difficulty 1 match
    // 2 and difficulty 2 match 1, get different seeds.
    return Mix(Mix(Mix(seed) ^ uint64_t(uint32_t(difficulty))) ^ uint64_t(match));
}

uint64_t BalanceSimulator::BotSeed(uint64_t seed, int32_t difficulty, int match) {
    // The constant sets the bot's seed apart from the seed that the match itself uses.
    return Mix(MatchSeed(seed, difficulty, match) ^ 0x5eedb0755eedb075ULL);
}

int BalanceSimulator::threadsUsed() const {
    if (m_Options.jobs > 0) return m_Options.jobs;
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

MatchOutcome BalanceSimulator::PlayMatch(int32_t difficulty, int match) const {
    const auto roadMap = SpawnDataDecoder::RoadMapFor(m_Data.roadMaps, difficulty);
    std::span<const SpawnByTurnRule> rules;
    // A difficulty without a road map is played with an empty set of rules.
    if (roadMap) rules = roadMap->rules;
    MatchModel model(m_Records, rules, {MatchSeed(m_Options.seed, difficulty, match), m_Options.opens});
    return model.PlayOut(m_Options.bot, m_Options.maxTrays, BotSeed(m_Options.seed, difficulty, match));
}

std::vector<DifficultyRun> BalanceSimulator::Run() const {
    std::vector<DifficultyRun> runs;
    for (int32_t d : m_Data.Difficulties()) runs.push_back({d, std::vector<MatchOutcome>(size_t(m_Options.matches))});
    const int total = int(runs.size()) * m_Options.matches;
    std::atomic<int> next{0};
    auto work = [&] {
        for (int job = next++; job < total; job = next++) {
            // With 1000 matches per difficulty, job 2345 is match 345 of the third run.
            DifficultyRun& run = runs[size_t(job / m_Options.matches)];
            const int match = job % m_Options.matches;
            run.outcomes[size_t(match)] = PlayMatch(run.difficulty, match);
        }
    };
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread works too; there are never more threads than
    // matches.
    for (int i = 1; i < std::min(threadsUsed(), total); ++i) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
    return runs;
}

}  // namespace Quarn
