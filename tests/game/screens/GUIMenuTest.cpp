// The header: how long a score count takes for each size of rise, forced updates, the best
// label counting only with a new best, and the pause button inside and after the tutorial.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CaseName.h"
#include "ScreensTestWorld.h"
#include "engine/input/Collider2D.h"
#include "engine/render/Text.h"
#include "game/foundation/Consts.h"
#include "game/foundation/PlayerSettings.h"
#include "game/match/GameManager.h"
#include "game/screens/GUIMenu.h"
#include "game/sound/SoundManager.h"

namespace {

using Quarn::GUIMenu;
using testing_support::ScreensTestWorld;

// Only the header is built here, without a match behind it; the tests pass the scores in by hand
// and supply a match where one is needed.
class GUIMenuTest : public testing::Test {
protected:
    void SetUp() override { menu = GUIMenu::Create(w.world.scene); }
    std::string ScoreLabel() const { return menu->_scoreText->text(); }
    std::string BestLabel() const { return menu->_highScoreText->text(); }

    ScreensTestWorld w{540, 960};
    GUIMenu* menu = nullptr;
};

struct CountCase {
    const char* name;
    int rise;
    float seconds;
    // Makes a failing case print its name where the test library would otherwise print the bytes
    // of the struct.
    friend void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }
};

class GUIMenuCount : public GUIMenuTest, public testing::WithParamInterface<CountCase> {};

TEST_P(GUIMenuCount, RiseCountsLinearlyOverItsDuration) {
    const CountCase c = GetParam();
    // The forced update puts 40 on the label without a count, so the rise starts from a known
    // value. The best of 5000 is above every case's end, at most 1540, and stays out of it.
    menu->UpdateScore(40, 5000, true);
    menu->UpdateScore(40 + c.rise, 5000, false);
    EXPECT_FLOAT_EQ(menu->movingDuration(), c.seconds);

    // Rounded, not cut off, because 1.2f and its like are not exact and a product just under 72
    // would lose a step.
    const int frames = int(std::lround(c.seconds * 60));
    w.world.Step(frames / 2);
    // Half the time must give half the rise, within 2 percent of it: for a rise of 100 that is 90,
    // give or take 2.
    EXPECT_NEAR(menu->currentScore(), 40 + c.rise * 0.5f, c.rise * 0.02f);
    // The label shows the counted value with its fraction cut off.
    EXPECT_EQ(ScoreLabel(), std::to_string(int(menu->currentScore())));
    // Closes in on the end from both sides. With 72 steps, 36 + 34 = 70 is still counting and 73
    // is done.
    w.world.Step(frames / 2 - 2);
    EXPECT_TRUE(menu->isCounting());
    w.world.Step(3);
    EXPECT_FALSE(menu->isCounting());
    EXPECT_EQ(ScoreLabel(), std::to_string(40 + c.rise));
}

// The duration goes by bands of the rise and not in proportion to it: 60 and 90 share 0.5 s, while
// 100 already takes 1.2 s, and 1001 takes as long as 1500.
INSTANTIATE_TEST_SUITE_P(Rises, GUIMenuCount,
                         testing::Values(CountCase{"Rise60", 60, 0.5f}, CountCase{"Rise90", 90, 0.5f},
                                         CountCase{"Rise100", 100, 1.2f}, CountCase{"Rise700", 700, 1.5f},
                                         CountCase{"Rise1001", 1001, 2.0f}, CountCase{"Rise1500", 1500, 2.0f}),
                         testing_support::CaseName());

TEST_F(GUIMenuTest, WithReducedMotionARiseShowsAtOnce) {
    Quarn::PlayerSettings::SetReducedMotion(true);
    menu->UpdateScore(40, 5000, true);
    menu->UpdateScore(1500, 5000, false);
    EXPECT_FALSE(menu->isCounting());
    EXPECT_EQ(ScoreLabel(), "1500");
    EXPECT_EQ(BestLabel(), "5000");
}

