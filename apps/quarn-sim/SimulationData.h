// SimulationData is the spawn data a simulation runs on: the block groups, the road maps by
// difficulty and the two shape lists, read from the given documents (or the shipped ones) by
// the game's own decoder. Load refuses a document the game would not use, with a message that
// names the file and the record at fault.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SimCommandLine.h"
#include "game/rules/SpawnByTurnRule.h"
#include "game/services/BlockGroup.h"

namespace Quarn {

struct SimulationData {
    std::string groupsName, roadMapName;  // the files, or the shipped resources' names
    std::vector<BlockGroup> groups;
    std::vector<std::shared_ptr<RulesByDifficulty>> roadMaps;  // sorted by difficulty
    std::vector<int32_t> fitIds, uniqueIds;
    std::vector<std::string> warnings;  // what the game would accept but likely is a slip

    // The difficulties served, each once, ascending.
    std::vector<int32_t> Difficulties() const;

    // False with `error` set when a document cannot be read or holds nothing to play.
    static bool Load(const SimOptions& options, SimulationData& data, std::string& error);
};

}  // namespace Quarn
