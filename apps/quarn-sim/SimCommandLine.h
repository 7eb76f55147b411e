// SimCommandLine reads the flags of the `quarn-sim` balance simulator into SimOptions. Parsing
// is strict, as the game's own command line is: an unknown flag, a missing value or a number out
// of range is an error naming it, and the simulator exits with status 2.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/rules/PlacementBot.h"

namespace Quarn {

struct SimOptions {
    std::string groupsFile;   // empty: the shipped "block_group_data"
    std::string roadMapFile;  // empty: the shipped "block_spawn_roadmap"
    std::string fitIds;       // the best fit's shape list, as the remote value "fit_block_ids"
    std::string uniqueIds;    // the once-per-tray list, as "unique_block_one_spawn"
    int matches = 1000;       // per difficulty
    uint64_t seed = 1;
    BotPolicy bot = BotPolicy::Greedy;
    int maxTrays = 300;  // a match still alive after this many trays stops
    int jobs = 0;        // worker threads; 0: one per core
    int opens = 3;       // app starts of the simulated player, for the star chance
    std::string svgFile = "quarn-sim-survival.svg";
    bool help = false;
    bool version = false;
    std::string verifyFile;  // a replay to check instead of a simulation
    std::string date;        // the day a replay must be of (YYYY-MM-DD); empty: the replay's own
    std::string dailyTray;   // a day (YYYY-MM-DD) whose first daily tray to print instead
};

struct SimParseResult {
    SimOptions options;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

SimParseResult ParseSimCommandLine(const std::vector<std::string>& args);
std::string SimUsageText();
const char* BotName(BotPolicy bot);

}  // namespace Quarn
