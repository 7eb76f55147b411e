// The daily challenge through the real `quarn` executable and `quarn-sim`: a daily played by a
// script is killed at a move chosen at random, resumed by the next launch and finished; its
// replay is accepted by `quarn-sim --verify` with the game's score; the streak it earned
// survives relaunches and breaks on a missed day (`--date`); and the endless match kept aside
// comes back byte for byte. The moves are the rules core's own (the shipped challenge played by
// a random bot), so every one of them fits only if the game deals what the rules deal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "CaseName.h"
#include "ChildProcess.h"
#include "LoopbackServer.h"
#include "ShippedDaily.h"
#include "TestFiles.h"
#include "engine/core/Random.h"
#include "engine/desktop/SqlitePreferenceStore.h"
#include "engine/resources/TextResources.h"
#include "game/foundation/Consts.h"
#include "game/match/DailyStore.h"
#include "game/rules/MatchModel.h"
#include "game/rules/PlacementBot.h"
#include "game/rules/Replay.h"
#include "game/services/leaderboard/SubmissionQueue.h"
#include "game/supply/DailySpawnData.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using nlohmann::json;
using namespace Quarn;

constexpr CalendarDay kDay{2027, 1, 3};
constexpr const char* kMoveWait = "wait 1.2\n";  // a placement lands, clears and deals in less

// A run of a program, its errors to a log and its output beside it (LOG.out).
class Child : public testing_support::ChildProcess {
public:
    Child(const char* binary, const std::vector<std::string>& args, const fs::path& log)
        : ChildProcess(binary, args, log, /*keepOutput=*/true) {}
};

// The day's match on the rules alone, played by a random bot to its dead end.
struct RulesMatch {
    std::vector<ReplayMove> moves;
    BitBoard board;  // as the last move left it
};

RulesMatch PlayOnRules(CalendarDay day, uint64_t botSeed) {
    engine::Random bot(botSeed);
    RulesMatch played;
    played.moves = PlayByBot(testing_support::ShippedDaily().ChallengeFor(day), BotPolicy::Random, bot,
                             ReplayDocument::kMaxMoves, &played.board)
                       .moves;
    return played;
}

std::vector<ReplayMove> RulesMoves(CalendarDay day, uint64_t botSeed) { return PlayOnRules(day, botSeed).moves; }

// The replay document of a rules match: its score and trays as the verifier computes them.
ReplayDocument ReplayOf(CalendarDay day, const std::vector<ReplayMove>& moves) {
    ReplayDocument doc;
    doc.challenge = DailyChallenge::IdFor(day);
    doc.documentHash = testing_support::ShippedDaily().documentHash;
    doc.moves = moves;
    const ReplayVerdict verdict = VerifyReplay(doc, testing_support::ShippedDaily().ChallengeFor(day));
    doc.score = verdict.score;
    doc.trays = verdict.trays;
    return doc;
}

std::string PlaceLines(const std::vector<ReplayMove>& moves, size_t from, size_t to) {
    std::string text;
    for (size_t i = from; i < to && i < moves.size(); ++i)
        text += "place " + std::to_string(moves[i].slot) + " " + std::to_string(moves[i].x) + " " +
                std::to_string(moves[i].y) + "\n" + kMoveWait;
    return text;
}

class DailyRun : public testing::Test {
protected:
    fs::path Path(const std::string& name) const { return tmp.path() / name; }
    std::vector<std::string> Args(const fs::path& script, CalendarDay today) const {
        std::vector<std::string> args = {
            "--headless", "--seed",       "7", "--data-dir", data.string(), "--date", DailyChallenge::DateText(today),
            "--script",   script.string()};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        return args;
    }
    void StoreReturningPlayer() {
        engine::SqlitePreferenceStore store(data / "prefs.db");
        store.SetInt(Consts::PREFS_SHOWN_TUTORIAL, 1);
        store.SetInt(Consts::PREFS_PLAYED_MATCH_COUNT, 1);
        ASSERT_TRUE(store.Flush());
    }

    // Runs the script to its end and returns the state it dumps last.
    json Run(const std::string& script, CalendarDay today = kDay) {
        const fs::path file = Path("run.txt"), dump = Path("run.json");
        fs::remove(dump);
        testing_support::WriteBytes(file, script + "dump " + dump.string() + "\nquit\n");
        Child child(QUARN_BINARY, Args(file, today), Path("run.log"));
        const int status = child.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testing_support::ReadBytes(Path("run.log"));
        const std::string text = testing_support::ReadBytes(dump);
        return json::accept(text) ? json::parse(text) : json();
    }

