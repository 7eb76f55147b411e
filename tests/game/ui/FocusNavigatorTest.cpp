// The buttons' focus in the running game, on the fixed clock: the pause popup's buttons take
// focus in reading order, the arrows go to the nearest button that way, Tab steps through them,
// Return presses the focused one, the ring shows only while keys are in use, and a button that
// opts out is passed over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../scene/GamePlayWorld.h"
#include "engine/input/Keys.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "game/screens/GUIPausePopup.h"
#include "game/ui/FocusNavigator.h"

namespace {

using engine::Key;

// Drives a running match with synthetic keys and touches, then reads back which button the
// navigator has focused and whether a ring node is active under it. SetUp leaves the pause popup
// open, so the tests begin with eight focusable buttons and ResumeButton focused. Names and RingOn
// both read the navigator's current list rather than a stored copy. A failed ASSERT in SetUp makes
// GoogleTest skip the test body, which is why the tests use nav and pause without checking them.
class Focus : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(g.StepUntilPlaying(), 0);
        nav = g.w.scene.FindObjectOfType<Quarn::FocusNavigator>();
        pause = g.w.scene.FindObjectOfType<Quarn::GUIPausePopup>(true);
        ASSERT_NE(nav, nullptr);
        ASSERT_NE(pause, nullptr);
        EXPECT_FALSE(nav->HasFocusables()) << "a match in play has no buttons to focus";
        // P opens the pause popup, and the half second lets it finish opening: the tests need it
        // Shown, not still on its way in.
        Press(Key::P);
        g.w.StepSeconds(0.5f);
        ASSERT_EQ(pause->pStatus(), Quarn::BasePopup::StatusEnums::Shown);
    }
    // Sends a key down and steps once, so the game has handled the key before the caller looks at
    // the result. No key up follows.
    void Press(Key key, uint8_t mods = engine::kModNone) {
        g.w.input().KeyDown(key, mods);
        g.w.Step();
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (engine::Button* b : nav->Focusables()) names.push_back(b->sceneObject().name());
        return names;
    }
    // Searches just the current focusables, so false means either that the ring is missing or
    // inactive, or that no focusable button has that name.
    bool RingOn(const std::string& name) {
        for (engine::Button* b : nav->Focusables())
            if (b->sceneObject().name() == name) {
                engine::Node* ring = b->node().Find(Quarn::FocusNavigator::kRingName);
                return ring && ring->sceneObject()->activeInHierarchy();
            }
        return false;
    }

    // The next two members are constructed from store, so it must be declared before them;
    // destruction runs in reverse, so it also outlives them.
    engine::MemoryPreferenceStore store;
    testing_support::ReturningPlayer returning{store};
    testing_support::GamePlayWorld g{store, 5};
    Quarn::FocusNavigator* nav = nullptr;
    Quarn::GUIPausePopup* pause = nullptr;
};

TEST_F(Focus, ThePopupsButtonsTakeFocusInReadingOrder) {
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"ResumeButton", "ReplayButton", "SoundButton", "MusicButton", "SettingsButton",
                                        "LeaderboardButton", "RatingButton", "PolicyButton"}));
    EXPECT_EQ(nav->FocusedName(), "ResumeButton");
    EXPECT_TRUE(nav->keyboardMode());
    EXPECT_TRUE(RingOn("ResumeButton"));
}

TEST_F(Focus, ArrowsGoToTheNearestButtonThatWayAndTabStepsOn) {
    Press(Key::Down);
    EXPECT_EQ(nav->FocusedName(), "ReplayButton");
    // SoundButton and MusicButton lie between these two in reading order, so a plain step through
    // the list would fail here.
    Press(Key::Down);
    EXPECT_EQ(nav->FocusedName(), "SettingsButton") << "straight below, not one off to the side";
    Press(Key::Right);
    EXPECT_EQ(nav->FocusedName(), "LeaderboardButton");
    Press(Key::Up);
    EXPECT_EQ(nav->FocusedName(), "ReplayButton");
    Press(Key::Up);
    Press(Key::Up);
    EXPECT_EQ(nav->FocusedName(), "ResumeButton") << "at the top the focus stays";
    Press(Key::Tab, engine::kModShift);
    EXPECT_EQ(nav->FocusedName(), "PolicyButton") << "Shift+Tab wraps round";
    Press(Key::Tab);
    EXPECT_EQ(nav->FocusedName(), "ResumeButton");
    EXPECT_TRUE(RingOn("ResumeButton"));
    EXPECT_FALSE(RingOn("PolicyButton")) << "one ring at a time";
}

TEST_F(Focus, ReturnPressesTheFocusedButton) {
    Press(Key::Return);
    g.w.StepSeconds(0.5f);
    EXPECT_EQ(pause->pStatus(), Quarn::BasePopup::StatusEnums::Hided);
    EXPECT_TRUE(g.Playing());
    EXPECT_FALSE(nav->HasFocusables());
    EXPECT_EQ(nav->FocusedName(), "");
}

TEST_F(Focus, ATouchHidesTheRingUntilTheNextKey) {
    g.Press({0, -8.5f, 0});
    g.w.Step(2);
    EXPECT_FALSE(nav->keyboardMode());
    EXPECT_FALSE(RingOn("ResumeButton"));
    g.Release({0, -8.5f, 0});
    g.w.Step();
    // Down lands on ReplayButton, the one below ResumeButton, so the touch hid the ring without
    // losing the focus.
    Press(Key::Down);
    EXPECT_TRUE(RingOn("ReplayButton"));
}

TEST_F(Focus, AButtonThatOptsOutIsPassedOver) {
    for (engine::Button* b : nav->Focusables())
        if (b->sceneObject().name() == "ReplayButton") b->SetFocusable(false);
    g.w.Step();
    Press(Key::Tab);
    EXPECT_EQ(nav->FocusedName(), "SoundButton");
    Press(Key::Tab, engine::kModShift);
    EXPECT_EQ(nav->FocusedName(), "ResumeButton");
}

}  // namespace
