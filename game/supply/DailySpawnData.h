// DailySpawnData is everything the daily challenge's deal depends on, read from the shipped
// documents only: the challenge document (resources/daily.json: its format and version, the
// seed function's version, the difficulty, the spawn data's version, the best fit's and the
// once-per-tray shape lists and the app opens the star chance is dealt for), the shipped
// block groups and road maps (never the remote ones, so every player gets the same deal), and
// the records made from the shipped shape catalogue. The game's daily match, the simulator's
// verifier and a score server load it the same way and check replays against it.
//
// A plain value; Load reads the resources once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/rules/BlockSpawnData.h"
#include "game/rules/DailyChallenge.h"
#include "game/rules/Replay.h"
#include "game/rules/SpawnByTurnRule.h"

namespace engine {
class TextResources;
}

namespace Quarn {

struct DailySpawnData {
    static constexpr const char* kDocumentName = "daily.json";
    static constexpr const char* kFormat = "quarn-daily";
    static constexpr int kVersion = 1;

    std::string documentHash;  // DailyChallenge::DocumentHash of daily.json's bytes
    int seedFunction = DailyChallenge::kSeedFunctionVersion;
    int difficulty = 0;
    int spawnDataVersion = 0;  // the shipped road-map document's "id"
    int opens = 0;
    std::vector<int32_t> fitIds, uniqueIds;
    std::shared_ptr<RulesByDifficulty> roadMap;  // the shipped road map of that difficulty
    std::vector<BlockSpawnData> records;         // fresh, from the shipped catalogue

    // False with `error` naming the document and the fault.
    static bool FromTexts(const std::string& daily, const std::string& groups, const std::string& roadMaps,
                          DailySpawnData& out, std::string& error);
    static bool Load(const engine::TextResources& resources, DailySpawnData& out, std::string& error);

    // The day's challenge, to deal or to check a replay against. `records` and `rules` borrow
    // from this value.
    ReplayChallenge ChallengeFor(CalendarDay day) const;
};

}  // namespace Quarn
