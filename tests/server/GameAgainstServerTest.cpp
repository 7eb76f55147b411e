// The game and the score service together: the real `quarn` executable, told by its settings to
// use a real `quarn-server` on this machine (on the test program's throwaway cluster), plays a
// daily to its end headless; the service replays it, ranks it, and the rank it answers is the
// one the leaderboard screen shows.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "ServerWorld.h"
#include "TestFiles.h"
#include "engine/desktop/SqlitePreferenceStore.h"
#include "game/foundation/Consts.h"
#include "game/match/DailyStore.h"

namespace Quarn::ServerTests {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The service's clock at noon of the day the game plays: the day is open and not yet late.
constexpr const char* kNow = "2027-01-04T12:00:00Z";
constexpr CalendarDay kToday{2027, 1, 4};

TEST(GameAgainstServer, AFinishedDailyIsRankedByTheServiceAndItsRankShowsInTheStateDocument) {
    Cluster::Empty();
    ServerProcess server{kNow};
    ASSERT_NE(server.port(), 0);
    const std::string day = "/v1/daily/" + DailyChallenge::DateText(kToday);
    // Another player's entry first, so that the game's rank is the service's ordering, not just 1.
    const ServerProcess::Player other = server.Register();
    const HttpAnswer first = server.Post(day + "/scores", WriteReplay(BotReplay(kToday)), other.token);
    ASSERT_EQ(first.status, 201) << first.body;

    testing_support::ScratchDir tmp{"quarn-game-server"};
    const fs::path data = tmp.path() / "data", settingsFile = tmp.path() / "settings.json";
    json settings = json::parse(testing_support::ReadBytes(fs::path(QUARN_SOURCE_RESOURCES) / "settings.json"));
    settings["leaderboard"]["url"] = "http://127.0.0.1:" + std::to_string(server.port());
    testing_support::WriteBytes(settingsFile, settings.dump());
    {
        engine::SqlitePreferenceStore store(data / "prefs.db");
        store.SetInt(Consts::PREFS_SHOWN_TUTORIAL, 1);
        store.SetInt(Consts::PREFS_PLAYED_MATCH_COUNT, 1);
        ASSERT_TRUE(store.Flush());
    }

    // The day's match as a random bot plays it on the rules, placed by the script move by move.
    const ReplayDocument played = BotReplay(kToday, 5);
    ASSERT_GT(played.moves.size(), 3u);
    std::string script = "until-playing\ndaily play\nwait 0.5\n";
    for (const ReplayMove& m : played.moves)
        script +=
            "place " + std::to_string(m.slot) + " " + std::to_string(m.x) + " " + std::to_string(m.y) + "\nwait 1.2\n";
    const fs::path dump = tmp.path() / "end.json", log = tmp.path() / "run.log";
    script += "wait 8\ntap-target LeaderboardButton\nwait 1\ndump " + dump.string() + "\nquit\n";
    testing_support::WriteBytes(tmp.path() / "run.txt", script);
    testing_support::ChildProcess game(
        QUARN_BINARY,
        {"--headless", "--seed", "7", "--data-dir", data.string(), "--date", DailyChallenge::DateText(kToday),
         "--settings", settingsFile.string(), "--script", (tmp.path() / "run.txt").string()},
        log);
    const int status = game.Wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testing_support::ReadBytes(log);
    const json ended = json::parse(testing_support::ReadBytes(dump), nullptr, false);
    ASSERT_TRUE(ended.is_object()) << testing_support::ReadBytes(log);
    ASSERT_TRUE(ended["daily"]["finished"].get<bool>()) << testing_support::ReadBytes(log);
    EXPECT_EQ(ended["daily"]["moves"], played.moves.size());

    // The service holds the game's replay with the score it computed itself: the rules' score.
    const HttpAnswer top = server.Get(day + "/top");
    ASSERT_EQ(top.status, 200) << top.body;
    const json list = top.Json(), board = ended["leaderboard"];
    ASSERT_TRUE(board.is_object()) << ended.dump();
    EXPECT_EQ(board["state"], "online") << board.dump() << "\n" << server.Log();
    EXPECT_EQ(board["registered"], true);
    EXPECT_EQ(board["queue"], 0) << board.dump();
    EXPECT_EQ(list["entries"], 2);
    json mine;
    for (const json& row : list["top"])
        if (row["name"] == board["name"]) mine = row;
    ASSERT_TRUE(mine.is_object()) << "the service has no entry named " << board["name"] << ": " << top.body;
    EXPECT_EQ(mine["score"], played.score) << "the service's score is not the rules' score";
    EXPECT_EQ(ended["daily"]["score"], played.score);
    EXPECT_EQ(board["myRank"], mine["rank"]);
    EXPECT_EQ(board["myScore"], played.score);
    EXPECT_EQ(board["entries"], 2);
    EXPECT_EQ(Cluster::Query("select count(*) from daily_scores"), "2");
    EXPECT_EQ(testing_support::ReadBytes(log).find(other.token), std::string::npos);
}

}  // namespace
}  // namespace Quarn::ServerTests
