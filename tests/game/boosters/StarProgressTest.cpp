// Stars and the chest on the fixed clock: the bar's ticks and its look after a restart, stars
// stored when earned and shown one by one when they arrive, the sixth opening the chest (its
// booster stored at once, flying to its button) and the seventh counted into the next chest, a
// chest owed by an earlier run, the bubble's rules, and a star that cannot fly still counting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoostersWorld.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "game/boosters/ChestAnimator.h"
#include "game/boosters/ChestPopup.h"

namespace {

using Quarn::BoosterController;
using Quarn::BoosterType;
using Quarn::StarProgress;

// The fixture steps a world by hand, so each expectation is tied to a moment on its clock. The
// stored numbers are read straight from the preference store, apart from what the bar shows,
// because the two differ while stars are flying.
class Stars : public testing::Test {
protected:
    testing_support::BoostersWorld w;
    StarProgress& bar() { return w.bar(); }
    // The fallback of -1 keeps a key that was not written apart from a stored count of zero.
    int StoredStars() { return w.store().GetInt(StarProgress::PREFS_CHEST_COLLECTED_STARS, -1); }
    // The fallback of -9 lies outside the kinds and also differs from -1, so a missing key can be
    // told from either.
    int StoredKind() { return w.store().GetInt(StarProgress::PREFS_CHEST_REWARD_BOOSTER_TYPE, -9); }
    // Call it before Init, which takes the stars and the chest's kind from the store; the tests
    // that seed do so in that order.
    void Seed(int stars, BoosterType kind) {
        w.store().SetInt(StarProgress::PREFS_CHEST_COLLECTED_STARS, stars);
        w.store().SetInt(StarProgress::PREFS_CHEST_REWARD_BOOSTER_TYPE, int(kind));
    }
    Quarn::ChestPopup& bubble() { return *w.c()._chestPopup; }
};

TEST_F(Stars, FiveTicksDivideTheBarIntoSixths) {
    w.Init();
    // The list holds six entries for five ticks: entry 0 is the hidden template and entries 1 to 5
    // are the ticks on screen.
    const auto& ticks = bar().indicatorTransformList();
    ASSERT_EQ(ticks.size(), 6u);
    EXPECT_FALSE(ticks[0]->sceneObject()->activeSelf()) << "the template stays hidden";
    const float width = bar().containerWidth();
    EXPECT_NEAR(width, 6.0f, 1e-4f);
    // With a width of 6 the ticks stand at x = 1, 2, 3, 4 and 5, so one star fills one unit; the
    // widths checked in the later tests rest on this.
    for (size_t k = 1; k < 6; ++k) {
        EXPECT_TRUE(ticks[k]->sceneObject()->activeSelf());
        EXPECT_NEAR(ticks[k]->localPosition().x, width / 6 * float(k), 1e-4f);
    }
}

TEST_F(Stars, AfterARestartTheBarShowsTheStoredStarsAtOnceWithTheStarRaised) {
    Seed(3, BoosterType::SWITCH);
    w.Init();
    EXPECT_NEAR(bar().progressWidth(), 3.0f, 1e-4f);
    EXPECT_EQ(bar().currentBoosterType(), BoosterType::SWITCH);
    const engine::Vec3 star = bar()._starTransform->localPosition();
    EXPECT_NEAR(star.x, 3.0f, 1e-4f);
    EXPECT_NEAR(star.y, StarProgress::kStarRestHeight, 1e-6f);
    EXPECT_TRUE(bar()._starTransform->sceneObject()->activeSelf());

    // The argument is a share of the full bar, not a number of stars: 4/6 of a width of 6 ends at
    // 4.
    bar().AnimateProgress(4.0f / 6);
    // Three steps stop in the middle of the growth, so the width must lie strictly between 3 and
    // 4; the 0.3 s that follow let it finish.
    w.Step(3);
    EXPECT_NEAR(bar()._starTransform->localPosition().y, 0, 1e-6f) << "the star rides the bar's tip while it grows";
    EXPECT_GT(bar().progressWidth(), 3.0f);
    EXPECT_LT(bar().progressWidth(), 4.0f);
    w.StepSeconds(0.3f);
    EXPECT_NEAR(bar().progressWidth(), 4.0f, 1e-4f);
}

TEST_F(Stars, AFreshInstallDrawsTheNextKindBeforeAnythingShowsAndTheBubbleNamesIt) {
    w.Init();
    // Nothing was seeded, so a kind from 0 to 2 can only have been written during Init; the
    // fallback of -9 would fail the first assertion.
    const int kind = StoredKind();
    ASSERT_GE(kind, 0);
    ASSERT_LT(kind, 3);
    EXPECT_EQ(int(bar().currentBoosterType()), kind);
    EXPECT_FALSE(bar()._starTransform->sceneObject()->activeSelf()) << "an empty bar hides its star";
    EXPECT_EQ(bubble()._amountText->text(), "x1");
    const auto expected = kind == 0   ? bubble()._iconRotateSprite
                          : kind == 1 ? bubble()._iconSwitchSprite
                                      : bubble()._iconBombSprite;
    EXPECT_EQ(bubble()._iconRenderer->sprite(), expected);
}

TEST_F(Stars, TheSixthStarOpensTheChestAndTheSeventhCountsTowardTheNext) {
    Seed(5, BoosterType::BOMB);
    w.Init();
    // Five stored stars and two new ones make seven: six pay for the chest and one is left, which
    // is why the store reads 1 straight away while the bar still shows 5.
    w.c().CollectStars({{-2, 0, 0}, {2, 0, 0}});
    // Earned: stored at once, the chest's bomb with them; the flights only show it.
    EXPECT_EQ(StoredStars(), 1);
    EXPECT_EQ(bar().chestCollectedStars(), 1);
    EXPECT_EQ(w.c().bombRemainingCount(), 2);
    EXPECT_EQ(w.store().GetInt(BoosterController::PREFS_BOMB_COUNT, -1), 2);
    // Paying the chest must leave a kind stored for the next one, so the key may not hold -1
    // afterwards.
    EXPECT_NE(StoredKind(), -1);
    w.StepSeconds(1.0f);
    EXPECT_EQ(bar().shownStars(), 5) << "the bar shows stars when they arrive";
    EXPECT_NEAR(bar().progressWidth(), 5.0f, 1e-4f);
    w.StepSeconds(1.5f);  // 2.5 s: arrived, waited, the sixth shown and the chest opened
    EXPECT_NEAR(bar().progressWidth(), 6.0f, 1e-4f) << "the full bar waits half a second";
    EXPECT_EQ(w.c()._chestAnimator->currentState(), Quarn::ChestAnimator::kOpenState);
    w.StepSeconds(1.0f);  // 3.5 s
    // The bar was emptied after its wait and the seventh star filled the first sixth of the next
    // round, so shown and stored counts agree again at 1.
    EXPECT_EQ(bar().shownStars(), 1);
    EXPECT_EQ(StoredStars(), 1);
    EXPECT_NEAR(bar().progressWidth(), 1.0f, 1e-4f);
    EXPECT_FALSE(bar().isAnimating());

    // The badge lags behind the count on purpose: the count is already 2, and the text goes from 1
    // to 2 only when the icon lands.
    EXPECT_EQ(w.button(BoosterType::BOMB)._rotateCountText->text(), "1") << "the bomb is still flying";
    w.StepSeconds(3.6f);  // 7.1 s: the icon landed on the bomb button
    EXPECT_EQ(w.c().bombRemainingCount(), 2) << "counted once";
    EXPECT_EQ(w.store().GetInt(BoosterController::PREFS_BOMB_COUNT, -1), 2);
    EXPECT_EQ(w.button(BoosterType::BOMB)._rotateCountText->text(), "2");
    EXPECT_TRUE(w.button(BoosterType::BOMB)._receivedEffect->activeSelf());
    EXPECT_TRUE(bubble().pIsShowing()) << "the bubble names the next chest";
    w.StepSeconds(3.5f);
    EXPECT_FALSE(bubble().pIsShowing()) << "and hides itself after three seconds";
}

// A bomb spent while the chest's bomb flies: the badge never shows less than nothing and ends
// at the count.
TEST_F(Stars, ABoosterSpentWhileTheChestsOneFliesEndsAtItsCount) {
    Seed(5, BoosterType::BOMB);
    // With no bombs in stock, the chest's bomb is the only one there is, and it can be spent
    // before its icon lands.
    w.store().SetInt(BoosterController::PREFS_BOMB_COUNT, 0);
    w.Init();
    w.c().CollectStars({{0, 0, 0}});
    EXPECT_EQ(w.c().bombRemainingCount(), 1);
    w.StepSeconds(4.0f);
    // The count drops from 1 to 0 with the icon still in the air. The badge, which has not shown
    // that bomb yet, must stay at 0 and not fall to -1.
    w.c().ConfirmUsedBomb();
    EXPECT_EQ(w.button(BoosterType::BOMB)._rotateCountText->text(), "0");
    // By now the icon has had eight seconds to land. Its arrival must not lift the badge to 1,
    // since the bomb it stands for is gone.
    w.StepSeconds(4.0f);
    EXPECT_EQ(w.c().bombRemainingCount(), 0);
    EXPECT_EQ(w.button(BoosterType::BOMB)._rotateCountText->text(), "0");
}

TEST_F(Stars, FlightsThatOverlapAreCountedOneByOne) {
    Seed(0, BoosterType::ROTATE);
    w.Init();
    w.c().CollectStars({{0, 0, 0}});
    w.StepSeconds(0.5f);
    // The second group sets off half a second after the first, while that star is still on its
    // way. The store reads 1 + 3 = 4 at once, and the bar catches up later with no star lost,
    // doubled or left in the queue.
    w.c().CollectStars({{1, 0, 0}, {2, 0, 0}, {3, 1, 0}});
    w.StepSeconds(1.0f);
    EXPECT_TRUE(bar().isAnimating());
    EXPECT_EQ(StoredStars(), 4) << "stored when earned";
    w.StepSeconds(3.0f);
    EXPECT_EQ(bar().chestCollectedStars(), 4);
    EXPECT_EQ(bar().shownStars(), 4);
    EXPECT_EQ(StoredStars(), 4);
    EXPECT_EQ(bar().queuedStars(), 0);
    EXPECT_NEAR(bar().progressWidth(), 4.0f, 1e-4f);
}

// A store from an older version can hold six stars: the chest is paid at start and opens on screen.
TEST_F(Stars, AChestOwedByAnEarlierRunIsPaidAtStartAndOpens) {
    // Six stars are exactly one chest, so nothing is left over. The switch count goes from 3 to 4
    // during Init, while the badge stays at 3 until the icon lands.
    Seed(6, BoosterType::SWITCH);
    w.Init();
    EXPECT_EQ(StoredStars(), 0);
    EXPECT_EQ(w.store().GetInt(BoosterController::PREFS_SWITCH_COUNT, -1), 4) << "paid at once";
    EXPECT_NEAR(bar().progressWidth(), 0, 1e-6f);
    w.Step();
    EXPECT_EQ(w.c()._chestAnimator->currentState(), Quarn::ChestAnimator::kOpenState);
    w.StepSeconds(1.0f);
    EXPECT_TRUE(w.c()._chestAnimator->lidOpen());
    EXPECT_EQ(w.button(BoosterType::SWITCH)._rotateCountText->text(), "3");
    w.StepSeconds(4.0f);
    EXPECT_EQ(w.c().switchRemainingCount(), 4);
    EXPECT_EQ(w.button(BoosterType::SWITCH)._rotateCountText->text(), "4");
}

TEST_F(Stars, AStarThatCannotFlyIsLoggedAndStillCounted) {
    w.Init();
    // Without the definition there is no star prefab either, so the message reports both as null
    // and no flight can start. The star must still go through the count, or the player would lose
    // it.
    w.c()._definition = nullptr;
    w.c().CollectStars({{0, 0, 0}});
    ASSERT_EQ(w.s.errors.size(), 1u);
    EXPECT_NE(w.s.errors[0].find("[CollectStars] Error: definition null? True, starPrefab null? True"),
              std::string::npos)
        << w.s.errors[0];
    w.StepSeconds(2.5f);
    EXPECT_EQ(bar().chestCollectedStars(), 1);
}

TEST_F(Stars, TheChestTogglesItsBubbleAndAnyTouchPutsItAway) {
    w.Init();
    // The same press opens and closes: 0.6 s is enough for the bubble to grow to full scale and
    // 0.4 s for it to shrink to nothing.
    w.c().OnChestPressed();
    EXPECT_TRUE(bubble().pIsShowing());
    w.StepSeconds(0.6f);
    EXPECT_NEAR(bubble().node().localScale().x, 1, 1e-4f);
    w.c().OnChestPressed();
    w.StepSeconds(0.4f);
    EXPECT_FALSE(bubble().pIsShowing());
    EXPECT_NEAR(bubble().node().localScale().x, 0, 1e-4f);

    w.c().OnChestPressed();
    w.StepSeconds(0.6f);
    // The pointer goes down and up with a step in between, so that one frame sees it pressed. The
    // bubble has been open for only about a second when it is checked, well short of its own three
    // seconds, so the touch is what closed it.
    w.s.world.input().PointerDown(0, {100, 100});
    w.Step();
    w.s.world.input().PointerUp(0, {100, 100});
    w.StepSeconds(0.4f);
    EXPECT_FALSE(bubble().pIsShowing());
}

TEST_F(Stars, TheOpenedChestGoesBackToIdleOnItsOwn) {
    w.Init();
    Quarn::ChestAnimator& chest = *w.c()._chestAnimator;
    chest.Play(Quarn::ChestAnimator::kOpenState);
    // The lid is still shut at 0.5 s and open at 1.1 s. After a further kOpenHoldTime the animator
    // has returned to idle by itself, with no second Play.
    w.StepSeconds(0.5f);
    EXPECT_FALSE(chest.lidOpen());
    w.StepSeconds(0.6f);
    EXPECT_TRUE(chest.lidOpen());
    w.StepSeconds(Quarn::ChestAnimator::kOpenHoldTime);
    EXPECT_EQ(chest.currentState(), Quarn::ChestAnimator::kIdleState);
    EXPECT_FALSE(chest.lidOpen());
}

}  // namespace
