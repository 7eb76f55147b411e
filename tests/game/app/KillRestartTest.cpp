// The real `quarn` executable killed with SIGKILL at chosen moments of a scripted match, then
// launched again on what it left. A kill point is a script that dumps its state and then writes
// a second dump into a FIFO nobody reads: opening it blocks, so the game stands still right
// there, and the test kills it once the first dump is on disk. Every relaunch must find an intact
// store and a whole position (the score is what the cells on the board imply where no line is
// cleared; the tray holds pieces), and exactly the position the last flush held or the one the
// move under way led to, with every star and booster that position earned, and no more.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "TestFiles.h"
#include "engine/desktop/SqlitePreferenceStore.h"
#include "game/boosters/BoosterController.h"
#include "game/boosters/StarProgress.h"
#include "game/foundation/Consts.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using nlohmann::json;
using Quarn::Consts;

// A run of the game binary, its errors to a log.
class Child : public testing_support::ChildProcess {
public:
    Child(const std::vector<std::string>& args, const fs::path& log) : ChildProcess(QUARN_BINARY, args, log) {}
};

// A returning player's store, flushed, as an earlier launch would have left it.
// `ints` are stored after the returning player's own counts, so they may override them.
void StoreReturningPlayer(const fs::path& db, const std::vector<std::pair<const char*, std::string>>& texts = {},
                          int lastScore = 0, const std::vector<std::pair<const char*, int>>& ints = {}) {
    engine::SqlitePreferenceStore store(db);
    store.SetInt(Consts::PREFS_SHOWN_TUTORIAL, 1);
    store.SetInt(Consts::PREFS_PLAYED_MATCH_COUNT, 1);
    store.SetInt(Consts::PREFS_HIGH_SCORE, 500);
    store.SetInt(Consts::PREFS_LAST_SCORE, lastScore);
    for (const auto& [key, text] : texts) store.SetString(key, text);
    for (const auto& [key, value] : ints) store.SetInt(key, value);
    ASSERT_TRUE(store.Flush());
}

// The filled cells, the tray's pieces and the score of a state document.
json Position(const json& dump) {
    json pieces = json::array();
    for (const auto& slot : dump["tray"]) {
        const auto& p = slot["piece"];
        pieces.push_back(p.is_null() ? p
                                     : json{{"id", p["id"]},
                                            {"angle", p["angle"]},
                                            {"type", p["type"]},
                                            {"offsets", p["offsets"]},
                                            {"stars", p["stars"]}});
    }
    return {{"cells", dump["board"]["cells"]}, {"tray", pieces}, {"score", dump["score"]}};
}

class KillRestart : public testing::Test {
protected:
    fs::path Path(const std::string& name) const { return tmp.path() / name; }
    std::vector<std::string> Args(const fs::path& script, int seed) const {
        return {"--headless", "--seed", std::to_string(seed), "--data-dir", data.string(), "--script", script.string()};
    }
    json Read(const std::string& name) const { return json::parse(testing_support::ReadBytes(Path(name))); }

