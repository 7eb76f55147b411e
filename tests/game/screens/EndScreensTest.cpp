// The end-of-match screens on the fixed 1/60 s clock: the continue screen's countdown and its
// three ways out, the game-over count-up and hide animation, and the new-best celebration's
// length and its endless rays.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScreensTestWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Text.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdManager.h"
#include "game/foundation/PlayerSettings.h"
#include "game/screens/GUIContinue.h"
#include "game/screens/GUIGameOver.h"
#include "game/screens/GUIHighscore.h"
#include "game/sound/SoundManager.h"

namespace {

using testing_support::ScreensTestWorld;

// Clicks the button component itself, so no pointer, position or hit test is involved. A failed
// ASSERT returns from this function alone, which is why it has to return void.
void Press(ScreensTestWorld& w, const char* buttonName) {
    engine::SceneObject* object = w.world.scene.FindByName(buttonName);
    ASSERT_NE(object, nullptr) << buttonName;
    object->GetComponent<engine::Button>()->Click();
}

int Count(const std::vector<std::string>& played, const std::string& clip) {
    return int(std::count(played.begin(), played.end(), clip));
}

// Every answer the screen gives is kept in order, so a second answer to one showing is caught as
// well as a wrong one.
class GUIContinueTest : public testing::Test {
protected:
    void SetUp() override {
        screen = Quarn::GUIContinue::Create(w.world.scene);
        screen->Configure();
        sound = Quarn::SoundManager::Instance();
    }
    void Show(int score) {
        screen->Show(score, [this](bool rewarded) { answers.push_back(rewarded); });
    }
    // The tick is a sound that goes on playing, so it is read from its source and not from the
    // list of clips played.
    bool Ticking() const { return sound->m_BackupSFXSource->isPlaying(); }
    bool Open() const { return screen->m_Canvas->enabled() && screen->m_GraphicRaycaster->enabled(); }
    const std::string& Number() const { return screen->m_TimeCountText->text(); }

