// Keys, pad buttons and the left stick through Input on the fixed clock: a press counts for the
// one frame after it, Escape and the pad's B are the back key too (which a taker may claim), and
// the stick steps once past its dead zone, then repeats after a pause while held.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "CaseName.h"
#include "TestWorld.h"
#include "engine/input/Haptics.h"
#include "engine/input/Keys.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

TEST(KeysInputTest, AKeyCountsForTheOneFrameAfterItWithItsModifiers) {
    TestWorld w;
    w.input().KeyDown(Key::Tab, kModShift);
    EXPECT_FALSE(w.input().keyPressed(Key::Tab)) << "not before the next frame";
    w.Step();
    EXPECT_TRUE(w.input().keyPressed(Key::Tab));
    EXPECT_EQ(w.input().keyMods(Key::Tab), kModShift);
    EXPECT_TRUE(w.input().anyKeyOrPad());
    EXPECT_FALSE(w.input().backPressed());
    w.Step();
    EXPECT_FALSE(w.input().keyPressed(Key::Tab));
    EXPECT_FALSE(w.input().anyKeyOrPad());
}

struct BackCase {
    const char* name;
    bool pad;
    int code;
    bool back;
    friend void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }
};

class KeysBack : public testing::TestWithParam<BackCase> {};

TEST_P(KeysBack, EscapeAndThePadsBAreTheBackKeyAndMayBeClaimed) {
    const BackCase& c = GetParam();
    TestWorld w;
    if (c.pad)
        w.input().PadDown(PadButton(c.code));
    else
        w.input().KeyDown(Key(c.code));
    w.Step();
    EXPECT_EQ(w.input().backPressed(), c.back);
    w.input().ClaimBack();
    EXPECT_FALSE(w.input().backPressed()) << "claimed: nobody else sees it";
    EXPECT_EQ(c.pad ? w.input().padPressed(PadButton(c.code)) : w.input().keyPressed(Key(c.code)), true)
        << "the key itself is still down this frame";
}

INSTANTIATE_TEST_SUITE_P(Keys, KeysBack,
                         testing::Values(BackCase{"Escape", false, int(Key::Escape), true},
                                         BackCase{"PadB", true, int(PadButton::B), true},
                                         BackCase{"Return", false, int(Key::Return), false},
                                         BackCase{"PadA", true, int(PadButton::A), false}),
                         testing_support::CaseName());

// The frames on which a stick held at `stick` presses its d-pad direction, over `frames`.
std::vector<int> StickSteps(Vec2 stick, PadButton way, int frames) {
    TestWorld w;
    w.input().SetStick(stick);
    std::vector<int> pressed;
    for (int i = 0; i < frames; ++i) {
        w.Step();
        if (w.input().padPressed(way)) pressed.push_back(i);
    }
    return pressed;
}

TEST(KeysInputTest, TheStickStepsOnceThenRepeatsAfterAPauseWhileHeld) {
    // 0.4 s to the first repeat (24 frames), then every 0.15 s (9 frames).
    EXPECT_EQ(StickSteps({-0.9f, 0.2f}, PadButton::DpadLeft, 60), (std::vector<int>{0, 24, 33, 42, 51}));
    EXPECT_EQ(StickSteps({0.1f, 0.7f}, PadButton::DpadUp, 10), (std::vector<int>{0}));
    EXPECT_TRUE(StickSteps({0.4f, -0.3f}, PadButton::DpadRight, 60).empty()) << "inside the dead zone";
}

TEST(KeysInputTest, LettingTheStickGoAndPushingAgainStepsAtOnce) {
    TestWorld w;
    w.input().SetStick({0, -1});
    w.Step();
    EXPECT_TRUE(w.input().padPressed(PadButton::DpadDown));
    w.input().SetStick({});
    w.Step();
    EXPECT_FALSE(w.input().anyKeyOrPad());
    w.input().SetStick({0, -1});
    w.Step();
    EXPECT_TRUE(w.input().padPressed(PadButton::DpadDown));
}

TEST(KeysInputTest, NamesReadBackAndUnknownOnesAreRefused) {
    for (int k = 0; k < int(Key::Count); ++k) EXPECT_EQ(KeyFromName(KeyName(Key(k))), Key(k));
    for (int b = 0; b < int(PadButton::Count); ++b)
        EXPECT_EQ(PadButtonFromName(PadButtonName(PadButton(b))), PadButton(b));
    EXPECT_EQ(KeyFromName("enter"), Key::Return);
    EXPECT_EQ(KeyFromName("LEFT"), Key::Left);
    EXPECT_FALSE(KeyFromName("F13"));
    EXPECT_FALSE(KeyFromName(""));
    EXPECT_FALSE(PadButtonFromName("guide"));
}

TEST(KeysInputTest, HapticPulsesAreBoundedCountedAndForwarded) {
    struct Recording final : HapticsBackend {
        void Pulse(const HapticPulse& p) override { pulses.push_back(p); }
        std::vector<HapticPulse> pulses;
    } recording;
    Haptics haptics;
    haptics.Pulse({0.5f, 0.1f});  // no backend yet: counted only
    haptics.SetBackend(&recording);
    haptics.Pulse({7, 30});
    haptics.Pulse({0, 0.1f});              // nothing to feel
    haptics.Pulse({0.5f, -1});             // nor this
    haptics.Pulse({0.5f, std::nanf("")});  // nor a NaN
    EXPECT_EQ(haptics.pulseCount(), 2u);
    ASSERT_EQ(recording.pulses.size(), 1u);
    EXPECT_EQ(recording.pulses[0], (HapticPulse{1, Haptics::kMaxSeconds}));
    EXPECT_EQ(haptics.lastPulse(), (HapticPulse{1, Haptics::kMaxSeconds}));
}

}  // namespace
