// The booster controller's counts and modes on the fixed clock: what a fresh install shows, what
// spends and what does not, the analytics of each use, and counts that survive a restart.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

#include "BoostersWorld.h"
#include "CaseName.h"
#include "engine/input/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "game/foundation/Consts.h"

namespace {

using Quarn::BoosterController;
using Quarn::BoosterType;

// Seeds a preference store, calls Init on a booster controller in a small world, then calls its
// methods directly and compares counts, button state, stored keys and queued events. The order
// matters: a value must be in the store before Init, because that is when the controller takes it
// up. Tests on one world share the fixture, while the restart and stored-range tests build their
// own, as they need several worlds or one per parameter. The last test leaves out the buttons and
// the bar to show that the counts do not depend on them.
class Boosters : public testing::Test {
protected:
    testing_support::BoostersWorld w;
    BoosterController& c() { return w.c(); }
    std::string Shown(BoosterType type) { return w.button(type)._rotateCountText->text(); }
    // The fallback of -99 is no count a test expects, so a key that was not written cannot pass
    // for a stored 0.
    int Stored(const char* key) { return w.store().GetInt(key, -99); }
};

TEST_F(Boosters, AFreshInstallShowsThreeThreeAndOneWithTheButtonsReady) {
    w.Init();
    EXPECT_EQ(Shown(BoosterType::ROTATE), "3");
    EXPECT_EQ(Shown(BoosterType::SWITCH), "3");
    EXPECT_EQ(Shown(BoosterType::BOMB), "1");
    EXPECT_FALSE(c().enabledRotate());
    EXPECT_FALSE(c().enabledBomb());
    for (BoosterType type : {BoosterType::ROTATE, BoosterType::SWITCH, BoosterType::BOMB})
        EXPECT_TRUE(w.button(type).enabled()) << Quarn::ButtonBooster::UseTag(type);
    EXPECT_FALSE(w.button(BoosterType::BOMB).m_CancelButtonRenderer->enabled());
}

TEST_F(Boosters, RotateModeTogglesOnlyWhileARotateIsLeftAndTheLastOneEndsIt) {
    w.store().SetInt(BoosterController::PREFS_ROTATE_COUNT, 1);
    // The use_spin event carries this number as its level, and as text: 4 here is expected back as
    // "4".
    w.store().SetInt(Quarn::Consts::PREFS_PLAYED_MATCH_COUNT, 4);
    w.Init();
    c().SelectBoosterRotate();
    EXPECT_TRUE(c().enabledRotate());
    EXPECT_TRUE(w.button(BoosterType::ROTATE).m_HighlightRenderer->enabled());
    c().SelectBoosterRotate();
    EXPECT_FALSE(c().enabledRotate());
    EXPECT_FALSE(w.button(BoosterType::ROTATE).m_HighlightRenderer->enabled());

    c().SelectBoosterRotate();
    // Selecting and spending are separate steps. The selects above leave the count at 1; this call
    // takes it to 0, writes it and switches the mode off.
    c().HandleJustUsedRotatedBlock();
    EXPECT_EQ(c().rotateRemainingCount(), 0);
    EXPECT_EQ(Stored(BoosterController::PREFS_ROTATE_COUNT), 0);
    EXPECT_EQ(Shown(BoosterType::ROTATE), "0");
    EXPECT_FALSE(c().enabledRotate()) << "the last rotate ends rotate mode";
    c().SelectBoosterRotate();
    EXPECT_FALSE(c().enabledRotate()) << "no rotate left: the button only switches it off";

    // Rotate was selected four times but used once, so a single queued event shows that the event
    // belongs to the use and not to the button.
    const auto& queued = Vantor::Analytics::AnalyticsHelper::queuedEvents();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].eventName, "use_spin");
    ASSERT_TRUE(queued[0].parameters.has_value());
    EXPECT_EQ(*queued[0].parameters, (Quarn::AnalyticsParameters{{"level", std::string("4")}}));
}

TEST_F(Boosters, ArmingAndDisarmingTheBombThreeTimesCostsNothing) {
    w.Init();
    // A fresh install holds one bomb, so if arming spent it, the second round could not arm again.
    for (int i = 0; i < 3; ++i) {
        c().UseBoosterBomb();
        EXPECT_TRUE(c().enabledBomb());
        EXPECT_FALSE(w.button(BoosterType::ROTATE).enabled());
        EXPECT_FALSE(w.button(BoosterType::SWITCH).enabled());
        EXPECT_TRUE(w.button(BoosterType::BOMB).m_CancelButtonRenderer->enabled());
        EXPECT_FALSE(w.button(BoosterType::BOMB).m_InfoGroupObject->activeSelf());
        c().CancelBoosterBomb();
        EXPECT_FALSE(c().enabledBomb());
        EXPECT_TRUE(w.button(BoosterType::ROTATE).enabled());
    }
    EXPECT_EQ(c().bombRemainingCount(), 1);
    EXPECT_FALSE(w.store().HasKey(BoosterController::PREFS_BOMB_COUNT)) << "nothing changed, nothing written";
    EXPECT_TRUE(w.Events().empty());
}