    // Runs the script, dumps, then stands still on a FIFO nobody reads and is killed there.
    json RunAndKill(const std::string& script, CalendarDay today = kDay) {
        const fs::path stall = Path("stall.fifo"), dump = Path("kill.json"), file = Path("killed.txt");
        fs::remove(stall);
        fs::remove(dump);
        EXPECT_EQ(mkfifo(stall.c_str(), 0600), 0);
        testing_support::WriteBytes(file, script + "dump " + dump.string() + "\ndump " + stall.string() + "\n");
        Child child(QUARN_BINARY, Args(file, today), Path("killed.log"));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
        std::string text;
        while (!json::accept(text = testing_support::ReadBytes(dump))) {
            if (!child.running() || std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "never reached the kill point:\n" << testing_support::ReadBytes(Path("killed.log"));
                return {};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const int status = child.Kill();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        return json::parse(text);
    }

    std::string Stored(const char* key) {
        engine::SqlitePreferenceStore store(data / "prefs.db");
        return store.GetString(key, "");
    }

    testing_support::ScratchDir tmp{"quarn-daily"};
    fs::path data = tmp.path() / "data";
    std::vector<std::string> extraArgs;  // given to every run after the usual ones
};

TEST_F(DailyRun, KilledAtARandomMoveItResumesAndEndsWithAReplayTheVerifierAccepts) {
    StoreReturningPlayer();
    const std::vector<ReplayMove> moves = RulesMoves(kDay, 5);
    ASSERT_GT(moves.size(), 3u);
    std::mt19937 pick(std::random_device{}());
    const size_t killAt = 1 + pick() % (moves.size() - 2);
    SCOPED_TRACE("killed after move " + std::to_string(killAt) + " of " + std::to_string(moves.size()));

    // The first tray is the rules' own first tray, as quarn-sim prints it.
    const json killed = RunAndKill("until-playing\ndaily play\nwait 0.5\n" + PlaceLines(moves, 0, killAt));
    ASSERT_TRUE(killed.is_object());
    EXPECT_TRUE(killed["daily"]["playing"].get<bool>());
    EXPECT_EQ(killed["daily"]["moves"], killAt) << "a move the game did not take";

    // The next launch plays the daily on from its last whole move.
    const json ended = Run("until-playing\ndump " + Path("resumed.json").string() + "\n" +
                           PlaceLines(moves, killAt, moves.size()) + "wait 4\n");
    const json resumed = json::parse(testing_support::ReadBytes(Path("resumed.json")));
    EXPECT_TRUE(resumed["daily"]["playing"].get<bool>());
    EXPECT_EQ(resumed["daily"]["moves"], killAt);
    EXPECT_EQ(resumed["daily"]["id"], "daily-2027-01-03");
    ASSERT_TRUE(ended.is_object());
    EXPECT_EQ(ended["state"], "Lose");
    EXPECT_TRUE(ended["daily"]["finished"].get<bool>());
    EXPECT_EQ(ended["daily"]["moves"], moves.size());
    const int score = ended["daily"]["score"].get<int>();
    EXPECT_GT(score, 0);
    EXPECT_EQ(ended["daily"]["result"], score) << "the day's result is the finished daily's score";
    EXPECT_EQ(ended["daily"]["streak"], 1);

    // The replay it kept is accepted on the rules alone, with the same score.
    const fs::path replay = Path("replay.json");
    testing_support::WriteBytes(replay, Stored(DailyStore::PREFS_DAILY_LAST_REPLAY));
    Child sim(QUARN_SIM_BINARY, {"--verify", replay.string()}, Path("sim.log"));
    const int status = sim.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testing_support::ReadBytes(Path("sim.log"));
    EXPECT_NE(testing_support::ReadBytes(Path("sim.log.out")).find("score " + std::to_string(score) + " ("),
              std::string::npos)
        << testing_support::ReadBytes(Path("sim.log.out"));

    // The streak is stored: the next day's launch still has it, a missed day breaks it.
    const json nextDay = Run("until-playing\n", {2027, 1, 4});
    EXPECT_EQ(nextDay["daily"]["today"], "2027-01-04");
    EXPECT_EQ(nextDay["daily"]["playing"], false) << "the finished daily gave the endless match back";
    EXPECT_EQ(nextDay["daily"]["result"], nullptr);
    EXPECT_EQ(nextDay["daily"]["streak"], 1);
    const json missed = Run("until-playing\n", {2027, 1, 5});
    EXPECT_EQ(missed["daily"]["streak"], 0);
    EXPECT_EQ(missed["daily"]["bestStreak"], 1);
}

// Reduced motion changes only what is shown: a whole daily played with it on ends on the rules'
// own score and keeps the same replay, while the camera, the decorations and the effects rest.
TEST_F(DailyRun, WithReducedMotionTheDailyEndsOnTheRulesScoreAndKeepsItsReplay) {
    StoreReturningPlayer();
    const std::vector<ReplayMove> moves = RulesMoves(kDay, 5);
    const ReplayDocument rules = ReplayOf(kDay, moves);
    const json ended = Run("setting reducedMotion on\nuntil-playing\ndaily play\nwait 0.5\n" +
                           PlaceLines(moves, 0, moves.size()) + "wait 4\n");
    ASSERT_TRUE(ended.is_object());
    EXPECT_EQ(ended["settings"]["reducedMotion"], true);
    EXPECT_EQ(ended["idle"]["resting"], true);
    EXPECT_EQ(ended["state"], "Lose");
    EXPECT_TRUE(ended["daily"]["finished"].get<bool>());
    EXPECT_EQ(ended["daily"]["moves"], moves.size());
    EXPECT_EQ(ended["daily"]["score"], rules.score);
    const ReplayRead kept = ReadReplay(Stored(DailyStore::PREFS_DAILY_LAST_REPLAY));
    ASSERT_TRUE(kept.document) << kept.error;
    EXPECT_EQ(kept.document->score, rules.score);
    EXPECT_EQ(kept.document->moves.size(), moves.size());
}

TEST_F(DailyRun, TheEndlessMatchKeptAsideComesBackByteForByte) {
    StoreReturningPlayer();
    // An endless move, saved; the store as it stands is the endless match.
    RunAndKill("until-playing\ndrag -3.4 -7.69 -0.5 -2.95\nwait 1.5\nfocus lost\n");
    const char* keys[] = {Consts::PREFS_BOARD_SAVED_DATA, Consts::PREFS_BLOCK_SAVED_DATA};
    std::vector<std::string> before;
    for (const char* key : keys) before.push_back(Stored(key));
    ASSERT_FALSE(before[0].empty()) << "the endless move placed nothing";
    int lastScore = 0;
    {
        engine::SqlitePreferenceStore store(data / "prefs.db");
        lastScore = store.GetInt(Consts::PREFS_LAST_SCORE, -1);
    }

    // A daily move, then back: killed at once, so nothing saves the endless match again.
    const std::vector<ReplayMove> moves = RulesMoves(kDay, 5);
    const json back =
        RunAndKill("until-playing\ndaily play\nwait 0.5\n" + PlaceLines(moves, 0, 1) + "daily leave\nwait 0.5\n");
    EXPECT_EQ(back["daily"]["playing"], false);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(Stored(keys[i]), before[i]) << keys[i];
    engine::SqlitePreferenceStore store(data / "prefs.db");
    EXPECT_EQ(store.GetInt(Consts::PREFS_LAST_SCORE, -1), lastScore);
    EXPECT_FALSE(store.HasKey(DailyStore::PREFS_ENDLESS_ASIDE));
}

// The whole way of a day's result to the leaderboard in the real executable: the shipped
// settings with a score service on this machine (a fake that answers as the service does), a
// daily played by a script to its end, its replay sent as stored, and its rank on the screen the
// game-over's Leaderboard button opens.
TEST_F(DailyRun, AFinishedDailyIsSentToTheScoreServiceAndItsRankShowsInTheStateDocument) {
    testing_support::LoopbackServer service;
    ASSERT_TRUE(service.running());
    const std::string day = "/v1/daily/" + DailyChallenge::DateText(kDay);
    const json me = {{"rank", 3}, {"name", "Brave Otter 42"}, {"score", 250}, {"me", true}};
    const json top = json::array({{{"rank", 1}, {"name", "Calm Fox 7"}, {"score", 900}, {"me", false}},
                                  {{"rank", 2}, {"name", "Quiet Lynx 19"}, {"score", 400}, {"me", false}},
                                  me});
    auto answer = [](int status, const json& body) { return json{{"status", status}, {"body", body.dump()}}; };
    service.Routes(
        {{"/v1/players",
          {answer(201, {{"id", std::string(32, 'a')}, {"token", std::string(64, 'b')}, {"name", "Brave Otter 42"}})}},
         {day + "/scores", {answer(201, {{"rank", 3}, {"score", 250}, {"entries", 3}})}},
         {day + "/top", {answer(200, {{"entries", 3}, {"top", top}})}},
         {day + "/around/me", {answer(200, {{"entries", 3}, {"rank", 3}, {"score", 250}, {"around", top}})}}});
    json settings = json::parse(testing_support::ReadBytes(fs::path(QUARN_SOURCE_RESOURCES) / "settings.json"));
    settings["leaderboard"]["url"] = service.Url("");
    testing_support::WriteBytes(Path("settings.json"), settings.dump());
    extraArgs = {"--settings", Path("settings.json").string()};
    StoreReturningPlayer();

    const std::vector<ReplayMove> moves = RulesMoves(kDay, 5);
    const json ended = Run("until-playing\ndaily play\nwait 0.5\n" + PlaceLines(moves, 0, moves.size()) +
                           "wait 8\ntap-target LeaderboardButton\nwait 1\n");
    ASSERT_TRUE(ended.is_object());
    EXPECT_TRUE(ended["daily"]["finished"].get<bool>());
    const auto sent = service.Requests(day + "/scores");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["body"], Stored(DailyStore::PREFS_DAILY_LAST_REPLAY));
    const json& board = ended["leaderboard"];
    EXPECT_EQ(board["open"], true);
    EXPECT_EQ(board["state"], "online");
    EXPECT_EQ(board["myRank"], 3);
    EXPECT_EQ(board["queue"], 0);
    EXPECT_EQ(board["registered"], true);
    EXPECT_TRUE(board["rows"].at(2)["me"].get<bool>());
    EXPECT_EQ(Stored(Vantor::Leaderboard::SubmissionQueue::PREFS_LEADERBOARD_QUEUE), "") << "nothing left to send";
    EXPECT_EQ(testing_support::ReadBytes(Path("run.log")).find(std::string(64, 'b')), std::string::npos)
        << "the token in the log";
}

// Watching a replay: `quarn --replay FILE` plays the moves back through the real finger path and
// ends on the replay's board and score, with the game-over; the store is left as it was.
class WatchedReplay : public DailyRun {
protected:
    // Every stored row, "key type value", in key order: the store as the file holds it.
    std::vector<std::string> StoredRows() const {
        std::vector<std::string> rows;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((data / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* query = nullptr;
            sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM prefs ORDER BY key", -1, &query, nullptr);
            while (query && sqlite3_step(query) == SQLITE_ROW) {
                std::string row;
                for (int i = 0; i < 3; ++i)
                    row += std::string(reinterpret_cast<const char*>(sqlite3_column_text(query, i))) + " ";
                rows.push_back(row);
            }
            sqlite3_finalize(query);
        }
        sqlite3_close(db);
        return rows;
    }

    // Watches `replay` to its end (the script waits long enough for every move) and returns the
    // state it dumps; `status` is the exit status.
    // `after` runs once the moves are done, before the dump.
    json Watch(const ReplayDocument& replay, int& status, fs::path& log, const std::string& after = "") {
        const fs::path file = Path("watched.json"), script = Path("watch.txt"), dump = Path("watch-dump.json");
        testing_support::WriteBytes(file, WriteReplay(replay));
        const float seconds = 3.0f + float(replay.moves.size()) * 1.4f;
        testing_support::WriteBytes(script, "until-playing\nwait " + std::to_string(seconds) + "\n" + after + "dump " +
                                                dump.string() + "\nquit\n");
        std::vector<std::string> args = Args(script, kDay);
        args.insert(args.end(), {"--replay", file.string()});
        log = Path("watch.log");
        Child child(QUARN_BINARY, args, log);
        status = child.Wait();
        const std::string text = testing_support::ReadBytes(dump);
        return json::accept(text) ? json::parse(text) : json();
    }
};

TEST_F(WatchedReplay, EndsOnTheReplaysBoardAndScoreAndLeavesTheStoreAsItWas) {
    StoreReturningPlayer();
    // The player has an endless match saved.
    RunAndKill("until-playing\ndrag -3.4 -7.69 -0.5 -2.95\nwait 1.5\nfocus lost\n");
    const std::vector<std::string> storedBefore = StoredRows();
    ASSERT_FALSE(storedBefore.empty());
    ASSERT_FALSE(Stored(Consts::PREFS_BOARD_SAVED_DATA).empty()) << "the endless move placed nothing";

    const RulesMatch played = PlayOnRules(kDay, 11);
    const ReplayDocument replay = ReplayOf(kDay, played.moves);
    ASSERT_GT(replay.moves.size(), 3u);
    ASSERT_GT(replay.score, 0);
    int status = 0;
    fs::path log;
    const json end = Watch(replay, status, log);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testing_support::ReadBytes(log);
    ASSERT_TRUE(end.is_object()) << testing_support::ReadBytes(log);
    EXPECT_EQ(end["replay"]["error"], "") << testing_support::ReadBytes(log);
    EXPECT_EQ(end["replay"]["done"], true);
    EXPECT_EQ(end["replay"]["playing"], false);
    EXPECT_EQ(end["replay"]["move"], replay.moves.size());
    EXPECT_EQ(end["replay"]["moves"], replay.moves.size());
    EXPECT_EQ(end["state"], "Lose") << "the replay ended the match";
    EXPECT_EQ(end["daily"]["practice"], true);
    EXPECT_EQ(end["daily"]["score"], replay.score);
    EXPECT_EQ(end["daily"]["result"], nullptr) << "watching is never the day's result";
    EXPECT_EQ(end["daily"]["streak"], 0);
    std::vector<std::pair<int, int>> cells, expected;
    for (const json& cell : end["board"]["cells"]) cells.emplace_back(cell["x"].get<int>(), cell["y"].get<int>());
    for (int x = 0; x < BitBoard::kSize; ++x)
        for (int y = 0; y < BitBoard::kSize; ++y)
            if (played.board.IsFilled(x, y)) expected.emplace_back(x, y);
    EXPECT_EQ(cells, expected) << "the board is not the replay's final board";
    EXPECT_EQ(StoredRows(), storedBefore) << "watching changed the store";
}

// The replay ends on an offer of today's challenge; taking it leaves the watching: the daily
// screen opens on the player's own store, whose saved match the watched moves never touched.
TEST_F(WatchedReplay, EndsOfferingTodaysChallengeOnThePlayersOwnStore) {
    StoreReturningPlayer();
    RunAndKill("until-playing\ndrag -3.4 -7.69 -0.5 -2.95\nwait 1.5\nfocus lost\n");
    const std::string savedBoard = Stored(Consts::PREFS_BOARD_SAVED_DATA);
    ASSERT_FALSE(savedBoard.empty()) << "the endless move placed nothing";
    ReplayDocument replay = ReplayOf(kDay, RulesMoves(kDay, 11));
    ASSERT_GT(replay.moves.size(), 3u);
    replay = ReplayOf(kDay, {replay.moves.begin(), replay.moves.begin() + 3});
    int status = 0;
    fs::path log;
    const fs::path offered = Path("offered.json"), screen = Path("daily-screen.json");
    // Then today's first move, which the player's own store keeps.
    const std::string after = "dump " + offered.string() +
                              "\ntap-target TodayChallengeButton\nuntil-playing\nwait 1\n" + "dump " + screen.string() +
                              "\ntap-target DailyPlayButton\nuntil-playing\nwait 1\n" +
                              PlaceLines(RulesMoves(kDay, 5), 0, 1) + "focus lost\n";
    const json end = Watch(replay, status, log, after);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testing_support::ReadBytes(log);
    const json atEnd = json::parse(testing_support::ReadBytes(offered), nullptr, false);
    ASSERT_TRUE(atEnd.is_object()) << testing_support::ReadBytes(log);
    EXPECT_EQ(atEnd["replay"]["done"], true);
    EXPECT_EQ(atEnd["replay"]["offer"], true) << "the ended replay offers nothing";
    const json opened = json::parse(testing_support::ReadBytes(screen), nullptr, false);
    ASSERT_TRUE(opened.is_object()) << testing_support::ReadBytes(log);
    EXPECT_FALSE(opened.contains("replay")) << "the new match still watches";
    EXPECT_EQ(opened["dailyScreen"]["shown"], true) << testing_support::ReadBytes(log);
    EXPECT_EQ(opened["dailyScreen"]["today"], DailyChallenge::DateText(kDay));
    EXPECT_EQ(opened["dailyScreen"]["playButton"], true);
    EXPECT_EQ(opened["daily"]["playing"], false);
    ASSERT_TRUE(end.is_object()) << testing_support::ReadBytes(log);
    EXPECT_EQ(end["daily"]["playing"], true);
    EXPECT_EQ(end["daily"]["practice"], false) << "today's challenge played as practice";
    EXPECT_EQ(end["daily"]["moves"], 1);
    EXPECT_EQ(Stored(DailyStore::PREFS_DAILY_PLAYING), DailyChallenge::DateText(kDay))
        << "today's daily did not reach the player's store";
    EXPECT_NE(Stored(DailyStore::PREFS_DAILY_REPLAY).find("\"moves\":[{"), std::string::npos);
    EXPECT_EQ(
        json::parse(Stored(DailyStore::PREFS_ENDLESS_ASIDE), nullptr, false).value(Consts::PREFS_BOARD_SAVED_DATA, ""),
        savedBoard)
        << "the player's endless match was not kept aside";
}

TEST_F(WatchedReplay, AMoveThatDoesNotFitStopsThePlaybackWithItsError) {
    StoreReturningPlayer();
    ReplayDocument replay = ReplayOf(kDay, RulesMoves(kDay, 11));
    ASSERT_GT(replay.moves.size(), 3u);
    // The second piece onto the first one's cell 0.
    replay.moves[1].x = replay.moves[0].x;
    replay.moves[1].y = replay.moves[0].y;
    replay.moves.resize(3);
    int status = 0;
    fs::path log;
    const json end = Watch(replay, status, log);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testing_support::ReadBytes(log);
    ASSERT_TRUE(end.is_object());
    EXPECT_EQ(end["replay"]["playing"], false);
    EXPECT_EQ(end["replay"]["done"], false);
    EXPECT_EQ(end["replay"]["move"], 1);
    const std::string error = end["replay"]["error"].get<std::string>();
    EXPECT_NE(error.find("move 2 "), std::string::npos) << error;
    EXPECT_NE(error.find("does not fit"), std::string::npos) << error;
    EXPECT_NE(testing_support::ReadBytes(log).find("[Replay] playback stopped: move 2 "), std::string::npos);
    EXPECT_EQ(end["daily"]["moves"], 1);
}

// A replay file that cannot be watched stops the run before it starts, naming the fault.
struct BadReplayCase {
    std::string name;
    std::string text;     // the file's bytes; empty: no file at all
    std::string message;  // in what the run prints
};
void PrintTo(const BadReplayCase& c, std::ostream* os) { *os << c.name; }

class BadReplayFile : public testing::TestWithParam<BadReplayCase> {};

TEST_P(BadReplayFile, ExitsWithStatusTwoNamingTheFault) {
    testing_support::ScratchDir tmp{"quarn-bad-replay"};
    const fs::path file = tmp.path() / "replay.json", log = tmp.path() / "run.log";
    if (!GetParam().text.empty()) testing_support::WriteBytes(file, GetParam().text);
    Child child(QUARN_BINARY, {"--headless", "--data-dir", (tmp.path() / "data").string(), "--replay", file.string()},
                log);
    const int status = child.Wait();
    const std::string printed = testing_support::ReadBytes(log);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << printed;
    EXPECT_NE(printed.find("quarn: --replay "), std::string::npos) << printed;
    EXPECT_NE(printed.find(GetParam().message), std::string::npos) << printed;
    EXPECT_FALSE(fs::exists(tmp.path() / "data" / "prefs.db")) << "the run went on to open the store";
}

INSTANTIATE_TEST_SUITE_P(
    Replays, BadReplayFile,
    testing::Values(BadReplayCase{"Missing", "", "cannot be read"},
                    BadReplayCase{"NotJson", "{\"format\": \"quarn-replay\",", "bad form"},
                    BadReplayCase{"OtherFormat", R"({"format": "other", "version": 1})", "\"format\" is not"},
                    BadReplayCase{"LaterVersion", R"({"format": "quarn-replay", "version": 9})", "unknown version: 9"},
                    BadReplayCase{"Oversize", std::string(ReplayDocument::kMaxBytes + 10, ' '), "more than"}),
    testing_support::CaseName());

}  // namespace
