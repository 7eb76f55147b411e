/*
 * Feeds word lists to ParseCommandLine and checks what comes back: either ok() with filled
 * options, or a failure whose error text says what was wrong. The lists hold only the options,
 * with no program name in front. No test touches a file or starts the game, so paths such as
 * out.png are just text here. Two tests walk a table of cases, so a new rule of the parser usually
 * needs only a new row.
 */
#include <gtest/gtest.h>

#include "game/app/CommandLine.h"

namespace Quarn {
namespace {

TEST(CommandLineTest, ReadsEveryFlag) {
    auto r = ParseCommandLine({"--headless", "--frames", "12", "--screenshot", "out.png", "--data-dir", "/tmp/q",
                               "--seed", "99", "--size", "720x1280", "--debug"});
    // Stops the test here on a failed parse, so the checks below never judge options from a
    // rejected command line.
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 12);
    EXPECT_EQ(r.options.screenshot, "out.png");
    EXPECT_EQ(r.options.dataDir, "/tmp/q");
    EXPECT_EQ(r.options.seed, 99u);
    EXPECT_EQ(r.options.width, 720);
    EXPECT_EQ(r.options.height, 1280);
    EXPECT_TRUE(r.options.debug);
    EXPECT_FALSE(r.options.help);
}

TEST(CommandLineTest, RejectsBadInputWithAMessageNamingIt) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    // Each fragment is only part of the expected message, so the wording around it may change
    // freely. Two rows show how a following word is taken: "--data-dir --headless" counts as a
    // missing value, while "--frames -3" takes -3 as the value and rejects it as a count. 1e39 is
    // beyond the largest float, about 3.4e38, and is reported as "not a number", unlike inf and
    // nan.
    const Case cases[] = {
        {{"--bogus"}, "unknown option: --bogus"},
        {{"--headless", "--frames"}, "missing value for --frames"},
        {{"--headless", "--frames", "ten"}, "bad frame count"},
        {{"--headless", "--frames", "-3"}, "bad frame count"},
        {{"--seed", "12x"}, "bad number for --seed"},
        {{"--size", "540"}, "bad size"},
        {{"--size", "10x10"}, "bad size"},
        {{"--size", "540x960x2"}, "bad size"},
        {{"--data-dir", "--headless"}, "missing value for --data-dir"},
        {{"--screenshot", "a.png"}, "need --headless"},
        {{"--script", "s.txt"}, "need --headless"},
        {{"--pref", "noequals"}, "want KEY=VALUE"},
        {{"--pref", "k:int=1.5"}, "not an integer"},
        {{"--pref", "k:float=x"}, "not a number"},
        {{"--pref", "k:bool=1"}, "unknown type 'bool'"},
        {{"--pref", "=5"}, "empty key"},
        {{"--pref", "k:float=inf"}, "not a finite number"},
        {{"--pref", "k:float=nan"}, "not a finite number"},
        {{"--pref", "k:float=1e39"}, "not a number"},
        {{"--data-dir", ""}, "empty value for --data-dir"},
        {{"--headless", "--script", ""}, "empty value for --script"},
        {{"--headless", "--screenshot", ""}, "empty value for --screenshot"},
        {{"--headless", "--dump-state", ""}, "empty value for --dump-state"},
        {{"--ads", "admob"}, "bad value for --ads (demo or none): admob"},
        {{"--ads"}, "missing value for --ads"},
        {{"--lang", "pt_BR"}, "not a shipped language for --lang: pt_BR"},
        {{"--lang", "xx"}, "not a shipped language for --lang: xx"},
        {{"--lang"}, "missing value for --lang"},
    };
    for (const auto& c : cases) {
        auto r = ParseCommandLine(c.args);
        EXPECT_FALSE(r.ok()) << c.fragment;
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
}

TEST(CommandLineTest, DemoAdsByDefaultInAWindowAndNoneHeadlessUnlessAsked) {
    struct Case {
        std::vector<std::string> args;
        bool demoAds;
    };
    // The last row repeats the flag: the later "none" wins over the earlier "demo".
    const Case cases[] = {
        {{}, true},
        {{"--headless"}, false},
        {{"--ads", "none"}, false},
        {{"--headless", "--ads", "demo"}, true},
        {{"--ads", "demo", "--ads", "none"}, false},
    };
    for (const Case& c : cases) {
        auto r = ParseCommandLine(c.args);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.options.demoAds(), c.demoAds) << testing::PrintToString(c.args);
    }
}

TEST(CommandLineTest, AHugeBadWordIsQuotedOnlyInPart) {
    // 131072 sevens: all digits, so as a number the word fails by its size and not by a stray
    // letter.
    const std::string word(128 << 10, '7');
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--" + word}, {"--headless", "--frames", word}, {"--seed", word}, {"--pref", "k:int=" + word}}) {
        auto r = ParseCommandLine(args);
        EXPECT_FALSE(r.ok());
        // The failure text is cut as well, so a broken limit does not flood the test log.
        EXPECT_LT(r.error.size(), 200u) << r.error.substr(0, 200);
        EXPECT_NE(r.error.find("7777777..."), std::string::npos) << r.error.substr(0, 200);
    }
}

TEST(CommandLineTest, PrefsCarryTheirTypes) {
    // The last two values contain the separators themselves: the colon inside the JSON is not read
    // as a type mark, and "plain=a=b" splits at its first equals sign, giving key "plain" and text
    // "a=b".
    auto r = ParseCommandLine({"--headless", "--script", "s.txt", "--dump-state", "d.json", "--pref",
                               "prefs_high_score:int=250", "--pref", "prefs_current_match_time_play:float=1.5",
                               "--pref", "prefs_board_saved_data:text={\"grid\":[]}", "--pref", "plain=a=b"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.script, "s.txt");
    EXPECT_EQ(r.options.dumpState, "d.json");
    // Must hold before the indexing below, which would otherwise read past the end.
    ASSERT_EQ(r.options.prefs.size(), 4u);
    EXPECT_EQ(r.options.prefs[0].type, PrefArg::Type::Int);
    EXPECT_EQ(r.options.prefs[0].intValue, 250);
    EXPECT_EQ(r.options.prefs[1].type, PrefArg::Type::Float);
    EXPECT_FLOAT_EQ(r.options.prefs[1].floatValue, 1.5f);
    EXPECT_EQ(r.options.prefs[2].text, "{\"grid\":[]}");
    EXPECT_EQ(r.options.prefs[3].key, "plain");
    EXPECT_EQ(r.options.prefs[3].text, "a=b");
}

}  // namespace
}  // namespace Quarn
