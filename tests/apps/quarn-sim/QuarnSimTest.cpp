// The balance simulator as a designer runs it: the real `quarn-sim` executable on the shipped
// or given documents, and its simulation in-process.
#include <gtest/gtest.h>

#include <ostream>

#include <sys/wait.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "BalanceReport.h"
#include "BalanceSimulator.h"
#include "CaseName.h"
#include "SimulationData.h"
#include "TestFiles.h"

namespace Quarn {
namespace {

using testing_support::ReadBytes;
using testing_support::ScratchDir;
using testing_support::WriteBytes;

// What one run left behind: its exit status and everything it wrote to either stream. The status
// stays -1 unless a run ended with an exit code.
struct SimRun {
    int status = -1;
    std::string out, err;
};

// Runs the simulator through the shell and waits for it. The arguments go in as they stand, so a
// caller puts its own quotes round paths. Both output files are overwritten by the next run in the
// same folder, which is why their contents are copied into the result here.
SimRun RunSim(const ScratchDir& dir, const std::string& args) {
    const std::string out = (dir.path() / "out.txt").string(), err = (dir.path() / "err.txt").string();
    const int raw = std::system(
        (std::string("'").append(QUARN_SIM_BINARY) + "' " + args + " >'" + out + "' 2>'" + err + "'").c_str());
    // The raw value is a wait status, not an exit code. A shell that cannot find the binary exits
    // with 127, and one that ends abnormally gives -1, so neither passes for the 0 or 2 the tests
    // expect.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadBytes(out), ReadBytes(err)};
}

// Few, short matches keep each process quick; the 40 turns up again in the table rows checked
// below.
const char* kSmallRun = "--matches 40 --max-trays 80";

TEST(QuarnSim, TwoRunsWithOneSeedPrintTheSameTableOnAnyNumberOfThreads) {
    ScratchDir dir("quarn-sim");
    const std::string svg = (dir.path() / "curves.svg").string();
    const SimRun first = RunSim(dir, std::string(kSmallRun) + " --seed 9 --jobs 1 --svg '" + svg + "'");
    ASSERT_EQ(first.status, 0) << first.err;
    // Read now, because the second run writes its chart to the same path and would replace it.
    const std::string chart = ReadBytes(svg);
    const SimRun second = RunSim(dir, std::string(kSmallRun) + " --seed 9 --jobs 4 --svg '" + svg + "'");
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(ReadBytes(svg), chart);
    // Each row is matched only up to its match count, so the measured figures may change with the
    // balance without breaking this test.
    for (const char* row : {"| 0 easy | 40 |", "| 1 medium | 40 |", "| 2 hard | 40 |", "| 3 intermediate | 40 |"})
        EXPECT_NE(first.out.find(row), std::string::npos) << row << "\n" << first.out;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(chart.rfind("<svg", 0), 0u);
    // One curve per difficulty.
    size_t curves = 0;
    for (size_t at = chart.find("<polyline"); at != std::string::npos; at = chart.find("<polyline", at + 1)) ++curves;
    EXPECT_EQ(curves, 4u);

    // The counterpart of the equality above: if the seed were ignored, all these runs would agree
    // and the first checks would prove nothing.
    const SimRun other = RunSim(dir, std::string(kSmallRun) + " --seed 10 --svg '" + svg + "'");
    ASSERT_EQ(other.status, 0) << other.err;
    EXPECT_NE(other.out, first.out);
}

// One broken document and the complaint it must cause. A null document leaves its flag off the
// command line, so only the given ones replace the shipped data.
struct BadDocumentCase {
    const char* name;
    const char* groups;   // null: the shipped groups
    const char* roadMap;  // null: the shipped road map
    const char* file;     // the file the message must name
    const char* says;     // and what it must say
    friend void PrintTo(const BadDocumentCase& c, std::ostream* os) { *os << c.name; }
};

class QuarnSimBadDocument : public testing::TestWithParam<BadDocumentCase> {};

// Writes the case's documents to a scratch folder and runs the simulator on them. Failure must be
// complete: exit code 2, no part of a table on standard output, and a message holding the full
// path followed by a colon.
TEST_P(QuarnSimBadDocument, IsAClearErrorNamingTheFileAndTheRecordWithExitTwo) {
    const BadDocumentCase& c = GetParam();
    ScratchDir dir("quarn-sim");
    std::string args = kSmallRun;
    if (c.groups) {
        WriteBytes(dir.path() / "groups.json", c.groups);
        args += " --groups '" + (dir.path() / "groups.json").string() + "'";
    }
    if (c.roadMap) {
        WriteBytes(dir.path() / "roadmap.json", c.roadMap);
        args += " --roadmap '" + (dir.path() / "roadmap.json").string() + "'";
    }
    const SimRun run = RunSim(dir, args + " --svg '" + (dir.path() / "c.svg").string() + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find((dir.path() / c.file).string() + ": "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
}

// A minimal valid group list, so that in the road map cases the groups load and the road map is
// the only thing wrong.
const char* kGoodGroups = R"([{"Id":1,"BlockIds":"1,2,3"}])";

// The positions follow from the texts. The cut-off group list is 9 characters long, so parsing
// fails at column 10; the cut-off road map is 13 long, giving column 14. In LimitNotANumber the
// bad entry is the second road map, index 1, whose difficulty is 2, so a message that mixed up
// index and difficulty would be caught. Its "3-2" is well formed, and only the "x" of "4-x" is at
// fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuarnSimBadDocument,
    testing::Values(BadDocumentCase{"GroupsNotJson", "[{\"Id\":1,", nullptr, "groups.json",
                                    "parse error at line 1, column 10"},
                    BadDocumentCase{"GroupsNotAnArray", R"({"Id":1})", nullptr, "groups.json", "not a JSON array"},
                    BadDocumentCase{"GroupNotAnObject", R"([{"Id":1,"BlockIds":"1"},{"Id":2,"BlockIds":"2"},7])",
                                    nullptr, "groups.json", "a block group is not a JSON object (at element[2])"},
                    BadDocumentCase{"NoGroups", "[]", nullptr, "groups.json", "no block group"},
                    BadDocumentCase{"LimitNotANumber", kGoodGroups,
                                    R"({"roadmaps":[{"difficulty":0,"road_map":[{"Start":1,"End":5,"Left":"1"}]},
                           {"difficulty":2,"road_map":[{"Start":1,"End":5,"Left":"1"},
                                                       {"Start":6,"End":-1,"Left":"1","BlockNumber":"3-2,4-x"}]}]})",
                                    "roadmap.json", "'x' is not an integer (at roadmaps[1] road_map[1], difficulty 2)"},
                    BadDocumentCase{"RoadMapNotJson", kGoodGroups, "{\"roadmaps\":[", "roadmap.json",
                                    "parse error at line 1, column 14"},
                    BadDocumentCase{"NoRoadMap", kGoodGroups, R"({"id":3})", "roadmap.json", "holds no road map"}),
    testing_support::CaseName());

