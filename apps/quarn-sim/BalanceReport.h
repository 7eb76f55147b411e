// BalanceReport turns the outcomes of a simulation into what a designer reads: per difficulty
// the spread of trays survived and of scores, lines per tray, how many trays carried a best-fit
// piece, how many matches were still alive at the tray limit and which shapes the dead ends
// were left holding; as a markdown table, and the survival curves (the share of matches still
// alive after each tray) as an SVG chart.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BalanceSimulator.h"

namespace Quarn {

struct Spread {
    int p10 = 0, median = 0, p90 = 0;
};

struct DifficultySummary {
    int32_t difficulty = 0;
    int matches = 0;
    Spread trays, score;
    double linesPerTray = 0;
    double bestFitShare = 0;       // of trays dealt
    double cappedShare = 0;        // of matches
    double freshDeadEndShare = 0;  // of dead ends
    int deadEnds = 0;
    std::vector<std::pair<int, int>> deadEndShapes;  // record, dead ends holding it; most first
    std::vector<double> survival;                    // [t]: share of matches that placed at least t trays
};

class BalanceReport {
public:
    BalanceReport() = delete;

    // Nearest-rank percentile of sorted values.
    static int Percentile(const std::vector<int>& sorted, int percent);
    static DifficultySummary Summarise(const DifficultyRun& run, int maxTrays);

    // One line on what was run, then the table.
    static std::string Table(const std::vector<DifficultySummary>& summaries, const SimOptions& options);
    static std::string SurvivalChart(const std::vector<DifficultySummary>& summaries, const SimOptions& options);

    // "0 easy", "2 hard", "7": a difficulty as the tables name it.
    static std::string DifficultyName(int32_t difficulty);
};

}  // namespace Quarn