TEST_F(Boosters, AnExplodedBombIsSpentOnceAndTheButtonsComeBack) {
    w.Init();
    c().UseBoosterBomb();
    // UseBoosterBomb arms and this call spends: the count goes from 1 to 0, the new value is
    // stored and the event goes out here.
    c().ConfirmUsedBomb();
    EXPECT_EQ(c().bombRemainingCount(), 0);
    EXPECT_EQ(Stored(BoosterController::PREFS_BOMB_COUNT), 0);
    EXPECT_FALSE(c().enabledBomb());
    EXPECT_FALSE(c().IsAvailableBombTurn());
    EXPECT_TRUE(w.button(BoosterType::SWITCH).enabled());
    EXPECT_TRUE(w.button(BoosterType::BOMB).m_InfoGroupObject->activeSelf());
    EXPECT_EQ(w.Events(), std::vector<std::string>{"use_bomb"});
}

TEST_F(Boosters, SwitchCountsDownToZeroAndNeverBelow) {
    w.store().SetInt(BoosterController::PREFS_SWITCH_COUNT, 1);
    w.Init();
    EXPECT_TRUE(c().IsAvailableSwitchTurn());
    c().UseBoosterSwitch();
    EXPECT_FALSE(c().IsAvailableSwitchTurn());
    // With nothing left the count is held at 0 instead of going to -1, yet the event is still
    // queued, hence two use_switch entries below. A caller that must not report an empty use has
    // to ask IsAvailableSwitchTurn first.
    c().UseBoosterSwitch();
    EXPECT_EQ(c().switchRemainingCount(), 0);
    EXPECT_EQ(Stored(BoosterController::PREFS_SWITCH_COUNT), 0);
    EXPECT_EQ(w.Events(), (std::vector<std::string>{"use_switch", "use_switch"}));
}

TEST_F(Boosters, TheTutorialTurnsAllThreeButtonsOffAndOn) {
    w.Init();
    // The call is named for rotate but covers the three buttons. A button turned off this way also
    // loses its plus mark and shows its disabled picture.
    c().DisableAllRotate();
    for (BoosterType type : {BoosterType::ROTATE, BoosterType::SWITCH, BoosterType::BOMB}) {
        EXPECT_FALSE(w.button(type).enabled());
        EXPECT_FALSE(w.button(type).m_PlusObject->activeSelf());
        EXPECT_TRUE(w.button(type).m_DisableRenderer->enabled());
    }
    c().EnableAllRotate();
    for (BoosterType type : {BoosterType::ROTATE, BoosterType::SWITCH, BoosterType::BOMB})
        EXPECT_TRUE(w.button(type).enabled());
}

TEST_F(Boosters, AVideoRewardRaisesItsCountAndGlowsOnItsButton) {
    w.Init();
    // The fresh count of 3 becomes 4 and is stored at once, with no clock step in between.
    c().RewardSwitchByWatchingVideo();
    EXPECT_EQ(c().switchRemainingCount(), 4);
    EXPECT_EQ(Stored(BoosterController::PREFS_SWITCH_COUNT), 4);
    EXPECT_EQ(Shown(BoosterType::SWITCH), "4");
    EXPECT_TRUE(w.button(BoosterType::SWITCH)._receivedEffect->activeSelf());
    EXPECT_FALSE(w.button(BoosterType::ROTATE)._receivedEffect->activeSelf());
}

TEST_F(Boosters, GetButtonRotatePositionIsTheRotateIcon) {
    w.Init();
    const engine::Vec3 at = c().GetButtonRotatePosition();
    EXPECT_NEAR(at.x, -BoosterController::kButtonSpacing, 1e-4f);
    EXPECT_NEAR(at.y, -5.87f + 0.04f, 1e-4f);
}

// The counts belong to the player: a second run on the same store reads what the first wrote.
TEST(BoostersAcrossRuns, CountsSurviveARestartAndAnEditedNegativeCountReadsAsZero) {
    // Carries the counts by hand from the first world's store to the second's, so nothing but the
    // three stored numbers links the two runs.
    engine::MemoryPreferenceStore kept;
    {
        testing_support::BoostersWorld first;
        first.Init();
        // From the fresh 3, 3 and 1: one rotate used leaves 2, one bomb added makes 2, two
        // switches used leave 1.
        first.c().HandleJustUsedRotatedBlock();
        first.c().AddOneBombTurn();
        first.c().UseBoosterSwitch();
        first.c().UseBoosterSwitch();
        // A key the first run failed to write is copied as -1, which the second run would read as
        // 0, so the checks below would catch it.
        for (const char* key : {BoosterController::PREFS_ROTATE_COUNT, BoosterController::PREFS_SWITCH_COUNT,
                                BoosterController::PREFS_BOMB_COUNT})
            kept.SetInt(key, first.store().GetInt(key, -1));
    }
    testing_support::BoostersWorld second;
    for (const char* key : {BoosterController::PREFS_ROTATE_COUNT, BoosterController::PREFS_SWITCH_COUNT,
                            BoosterController::PREFS_BOMB_COUNT})
        second.store().SetInt(key, kept.GetInt(key, -1));
    second.Init();
    EXPECT_EQ(second.c().rotateRemainingCount(), 2);
    EXPECT_EQ(second.c().switchRemainingCount(), 1);
    EXPECT_EQ(second.c().bombRemainingCount(), 2);

    testing_support::BoostersWorld edited;
    edited.store().SetInt(BoosterController::PREFS_BOMB_COUNT, -5);
    edited.Init();
    EXPECT_EQ(edited.c().bombRemainingCount(), 0);
}