TEST(QuarnSim, AMissingFileAndABadFlagExitWithTwo) {
    ScratchDir dir("quarn-sim");
    const SimRun missing = RunSim(dir, "--groups '" + (dir.path() / "nowhere.json").string() + "'");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("nowhere.json: cannot be read"), std::string::npos) << missing.err;
    // Each is wrong in its own way: a count of zero, an unknown bot, a negative seed, an unknown
    // flag, and a flag without its value.
    for (const char* flags : {"--matches 0", "--bot clever", "--seed -1", "--frobnicate 1", "--max-trays"}) {
        const SimRun bad = RunSim(dir, flags);
        EXPECT_EQ(bad.status, 2) << flags;
        EXPECT_NE(bad.err.find("quarn-sim: "), std::string::npos) << flags;
    }
}

// Plays the same loaded data with both bots and compares the median number of trays per
// difficulty. Results are paired by their position in what Run returns, so both runs must list the
// difficulties in the same order.
TEST(BalanceSimulator, TheGreedyBotOutlastsTheRandomOneOnEveryDifficulty) {
    SimOptions options;
    options.matches = 24;
    options.maxTrays = 200;
    SimulationData data;
    std::string error;
    ASSERT_TRUE(SimulationData::Load(options, data, error)) << error;
    std::vector<int> greedy, random;
    for (BotPolicy bot : {BotPolicy::Greedy, BotPolicy::Random}) {
        options.bot = bot;
        for (const DifficultyRun& run : BalanceSimulator(data, options).Run())
            (bot == BotPolicy::Greedy ? greedy : random)
                .push_back(BalanceReport::Summarise(run, options.maxTrays).trays.median);
    }
    ASSERT_EQ(greedy.size(), 4u);
    // The margin is strict: against a random median of 20, the greedy bot needs at least 41.
    for (size_t d = 0; d < greedy.size(); ++d) EXPECT_GT(greedy[d], 2 * random[d]) << "difficulty " << d;
}

// Nearest rank takes the value at the percentage of the count, rounded up, and never interpolates:
// for ten values the 50th percentile is the fifth, 5, not 5.5. With a single value, 0.9 rounds up
// to rank 1. An empty list gives 0.
TEST(BalanceReport, PercentilesAreNearestRank) {
    const std::vector<int> values = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(BalanceReport::Percentile(values, 10), 1);
    EXPECT_EQ(BalanceReport::Percentile(values, 50), 5);
    EXPECT_EQ(BalanceReport::Percentile(values, 90), 9);
    EXPECT_EQ(BalanceReport::Percentile({7}, 90), 7);
    EXPECT_EQ(BalanceReport::Percentile({}, 50), 0);
}

}  // namespace
}  // namespace Quarn
