/*
 * Checks the easing curves by their values alone: exact ends, known midpoints, and the symmetries
 * that tie the In, Out and InOut forms of a family together. The midpoint table pins down
 * individual curves, and the mirror tests then carry that over to the rest of each curve, so a
 * wrong formula has to fail at least one of them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::Evaluate;

namespace {

// The list is kept by hand: a new ease gets the end and clamping checks only once it is added
// here.
constexpr Ease kAll[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(EaseTest, EveryEaseStartsAndLandsExactlyAndClampsOutsideTheRange) {
    for (Ease e : kAll) {
        SCOPED_TRACE(int(e));
        // Compared without tolerance, as a tween must land on its target. A bare exponential would
        // miss: 2^(10 * (0 - 1)) is about 0.001, not 0.
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(e, 2.0f), 1.0f);
    }
}

TEST(EaseTest, MidpointsMatchTheirCurves) {
    struct Case {
        Ease ease;
        float atHalf;
    };
    // Worked out from the formulas: InCubic is 0.5^3 = 0.125, InExpo is 2^(10 * (0.5 - 1)) = 2^-5
    // = 0.03125, and each Out value is 1 minus its In value.
    const Case cases[] = {
        {Ease::Linear, 0.5f},
        {Ease::InSine, 1 - std::sqrt(0.5f)},
        {Ease::OutSine, std::sqrt(0.5f)},
        {Ease::InQuad, 0.25f},
        {Ease::OutQuad, 0.75f},
        {Ease::InCubic, 0.125f},
        {Ease::OutCubic, 0.875f},
        {Ease::InQuart, 0.0625f},
        {Ease::OutQuart, 0.9375f},
        {Ease::InQuint, 0.03125f},
        {Ease::OutQuint, 0.96875f},
        {Ease::InExpo, 0.03125f},
        {Ease::OutExpo, 0.96875f},
        {Ease::InCirc, 1 - std::sqrt(0.75f)},
        {Ease::OutCirc, std::sqrt(0.75f)},
        {Ease::InBack, -0.0876975f},  // dips below the start
        {Ease::OutBack, 1.0876975f},  // overshoots the end
        {Ease::OutElastic, 1.015625f},
        {Ease::InElastic, -0.015625f},
        {Ease::OutBounce, 0.765625f},
        {Ease::InBounce, 0.234375f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f) << int(c.ease);
}

TEST(EaseTest, InOutEasesPassTheMiddleAtHalfAndRiseBothWays) {
    for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                   Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce}) {
        SCOPED_TRACE(int(e));
        // The two halves meet here, so a jump between them would show.
        EXPECT_NEAR(Evaluate(e, 0.5f), 0.5f, 1e-5f);
        // Point symmetric about the middle.
        for (float t : {0.1f, 0.2f, 0.35f}) EXPECT_NEAR(Evaluate(e, t), 1 - Evaluate(e, 1 - t), 1e-5f);
    }
}

TEST(EaseTest, EachOutIsItsInMirrored) {
    const std::pair<Ease, Ease> families[] = {
        {Ease::InSine, Ease::OutSine},     {Ease::InQuad, Ease::OutQuad},   {Ease::InCubic, Ease::OutCubic},
        {Ease::InQuart, Ease::OutQuart},   {Ease::InQuint, Ease::OutQuint}, {Ease::InExpo, Ease::OutExpo},
        {Ease::InCirc, Ease::OutCirc},     {Ease::InBack, Ease::OutBack},   {Ease::InElastic, Ease::OutElastic},
        {Ease::InBounce, Ease::OutBounce},
    };
    for (auto [in, out] : families) {
        SCOPED_TRACE(int(in));
        // Out is In turned by half a turn: OutQuad at 0.25 is 1 - 0.75^2 = 0.4375. A failure is
        // traced by the number of the In ease.
        for (float t = 0.05f; t < 1; t += 0.1f) EXPECT_NEAR(Evaluate(out, t), 1 - Evaluate(in, 1 - t), 1e-5f);
    }
}

}  // namespace
