// quarn-sim: the balance simulator. Plays whole matches on the spawn data with a bot and
// reports, per difficulty, how long they last; checks daily replays (`--verify`). See `quarn-sim --help` and
// docs/art-and-data.md.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "BalanceReport.h"
#include "BalanceSimulator.h"
#include "DailyVerify.h"
#include "SimCommandLine.h"
#include "SimulationData.h"
#include "game/app/CommandLine.h"

// Picks one job from the parsed flags and turns its outcome into the exit status. Help, version, a
// replay check and a daily tray each end the program early; otherwise spawn data is loaded,
// simulated, summarised and charted. Refused flags or data give 2, an unwritable chart gives 1. In
// a simulation the table alone goes to stdout, with warnings, errors and timing on stderr.
int main(int argc, char** argv) {
    using namespace Quarn;
    const SimParseResult parsed = ParseSimCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok()) {
        std::fprintf(stderr, "quarn-sim: %s\nTry 'quarn-sim --help'.\n", parsed.error.c_str());
        return 2;
    }
    const SimOptions& options = parsed.options;
    if (options.help) {
        std::fputs(SimUsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(VersionText("quarn-sim").c_str(), stdout);
        return 0;
    }
    // Tested before the load below, so a bad groups file cannot stop main from reaching these;
    // with both flags set, the replay check wins.
    if (!options.verifyFile.empty()) return VerifyReplayFile(options, stdout, stderr);
    if (!options.dailyTray.empty()) return PrintDailyTray(options, stdout, stderr);
    SimulationData data;
    std::string error;
    if (!SimulationData::Load(options, data, error)) {
        std::fprintf(stderr, "quarn-sim: %s\n", error.c_str());
        return 2;
    }
    for (const std::string& warning : data.warnings) std::fprintf(stderr, "quarn-sim: warning: %s\n", warning.c_str());

    const BalanceSimulator simulator(data, options);
    // A steady clock ignores changes to the system time; loading and charting stay outside the
    // measurement.
    const auto start = std::chrono::steady_clock::now();
    const std::vector<DifficultyRun> runs = simulator.Run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::vector<DifficultySummary> summaries;
    for (const DifficultyRun& run : runs) summaries.push_back(BalanceReport::Summarise(run, options.maxTrays));
    std::fputs(BalanceReport::Table(summaries, options).c_str(), stdout);

    std::ofstream svg(options.svgFile, std::ios::binary | std::ios::trunc);
    svg << BalanceReport::SurvivalChart(summaries, options);
    // Closing flushes the buffer, so the test below catches a late write error as well as a failed
    // open.
    svg.close();
    if (!svg) {
        std::fprintf(stderr, "quarn-sim: %s: the chart cannot be written\n", options.svgFile.c_str());
        return 1;
    }
    // Four runs at the default 1000 matches give 4000.
    const double matches = double(runs.size()) * options.matches;
    std::fprintf(stderr, "quarn-sim: %.0f matches in %.2f s on %d threads (%.0f matches/s); chart: %s\n", matches,
                 seconds, simulator.threadsUsed(), matches / std::max(seconds, 1e-9), options.svgFile.c_str());
    return 0;
}
