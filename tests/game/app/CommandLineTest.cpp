#include <gtest/gtest.h>

#include "game/app/CommandLine.h"

namespace Quarn {
namespace {

TEST(CommandLineTest, ReadsEveryFlag) {
    auto r = ParseCommandLine({"--headless", "--frames", "12", "--screenshot", "out.png", "--data-dir", "/tmp/q",
                               "--seed", "99", "--size", "720x1280", "--debug"});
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
    };
    for (const auto& c : cases) {
        auto r = ParseCommandLine(c.args);
        EXPECT_FALSE(r.ok()) << c.fragment;
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
}

}  // namespace
}  // namespace Quarn