    // Runs `script` up to its end, dumps into "kill.json", stands still and is killed there.
    // Returns the state at the kill.
    json RunAndKill(const std::string& script, int seed = 3) {
        const fs::path stall = Path("stall.fifo");
        fs::remove(stall);
        fs::remove(Path("kill.json"));
        EXPECT_EQ(mkfifo(stall.c_str(), 0600), 0);
        const fs::path file = Path("killed.txt");
        testing_support::WriteBytes(file,
                                    script + "dump " + Path("kill.json").string() + "\ndump " + stall.string() + "\n");
        Child child(Args(file, seed), Path("killed.log"));
        EXPECT_TRUE(child.started());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        std::string text;
        while (!json::accept(text = testing_support::ReadBytes(Path("kill.json")))) {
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

    // Launches on what the kill left and returns the state after `seconds` of play.
    json Relaunch(float seconds = 4) {
        {
            engine::SqlitePreferenceStore left(data / "prefs.db");
            EXPECT_TRUE(left.isOpen());
            EXPECT_TRUE(left.movedAsideTo().empty()) << "the store was damaged";
        }
        const fs::path file = Path("relaunch.txt");
        testing_support::WriteBytes(
            file, "wait " + std::to_string(seconds) + "\ndump " + Path("relaunch.json").string() + "\n");
        Child child(Args(file, 11), Path("relaunch.log"));
        const int status = child.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testing_support::ReadBytes(Path("relaunch.log"));
        return Read("relaunch.json");
    }

    // The relaunch holds a whole position: in play or lost, every point on the board, and a
    // tray to play on.
    void ExpectWhole(const json& relaunched) {
        const std::string state = relaunched["state"];
        EXPECT_TRUE(state == "Playing" || state == "Lose") << state;
        const json position = Position(relaunched);
        EXPECT_EQ(position["score"].get<size_t>(), position["cells"].size()) << "points without their cells";
        EXPECT_GE(relaunched["highScore"].get<int>(), relaunched["score"].get<int>());
        size_t pieces = 0;
        for (const json& piece : position["tray"]) pieces += !piece.is_null();
        EXPECT_GT(pieces, 0u) << "an empty tray";
    }

    testing_support::ScratchDir tmp;
    fs::path data = tmp.path() / "data";
};

// From an empty board: the left piece is placed and the match saved at a focus loss; then the
// right piece is dropped, and the app is killed while it glides in.
const std::string kTwoPieces =
    "until-playing\n"
    "drag -3.4 -7.7 0 -3.5\n"
    "wait 1\n"
    "focus lost\n"
    "focus gained\n"
    "dump SAVED\n"
    "drag 3.4 -7.7 2.5 -1.5\n"
    "frames 1\n";

std::string TwoPieces(const fs::path& saved) {
    std::string script = kTwoPieces;
    script.replace(script.find("SAVED"), 5, saved.string());
    return script;
}

TEST_F(KillRestart, DuringAPlacementTheLastSaveComesBackWhole) {
    struct Case {
        const char* name;
        std::string tail;
        bool landed;  // the relaunch finds the move done rather than the save before it
    };
    const Case cases[] = {
        {"killed while it glides", "", false},
        {"focus lost while it glides, then killed", "focus lost\n", false},
        {"focus lost while it glides, killed once it has landed", "focus lost\nwait 1\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        StoreReturningPlayer(data / "prefs.db");
        const json atKill = RunAndKill(TwoPieces(Path("saved.json")) + c.tail);
        ASSERT_FALSE(atKill.is_null());
        const json saved = Read("saved.json");
        ASSERT_FALSE(saved["board"]["cells"].empty()) << "the first drag placed nothing";
        const int inFlight = atKill["score"].get<int>() - int(atKill["board"]["cells"].size());
        if (c.landed)
            EXPECT_EQ(inFlight, 0) << "the move was done at the kill";
        else
            EXPECT_GT(inFlight, 0) << "the kill came while the piece was in flight";

        const json relaunched = Relaunch();
        EXPECT_EQ(relaunched["state"], "Playing");
        ExpectWhole(relaunched);
        EXPECT_EQ(Position(relaunched), Position(c.landed ? atKill : saved));
    }
}

// A board where only a single cell fits, and nothing after it: placing it loses the match.
json CheckerBoard() {
    json grid = json::array();
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            if ((x + y) % 2 == 1)
                grid.push_back({{"coordX", x}, {"coordY", y}, {"type", 1 + x % 8}, {"containStar", false}});
    return {{"grid", grid}};
}

const std::string kLastPiece =
    "until-playing\n"
    "dump START\n"
    "drag -3.4 -7.69 -0.5 -2.95\n";  // the single cell onto cell (4, 4)

TEST_F(KillRestart, DuringTheLossAndOnTheGameOverScreenTheNextLaunchBeginsAnEmptyMatch) {
    const json tray = {{"blocks",
                        {{{"numberId", 1}, {"type", 2}, {"blockAngle", 0}},
                         {{"numberId", 2}, {"type", 3}, {"blockAngle", 0}},
                         {{"numberId", 6}, {"type", 4}, {"blockAngle", 0}}}},
                       {"spawnedCount", 4}};
    struct Case {
        const char* name;
        std::string tail;
        bool lost;  // the loss has begun: its erase is what the relaunch finds
    };
    const Case cases[] = {
        {"killed while the last piece glides", "", false},
        {"killed while the board greys out", "wait 1\n", true},
        {"killed on the game-over screen", "wait 8\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        // No switch and no bomb left: the dead end is the end.
        StoreReturningPlayer(
            data / "prefs.db",
            {{Consts::PREFS_BOARD_SAVED_DATA, CheckerBoard().dump()}, {Consts::PREFS_BLOCK_SAVED_DATA, tray.dump()}},
            50, {{Quarn::BoosterController::PREFS_SWITCH_COUNT, 0}, {Quarn::BoosterController::PREFS_BOMB_COUNT, 0}});
        std::string script = kLastPiece;
        script.replace(script.find("START"), 5, Path("start.json").string());
        const json atKill = RunAndKill(script + c.tail);
        ASSERT_FALSE(atKill.is_null());
        const json start = Read("start.json");
        ASSERT_EQ(start["board"]["cells"].size(), 50u);
        EXPECT_EQ(atKill["state"], c.lost ? "Lose" : "Playing");

        const json relaunched = Relaunch();
        EXPECT_EQ(relaunched["state"], "Playing");
        ExpectWhole(relaunched);
        EXPECT_EQ(relaunched["highScore"], 500);
        if (!c.lost) {
            EXPECT_EQ(Position(relaunched), Position(start)) << "the last save, whole";
            continue;
        }
        EXPECT_TRUE(relaunched["board"]["cells"].empty()) << "the lost board came back";
        EXPECT_EQ(relaunched["score"], 0);
        for (const auto& slot : relaunched["tray"]) EXPECT_FALSE(slot["piece"].is_null()) << "a fresh tray";
    }
}

// Row 4 filled but for cell (4, 4), three of its cells with stars: the single cell in the left
// slot completes it.
json RowWithStars() {
    json grid = json::array();
    for (int x = 0; x < 10; ++x)
        if (x != 4)
            grid.push_back(
                {{"coordX", x}, {"coordY", 4}, {"type", 1 + x % 8}, {"containStar", x == 1 || x == 6 || x == 8}});
    return {{"grid", grid}};
}

const std::string kCompleteTheRow =
    "until-playing\n"
    "dump START\n"
    "drag -3.4 -7.69 -0.5 -2.95\n";  // the single cell onto cell (4, 4): the row breaks 9 frames on

// The stars a state document holds, every switch past the three stored counted as its chest's six.
int StarsEarned(const json& dump) { return dump["stars"].get<int>() + 6 * (dump["boosters"]["switch"].get<int>() - 3); }

TEST_F(KillRestart, WhileStarsAndAChestsBoosterFlyTheRelaunchHasWhatTheyGaveAndNoMore) {
    const json tray = {{"blocks",
                        {{{"numberId", 1}, {"type", 2}, {"blockAngle", 0}},
                         {{"numberId", 2}, {"type", 3}, {"blockAngle", 0}},
                         {{"numberId", 6}, {"type", 4}, {"blockAngle", 0}}}},
                       {"spawnedCount", 4}};
    struct Case {
        const char* name;
        std::string tail;
        bool moveKept;  // the relaunch finds the row broken, and its three stars and the chest they open
    };
    // The move is whole 27 frames after the drag; its stars reach the bar at 80 and fill it at
    // 144; the chest's switch flies until about 414.
    const Case cases[] = {
        {"killed while the stars fly", "frames 60\n", false},
        {"focus lost as the row breaks, killed", "frames 15\nfocus lost\nfocus gained\n", false},
        {"focus lost while the stars fly, killed", "frames 60\nfocus lost\nfocus gained\n", true},
        {"focus lost while the chest's switch flies, killed", "frames 300\nfocus lost\nfocus gained\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        // Four stars toward a chest of switches.
        StoreReturningPlayer(
            data / "prefs.db",
            {{Consts::PREFS_BOARD_SAVED_DATA, RowWithStars().dump()}, {Consts::PREFS_BLOCK_SAVED_DATA, tray.dump()}}, 0,
            {{Quarn::StarProgress::PREFS_CHEST_COLLECTED_STARS, 4},
             {Quarn::StarProgress::PREFS_CHEST_REWARD_BOOSTER_TYPE, 1},
             {Quarn::BoosterController::PREFS_SWITCH_COUNT, 3}});
        std::string script = kCompleteTheRow;
        script.replace(script.find("START"), 5, Path("start.json").string());
        const json atKill = RunAndKill(script + c.tail);
        ASSERT_FALSE(atKill.is_null());
        const json start = Read("start.json");
        ASSERT_EQ(start["board"]["cells"].size(), 9u);
        ASSERT_EQ(StarsEarned(start), 4);
        EXPECT_TRUE(atKill["board"]["cells"].empty()) << "the row had broken at the kill";

        const json relaunched = Relaunch();
        EXPECT_EQ(relaunched["state"], "Playing");
        EXPECT_EQ(Position(relaunched), Position(c.moveKept ? atKill : start));
        EXPECT_EQ(StarsEarned(relaunched), c.moveKept ? 7 : 4) << "stars and chests lost or made from nothing";
        EXPECT_EQ(relaunched["stars"], c.moveKept ? 1 : 4);
        if (c.moveKept) {
            EXPECT_EQ(relaunched["chestKind"], atKill["chestKind"]);
        }
    }
}

}  // namespace
