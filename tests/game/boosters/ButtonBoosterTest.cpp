// The booster buttons' looks on the fixed clock: the shared highlight pulse, the armed bomb's
// cancel mark, the glow of a booster arriving, and the tags touch input reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "BoostersWorld.h"
#include "engine/input/Collider2D.h"
#include "engine/input/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/sound/SoundManager.h"

namespace {

using Quarn::BoosterType;
using Quarn::ButtonBooster;

class Buttons : public testing::Test {
protected:
    void SetUp() override { w.Init(); }
    testing_support::BoostersWorld w;
    ButtonBooster& rotate() { return w.button(BoosterType::ROTATE); }
    ButtonBooster& bomb() { return w.button(BoosterType::BOMB); }
};

TEST_F(Buttons, TheHighlightPulsesUpAndDownEachSecond) {
    rotate().TurnOnHighlight();
    EXPECT_FLOAT_EQ(rotate().m_HighlightRenderer->alpha(), 0);
    w.StepSeconds(1.0f);
    EXPECT_NEAR(rotate().m_HighlightRenderer->alpha(), 1, 0.05f);
    w.StepSeconds(1.0f);
    EXPECT_NEAR(rotate().m_HighlightRenderer->alpha(), 0, 0.05f);
    w.StepSeconds(0.5f);
    EXPECT_GT(rotate().m_HighlightRenderer->alpha(), 0.2f) << "and again, without end";
    rotate().TurnOffHighlight();
    EXPECT_FALSE(rotate().m_HighlightRenderer->enabled());
    EXPECT_FALSE(w.s.world.scene.tweens().IsTweening(ButtonBooster::kHighlightTweenId));
}

// One pulse id for all three: arming the bomb in rotate mode freezes the rotate ring where it was.
TEST_F(Buttons, ArmingTheBombInRotateModeStopsTheRotatePulseButLeavesItDrawn) {
    w.c().SelectBoosterRotate();
    w.StepSeconds(0.5f);
    const float frozen = rotate().m_HighlightRenderer->alpha();
    ASSERT_GT(frozen, 0.2f);
    w.c().UseBoosterBomb();
    w.StepSeconds(0.5f);
    EXPECT_TRUE(rotate().m_HighlightRenderer->enabled());
    EXPECT_FLOAT_EQ(rotate().m_HighlightRenderer->alpha(), frozen);
    EXPECT_GT(bomb().m_HighlightRenderer->alpha(), 0.2f);
}

TEST_F(Buttons, ABoosterArrivingPlaysItsSoundAndGlowsForOneAndAHalfSeconds) {
    rotate().AnimateReceivingBoosterIcon();
    EXPECT_TRUE(rotate()._receivedEffect->activeSelf());
    const std::string gotSpin = Quarn::SoundManager::Instance()->m_GotSpinClip->name();
    const auto played = w.s.Played();
    EXPECT_NE(std::find(played.begin(), played.end(), gotSpin), played.end());
    w.StepSeconds(1.4f);
    EXPECT_TRUE(rotate()._receivedEffect->activeSelf());
    w.StepSeconds(0.2f);
    EXPECT_FALSE(rotate()._receivedEffect->activeSelf());
}

// Taps find the disc's "Use" tag, and the plus's "Buy" tag over it; a disabled button takes neither.
TEST_F(Buttons, TheDiscAndThePlusCarryTheTagsTouchInputRoutes) {
    engine::Physics2D& physics = w.s.world.scene.physics();
    for (BoosterType type : {BoosterType::ROTATE, BoosterType::SWITCH, BoosterType::BOMB}) {
        ButtonBooster& b = w.button(type);
        const engine::Vec3 centre = b.node().position();
        const engine::Vec3 plus = b.m_PlusObject->node().position();
        EXPECT_EQ(physics.OverlapPoint(centre.xy()).tag(), ButtonBooster::UseTag(type));
        EXPECT_EQ(physics.OverlapPoint(plus.xy()).tag(), ButtonBooster::BuyTag(type));
        b.Disable();
        EXPECT_FALSE(physics.OverlapPoint(centre.xy())) << ButtonBooster::UseTag(type);
        EXPECT_FALSE(physics.OverlapPoint(plus.xy())) << ButtonBooster::BuyTag(type);
    }
}

}  // namespace
