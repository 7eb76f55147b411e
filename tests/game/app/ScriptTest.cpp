/*
 * Feeds small script texts to ParseScript and checks what comes back: either a list of commands or
 * one error text. A command carries a kind, the line it came from, and its arguments, with figures
 * in numbers and words in path. The second argument of ParseScript is only a label here, the name
 * that error messages start with. The tests share no state, so they can run in any order. The
 * expected messages are compared whole, so rewording one in the parser means changing it here too.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/input/Keys.h"
#include "game/app/Script.h"

namespace Quarn {
namespace {

using Kind = ScriptCommand::Kind;

TEST(ScriptTest, ReadsEveryCommandSkippingCommentsAndBlankLines) {
    auto r = ParseScript(
        "# a whole-line comment\n"
        "until-playing\n"
        "until-playing 20\n"
        "\n"
        "wait 0.5   # trailing comment\n"
        "frames 3\n"
        "press 1 -2.5\n"
        "move 1.5 -2\n"
        "release 1.5 -2\n"
        "drag -3.4 -7.7 0.5 1 0.4\n"
        "drag 0 0 1 1\n"
        "tap 4 8\n"
        "focus lost\n"
        "focus gained\n"
        "pause\n"
        "resume\n"
        "screenshot out.png\n"
        "dump state.json\n"
        "back\n"
        "resize 300 960\n"
        "quit\n",
        "s.txt");
    // A failed parse leaves the command list empty, so the test has to stop here before it indexes
    // into the list; the message is printed to show which line was refused.
    ASSERT_TRUE(r.ok()) << r.error;
    std::vector<Kind> kinds;
    for (auto& c : r.commands) kinds.push_back(c.kind);
    // The optional argument does not change the kind: until-playing appears with and without a
    // number, and drag with and without a fifth one. The extra parentheses keep the macro from
    // splitting the braced list at its commas.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::UntilPlaying, Kind::UntilPlaying, Kind::Wait, Kind::Frames, Kind::Press,
                                        Kind::Move, Kind::Release, Kind::Drag, Kind::Drag, Kind::Tap, Kind::FocusLost,
                                        Kind::FocusGained, Kind::Pause, Kind::Resume, Kind::Screenshot, Kind::Dump,
                                        Kind::Back, Kind::Resize, Kind::Quit}));
    EXPECT_EQ(r.commands[2].line, 5);
    EXPECT_EQ(r.commands[4].numbers, (std::vector<float>{1, -2.5f}));
    // The fifth number is the drag's optional duration, 0.4 here; the drag after it gives only the
    // four coordinates.
    EXPECT_EQ(r.commands[7].numbers.size(), 5u);
    EXPECT_EQ(r.commands[14].path, "out.png");
    EXPECT_EQ(r.commands[17].numbers, (std::vector<float>{300, 960}));
}

TEST(ScriptTest, ABadLineIsNamedByFileAndLine) {
    struct Case {
        const char* text;
        // A std::string rather than a pointer, because the setting rows build their message by
        // joining a prefix to the shared usage text.
        std::string error;
    };
    const char* kSettingUsage =
        "setting takes a switch (sound, music, haptics, patterns, reducedMotion) and 'on' or 'off', or 'language' "
        "and a language tag or 'system'";
    // Rows go from malformed commands to numbers out of range, then to words outside a fixed set.
    // The nan row matters because comparisons with NaN are false, so a plain range test could let
    // it through. Two limits differ in wording: durations and counts name the command, while
    // coordinates quote the number as it was typed, such as '1e6'. The tap-target row holding only
    // a comment gives the same error as the bare command, since the comment is cut before
    // arguments are counted.
    const Case cases[] = {
        {"wait 1\njump 2\n", "s.txt:2: unknown command 'jump'"},
        {"press 1\n", "s.txt:1: press takes 2 numbers"},
        {"drag 1 2 3\n", "s.txt:1: drag takes 4 or 5 numbers"},
        {"wait soon\n", "s.txt:1: 'soon' is not a number"},
        {"wait -1\n", "s.txt:1: wait needs a value of 0 or more"},
        {"frames 1.5\n", "s.txt:1: frames needs a whole number"},
        {"focus away\n", "s.txt:1: focus takes 'lost' or 'gained'"},
        {"screenshot\n", "s.txt:1: screenshot takes one file name"},
        {"tap 1 nan\n", "s.txt:1: 'nan' is not a number"},
        // Numbers outside their range, before they become frame counts.
        {"wait 1e30\n", "s.txt:1: wait needs a value of at most 3600"},
        {"wait 3600.5\n", "s.txt:1: wait needs a value of at most 3600"},
        {"until-playing 1e30\n", "s.txt:1: until-playing needs a value of at most 3600"},
        {"frames 3e9\n", "s.txt:1: frames needs a value of at most 216000"},
        {"drag 0 0 1 1 1e30\n", "s.txt:1: drag needs a duration of at most 3600"},
        {"press 1e30 0\n", "s.txt:1: '1e30' is outside -10000 to 10000"},
        {"tap 0 -20000\n", "s.txt:1: '-20000' is outside -10000 to 10000"},
        {"drag 0 0 0 1e6\n", "s.txt:1: '1e6' is outside -10000 to 10000"},
        {"resize 300\n", "s.txt:1: resize takes 2 numbers"},
        {"resize 32 960\n", "s.txt:1: resize needs whole numbers of pixels from 64 to 8192"},
        {"resize 300.5 960\n", "s.txt:1: resize needs whole numbers of pixels from 64 to 8192"},
        {"tap-target\n", "s.txt:1: tap-target takes the name of a target"},
        {"tap-target   # only a comment\n", "s.txt:1: tap-target takes the name of a target"},
        {"ad\n", "s.txt:1: ad takes 'close', 'skip' or 'finish'"},
        {"ad open\n", "s.txt:1: ad takes 'close', 'skip' or 'finish'"},
        {"ad close now\n", "s.txt:1: ad takes 'close', 'skip' or 'finish'"},
        {"consent maybe\n", "s.txt:1: consent takes 'yes' or 'no'"},
        {"consent\n", "s.txt:1: consent takes 'yes' or 'no'"},
        {"key\n", "s.txt:1: key takes one key, such as 1, Tab, Left, Return, Escape or ctrl+q"},
        {"key F13\n", "s.txt:1: key 'F13' is not one the game uses"},
        {"key alt+q\n", "s.txt:1: key's modifier 'alt' is not ctrl, shift or cmd"},
        {"key ctrl+\n", "s.txt:1: key 'ctrl+' is not one the game uses"},
        {"pad guide\n", "s.txt:1: pad button 'guide' is not one the game uses"},
        {"pad a b\n", "s.txt:1: pad takes one button, such as a, b, dpup, leftshoulder, start or stick-left"},
        {"setting sound\n", std::string("s.txt:1: ") + kSettingUsage},
        {"setting volume on\n", std::string("s.txt:1: ") + kSettingUsage},
        {"setting music maybe\n", std::string("s.txt:1: ") + kSettingUsage},
        {"setting language xx\n", "s.txt:1: setting language: 'xx' is not a shipped language"},
        {"setting language\n", std::string("s.txt:1: ") + kSettingUsage},
    };
    for (const auto& c : cases) {
        auto r = ParseScript(c.text, "s.txt");
        EXPECT_EQ(r.error, c.error);
        // A script is taken whole or not at all: in the first row the valid 'wait 1' before the
        // bad line is dropped too.
        EXPECT_TRUE(r.commands.empty());
    }
}

TEST(ScriptTest, KeyAndPadCommandsNameTheirKeyAndModifiers) {
    auto r = ParseScript("key 1\nkey Return\nkey shift+Tab\nkey ctrl+q\nkey cmd+Q\npad leftshoulder\npad stick-down\n",
                         "s.txt");
    ASSERT_TRUE(r.ok()) << r.error;
    std::vector<std::pair<Kind, std::vector<float>>> got;
    for (auto& c : r.commands) got.emplace_back(c.kind, c.numbers);
    using engine::Key;
    using engine::PadButton;
    // A key gives two numbers, its code and its modifier, with 0 for none; a pad command gives
    // one. Letter case does not matter for q, and cmd maps to kModGui. Stick directions are
    // numbered from kStick, so stick-down is kStick + 3.
    EXPECT_EQ(
        got, (std::vector<std::pair<Kind, std::vector<float>>>{{Kind::Key, {float(Key::Num1), 0}},
                                                               {Kind::Key, {float(Key::Return), 0}},
                                                               {Kind::Key, {float(Key::Tab), float(engine::kModShift)}},
                                                               {Kind::Key, {float(Key::Q), float(engine::kModCtrl)}},
                                                               {Kind::Key, {float(Key::Q), float(engine::kModGui)}},
                                                               {Kind::Pad, {float(PadButton::LeftShoulder)}},
                                                               {Kind::Pad, {float(ScriptCommand::kStick + 3)}}}));
}

TEST(ScriptTest, SettingCommandsKeepTheSwitchAndItsValue) {
    auto r = ParseScript(
        "setting reducedMotion on\nsetting sound off\nsetting language pt-BR\nsetting language system\n", "s.txt");
    ASSERT_TRUE(r.ok()) << r.error;
    std::vector<std::string> got;
    for (auto& c : r.commands) {
        EXPECT_EQ(c.kind, Kind::Setting);
        got.push_back(c.path);
    }
    // Name and value stay together in path, joined by one space, so whoever runs the command has
    // to split them again.
    EXPECT_EQ(got, (std::vector<std::string>{"reducedMotion on", "sound off", "language pt-BR", "language system"}));
}

TEST(ScriptTest, AdAndConsentCommandsKeepTheirWord) {
    auto r = ParseScript("ad close\nad skip\nad finish # the video\nconsent yes\nconsent no\n", "s.txt");
    ASSERT_TRUE(r.ok()) << r.error;
    // Kind and word are compared as a pair because both commands store their word in the same
    // field, path. The comment after 'finish' must leave no trailing space in it.
    std::vector<std::pair<Kind, std::string>> got;
    for (auto& c : r.commands) got.emplace_back(c.kind, c.path);
    EXPECT_EQ(got, (std::vector<std::pair<Kind, std::string>>{{Kind::Ad, "close"},
                                                              {Kind::Ad, "skip"},
                                                              {Kind::Ad, "finish"},
                                                              {Kind::Consent, "yes"},
                                                              {Kind::Consent, "no"}}));
}

TEST(ScriptTest, ATapTargetsNameIsTheRestOfTheLineWithSingleSpaces) {
    auto r = ParseScript(
        "tap-target   Use    Rotate  # the disc\ntap-target Chest\ntap-target " + std::string(100, 'x') + "\n",
        "s.txt");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.commands.size(), 3u);
    EXPECT_EQ(r.commands[0].kind, Kind::TapTarget);
    EXPECT_EQ(r.commands[0].path, "Use Rotate");
    EXPECT_EQ(r.commands[1].path, "Chest");
    EXPECT_EQ(r.commands[2].path.size(), 100u);
    // 100 characters pass above and 101 fail here, so the limit is inclusive.
    EXPECT_EQ(ParseScript("wait 1\ntap-target " + std::string(101, 'x') + "\n", "s.txt").error,
              "s.txt:2: tap-target's name is longer than 100 characters");
}

TEST(ScriptTest, TheEndsOfEachRangeAreAccepted) {
    auto r =
        ParseScript("wait 3600\nframes 216000\nuntil-playing 3600\ntap -10000 10000\ndrag 0 0 1 1 3600\n", "s.txt");
    // Range checks must refuse only what lies beyond the limit; the tap tries both ends of the
    // coordinate range at once.
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.commands.size(), 5u);
}

TEST(ScriptTest, AnOversizedScriptIsRefusedWhole) {
    // The filler is one long comment, so size is the only reason to refuse this text.
    auto r = ParseScript("wait 1\n" + std::string(kMaxScriptBytes, '#'), "s.txt");
    EXPECT_EQ(r.error, "s.txt is larger than 1 MiB");
    EXPECT_TRUE(r.commands.empty());
    // 'wait 1' with its newline is 7 bytes, so this text is exactly kMaxScriptBytes long and still
    // accepted.
    EXPECT_TRUE(ParseScript("wait 1\n" + std::string(kMaxScriptBytes - 7, '#'), "s.txt").ok());
}

TEST(ScriptTest, AHugeBadWordIsQuotedOnlyInPart) {
    // 900 KiB stays under the 1 MiB limit, so the error comes from the word and not from the
    // script's size.
    const std::string word(900 << 10, 'x');
    for (const std::string& text : {"wait " + word + "\n", word + " 1\n", "press 1 " + word + "\n"}) {
        auto r = ParseScript(text, "s.txt");
        EXPECT_FALSE(r.ok());
        EXPECT_LT(r.error.size(), 200u);
        // Finding the x's followed by dots shows that the word was cut short, not left out of the
        // message.
        EXPECT_NE(r.error.find("xxxxxxxx..."), std::string::npos) << r.error;
    }
}

}  // namespace
}  // namespace Quarn
