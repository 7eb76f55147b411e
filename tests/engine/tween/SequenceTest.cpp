/*
 * Checks how sequences place tweens, callbacks and pauses on a timeline and play them. The fixture
 * steps a TweenManager by hand at a fixed rate and counts frames, while each named part notes its
 * value and the frames it starts and ends on. The tests then compare those notes with times worked
 * out from the timeline. Loops, nesting, and killing or completing from outside or from within a
 * callback are covered the same way.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

// At 60 steps a second a time on the timeline becomes a frame number by multiplying by 60: 0.25 s
// is frame 15.
constexpr float kStep = 1.0f / 60.0f;

struct SequenceFixture : ::testing::Test {
    TweenManager tweens;
    // The tweens keep pointers to these values, which holds because a std::map never moves its
    // elements when others are added.
    std::map<std::string, float> values;
    std::map<std::string, int> startFrame, endFrame;
    int frame = 0;

    // A linear 0 -> 1 tween of values[name] that notes the frames it starts and ends on.
    Tween Part(const std::string& name, float duration) {
        values[name] = -1;  // untouched
        float* v = &values[name];
        // The getter turns the untouched mark of -1 into 0, so a part starts from 0 while a value
        // still at -1 proves that its setter never ran.
        return tweens.To([v] { return *v < 0 ? 0.0f : *v; }, [v](float x) { *v = x; }, 1, duration)
            .SetEase(Ease::Linear)
            .OnStart([this, name] { startFrame[name] = frame; })
            .OnComplete([this, name] { endFrame[name] = frame; });
    }
    std::function<void()> Mark(const std::string& name) {
        return [this, name] { endFrame[name] = frame; };
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Counted before the update, so callbacks during the first update note frame 1.
            ++frame;
            tweens.Update(kStep, kStep);
        }
    }
};

TEST_F(SequenceFixture, PlacesAppendJoinInsertIntervalAndCallbacksOnItsTimeline) {
    Sequence s = tweens.CreateSequence();
    s.Append(Part("a", 1))               // 0    .. 1
        .Join(Part("b", 0.5f))           // 0    .. 0.5
        .Append(Part("c", 0.5f))         // 1    .. 1.5
        .Insert(0.25f, Part("d", 0.5f))  // 0.25 .. 0.75
        .AppendInterval(0.5f)            // 1.5  .. 2
        .Join(Part("e", 0.25f))          // 1.5  .. 1.75: with the interval's start
        .InsertCallback(0.5f, Mark("half"))
        .AppendCallback(Mark("end"))
        .OnComplete(Mark("sequence"));
    EXPECT_FLOAT_EQ(s.Duration(), 2);

    Step(45);  // 0.75 s
    EXPECT_NEAR(values["a"], 0.75f, 1e-4f);
    EXPECT_EQ(values["b"], 1);
    EXPECT_EQ(values["d"], 1);
    EXPECT_EQ(values["c"], -1);  // not started: never written
    Step(75);

    // A part starts on the frame that reaches its time: d at 0.25 s on frame 15, c at 1 s on frame
    // 60. Those at 0 start on frame 1, the first update there is.
    const std::map<std::string, int> starts{{"a", 1}, {"b", 1}, {"d", 15}, {"c", 60}, {"e", 90}};
    const std::map<std::string, int> ends{{"b", 30}, {"half", 30}, {"d", 45},    {"a", 60},
                                          {"c", 90}, {"e", 105},   {"end", 120}, {"sequence", 120}};
    EXPECT_EQ(startFrame, starts);
    EXPECT_EQ(endFrame, ends);
    for (auto& [name, v] : values) EXPECT_EQ(v, 1) << name;
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceFixture, PrependAndDelaysPushTweensLater) {
    Sequence s = tweens.CreateSequence();
    // Prepend moves a back by b's 0.25 s. The delay of c counts as part of its length, so c is
    // appended at 0.75 but begins at 1.25.
    s.Append(Part("a", 0.5f)).Prepend(Part("b", 0.25f)).Append(Part("c", 0.25f).SetDelay(0.5f));
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);  // b 0..0.25, a 0.25..0.75, c 1.25..1.5
    Step(90);
    EXPECT_EQ(startFrame, (std::map<std::string, int>{{"b", 1}, {"a", 15}, {"c", 75}}));
    EXPECT_EQ(endFrame, (std::map<std::string, int>{{"b", 15}, {"a", 45}, {"c", 90}}));
}

// A tween that takes a value over from an earlier one reads its start once that one landed,
// whichever order they were added in.
TEST_F(SequenceFixture, AHandOverReadsTheValueTheEarlierTweenLandedOn) {
    for (bool insertLaterFirst : {false, true}) {
        SCOPED_TRACE(insertLaterFirst);
        float y = 0, startOfFall = -100;
        // Both tweens are made while y is 0, so a start value read at creation would make the fall
        // begin at 0 instead of 3.
        auto rise = tweens.To([&] { return y; }, [&](float v) { y = v; }, 3, 0.4f).SetEase(Ease::OutCubic);
        auto fall = tweens.To([&] { return y; }, [&](float v) { y = v; }, -15, 0.8f).SetEase(Ease::InQuad);
        fall.OnStart([&] { startOfFall = y; });
        Sequence s = tweens.CreateSequence();
        if (insertLaterFirst) {
            s.Insert(0.4f, fall).Insert(0, rise);
        } else {
            s.Append(rise).Append(fall);
        }
        // 0.4 s is 24 frames: the same update lands the rise and starts the fall, so the rise has
        // to be applied first.
        Step(24);
        EXPECT_EQ(startOfFall, 3);
        Step(48);
        EXPECT_EQ(y, -15);
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(SequenceFixture, ANestedTweenPlaysItsOwnLoopsInsideTheSequence) {
    Sequence s = tweens.CreateSequence();
    s.Append(Part("a", 0.5f).SetLoops(2, LoopType::Yoyo)).Append(Part("b", 0.5f));
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    // 0.75 s is one full pass of 0.5 s and half of the way back.
    Step(45);
    EXPECT_NEAR(values["a"], 0.5f, 1e-4f);  // on its way back
    Step(15);
    EXPECT_EQ(values["a"], 0);
    EXPECT_EQ(startFrame["b"], 60);
}

TEST_F(SequenceFixture, RestartLoopsRewindAndRunCallbacksEveryLoop) {
    int calls = 0, partEnds = 0, ends = 0;
    float v = 5;
    Sequence s = tweens.CreateSequence();
    s.Append(tweens.To([&] { return v; }, [&](float x) { v = x; }, 10, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
         ++partEnds;
     }))
        .InsertCallback(0.25f, [&] { ++calls; })
        .SetLoops(3)
        .OnComplete([&] { ++ends; });
    Step(40);  // a third into the second loop: rewound to 5, then on
    // 40 frames are one loop of 30 and 10 more, a third of the way from 5 to 10. Without the
    // rewind the second loop would start at 10 and stay there.
    EXPECT_NEAR(v, 5 + 5.0f / 3, 1e-3f);
    EXPECT_EQ(calls, 1);  // the second loop's is due at 0.25 s into it
    Step(5);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(partEnds, 1);
    // 90 frames in all, three loops of 0.5 s: callbacks and part completions ran once per loop,
    // the sequence's own completion once.
    Step(45);
    EXPECT_EQ(v, 10);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(partEnds, 3);
    EXPECT_EQ(ends, 1);
}

TEST_F(SequenceFixture, YoyoLoopsPlayTheTimelineBackwards) {
    Sequence s = tweens.CreateSequence();
    s.Append(Part("a", 0.5f)).Append(Part("b", 0.5f)).SetLoops(2, LoopType::Yoyo);
    Step(75);  // 1.25 s: a quarter back through b
    EXPECT_EQ(values["a"], 1);
    EXPECT_NEAR(values["b"], 0.5f, 1e-4f);
    // 1.75 s is 0.75 s into the way back, so the playhead stands at 0.25 s, halfway through a.
    Step(30);
    EXPECT_EQ(values["b"], 0);
    EXPECT_NEAR(values["a"], 0.5f, 1e-4f);
    Step(15);
    EXPECT_EQ(values["a"], 0);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceFixture, EndlessSequenceRunsUntilKilledById) {
    int ends = 0;
    Tween part = Part("a", 0.5f);
    tweens.CreateSequence().Append(part).SetLoops(-1).SetId("hand").OnComplete([&] { ++ends; });
    // 10 s, or 20 loops, without reaching an end.
    Step(600);
    EXPECT_TRUE(tweens.IsTweening("hand"));
    EXPECT_TRUE(part.IsActive());
    // Counts the sequence alone, not the part that dies with it. A plain kill doesn't run
    // OnComplete.
    EXPECT_EQ(tweens.Kill("hand"), 1);
    EXPECT_FALSE(part.IsActive());
    Step();
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(SequenceFixture, NestedTweensAreDrivenByTheSequenceOnly) {
    Tween part = Part("a", 1);
    Sequence s = tweens.CreateSequence().Append(part);
    EXPECT_EQ(tweens.activeCount(), 1);  // the sequence; its part does not run alone
    Step(30);
    // None of these may touch a part owned by a sequence: otherwise it would stop at 0.5 or jump
    // to 1 while the timeline went on.
    part.Kill();
    part.Pause();
    part.Complete();
    EXPECT_NEAR(values["a"], 0.5f, 1e-4f);
    Step(30);
    EXPECT_EQ(values["a"], 1);
    EXPECT_EQ(endFrame["a"], 60);
}

TEST_F(SequenceFixture, CompleteLandsEveryPartAndRunsThePendingCallbacks) {
    int calls = 0, ends = 0;
    Sequence s = tweens.CreateSequence();
    s.Append(Part("a", 1)).Append(Part("b", 1)).InsertCallback(1.5f, [&] { ++calls; }).OnComplete([&] { ++ends; });
    Step(10);
    s.Complete();
    EXPECT_EQ(values["a"], 1);
    EXPECT_EQ(values["b"], 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ends, 1);
    // The sequence is already over, so neither call may run the completion a second time.
    s.Complete();
    s.Kill(true);
    EXPECT_EQ(ends, 1);
}

TEST_F(SequenceFixture, ACallbackThatKillsItsSequenceStopsItThere) {
    Sequence s = tweens.CreateSequence();
    // The callback and the part both sit at time 0, and the callback comes first, so the part must
    // not even start.
    s.AppendCallback([&] { s.Kill(); }).Append(Part("a", 1));
    Step(5);
    EXPECT_EQ(values["a"], -1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceFixture, ACallbackThatCompletesItsSequenceIsNotUndone) {
    int ends = 0;
    Sequence s = tweens.CreateSequence();
    s.Append(Part("a", 1)).InsertCallback(0.5f, [&] { s.Complete(); }).Join(Part("b", 2)).OnComplete([&] { ++ends; });
    Step(30);
    // The callback fires in the middle of an update at 0.5 s. If that update went on afterwards,
    // it would write 0.5 over the landed value of a.
    EXPECT_EQ(values["a"], 1);
    EXPECT_EQ(values["b"], 1);
    EXPECT_EQ(ends, 1);
}

TEST_F(SequenceFixture, SequencesNestInSequences) {
    Sequence inner = tweens.CreateSequence();
    inner.Append(Part("b", 0.5f)).Append(Part("c", 0.5f)).SetLoops(2);
    Sequence outer = tweens.CreateSequence();
    outer.Append(Part("a", 0.5f)).Append(inner);
    // The inner sequence counts with its loops: 0.5 + 2 * 1 = 2.5.
    EXPECT_FLOAT_EQ(outer.Duration(), 2.5f);
    Step(150);
    // Starts are noted for the first loop only: a second OnStart would have moved b from 30 to 90.
    EXPECT_EQ(startFrame, (std::map<std::string, int>{{"a", 1}, {"b", 30}, {"c", 60}}));
    EXPECT_EQ(endFrame["c"], 150);
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(SequenceFixture, ItemsAreRefusedOnceTheSequenceOrTheTweenHasStarted) {
    std::vector<std::string> warnings;
    int sink = Log::AddSink([&](LogLevel, std::string_view m) { warnings.emplace_back(m); });
    Log::SetEcho(false);
    Tween running = Part("a", 1);
    Step();
    Sequence s = tweens.CreateSequence();
    s.Append(running);
    EXPECT_EQ(s.Duration(), 0);
    s.Append(Part("b", 1));
    Step();
    s.Append(Part("c", 1)).AppendInterval(1);
    EXPECT_EQ(s.Duration(), 1);
    // One warning for the running tween, one for the late Append and one for the late interval.
    EXPECT_EQ(warnings.size(), 3u);
    Log::SetEcho(true);
    // The sink refers to the local vector, so it must be removed before the test returns.
    Log::RemoveSink(sink);
}

}  // namespace
