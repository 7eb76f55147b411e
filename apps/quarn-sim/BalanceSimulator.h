// BalanceSimulator plays the simulation: for every difficulty of the road map, the asked number
// of matches, each a MatchModel on the game's catalogue and rules played out by the bot. Every
// match has its own seeds, made from the run's seed, the difficulty and the match's number, so
// the outcomes are the same whatever number of threads plays them and in whatever order.
#pragma once

#include <cstdint>
#include <vector>

#include "SimCommandLine.h"
#include "SimulationData.h"
#include "game/rules/BlockSpawnData.h"
#include "game/rules/MatchModel.h"

namespace Quarn {

struct DifficultyRun {
    int32_t difficulty = 0;
    std::vector<MatchOutcome> outcomes;  // by match number
};

class BalanceSimulator {
public:
    BalanceSimulator(const SimulationData& data, const SimOptions& options);

    // Every difficulty, ascending; on `jobs` threads (0: one per core).
    std::vector<DifficultyRun> Run() const;
    // One match, as Run plays it.
    MatchOutcome PlayMatch(int32_t difficulty, int match) const;

    // The shapes' spawn records with the run's lists applied, in catalogue order.
    const std::vector<BlockSpawnData>& records() const { return m_Records; }
    int threadsUsed() const;

    static uint64_t MatchSeed(uint64_t seed, int32_t difficulty, int match);
    static uint64_t BotSeed(uint64_t seed, int32_t difficulty, int match);

private:
    const SimulationData& m_Data;
    SimOptions m_Options;
    std::vector<BlockSpawnData> m_Records;
};

}  // namespace Quarn
