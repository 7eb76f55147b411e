// The event log: a match played through the real game leaves its start, its end and the
// numbered events as lines of events.jsonl; past 5 MiB the file rotates and keeps every line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../scene/GamePlayWorld.h"
#include "TestFiles.h"
#include "engine/io/BackgroundWorker.h"
#include "game/services/ConnectedServices.h"
#include "game/services/EventLog.h"

namespace {

using nlohmann::json;
using testing_support::GamePlayWorld;
using testing_support::ReadBytes;
using testing_support::ScratchDir;

// Each line must be a complete JSON value: parse throws on a torn or blank one, which fails the
// calling test. The newline that ends the file adds no extra entry.
std::vector<json> Lines(const std::filesystem::path& file) {
    std::vector<json> lines;
    std::istringstream in(ReadBytes(file));
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

// The lines of `channel`, as "name {parameters}" texts.
std::vector<std::string> Named(const std::vector<json>& lines, const std::string& channel) {
    // The order of the file is kept, so neighbours in the result are neighbours within the
    // channel. Parameters are dumped without spaces and with sorted keys, as in start_game
    // {"level":"1"}, which lets the tests compare plain text.
    std::vector<std::string> named;
    for (const json& line : lines)
        if (line["channel"] == channel)
            named.push_back(line["name"].get<std::string>() + " " + line["parameters"].dump());
    return named;
}

TEST(EventLogOfAMatch, StartEndAndTheNumberedEventsAreLinesOfTheLog) {
    ScratchDir data;
    engine::MemoryPreferenceStore store;
    {
        Quarn::ConnectedServices::Setup setup;
        setup.dataDir = data.path();
        // The services installed before are kept so that they can be put back after the match.
        auto previous = Quarn::InstallServices(std::make_unique<Quarn::ConnectedServices>(std::move(setup)));
        {
            // A first launch with nothing to teach: the tutorial ends at once and match 1 starts.
            testing_support::ResourcesWithoutTutorial resources;
            GamePlayWorld g(store, 7, 1080, 1920, Quarn::AppOptions{}, resources.get());
            ASSERT_GT(g.StepUntilPlaying(), 0);
            g.w.StepSeconds(11);  // the events queued before the backend was ready go out at 10 s
            // Replaying ends match 1 and starts match 2, which gives the log one whole match and
            // the start of a second.
            g.gm()->Replay(Quarn::PreloadGameType::CLASSIC);
            ASSERT_GT(g.StepUntilPlaying(), 0);
        }
        // The game world is already gone here. The swap hands back the services of this test, and
        // dropping them closes the log, so this has to come before the file is read.
        Quarn::InstallServices(std::move(previous));  // the log's last lines are written as it ends
    }
    const std::vector<json> lines = Lines(data.path() / "events.jsonl");
    const std::regex stamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (const json& line : lines) {
        // Exactly the four fields time, channel, name and parameters; an added field fails here.
        ASSERT_EQ(line.size(), 4u) << line;
        EXPECT_TRUE(std::regex_match(line["time"].get<std::string>(), stamp)) << line;
        EXPECT_TRUE(line["parameters"].is_object()) << line;
    }
    const std::vector<std::string> analytics = Named(lines, Quarn::EventLog::kAnalytics);
    // Finds the first event that starts with the prefix, or -1. A prefix is enough because the
    // match time in end_game differs from run to run.
    auto at = [&](const std::string& prefix) {
        for (size_t i = 0; i < analytics.size(); ++i)
            if (analytics[i].rfind(prefix, 0) == 0) return int(i);
        return -1;
    };
    EXPECT_GE(at("first_start_loading {}"), 0);
    EXPECT_GE(at("first_loading_complete {}"), 0);
    const int start1 = at(R"(start_game {"level":"1"})");
    const int end1 = at(R"(end_game {"level":"1","match_time":")");
    const int start2 = at(R"(start_game {"level":"2"})");
    // Must stop the test when the event is absent: -1 turned into size_t and increased by one
    // wraps to 0, and the next check would look at the first event instead.
    ASSERT_GE(start1, 0);
    EXPECT_EQ(analytics.at(size_t(start1) + 1), "start_level_001 {}");
    ASSERT_GT(end1, start1);
    EXPECT_EQ(analytics.at(size_t(end1) + 1), "end_level_001 {}");
    ASSERT_GT(start2, end1);
    EXPECT_EQ(analytics.at(size_t(start2) + 1), "start_level_002 {}");
    // The whole list is compared: one completed level, and nothing for match 2, which was only
    // started.
    EXPECT_EQ(Named(lines, Quarn::EventLog::kAttribution), std::vector<std::string>{"completed_level_1 {}"});
}

TEST(EventLogFile, RotatesAtFiveMebibytesKeepingTwoFilesAndEveryLine) {
    ScratchDir data;
    const std::string filler(1000, 'x');
    // The filler alone makes 5,600,000 bytes, more than the 5,242,880 of 5 MiB, while all lines
    // together stay well below twice that. So the log rotates once and two files can hold every
    // line.
    constexpr int kRecords = 5600;  // a little over 5 MiB of lines
    {
        // Declared before the log that refers to it, so it is destroyed after the log.
        engine::BackgroundWorker worker;
        Quarn::EventLog log(worker, data.path() / "events.jsonl");
        for (int i = 0; i < kRecords; ++i)
            log.Record(Quarn::EventLog::kAnalytics, std::string("e").append(std::to_string(i)),
                       Quarn::AnalyticsParameters{{"f", filler}});
        // The queued records must be written before the sizes and lines are read below.
        worker.Flush();
    }
    const auto current = data.path() / "events.jsonl";
    const auto older = data.path() / "events.jsonl.1";
    ASSERT_TRUE(std::filesystem::exists(older));
    EXPECT_LE(std::filesystem::file_size(older), Quarn::EventLog::kMaxBytes);
    // A line is a little over 1000 bytes, so a file that rotates only when the next line no longer
    // fits ends less than 2000 bytes short of the limit.
    EXPECT_GT(std::filesystem::file_size(older), Quarn::EventLog::kMaxBytes - 2000);
    // The older file goes first, so the joined list is in recording order and the loop below also
    // catches a line lost, doubled or moved where the files meet.
    std::vector<json> all = Lines(older);
    const std::vector<json> newer = Lines(current);
    all.insert(all.end(), newer.begin(), newer.end());
    ASSERT_EQ(all.size(), size_t(kRecords));
    for (int i = 0; i < kRecords; ++i) ASSERT_EQ(all[size_t(i)]["name"], std::string("e").append(std::to_string(i)));
}

// A crash in the middle of a line leaves it torn; the next launch's first event starts a line of
// its own instead of joining the fragment and being lost with it.
TEST(EventLogFile, ATornLastLineIsEndedAndTheNextEventIsWhole) {
    // The bytes in the file before the log opens it, and how many of its lines already end in a
    // newline.
    struct Case {
        const char* name;
        std::string before;
        size_t wholeLinesBefore;
    };
    const Case cases[] = {{"torn",
                           R"({"channel":"analytics","name":"a"})"
                           "\n"
                           R"({"time":"2024-05-01T13:4)",
                           1},
                          {"whole",
                           R"({"channel":"analytics","name":"a"})"
                           "\n",
                           1},
                          {"empty", "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir data;
        const auto file = data.path() / "events.jsonl";
        testing_support::WriteBytes(file, c.before);
        {
            engine::BackgroundWorker worker;
            Quarn::EventLog log(worker, file);
            log.Record(Quarn::EventLog::kAnalytics, "next", Quarn::AnalyticsParameters{});
            worker.Flush();
        }
        const std::string text = ReadBytes(file);
        ASSERT_EQ(text.rfind(c.before, 0), 0u) << "what was there stays";
        // Only what the log appended is split. After a torn line that is a newline and then the
        // event, so getline gives an empty entry followed by the event; otherwise it gives the
        // event alone.
        std::istringstream in(text.substr(c.before.size()));
        std::vector<std::string> added;
        for (std::string line; std::getline(in, line);) added.push_back(line);
        const bool torn = !c.before.empty() && c.before.back() != '\n';
        ASSERT_EQ(added.size(), torn ? 2u : 1u) << text;
        EXPECT_TRUE(!torn || added[0].empty()) << "the fragment is only ended";
        EXPECT_EQ(json::parse(added.back())["name"], "next");
        // Counting newlines also proves that the new event's own line is ended, which getline
        // can't show. Torn gives 1 + 2 = 3, whole gives 1 + 1 = 2 and empty gives 0 + 1 = 1.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), long(c.wholeLinesBefore) + (torn ? 2 : 1));
    }
}

}  // namespace
