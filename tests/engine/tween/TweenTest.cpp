/*
 * Checks the tween manager by stepping it at 60 frames a second and reading back the floats,
 * colours and vectors it animates. Tweens are built through a fluent handle whose getter and
 * setter reach the test's own variables, then `Step` advances the manager and the test compares
 * values, callback counts and handle state at chosen frames. Time is therefore counted in frames:
 * 30 of them are half a second. The last test goes through a whole scene instead, to tell its
 * scaled clock from its real one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// A manager stepped on the fixed clock, animating plain floats.
struct TweenFixture : ::testing::Test {
    TweenManager tweens;
    float value = 0;
    std::vector<std::string> log;

    // Both closures hold `v` by reference, so the variable has to outlive the tween or the tween
    // has to end first. The start value is not passed in: it is read through the getter.
    Tween Float(float& v, float end, float duration) {
        return tweens.To([&v] { return v; }, [&v](float x) { v = x; }, end, duration);
    }
    Tween Linear(float end, float duration) { return Float(value, end, duration).SetEase(Ease::Linear); }
    void Step(int frames = 1) {
        // Both time arguments get the same step, so in this fixture it makes no difference which
        // clock a tween follows.
        for (int i = 0; i < frames; ++i) tweens.Update(kStep, kStep);
    }
    // The closure keeps its own copy of `what` and appends it on each run, so `log` shows both how
    // often callbacks ran and in what order.
    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
};

TEST_F(TweenFixture, RunsOnTheFixedClockAndLandsOnItsEndOnTheLastFrame) {
    int completed = 0;
    Tween t = Linear(10, 1).OnComplete([&] { ++completed; });
    Step(30);
    EXPECT_NEAR(value, 5, 1e-4f);
    // That makes 59 frames, one short of the second: the value is about 9.83 and the tween must
    // still be alive.
    Step(29);
    EXPECT_LT(value, 10);
    EXPECT_TRUE(t.IsActive());
    Step();
    // An exact comparison: the end has to be reached without rounding left over from adding up
    // sixty steps.
    EXPECT_EQ(value, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    Step(10);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenFixture, DefaultEaseIsOutQuadAndCanBeChanged) {
    EXPECT_EQ(tweens.defaultEase(), Ease::OutQuad);
    float other = 0;
    Float(value, 1, 1);
    // The first tween already exists and keeps OutQuad; the new default applies to tweens made
    // from here on. Half way, OutQuad gives 1 - 0.5 * 0.5 = 0.75 and InQuad 0.5 * 0.5 = 0.25.
    tweens.SetDefaultEase(Ease::InQuad);
    Float(other, 1, 1);
    Step(30);
    EXPECT_NEAR(value, 0.75f, 1e-4f);
    EXPECT_NEAR(other, 0.25f, 1e-4f);
}

TEST_F(TweenFixture, ACurveOfOurOwnIsUsedAsGiven) {
    const float steps = 4;  // a staircase curve, with state the way an authored curve has
    Linear(8, 1).SetEase([steps](float t) { return std::floor(t * steps) / steps; });
    // A third of the way, floor(1.33) / 4 = 0.25 of 8 is 2.
    Step(20);
    EXPECT_EQ(value, 2);
    Step(40);
    EXPECT_EQ(value, 8);
}

TEST_F(TweenFixture, LandsExactlyOnTheEndWhateverTheStep) {
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::OutBack, Ease::OutElastic, Ease::InOutBounce}) {
        float v = 0.1f;
        Float(v, 0.7f, 0.3f).SetEase(e);
        // One step far past the 0.3 s must land on 0.7 itself, overshooting eases included. It
        // also ends the tween before `v` goes out of scope.
        tweens.Update(5, 5);
        EXPECT_EQ(v, 0.7f) << int(e);
    }
}

TEST_F(TweenFixture, ZeroDurationCompletesOnTheFirstUpdate) {
    int completed = 0;
    Float(value, 3, 0).OnComplete([&] { ++completed; });
    // Creating the tween writes nothing, even with no duration; the value changes with the first
    // update.
    EXPECT_EQ(value, 0);
    Step();
    EXPECT_EQ(value, 3);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenFixture, StartIsReadWhenTheDelayIsOverAndNothingIsWrittenBefore) {
    Tween t = Linear(10, 1).SetDelay(0.5f).OnStart(Note("start"));
    Step(10);
    value = 4;  // moved by someone else while the tween waits
    Step(19);
    EXPECT_EQ(value, 4);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(t.IsActive());
    Step();  // 0.5 s: starts from 4
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    Step(30);
    // Half way from 4 to 10. A start read at creation would have been 0 and given 5.
    EXPECT_NEAR(value, 7, 1e-3f);
    Step(30);
    EXPECT_EQ(value, 10);
}

TEST_F(TweenFixture, TheStepPastTheDelayCounts) {
    Linear(1, 1).SetDelay(0.1f);
    // 0.1 s of the step goes to the delay and the remaining 0.25 s moves the value, so no time is
    // lost at the boundary.
    tweens.Update(0.35f, 0.35f);
    EXPECT_NEAR(value, 0.25f, 1e-5f);
}

// At frame 40 the second loop is a third done: Restart is at 1/3, Yoyo is coming down at 1 - 1/3,
// Incremental has gone on to 1 + 1/3. A Yoyo ends at 1 after an odd number of loops and at 0 after
// an even one.
TEST_F(TweenFixture, LoopsPlayByTypeAndEndOnTheirLastValue) {
    struct Case {
        LoopType type;
        int loops;
        float at40;  // frame 40 of loops of 30 frames: a third into the second loop
        float final;
    };
    const Case cases[] = {
        {LoopType::Restart, 3, 1.0f / 3, 1},
        {LoopType::Yoyo, 3, 2.0f / 3, 1},
        {LoopType::Yoyo, 2, 2.0f / 3, 0},
        {LoopType::Incremental, 3, 4.0f / 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        value = 0;
        int steps = 0, completes = 0;
        Linear(1, 0.5f).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
        Step(40);
        EXPECT_NEAR(value, c.at40, 1e-4f);
        EXPECT_EQ(steps, 1);
        // Stops one frame before the end: with 3 loops, 40 + 49 = 89 of 90 frames.
        Step(30 * c.loops - 41);
        EXPECT_EQ(completes, 0);
        Step();
        EXPECT_EQ(value, c.final);
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenFixture, OneHugeStepThroughLoopsLandsExactly) {
    Linear(1, 0.5f).SetLoops(3, LoopType::Yoyo).SetEase(Ease::OutBack);
    tweens.Update(100, 100);
    EXPECT_EQ(value, 1);
    value = 0;
    Linear(1, 0.5f).SetLoops(4, LoopType::Yoyo);
    tweens.Update(100, 100);
    EXPECT_EQ(value, 0);
}

TEST_F(TweenFixture, EndlessLoopsNeverCompleteUntilCompletedByHand) {
    int steps = 0, completes = 0;
    Tween t =
        Linear(1, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
    Step(630);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(steps, 21);
    Step(15);  // half way back down the 22nd loop
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    // Completing by hand ends an endless tween where its current loop ends, and OnComplete stays
    // silent.
    t.Complete();
    EXPECT_EQ(value, 0);  // the end of the current (backwards) loop
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenFixture, KillByIdStopsSilentlyUnlessAskedToComplete) {
    float a1 = 0, a2 = 0, b = 0;
    int completes = 0;
    auto count = [&] { ++completes; };
    Float(a1, 1, 1).SetId("a").OnComplete(count);
    Float(a2, 1, 1).SetId("a").OnComplete(count);
    Float(b, 1, 1).SetId("b").OnComplete(count);
    Step(30);
    // Kill must leave the value where it was, so it is remembered here and compared after another
    // second.
    const float frozen = a1;
    EXPECT_TRUE(tweens.IsTweening("a"));
    EXPECT_EQ(tweens.Kill("a"), 2);
    EXPECT_FALSE(tweens.IsTweening("a"));
    EXPECT_EQ(tweens.Kill("a"), 0);
    Step(60);
    EXPECT_EQ(a1, frozen);
    EXPECT_EQ(completes, 1);  // b alone
    EXPECT_EQ(b, 1);

    Float(a1, 5, 1).SetId("c").OnComplete(count);
    Step(3);
    // With `true` the tween jumps to its end and its OnComplete runs, which brings the count to 2.
    EXPECT_EQ(tweens.Kill("c", true), 1);
    EXPECT_EQ(a1, 5);
    EXPECT_EQ(completes, 2);
}

TEST_F(TweenFixture, CompleteByIdJumpsToTheEndEvenDuringTheDelay) {
    int completes = 0;
    value = 2;
    Linear(8, 1).SetDelay(3).SetId("x").OnStart(Note("start")).OnComplete([&] { ++completes; });
    Step();
    // The tween is still waiting out its 3 s, yet completing it runs OnStart as well as
    // OnComplete.
    EXPECT_EQ(tweens.Complete("x"), 1);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenFixture, KillByTargetKillsTheSequencesThatHoldIt) {
    int a = 0, b = 0, completes = 0;
    float v1 = 0, v2 = 0, v3 = 0;
    Float(v1, 1, 1).SetTarget(&a);
    Sequence s = tweens.CreateSequence().Append(Float(v2, 1, 1).SetTarget(&a)).OnComplete([&] { ++completes; });
    Float(v3, 1, 1).SetTarget(&b);
    Step(10);
    // Two are counted: the loose tween on `v1` and the sequence. The tween inside the sequence
    // takes the whole sequence with it and is not counted apart.
    EXPECT_EQ(tweens.KillTarget(&a), 2);
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(tweens.IsTweeningTarget(&b));
    EXPECT_EQ(tweens.KillTarget(nullptr), 0);
    Step(100);
    EXPECT_EQ(completes, 0);
    EXPECT_LT(v2, 1);
    EXPECT_EQ(v3, 1);
}

TEST_F(TweenFixture, HandlesToEndedOrForeignTweensAreHarmless) {
    // A handle that was never given a tween: setters chain, Kill and Complete do nothing, and the
    // callback must not run.
    Tween never;
    never.SetEase(Ease::InBack).SetDelay(1).OnComplete([] { FAIL(); });
    never.Kill(true);
    never.Complete();
    EXPECT_FALSE(never.IsActive());
    EXPECT_EQ(never.Duration(), 0);

    Tween t = Linear(1, 0.1f);
    Tween copy = t;
    Step(10);
    EXPECT_FALSE(t.IsActive());
    t.Kill();
    copy.Complete();
    // Setters and Play on an ended tween must not revive it, so the value stays at 1.
    copy.SetLoops(3).Play();
    Step();
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(t == copy);
    EXPECT_FALSE(t == never);
}

TEST_F(TweenFixture, PauseHoldsTheValueAndPlayGoesOn) {
    Tween t = Linear(1, 1).SetId("p");
    Step(30);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    // A paused second does not count: 30 more frames after Play finish the tween.
    Step(60);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    EXPECT_EQ(tweens.Play("p"), 1);
    EXPECT_TRUE(t.IsPlaying());
    Step(30);
    EXPECT_EQ(value, 1);
}

TEST_F(TweenFixture, FromJumpsToTheGivenValueAndPlaysBackToTheCurrentOne) {
    value = 3;
    Linear(10, 1).From();
    // The jump to 10 happens inside `From()`, before any update; the value that was current, 3,
    // becomes the end.
    EXPECT_EQ(value, 10);
    Step(30);
    EXPECT_NEAR(value, 6.5f, 1e-4f);
    Step(30);
    EXPECT_EQ(value, 3);
}

TEST_F(TweenFixture, RelativeEndIsAnOffsetFromTheStart) {
    value = 3;
    Linear(2, 1).SetRelative().SetDelay(0.5f);
    Step(10);
    value = 10;
    Step(80);
    // The offset is added to the start read after the delay: 10 + 2, not 3 + 2. The 90 frames are
    // exactly 30 of delay and 60 of movement.
    EXPECT_EQ(value, 12);
}

TEST_F(TweenFixture, CallbacksRunInOrder) {
    Linear(1, 1.0f / 30).SetLoops(2).OnStart(Note("start")).OnStepComplete(Note("step")).OnComplete(Note("done"));
    Step(4);
    // Each loop lasts two frames; the last loop reports its step before the tween reports
    // completion.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "step", "step", "done"}));
    log.clear();
    // The value is already 1, so nothing moves, yet OnUpdate runs on each of the three frames, the
    // last included.
    Linear(1, 0.05f).OnUpdate(Note("update"));
    Step(5);
    EXPECT_EQ(log, (std::vector<std::string>(3, "update")));
}

TEST_F(TweenFixture, CallbacksMayStartAndKillTweensDuringTheUpdate) {
    float a = 0, b = 0, c = 0, d = 0, e = 0;
    Tween tb, te;
    // A's completion starts B: B waits for the next update.
    Float(a, 1, 0).OnComplete([&] { tb = Float(b, 1, 1.0f / 60).SetEase(Ease::Linear); });
    // C kills D (later in the list), E and itself on its first step.
    Tween tc = Float(c, 1, 1);
    Tween td = Float(d, 1, 1);
    te = Float(e, 1, 1);
    // The handles are captured by reference and all set before the first step. The callback runs
    // after the new value is written, hence `c` above 0 although its tween is killed.
    tc.OnUpdate([&] {
        td.Kill();
        te.Kill(true);
        tc.Kill();
    });
    Step();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(tb.IsActive());
    EXPECT_GT(c, 0);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(e, 1);
    EXPECT_FALSE(tc.IsActive() || td.IsActive() || te.IsActive());
    Step();
    EXPECT_EQ(b, 1);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenFixture, ACallbackThatCompletesItsOwnTweenEndsItOnce) {
    int completes = 0;
    Tween t;
    // `t` is assigned before the first step, so the callback finds its own tween. Completing from
    // within must not complete again when the update returns.
    t = Linear(1, 1).OnUpdate([&] { t.Complete(); }).OnComplete([&] { ++completes; });
    Step();
    EXPECT_EQ(value, 1);
    EXPECT_EQ(completes, 1);
    Step(100);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenFixture, KillAllFromACallbackAndUpdateFromACallbackAreSafe) {
    float other = 0;
    Linear(1, 1).OnUpdate([&] {
        tweens.Update(10, 10);  // ignored: no update inside an update
        tweens.KillAll();
    });
    Float(other, 1, 1);
    Step();
    EXPECT_EQ(other, 0);  // killed before its turn
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenFixture, ColourAndVectorTweensMoveEveryChannel) {
    Color c = Color::Clear();
    Vec2 v{1, 1};
    tweens.To([&] { return c; }, [&](Color x) { c = x; }, Color{1, 0.5f, 0.25f, 1}, 1).SetEase(Ease::Linear);
    tweens.To([&] { return v; }, [&](Vec2 x) { v = x; }, Vec2{3, -1}, 1).SetEase(Ease::Linear);
    Step(30);
    EXPECT_NEAR(c.r, 0.5f, 1e-4f);
    EXPECT_NEAR(c.g, 0.25f, 1e-4f);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
    EXPECT_NEAR(v.x, 2, 1e-4f);
    EXPECT_NEAR(v.y, 0, 1e-4f);
    Step(30);
    EXPECT_EQ(c, (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(v, (Vec2{3, -1}));
}

TEST_F(TweenFixture, DelayedCallFiresOnceAfterItsDelay) {
    int calls = 0;
    tweens.DelayedCall(0.5f, [&] { ++calls; });
    Step(29);
    EXPECT_EQ(calls, 0);
    Step();
    EXPECT_EQ(calls, 1);
    Step(60);
    EXPECT_EQ(calls, 1);
}

// The scene drives its tweens with its own clock: scaled by default, real on request.
TEST(TweenTimeTest, TimeScaleZeroStopsScaledTweensOnly) {
    testing_support::TestWorld w;
    Node& scaled = w.Create("scaled")->node();
    Node& real = w.Create("real")->node();
    DOLocalMoveX(w.scene.tweens(), scaled, 1, 1).SetEase(Ease::Linear);
    DOLocalMoveX(w.scene.tweens(), real, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
    w.scene.time().SetTimeScale(0);
    w.Step(30);
    EXPECT_EQ(scaled.localPosition().x, 0);
    EXPECT_NEAR(real.localPosition().x, 0.5f, 1e-4f);
    w.scene.time().SetTimeScale(2);
    // 15 frames are 0.25 s of real time and 0.5 s at double speed. The real tween had already
    // reached 0.5 while the scale was zero.
    w.Step(15);
    EXPECT_NEAR(scaled.localPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(real.localPosition().x, 0.75f, 1e-4f);
}

}  // namespace
