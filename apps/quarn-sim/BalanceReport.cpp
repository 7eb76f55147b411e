/*
 * Reduces the outcomes of simulated matches to one summary per difficulty and renders the
 * summaries as text. Summarise goes through the outcomes once, adding up counts, and turns them
 * into shares and percentiles at the end. Table and SurvivalChart work from those summaries alone,
 * plus the options that describe the run. The maxTrays given to Summarise fixes the length of the
 * survival vector, which the chart then reads by tray number. Both renderers return strings, so
 * writing them out is left to the caller.
 */
#include "BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "game/board/BlockConfigures.h"

namespace Quarn {

namespace {

std::string Fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Takes a share from 0 to 1 and rounds to whole percents: 0.126 gives "13 %".
std::string Percent(double share) { return Fixed(share * 100, 0) + " %"; }

std::string SpreadText(const Spread& s) {
    return std::to_string(s.p10) + " / " + std::to_string(s.median) + " / " + std::to_string(s.p90);
}

// The record is an index into the default catalogue, not a shape id, which is why the id is
// printed beside the name. An index outside the catalogue gives "?".
std::string ShapeName(int record) {
    const auto& blocks = BlockConfigures::Default().blocks;
    if (record < 0 || size_t(record) >= blocks.size()) return "?";
    return blocks[size_t(record)].name() + " (id " + std::to_string(blocks[size_t(record)].id) + ")";
}

// Names at most three shapes, those held most often. One dead end can hold several shapes, so the
// percentages may add up to more than 100: with 4 dead ends, shapes held in 3 and 2 of them show
// 75 % and 50 %.
std::string DeadEndText(const DifficultySummary& s) {
    if (s.deadEnds == 0) return "none";
    std::string text;
    for (size_t i = 0; i < s.deadEndShapes.size() && i < 3; ++i) {
        if (i) text += ", ";
        text += ShapeName(s.deadEndShapes[i].first) + " " + Percent(double(s.deadEndShapes[i].second) / s.deadEnds);
    }
    return text;
}

// Takes the values by copy, because Percentile needs them sorted and the caller's order should
// stay as it is.
Spread SpreadOf(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    return {BalanceReport::Percentile(values, 10), BalanceReport::Percentile(values, 50),
            BalanceReport::Percentile(values, 90)};
}

// Tick spacing of about five ticks over [0, max]: 1, 2 or 5 times a power of ten.
int TickStep(int max) {
    // Tries 1, 2, 5, 10, 20, 50 and so on, and returns the first that fits at most six whole steps
    // into max. For 300, a step of 20 gives 15 and is passed over; 50 gives 6 and is returned.
    for (int step = 1;; step *= 10)
        for (int k : {1, 2, 5})
            if (max / (step * k) <= 6) return step * k;
}

const char* kCurveColours[] = {"#2f9e44", "#1c7ed6", "#e03131", "#f08c00", "#7048e8", "#0ca678", "#d6336c", "#495057"};

}  // namespace

int BalanceReport::Percentile(const std::vector<int>& sorted, int percent) {
    if (sorted.empty()) return 0;
    // The rank counts from 1, so the index is one less. With 7 values the median has rank
    // ceil(3.5) = 4, index 3. The clamp keeps 0 percent, whose rank would be 0, on the first
    // value.
    const size_t rank = size_t(std::ceil(double(percent) / 100.0 * double(sorted.size())));
    return sorted[std::clamp(rank, size_t(1), sorted.size()) - 1];
}

std::string BalanceReport::DifficultyName(int32_t difficulty) {
    switch (difficulty) {
        case 0:
            return "0 easy";
        case 1:
            return "1 medium";
        case 2:
            return "2 hard";
        case 3:
            return "3 intermediate";
        default:
            return std::to_string(difficulty);
    }
}

DifficultySummary BalanceReport::Summarise(const DifficultyRun& run, int maxTrays) {
    DifficultySummary s;
    s.difficulty = run.difficulty;
    s.matches = int(run.outcomes.size());
    std::vector<int> trays, scores;
    long long dealt = 0, lines = 0, bestFit = 0;
    int capped = 0, fresh = 0;
    std::map<int, int> shapes;
    // Runs from 0 to maxTrays inclusive, hence the extra element; entry 0 stands for the start,
    // before a tray is placed.
    s.survival.assign(size_t(maxTrays) + 1, 0.0);
    for (const MatchOutcome& o : run.outcomes) {
        trays.push_back(o.traysSurvived);
        scores.push_back(o.score);
        dealt += o.traysDealt;
        lines += o.lines;
        bestFit += o.traysWithBestFit;
        capped += o.capped;
        // A match that survived 3 trays adds one to entries 0 to 3, so the counts can only fall as
        // t grows. The min keeps the index inside the vector. The counts become shares after the
        // loop.
        for (int t = 0; t <= std::min(o.traysSurvived, maxTrays); ++t) s.survival[size_t(t)] += 1;
        // A capped match was stopped at the limit while still alive, so it must not enter the
        // dead-end figures below.
        if (o.capped) continue;
        ++s.deadEnds;
        fresh += o.freshTrayDeadEnd;
        // Counts a shape once per dead end, however many slots hold it: records 4, 4 and -1 add
        // one to shape 4, and the negative entry is skipped.
        std::vector<int> held;
        for (int record : o.deadEndRecords)
            if (record >= 0 && std::find(held.begin(), held.end(), record) == held.end()) held.push_back(record);
        for (int record : held) ++shapes[record];
    }
    s.trays = SpreadOf(trays);
    s.score = SpreadOf(scores);
    // Averages over all trays dealt, not over matches, so long matches weigh more: 30 lines in 60
    // trays give 0.5 however many matches they came from. Here and below a zero divisor gives 0,
    // so an empty run has a summary too.
    s.linesPerTray = dealt ? double(lines) / double(dealt) : 0;
    s.bestFitShare = dealt ? double(bestFit) / double(dealt) : 0;
    s.cappedShare = s.matches ? double(capped) / s.matches : 0;
    s.freshDeadEndShare = s.deadEnds ? double(fresh) / s.deadEnds : 0;
    for (double& share : s.survival) share = s.matches ? share / s.matches : 0;
    // The map yields the shapes by ascending record, and the stable sort compares only the counts,
    // so shapes with equal counts keep that order and the same outcomes give the same table.
    s.deadEndShapes.assign(shapes.begin(), shapes.end());
    std::stable_sort(s.deadEndShapes.begin(), s.deadEndShapes.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return s;
}

std::string BalanceReport::Table(const std::vector<DifficultySummary>& summaries, const SimOptions& options) {
    // An empty file option means the default document, so the heading names that one.
    const std::string groups = options.groupsFile.empty() ? "the shipped block_group_data" : options.groupsFile;
    const std::string roadMap = options.roadMapFile.empty() ? "the shipped block_spawn_roadmap" : options.roadMapFile;
    std::string out = std::string("quarn-sim: ") + BotName(options.bot) + " bot, " + std::to_string(options.matches) +
                      " matches per difficulty, seed " + std::to_string(options.seed) + ", at most " +
                      std::to_string(options.maxTrays) + " trays; groups " + groups + ", road map " + roadMap + "\n\n";
    out +=
        "| Difficulty | Matches | Trays survived p10 / median / p90 | Score p10 / median / p90 | Lines per tray "
        "| Trays with a best fit | Alive at the limit | Dead ends on a fresh tray | Shapes held at dead ends |\n";
    // The colon right-aligns a numeric column in markdown. The nine cells here must stay in step
    // with the heading above and the rows below.
    out += "|---|---:|---:|---:|---:|---:|---:|---:|---|\n";
    for (const DifficultySummary& s : summaries)
        out += "| " + DifficultyName(s.difficulty) + " | " + std::to_string(s.matches) + " | " + SpreadText(s.trays) +
               " | " + SpreadText(s.score) + " | " + Fixed(s.linesPerTray, 2) + " | " + Percent(s.bestFitShare) +
               " | " + Percent(s.cappedShare) + " | " + Percent(s.freshDeadEndShare) + " | " + DeadEndText(s) + " |\n";
    return out;
}

std::string BalanceReport::SurvivalChart(const std::vector<DifficultySummary>& summaries, const SimOptions& options) {
    // The wide right margin holds the legend; what remains for the plot is 506 by 340.
    const int width = 800, height = 460, left = 64, right = 230, top = 64, bottom = 56;
    const double plotW = width - left - right, plotH = height - top - bottom;
    // The axis ends at the longest match, on a tick, so that short curves are not squeezed.
    int longest = 1;
    // Finds the last tray that any match of any difficulty reached. Starting from 1 keeps the axis
    // from having zero length, which px divides by.
    for (const DifficultySummary& s : summaries)
        for (size_t t = 0; t < s.survival.size(); ++t)
            if (s.survival[t] > 0) longest = std::max(longest, int(t));
    const int step = TickStep(longest);
    // Rounds up to a whole tick but never past the tray limit: a longest match of 47 has step 10
    // and an axis to 50, or to 48 if that is the limit.
    const int maxTrays = std::min(options.maxTrays, (longest + step - 1) / step * step);
    auto px = [&](double t) { return Fixed(left + plotW * std::min(t, double(maxTrays)) / maxTrays, 1); };
    // SVG's y grows downwards, so a share of 1 lies at the top of the plot, 64, and a share of 0
    // at the bottom, 404.
    auto py = [&](double share) { return Fixed(top + plotH * (1 - share), 1); };

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
                      std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " +
                      std::to_string(height) + "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    svg += "<text x=\"" + std::to_string(left) +
           "\" y=\"26\" font-size=\"16\" font-weight=\"bold\">Matches still alive "
           "after each tray</text>\n";
    svg += "<text x=\"" + std::to_string(left) + "\" y=\"46\" fill=\"#495057\">" + std::string(BotName(options.bot)) +
           " bot, " + std::to_string(options.matches) + " matches per difficulty, seed " +
           std::to_string(options.seed) + ", at most " + std::to_string(options.maxTrays) + " trays</text>\n";
    for (int pct = 0; pct <= 100; pct += 20) {
        const std::string y = py(pct / 100.0);
        svg += "<line x1=\"" + std::to_string(left) + "\" y1=\"" + y + "\" x2=\"" + px(maxTrays) + "\" y2=\"" + y +
               "\" stroke=\"#dee2e6\"/>\n";
        svg += "<text x=\"" + std::to_string(left - 8) + "\" y=\"" + y + "\" dy=\"4\" text-anchor=\"end\">" +
               std::to_string(pct) + " %</text>\n";
    }
    // When the tray limit cuts the axis between two ticks, the last label stands short of the
    // right edge.
    for (int t = 0; t <= maxTrays; t += step) {
        svg += "<line x1=\"" + px(t) + "\" y1=\"" + py(0) + "\" x2=\"" + px(t) + "\" y2=\"" +
               Fixed(top + plotH + 5, 1) + "\" stroke=\"#495057\"/>\n";
        svg += "<text x=\"" + px(t) + "\" y=\"" + Fixed(top + plotH + 20, 1) + "\" text-anchor=\"middle\">" +
               std::to_string(t) + "</text>\n";
    }
    svg += "<text x=\"" + Fixed(left + plotW / 2, 1) + "\" y=\"" + std::to_string(height - 12) +
           "\" text-anchor=\"middle\">trays placed</text>\n";
    svg += "<rect x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(top) + "\" width=\"" + Fixed(plotW, 1) +
           "\" height=\"" + Fixed(plotH, 1) + "\" fill=\"none\" stroke=\"#495057\"/>\n";
    for (size_t i = 0; i < summaries.size(); ++i) {
        // The curve reads the first survival entry without a check; Summarise provides it for any
        // maxTrays from 0 up.
        const DifficultySummary& s = summaries[i];
        // The colours start again after eight difficulties.
        const char* colour = kCurveColours[i % std::size(kCurveColours)];
        // A step curve: the share holds until a tray ends some matches.
        std::string points = px(0) + "," + py(s.survival.front());
        // Each change adds two points at the same x, the old share and then the new one, which
        // draws a vertical drop. Shares 1, 1, 0.5 add nothing at tray 1 and the points (2, 1) and
        // (2, 0.5) at tray 2.
        for (size_t t = 1; t < s.survival.size() && int(t) <= maxTrays; ++t)
            if (s.survival[t] != s.survival[t - 1])
                points.append(" ")
                    .append(px(double(t)))
                    .append(",")
                    .append(py(s.survival[t - 1]))
                    .append(" ")
                    .append(px(double(t)))
                    .append(",")
                    .append(py(s.survival[t]));
        // Carries the last share to the right edge, since the loop adds points only where the
        // share changes. The min guards against a summary made with a smaller limit than the
        // options name.
        points.append(" ")
            .append(px(maxTrays))
            .append(",")
            .append(py(s.survival[size_t(std::min(maxTrays, int(s.survival.size()) - 1))]));
        svg += "<polyline fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"2\" points=\"" + points +
               "\"/>\n";
        // One legend row per difficulty, 22 units apart, in the right margin.
        const std::string ly = std::to_string(top + 16 + int(i) * 22);
        const std::string lx = std::to_string(width - right + 16);
        svg += "<line x1=\"" + lx + "\" y1=\"" + ly + "\" x2=\"" + std::to_string(width - right + 40) + "\" y2=\"" +
               ly + "\" stroke=\"" + colour + "\" stroke-width=\"3\"/>\n";
        svg += "<text x=\"" + std::to_string(width - right + 46) + "\" y=\"" + ly + "\" dy=\"4\">" +
               DifficultyName(s.difficulty) + " (median " + std::to_string(s.trays.median) + ")</text>\n";
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace Quarn