TEST_F(GUIMenuTest, ForcedUpdateSetsBothLabelsAtOnce) {
    menu->UpdateScore(321, 4567, true);
    EXPECT_EQ(ScoreLabel(), "321");
    EXPECT_EQ(BestLabel(), "4567");
    EXPECT_FALSE(menu->isCounting());
    // A step later the label still stands, so no count was left running that could write over the
    // forced value.
    w.world.Step();
    EXPECT_EQ(ScoreLabel(), "321");
}

TEST_F(GUIMenuTest, BestLabelCountsWithTheScoreOnlyWhenBeaten) {
    menu->UpdateScore(100, 500, true);
    menu->UpdateScore(150, 500, false);  // below the best
    // A rise of 50 takes 0.5 s, so this looks in the middle of the count; the next wait goes past
    // its end.
    w.world.StepSeconds(0.25f);
    EXPECT_EQ(BestLabel(), "500");
    w.world.StepSeconds(0.5f);
    EXPECT_EQ(ScoreLabel(), "150");
    EXPECT_EQ(BestLabel(), "500");

    menu->UpdateScore(560, 560, false);  // a new best: 410 up, 1.2 s
    // Half way, the score is near 150 + 205 = 355, and the best label shows that same number, not
    // the old 500.
    w.world.StepSeconds(0.6f);
    EXPECT_EQ(BestLabel(), ScoreLabel());
    EXPECT_LT(std::stoi(BestLabel()), 560);
    w.world.StepSeconds(0.7f);
    EXPECT_EQ(BestLabel(), "560");
}

TEST_F(GUIMenuTest, NewScoreDuringACountStartsFromTheValueShown) {
    menu->UpdateScore(0, 9999, true);
    menu->UpdateScore(80, 9999, false);
    // Half of the 0.5 s count to 80, so about 40 is on show when the next score comes.
    w.world.StepSeconds(0.25f);
    const float shown = menu->currentScore();
    menu->UpdateScore(90, 9999, false);
    w.world.Step();
    // A count that began again from 0 would fall below the value shown.
    EXPECT_GE(menu->currentScore(), shown);
    // From about 40 to 90 is a rise of some 50, which has the full 0.5 s to itself and not just
    // what the first count had left.
    EXPECT_FLOAT_EQ(menu->movingDuration(), 0.5f);
    w.world.StepSeconds(0.55f);
    EXPECT_EQ(ScoreLabel(), "90");
}

TEST_F(GUIMenuTest, PauseDuringTheTutorialClicksAndOpensNothing) {
    auto* gm = w.world.Create("GameManager")->AddComponent<Quarn::GameManager>();
    menu->m_Match = gm;
    Quarn::SoundManager* sound = Quarn::SoundManager::Instance();
    menu->PressedPause();
    // The tutorial has not been marked as shown in this world, so the press clicks but asks the
    // match for nothing.
    EXPECT_EQ(gm->pausePopupRequests(), 0);
    ASSERT_EQ(w.Played().size(), 1u);
    EXPECT_EQ(w.Played()[0], sound->m_ClickClip->name());

    // The same header obeys the flag on its next press, so it is looked up each time and not
    // remembered from creation.
    Quarn::PrefsUtils::SetBool(Quarn::Consts::PREFS_SHOWN_TUTORIAL, true);
    menu->PressedPause();
    EXPECT_EQ(gm->pausePopupRequests(), 1);
    // One sound for each press, whether or not a popup was asked for.
    EXPECT_EQ(w.Played().size(), 2u);
}

TEST_F(GUIMenuTest, PauseButtonIsATaggedColliderAtTheRightOfTheHeader) {
    engine::Node* button = menu->node().Find("PauseButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->sceneObject()->tag(), GUIMenu::kPauseButtonTag);
    auto* collider = button->sceneObject()->GetComponent<engine::Collider2D>();
    ASSERT_NE(collider, nullptr);
    const engine::Vec3 at = button->position();
    EXPECT_FLOAT_EQ(at.y, 7.75f);
    EXPECT_GT(at.x, 4);
    // The collider has to cover the button's own position, so that a tap in its middle lands on
    // it.
    EXPECT_TRUE(collider->OverlapPoint({at.x, at.y}));
}

}  // namespace