    ScreensTestWorld w{540, 960};
    Quarn::GUIContinue* screen = nullptr;
    Quarn::SoundManager* sound = nullptr;
    std::vector<bool> answers;
};

TEST_F(GUIContinueTest, LeftAloneCountsDownAndAnswersNoOnceAtEightSecondsAfterShowingZero) {
    EXPECT_FALSE(Open());
    Show(1234);
    EXPECT_TRUE(Open());
    EXPECT_EQ(screen->m_ShadowImage->color(), (engine::Color{0, 0, 0, 0.65f}));
    // The score line exists twice, once as marked-up text and once split into a caption and a
    // value. The value's own colour has to match the one in the markup.
    EXPECT_EQ(screen->m_ScoreText->text(), "Score  <color=#FFEF00>1234</color>");
    EXPECT_EQ(screen->m_ScoreCaptionText->text(), "Score  ");
    EXPECT_EQ(screen->m_ScoreValueText->text(), "1234");
    EXPECT_EQ(screen->m_ScoreValueText->color(), engine::Color::Hex(0xFFEF00));
    EXPECT_TRUE(Ticking());

    // Every change of the number, with the frame it happened on.
    std::vector<std::pair<int, std::string>> shown{{0, Number()}};
    // 8 s at 60 steps a second is 480 steps; the loop goes one at a time so that each change is
    // pinned to its exact frame.
    for (int frame = 1; frame <= 480; ++frame) {
        w.world.Step();
        if (Number() != shown.back().second) shown.emplace_back(frame, Number());
        // The answer is due on step 480 itself, so only the steps before it must be free of one.
        if (frame < 480) {
            ASSERT_TRUE(answers.empty()) << "frame " << frame;
        }
    }
    // Builds (0, "8"), (60, "7") and so on to (480, "0"): the zero appears on the same step that
    // gives the answer.
    std::vector<std::pair<int, std::string>> expected;
    for (int s = 0; s <= 8; ++s) expected.emplace_back(s * 60, std::to_string(8 - s));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(Open());
    EXPECT_FALSE(Ticking());
    EXPECT_FALSE(screen->isCountingDown());

    w.world.StepSeconds(3);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(GUIContinueTest, DecliningAnswersNoAtOnceAndStopsTheTick) {
    Show(40);
    // Half way between two changes of the number, with 5.5 s of the countdown left.
    w.world.StepSeconds(2.5f);
    Press(w, "NoThanksButton");
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(Open());
    EXPECT_FALSE(Ticking());
    // Longer than the 5.5 s that were left, so a countdown still running would have answered by
    // now.
    w.world.StepSeconds(9);
    EXPECT_EQ(answers.size(), 1u) << "the stopped countdown never answers";

    // A second showing has its own single answer.
    Show(50);
    EXPECT_TRUE(Ticking());
    // The new showing counts from the top again, not from where the declined one stopped.
    EXPECT_EQ(Number(), "8");
    w.world.StepSeconds(8);
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
}

TEST_F(GUIContinueTest, WatchingWithoutAVideoAnswersNoOnceThroughTheRewardEventAndStopsListening) {
    Vantor::Ads::AdManager* ads = Vantor::Ads::AdManager::Instance();
    // Others may be listening to this event too, so the count before Show is the measure of
    // whether the screen has taken itself off.
    const size_t listeners = ads->onWatchVideoReward.size();
    Show(300);
    w.world.StepSeconds(1);
    Press(w, "WatchVideoButton");
    // No step is made after the press: with no video to play, the outcome comes back through the
    // event within the click itself.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(screen->isWaitingForVideo());
    EXPECT_EQ(ads->onWatchVideoReward.size(), listeners);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(Ticking());

    // Sent as true on purpose: a screen still listening would add a yes, which could not be
    // mistaken for the no already given.
    ads->onWatchVideoReward.Invoke(true);  // a stray outcome later reaches nobody
    w.world.StepSeconds(8);
    EXPECT_EQ(answers.size(), 1u);
}

class GUIGameOverTest : public testing::Test {
protected:
    void SetUp() override {
        screen = Quarn::GUIGameOver::Create(w.world.scene);
        screen->Configure();
    }
    const std::string& Score() const { return screen->m_CurrentScoreText->text(); }
    // Every value the score label shows from Show until the count-up ends.
    std::vector<std::string> CountUp(int score) {
        screen->Show(score, 5000);
        // Read before the first step, so a score that is shown at once gives a list of one value.
        std::vector<std::string> shown{Score()};
        // Ten seconds at most, so a count that never ended would fail the comparison instead of
        // hanging the test.
        for (int frame = 0; frame < 600 && screen->isCountingUp(); ++frame) {
            w.world.Step();
            if (Score() != shown.back()) shown.push_back(Score());
        }
        return shown;
    }

    ScreensTestWorld w{540, 960};
    Quarn::GUIGameOver* screen = nullptr;
};

TEST_F(GUIGameOverTest, CountsUpInWholeStepsAndEndsOnTheExactScore) {
    struct Case {
        // For 1234 the step is 20, and the last whole step is 61 x 20 = 1220, after which the
        // label goes straight to 1234. 2000 and 5000 are reached exactly, in 100 steps each. For 0
        // the step is 1, which also lets the loop below end after one value.
        int score, step, last;  // shown: 0, step, 2 step, ... last, then the score
    };
    // One screen serves all the cases, so each Show must also begin again from 0 after the score
    // before it.
    for (Case c : {Case{1234, 20, 1220}, Case{2000, 20, 2000}, Case{5000, 50, 5000}, Case{0, 1, 0}}) {
        std::vector<std::string> expected;
        for (int v = 0; v <= c.last; v += c.step) expected.push_back(std::to_string(v));
        // A score that the whole steps reach is already in the list and is not expected twice.
        if (c.last != c.score) expected.push_back(std::to_string(c.score));
        EXPECT_EQ(CountUp(c.score), expected) << c.score;
        EXPECT_FALSE(screen->isCountingUp()) << c.score;
    }
}

TEST_F(GUIGameOverTest, WithReducedMotionTheScoreShowsAtOnceWithoutTicking) {
    // Has to be set before Show, which is where the choice between counting and showing at once
    // takes effect.
    Quarn::PlayerSettings::SetReducedMotion(true);
    EXPECT_EQ(CountUp(1234), (std::vector<std::string>{"1234"}));
    EXPECT_FALSE(screen->isCountingUp());
    w.world.StepSeconds(3);
    EXPECT_EQ(Count(w.Played(), "spin"), 0);
}

TEST_F(GUIGameOverTest, ShowOpensWithTheBestScoreAndSpinsOnEverySecondStep) {
    EXPECT_FALSE(screen->m_Canvas->enabled());
    EXPECT_EQ(screen->animatorState(), Quarn::GUIGameOver::kHidedState);
    screen->Show(1234, 2048);
    EXPECT_TRUE(screen->m_Canvas->enabled());
    EXPECT_TRUE(screen->m_GraphicRaycaster->enabled());
    EXPECT_EQ(screen->animatorState(), Quarn::GUIGameOver::kShowState);
    EXPECT_EQ(screen->m_HighscoreText->text(), "2048");
    EXPECT_EQ(Score(), "0");
    w.world.StepSeconds(3);
    EXPECT_EQ(Score(), "1234");
    // 61 steps of 20 reach 1220 and one more reaches 1234, which makes 62. The odd ones from 1 to
    // 61 are 31.
    EXPECT_EQ(Count(w.Played(), "spin"), 31) << "62 steps, a spin on each odd one";
}

TEST_F(GUIGameOverTest, HideEndsInOnHidedWithTheCanvasOffAndTheCountStopped) {
    screen->Show(1800, 1800);
    // Long enough for the count to be under way and too short for it to reach 1800, which the
    // check on the frozen value relies on.
    w.world.StepSeconds(0.5f);
    screen->Hide();
    EXPECT_EQ(screen->animatorState(), Quarn::GUIGameOver::kHideState);
    EXPECT_TRUE(screen->m_Canvas->enabled()) << "the screen stays up while it fades";
    // The extra 0.05 s is three steps, so the check does not hang on the very step that ends the
    // animation.
    w.world.StepSeconds(Quarn::GUIGameOver::kHideTime + 0.05f);
    EXPECT_FALSE(screen->m_Canvas->enabled());
    EXPECT_FALSE(screen->m_GraphicRaycaster->enabled());
    EXPECT_FALSE(screen->isCountingUp());
    const std::string frozen = Score();
    // Shows that hiding cut the count off; a count that had finished would also stand still, and
    // the next check would prove nothing.
    EXPECT_NE(frozen, "1800");
    w.world.StepSeconds(2);
    EXPECT_EQ(Score(), frozen);
}

TEST(GUIHighscore, CelebratesForThreePointEightSecondsThenStopsTheRaysAndCallsBackOnce) {
    ScreensTestWorld w(540, 960);
    Quarn::GUIHighscore* screen = Quarn::GUIHighscore::Create(w.world.scene);
    auto& tweens = w.world.scene.tweens();
    int completed = 0;
    screen->Show([&] { ++completed; });
    EXPECT_TRUE(screen->m_Canvas->enabled());
    // The fireworks begin with the celebration, while the paper is held back and comes on within
    // the first second.
    EXPECT_TRUE(screen->m_FireworkObject->activeSelf());
    EXPECT_FALSE(screen->m_PaperObject->activeSelf());
    // The cup starts at 0.6 of its size.
    EXPECT_FLOAT_EQ(screen->m_CupContainerRectTrans->node().localScale().x, 0.6f);
    EXPECT_EQ(Count(w.Played(), "firework"), 1);
    EXPECT_TRUE(tweens.IsTweening(Quarn::GUIHighscore::kHighlightTweenId));

    w.world.StepSeconds(1);
    EXPECT_TRUE(screen->m_PaperObject->activeSelf());
    for (engine::RectTransform* part : screen->m_TitleArrayRectTrans) EXPECT_FLOAT_EQ(part->node().localScale().x, 1);
    // 36 degrees a second is 0.6 a step, so the tolerance of 0.5 is less than one step of turning.
    EXPECT_NEAR(screen->m_HighlightRectTrans->node().localRotation(), -36, 0.5f) << "a turn in 10 s, clockwise";

    // Stops one step short: 3.8 s is 228 steps, of which 60 are done and 167 follow here. The
    // single Step below is the 228th and must be the one that ends it.
    w.world.StepSeconds(3.8f - 1 - 1 / 60.0f);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(screen->m_Canvas->enabled());
    w.world.Step();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(screen->m_Canvas->enabled());
    EXPECT_FALSE(screen->m_ShadowImage->enabled());
    EXPECT_FALSE(screen->m_FireworkObject->activeSelf());
    EXPECT_FALSE(screen->m_PaperObject->activeSelf());
    EXPECT_FALSE(tweens.IsTweening(Quarn::GUIHighscore::kHighlightTweenId));
    // A turn still running would move this by 72 degrees in the next two seconds, so the
    // comparison can be exact.
    const float rotation = screen->m_HighlightRectTrans->node().localRotation();
    w.world.StepSeconds(2);
    EXPECT_EQ(screen->m_HighlightRectTrans->node().localRotation(), rotation);
    EXPECT_EQ(completed, 1);
}

// With motion reduced the celebration is the cup and the title, still, for the same time:
// no fireworks, confetti or turning rays.
TEST(GUIHighscore, WithReducedMotionItIsStillAndAsLong) {
    ScreensTestWorld w(540, 960);
    // Set before the screen is created and shown, so the whole celebration runs under it.
    Quarn::PlayerSettings::SetReducedMotion(true);
    Quarn::GUIHighscore* screen = Quarn::GUIHighscore::Create(w.world.scene);
    int completed = 0;
    screen->Show([&] { ++completed; });
    EXPECT_FALSE(screen->m_FireworkObject->activeSelf());
    EXPECT_FALSE(w.world.scene.tweens().IsTweening(Quarn::GUIHighscore::kHighlightTweenId));
    // The moment at which the paper is already on in the full celebration.
    w.world.StepSeconds(1);
    EXPECT_FALSE(screen->m_PaperObject->activeSelf());
    EXPECT_FLOAT_EQ(screen->m_CupContainerRectTrans->node().localScale().x, 1);
    for (engine::RectTransform* part : screen->m_TitleArrayRectTrans) EXPECT_FLOAT_EQ(part->node().localScale().x, 1);
    EXPECT_EQ(screen->m_HighlightRectTrans->node().localRotation(), 0);
    // 1 + 2.8 = 3.8 s, the same length as with motion, so whoever waits for the callback waits no
    // less.
    w.world.StepSeconds(2.8f);
    EXPECT_EQ(completed, 1);
}

}  // namespace
