// SpawnByTurnRule says what may be dealt over a span of turns: the shape ids each tray slot
// draws from, per-shape deal limits within the span, how often the best-fit piece is offered,
// and, on a final looping rule, the turn to go back to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Quarn {

struct SpawnCountLimitById {
    int32_t id = 0;
    int32_t spawnCountLimit = 0;
};

struct SpawnByTurnRule {
    int32_t startTurn = 0;
    int32_t endTurn = 0;                                   // inclusive; negative on a final rule that loops back
    std::string leftGroupIds, midGroupIds, rightGroupIds;  // as read, for debug labels
    std::vector<int32_t> leftBlockIds, midBlockIds, rightBlockIds;
    std::vector<SpawnCountLimitById> spawnCountLimitByIdArray;
    int32_t repeatOnTurn = 0;
    int32_t spawnCountForFit = 0;  // every this many turns from startTurn a best-fit offer; <= 0 never

    // The limit of the first pair naming the shape; -1 (no limit) when none does.
    int32_t GetSpawnLimitById(int32_t blockId) const {
        for (const auto& pair : spawnCountLimitByIdArray)
            if (pair.id == blockId) return pair.spawnCountLimit;
        return -1;
    }
    // The id list of a tray slot (0 left, 1 middle, 2 right).
    const std::vector<int32_t>& BlockIdsForSlot(int slot) const {
        return slot == 0 ? leftBlockIds : (slot == 1 ? midBlockIds : rightBlockIds);
    }
};

// A road map: the rules for one difficulty, in document order.
struct RulesByDifficulty {
    int32_t difficulty = 0;
    std::vector<SpawnByTurnRule> rules;
};

// Names of the difficulty numbers; road maps and the stored difficulty are plain integers.
enum class BlockDifficulty : int32_t { EASY = 0, MEDIUM = 1, HARD = 2, INTERMEDIATE = 3 };

}  // namespace Quarn
