// Whole matches played through the real `quarn` binary without a pointer: one by keyboard and
// one by gamepad buttons, each choosing, moving and dropping pieces, using a booster, pausing
// and resuming, until the match is over or enough pieces are down. The dumped state tells what
// the keys held and focused on the way.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "CaseName.h"
#include "ChildProcess.h"
#include "TestFiles.h"

namespace fs = std::filesystem;

namespace {

// The words a script uses for each move of the match, by keyboard or by pad.
struct Controls {
    const char* name;
    std::vector<std::string> slots;  // choose the first, second and third piece
    std::string left, right, up, down, drop, pause, confirm, booster;
    friend void PrintTo(const Controls& c, std::ostream* os) { *os << c.name; }
};

const Controls kKeyboard{"Keyboard",   {"key 1", "key 2", "key 3"},
                         "key Left",   "key Right",
                         "key Up",     "key Down",
                         "key Return", "key p",
                         "key Return", "key s"};
// The pad picks a slot with the shoulders: from nothing chosen the right one takes the first.
const Controls kGamepad{"Gamepad",    {"pad rightshoulder", "pad rightshoulder", "pad rightshoulder"},
                        "pad dpleft", "pad stick-right",
                        "pad dpup",   "pad stick-down",
                        "pad a",      "pad start",
                        "pad a",      "pad back"};

class KeysBinary : public testing::TestWithParam<Controls> {};

// A plain sweep: each piece is tried at the start cell, then further out each way, until one
// drop takes; a refused drop leaves the piece chosen, and the next choice puts it back.
std::string Sweep(const Controls& c, int rounds) {
    std::string s;
    const std::vector<std::vector<std::string>> paths = {{},
                                                         {c.left, c.left, c.left},
                                                         {c.up, c.up, c.up},
                                                         {c.right, c.right, c.right, c.right, c.right, c.right},
                                                         {c.down, c.down, c.down, c.down, c.down, c.down},
                                                         {c.left, c.left, c.left, c.left, c.left, c.left}};
    for (int round = 0; round < rounds; ++round)
        for (const std::string& choose : c.slots) {
            s += choose + "\nwait 0.2\n";
            for (const auto& path : paths) {
                for (const std::string& step : path) s += step + "\n";
                s += "wait 0.15\n" + c.drop + "\nwait 0.5\n";
            }
        }
    return s;
}

TEST_P(KeysBinary, AWholeMatchPlaysWithoutAPointer) {
    const Controls& c = GetParam();
    testing_support::ScratchDir tmp;
    const fs::path paused = tmp.path() / "paused.json", resumed = tmp.path() / "resumed.json",
                   held = tmp.path() / "held.json", boosted = tmp.path() / "boosted.json",
                   end = tmp.path() / "end.json";
    std::string script = "until-playing\n";
    script += c.slots[0] + "\n" + c.left + "\n" + c.up + "\nwait 0.3\ndump " + held.string() + "\n";
    script += c.pause + "\nwait 0.5\ndump " + paused.string() + "\n";
    script += c.confirm + "\nwait 0.5\ndump " + resumed.string() + "\n";
    script += c.booster + "\nwait 1\ndump " + boosted.string() + "\n";
    script += Sweep(c, 6);
    script += "dump " + end.string() + "\n";
    const fs::path file = tmp.path() / "play.txt";
    testing_support::WriteBytes(file, script);
    const fs::path log = tmp.path() / "log.txt";
    testing_support::ChildProcess quarn(QUARN_BINARY,
                                        {"--headless", "--seed", "3", "--data-dir", (tmp.path() / "d").string(),
                                         "--script", file.string(), "--pref", "prefs_shown_tutorial:int=1"},
                                        log);
    ASSERT_TRUE(quarn.started());
    const int status = quarn.Wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testing_support::ReadBytes(log);
    auto read = [](const fs::path& p) { return nlohmann::json::parse(testing_support::ReadBytes(p)); };

    const nlohmann::json h = read(held);
    ASSERT_TRUE(h["keyboardPiece"].is_object()) << h["keyboardPiece"];
    EXPECT_EQ(h["keyboardPiece"]["slot"], 0);
    EXPECT_TRUE(h["focus"].is_null());

    const nlohmann::json p = read(paused);
    EXPECT_EQ(p["focus"], "ResumeButton");
    EXPECT_EQ(p["focusRing"], true);
    EXPECT_TRUE(p["keyboardPiece"].is_null()) << "the pause sent the piece home";

    const nlohmann::json r = read(resumed);
    EXPECT_EQ(r["state"], "Playing");
    EXPECT_TRUE(r["focus"].is_null()) << "the popup is gone";

    const nlohmann::json b = read(boosted);
    EXPECT_EQ(b["boosters"]["switch"], 2) << "the switch was used";
    for (const auto& slot : b["tray"]) EXPECT_EQ(slot["piece"]["offsets"], nlohmann::json::parse("[[0,0]]"));

    const nlohmann::json e = read(end);
    // Over, or well under way: two whole trays went down and a third was dealt.
    const bool over = e["state"] == "Lose";
    EXPECT_TRUE(over || e["turn"].get<int>() >= 3) << e["state"] << " turn " << e["turn"];
    EXPECT_GE(e["score"].get<int>(), 12);
    if (over) {
        EXPECT_FALSE(e["focus"].is_null()) << "the game over's buttons take focus";
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, KeysBinary, testing::Values(kKeyboard, kGamepad), testing_support::CaseName());

}  // namespace