// An edited store's counts are read within 0 … kMaxBoosterCount, logged when outside it, and a
// reward (a video's, a chest's) stops adding at the top.
struct StoredCount {
    const char* name;
    // Written to the three count keys alike before Init.
    int stored;
    // The count the controller reports after Init, before a reward.
    int read;
    // Whether an error line that contains the key's name is expected.
    bool logged;
    // The count after one reward, in memory and in the store alike.
    int afterReward;
    // GoogleTest finds this by argument lookup and prints the case's name; without it a failure
    // would show the struct as raw bytes.
    friend void PrintTo(const StoredCount& c, std::ostream* os) { *os << c.name; }
};

class StoredCountRead : public testing::TestWithParam<StoredCount> {};

// Each count is raised by a different road: rotate by a video, switch by a direct add, bomb by a
// full chest. One expected value then covers the upper limit on the three roads.
TEST_P(StoredCountRead, IsHeldToItsRangeAndARewardNeverOverflows) {
    const StoredCount& c = GetParam();
    constexpr const char* keys[] = {BoosterController::PREFS_ROTATE_COUNT, BoosterController::PREFS_SWITCH_COUNT,
                                    BoosterController::PREFS_BOMB_COUNT};
    testing_support::BoostersWorld w;
    for (const char* key : keys) w.store().SetInt(key, c.stored);
    // Five stars are already in the chest, so the single star collected below fills it, and the
    // stored kind makes it pay a bomb.
    w.store().SetInt(Quarn::StarProgress::PREFS_CHEST_COLLECTED_STARS, 5);
    w.store().SetInt(Quarn::StarProgress::PREFS_CHEST_REWARD_BOOSTER_TYPE, int(BoosterType::BOMB));
    w.Init();
    EXPECT_EQ(w.c().rotateRemainingCount(), c.read);
    EXPECT_EQ(w.c().switchRemainingCount(), c.read);
    EXPECT_EQ(w.c().bombRemainingCount(), c.read);
    for (const char* key : keys) {
        // The key is searched for by name, so a line logged for one count does not excuse a
        // missing line for another.
        bool named = false;
        for (const std::string& line : w.s.errors) named = named || line.find(key) != std::string::npos;
        EXPECT_EQ(named, c.logged) << key;
    }

    w.c().RewardRotateByWatchingVideo();
    w.c().AddOneSwitchTurn();
    w.c().CollectStars({{0, 0, 0}});  // the sixth star: a chest of bombs
    // The chest pays out after its star has arrived, so the clock must run before the bomb count
    // is compared.
    w.StepSeconds(8);
    EXPECT_EQ(w.c().rotateRemainingCount(), c.afterReward);
    EXPECT_EQ(w.c().switchRemainingCount(), c.afterReward);
    EXPECT_EQ(w.c().bombRemainingCount(), c.afterReward);
    for (const char* key : keys) EXPECT_EQ(w.store().GetInt(key, -1), c.afterReward) << key;
    EXPECT_EQ(w.button(BoosterType::BOMB)._rotateCountText->text(), std::to_string(c.afterReward));
}

constexpr int kMaxCount = BoosterController::kMaxBoosterCount;

// Negative: -5 is read as 0 and logged, and a reward makes it 1. AtTheTop parts the two rules: the
// maximum itself is within range and not logged, but a reward adds nothing to it. IntMax would
// overflow if one were added to the raw value.
INSTANTIATE_TEST_SUITE_P(Boosters, StoredCountRead,
                         testing::Values(StoredCount{"Ordinary", 7, 7, false, 8},
                                         StoredCount{"Negative", -5, 0, true, 1},
                                         StoredCount{"AtTheTop", kMaxCount, kMaxCount, false, kMaxCount},
                                         StoredCount{"IntMax", INT_MAX, kMaxCount, true, kMaxCount}),
                         testing_support::CaseName());

// A controller without any part still keeps its counts (the match road runs without them).
TEST(BoostersBare, AControllerWithoutPartsKeepsItsCounts) {
    // With no bar, the star still has to be counted, and the chest press has to return without a
    // chest to open. One rotate used takes 3 to 2.
    testing_support::ScreensTestWorld s;
    auto* bare = s.world.Create("BoosterController")->AddComponent<BoosterController>();
    bare->Init();
    bare->SelectBoosterRotate();
    bare->HandleJustUsedRotatedBlock();
    bare->CollectStars({{0, 0, 0}});
    bare->OnChestPressed();
    s.world.StepSeconds(2.5f);
    EXPECT_EQ(bare->rotateRemainingCount(), 2);
    EXPECT_EQ(bare->collectedStars(), 1);
}

}  // namespace
