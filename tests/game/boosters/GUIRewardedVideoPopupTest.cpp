// The rewarded-video offer on the fixed clock with a fake ad network: its three offers, the
// watch button following the video's availability every ten frames, a watched video giving the
// booster, a skipped one giving nothing, and a press with no video asking for one.
#include <gtest/gtest.h>

#include <string>

#include "BoostersWorld.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "game/boosters/BoosterDemoAnimator.h"
#include "game/boosters/GUIRewardedVideoPopup.h"

namespace {

using Quarn::BoosterType;
using Status = Quarn::BasePopup::StatusEnums;

// Every test gets a fresh world with an empty store, so the counts start at three rotates, three
// switches and one bomb, and the expected totals build on these. The fake network's flags decide
// whether a video is there, how it ends and whether its answer is held back.
class Offer : public testing::Test {
protected:
    void SetUp() override { w.Init(); }
    Quarn::GUIRewardedVideoPopup& popup() { return *w.c()._rewardedVideoPopup; }
    bool WatchInteractive() { return popup()._watchVideoButton->interactable(); }
    // Waits out the opening before a test presses anything. A failed ASSERT here leaves only this
    // helper, and the calling test carries on.
    void Open(BoosterType type) {
        w.c().ShowRewardedVideoPopup(type);
        w.StepSeconds(0.3f);
        ASSERT_EQ(popup().pStatus(), Status::Shown);
    }
    testing_support::BoostersWorld w;
};

TEST_F(Offer, EachBoosterHasItsMessageAndDemonstration) {
    const struct {
        BoosterType type;
        const char* message;
        const char* state;
    } cases[] = {
        {BoosterType::ROTATE, "Watch a video to get a Spin Bonus!", "rewards_tutorial_idle"},
        {BoosterType::SWITCH, "Watch a video to get a Switch Bonus!", "rewards_tutorial_switch"},
        {BoosterType::BOMB, "Watch a video to get a Bomb Bonus!", "rewards_tutorial_bomb"},
    };
    for (const auto& c : cases) {
        // Sets the offer up directly without opening it, so no time needs to pass between cases.
        popup().InitBoosterType(c.type);
        EXPECT_EQ(popup()._messageText->text(), c.message);
        EXPECT_EQ(popup()._animator->currentState(), c.state);
    }
    // The bomb was the last case, so its message must still stand.
    popup().InitBoosterType(BoosterType::UNKNOWN);
    EXPECT_EQ(popup()._messageText->text(), cases[2].message) << "an unknown kind changes nothing more";
}

TEST_F(Offer, WithNoVideoTheButtonWaitsAndFollowsTheVideoWithinTenFrames) {
    Open(BoosterType::SWITCH);
    EXPECT_FALSE(WatchInteractive());
    EXPECT_TRUE(popup().m_NoVideoText->sceneObject().activeSelf()) << "the offer says why";
    w.ads->rewarded = true;
    // Ten frames always include one availability check, wherever the popup's count stood when the
    // video arrived.
    w.Step(10);
    EXPECT_TRUE(WatchInteractive());
    EXPECT_FALSE(popup().m_NoVideoText->sceneObject().activeSelf());
}

TEST_F(Offer, AWatchedVideoClosesTheOfferAndGivesTheBooster) {
    w.ads->rewarded = true;
    Open(BoosterType::BOMB);
    // Goes through the button itself, which also proves its wiring; the other tests call
    // WatchVideo directly.
    popup()._watchVideoButton->Click();
    EXPECT_EQ(w.ads->rewardedShown, 1);
    // The fake answers within the click, so the bomb is already added, 1 + 1 = 2, before any frame
    // runs.
    EXPECT_EQ(w.c().bombRemainingCount(), 2);
    EXPECT_FALSE(popup().waitingForVideo());
    w.StepSeconds(0.3f);
    EXPECT_EQ(popup().pStatus(), Status::Hided);
}

TEST_F(Offer, ASkippedVideoClosesTheOfferWithoutAReward) {
    w.ads->rewarded = true;
    // The video is still shown, but its result reports no reward, so the rotate count stays at
    // three.
    w.ads->rewardOutcome = false;
    Open(BoosterType::ROTATE);
    popup().WatchVideo();
    w.StepSeconds(0.3f);
    EXPECT_EQ(popup().pStatus(), Status::Hided);
    EXPECT_EQ(w.c().rotateRemainingCount(), 3);
}

TEST_F(Offer, APressWhileNoVideoIsLoadedAsksForOneAndStaysOpen) {
    w.ads->rewarded = true;
    Open(BoosterType::SWITCH);
    w.ads->rewarded = false;  // gone before the next check
    popup().WatchVideo();
    w.Step(3);
    EXPECT_EQ(w.ads->rewardedShown, 0);
    EXPECT_EQ(popup().pStatus(), Status::Shown);
    EXPECT_FALSE(WatchInteractive());
    // A press that found no video must not leave the offer stuck: it can still be closed by hand.
    popup().Close();
    w.StepSeconds(0.3f);
    EXPECT_EQ(popup().pStatus(), Status::Hided);
}

TEST_F(Offer, AVideoHeldBackIsAwaitedOnceAndItsLateAnswerStillCounts) {
    w.ads->rewarded = true;
    // The fake keeps its answer back, which leaves the popup waiting until the test delivers the
    // result itself.
    w.ads->holdReward = true;
    Open(BoosterType::SWITCH);
    popup().WatchVideo();
    popup().WatchVideo();
    EXPECT_EQ(w.ads->rewardedShown, 1) << "a second press while a video plays does nothing";
    EXPECT_TRUE(popup().waitingForVideo());
    Vantor::Ads::AdManager::Instance()->HandleRewardedVideoResult(true);
    EXPECT_EQ(w.c().switchRemainingCount(), 4);
    // The first answer raised the count from 3 to 4 and ended the wait, so a repeated one must not
    // pay out again.
    Vantor::Ads::AdManager::Instance()->HandleRewardedVideoResult(true);
    EXPECT_EQ(w.c().switchRemainingCount(), 4) << "heard once";
}

}  // namespace
