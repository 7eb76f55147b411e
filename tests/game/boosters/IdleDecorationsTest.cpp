// The chest's breathing and a booster button's pulse rest once the game has been left alone,
// each at the end of a round, and play on at the next touch; a held finger keeps them going.
// With the player's reduced motion on they do not move at all.
#include <gtest/gtest.h>

#include "BoostersWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "game/boosters/ButtonBooster.h"
#include "game/boosters/ChestAnimator.h"
#include "game/foundation/PlayerSettings.h"
#include "game/ui/IdleDecorations.h"

namespace {

using Quarn::IdleDecorations;

class IdleDecorationsTest : public testing::Test {
protected:
    explicit IdleDecorationsTest(bool reducedMotion = false) {
        if (reducedMotion) Quarn::PlayerSettings::SetReducedMotion(true);
        idle = w.s.world.Create("IdleDecorations")->AddComponent<IdleDecorations>();
        w.Init();  // the chest starts breathing
        w.button(Quarn::BoosterType::ROTATE).TurnOnHighlight();
        w.Step();
    }
    // The chest's pose and the ring's alpha: what the two loops move.
    struct Pose {
        engine::Vec3 chestScale;
        float ringAlpha;
        bool operator==(const Pose&) const = default;
    };
    Pose Now() {
        return {w.c()._chestAnimator->m_Body->localScale(),
                w.button(Quarn::BoosterType::ROTATE).m_HighlightRenderer->color().a};
    }
    // Whether anything the loops move changes over the next second.
    bool MovesOverASecond() {
        const Pose first = Now();
        for (int i = 0; i < 60; ++i) {
            w.Step();
            if (!(Now() == first)) return true;
        }
        return false;
    }

    testing_support::BoostersWorld w;
    IdleDecorations* idle = nullptr;
};

TEST_F(IdleDecorationsTest, LoopsRestAfterTheIdleTimeAndWakeAtTheNextTouch) {
    EXPECT_TRUE(MovesOverASecond());
    w.StepSeconds(IdleDecorations::kRestAfterSeconds - 2);
    EXPECT_FALSE(idle->resting());
    EXPECT_TRUE(MovesOverASecond()) << "still within the idle time";
    w.StepSeconds(5);  // past the idle time and the end of the rounds running then (the chest's is 2.4 s)
    ASSERT_TRUE(idle->resting());
    EXPECT_EQ(idle->restingLoops(), 2);
    EXPECT_FALSE(MovesOverASecond());
    EXPECT_NEAR(Now().chestScale.x, 1.0f, 0.01f) << "the chest rests at its own size";

    w.s.world.input().PointerDown(0, {5, 5});
    w.Step();
    EXPECT_FALSE(idle->resting());
    EXPECT_EQ(idle->restingLoops(), 0);
    w.s.world.input().PointerUp(0, {5, 5});
    EXPECT_TRUE(MovesOverASecond());
}

TEST_F(IdleDecorationsTest, AHeldFingerKeepsThemGoing) {
    w.s.world.input().PointerDown(0, {5, 5});
    w.StepSeconds(IdleDecorations::kRestAfterSeconds * 2);
    EXPECT_FALSE(idle->resting());
    EXPECT_TRUE(MovesOverASecond());
    w.s.world.input().PointerUp(0, {5, 5});
}

TEST_F(IdleDecorationsTest, ALoopStartedWhileRestingPlaysOneRoundThenRests) {
    w.StepSeconds(IdleDecorations::kRestAfterSeconds + 3);
    ASSERT_TRUE(idle->resting());
    w.button(Quarn::BoosterType::ROTATE).TurnOffHighlight();
    w.button(Quarn::BoosterType::ROTATE).TurnOnHighlight();  // a new pulse, no touch
    EXPECT_TRUE(MovesOverASecond());
    w.StepSeconds(3);
    EXPECT_FALSE(MovesOverASecond());
}

class StillIdleDecorations : public IdleDecorationsTest {
protected:
    StillIdleDecorations() : IdleDecorationsTest(true) {}
};

TEST_F(StillIdleDecorations, NeverMoveNotEvenUnderAFingerAndPlayAgainOnceTheSwitchIsOff) {
    EXPECT_TRUE(idle->resting());
    EXPECT_FALSE(MovesOverASecond());
    EXPECT_NEAR(Now().chestScale.x, 1.0f, 0.01f) << "at its own size";
    w.s.world.input().PointerDown(0, {5, 5});
    w.Step();
    EXPECT_FALSE(MovesOverASecond()) << "a touch does not wake them";
    w.s.world.input().PointerUp(0, {5, 5});

    Quarn::PlayerSettings::SetReducedMotion(false);
    w.Step();
    EXPECT_TRUE(MovesOverASecond()) << "at once";
    Quarn::PlayerSettings::SetReducedMotion(true);
    w.StepSeconds(3);  // the end of the rounds running (the chest's is 2.4 s)
    EXPECT_FALSE(MovesOverASecond());
    w.button(Quarn::BoosterType::ROTATE).TurnOffHighlight();
    w.button(Quarn::BoosterType::ROTATE).TurnOnHighlight();  // a new pulse
    EXPECT_FALSE(MovesOverASecond());
}

}  // namespace
