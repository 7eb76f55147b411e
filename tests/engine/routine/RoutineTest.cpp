/*
 * Runs small coroutines on a host behaviour, steps the world by counted frames and checks what the
 * coroutines left behind in a log or in flags. StartRoutine runs the body up to its first wait,
 * and the steps that follow resume it, so the expected values come from counting frames of 1/60 s.
 * The tests cover the frame, time and predicate waits, nesting, and the ways a routine can be
 * stopped. Locals captured by reference are shared between test and routine, which is how progress
 * shows from outside.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/routine/RoutineScheduler.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

struct Host : Behaviour {};

struct RoutineFixture : ::testing::Test {
    // Declared before the world and so destroyed after it, which keeps it valid for anything still
    // running when the world goes.
    std::vector<std::string> log;
    TestWorld w;
    Host* host = w.Create("host")->AddComponent<Host>();
};

TEST_F(RoutineFixture, RunsAtOnceToFirstWaitAndNeverResumesInTheSameFrame) {
    auto r = [&]() -> Routine {
        log.push_back("a");
        co_await NextFrame();
        log.push_back("b");
        co_await NextFrame();
        log.push_back("c");
    };
    RoutineHandle h = host->StartRoutine(r());
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(w.scene.routines().IsRunning(h));
    w.Step();
    EXPECT_EQ(log.size(), 2u);
    w.Step();
    EXPECT_EQ(log.size(), 3u);
    EXPECT_FALSE(w.scene.routines().IsRunning(h));
}

TEST_F(RoutineFixture, ScaledWaitsStopUnderTimeScaleZeroRealWaitsDoNot) {
    bool scaledDone = false, realDone = false;
    auto scaled = [&]() -> Routine {
        co_await Seconds(0.5f);
        scaledDone = true;
    };
    auto real = [&]() -> Routine {
        co_await RealSeconds(0.5f);
        realDone = true;
    };
    w.scene.time().SetTimeScale(0);
    host->StartRoutine(scaled());
    host->StartRoutine(real());
    w.Step(29);
    EXPECT_FALSE(realDone);
    w.Step(1);  // 30 frames = 0.5 s
    EXPECT_TRUE(realDone);
    w.Step(120);
    EXPECT_FALSE(scaledDone);
    w.scene.time().SetTimeScale(2);
    // The 150 frames at scale zero added nothing to the scaled wait, so the full half second is
    // still to come: at double speed 14 frames give 0.467 s, which is short of it.
    w.Step(14);
    EXPECT_FALSE(scaledDone);
    w.Step(1);  // 15 frames at double speed = 0.5 s of scaled time
    EXPECT_TRUE(scaledDone);
}

// 0.3 s is 18 frames, but neither 0.3 nor 1/60 is exact in binary. Adding up rounded frame times
// could fall just short and end the wait on frame 19.
TEST_F(RoutineFixture, SecondsEndOnTheExactFrame) {
    int frame = -1;
    auto r = [&]() -> Routine {
        co_await Seconds(0.3f);
        frame = int(w.scene.time().frameCount());
    };
    host->StartRoutine(r());
    w.Step(18);
    EXPECT_EQ(frame, 18);
}

TEST_F(RoutineFixture, UntilChecksOncePerFrame) {
    int checks = 0;
    bool flag = false, done = false;
    auto r = [&]() -> Routine {
        co_await Until([&] {
            ++checks;
            return flag;
        });
        done = true;
    };
    host->StartRoutine(r());
    w.Step(3);
    // Three steps give three checks, so starting the wait doesn't ask the predicate itself;
    // otherwise there would be four.
    EXPECT_EQ(checks, 3);
    flag = true;
    w.Step();
    EXPECT_TRUE(done);
}

TEST_F(RoutineFixture, NestedRoutinesRunToCompletionBeforeTheParentGoesOn) {
    auto child = [&](int n) -> Routine {
        for (int i = 0; i < n; ++i) {
            log.push_back("child" + std::to_string(i));
            co_await NextFrame();
        }
    };
    auto parent = [&]() -> Routine {
        log.push_back("start");
        co_await child(2);
        log.push_back("after");
        co_await child(0);  // finishes without waiting
        log.push_back("end");
    };
    host->StartRoutine(parent());
    EXPECT_EQ(log, (std::vector<std::string>{"start", "child0"}));
    w.Step();
    EXPECT_EQ(log.back(), "child1");
    // One frame carries everything that is left: the child ends, the parent goes on, child(0)
    // finishes without suspending, and "end" is logged.
    w.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"start", "child0", "child1", "after", "end"}));
}

// Reports the destruction of the coroutine frame it is a local of, even if the routine never got
// past its wait.
struct Tracker {
    bool* destroyed;
    ~Tracker() { *destroyed = true; }
};

TEST_F(RoutineFixture, StopByHandleAndByDestroyingTheOwnerDestroysTheFrames) {
    bool childFrameGone = false, ran = false;
    auto child = [&]() -> Routine {
        Tracker t{&childFrameGone};
        co_await Seconds(10);
        ran = true;
    };
    auto parent = [&]() -> Routine { co_await child(); };
    RoutineHandle h = host->StartRoutine(parent());
    w.Step();
    host->StopRoutine(h);
    EXPECT_TRUE(childFrameGone);
    EXPECT_FALSE(w.scene.routines().IsRunning(h));

    childFrameGone = false;
    host->StartRoutine(parent());
    w.scene.Destroy(&host->sceneObject());
    EXPECT_TRUE(childFrameGone);
    // Ten seconds are 600 frames, so 700 would let a surviving child finish and set ran.
    w.Step(700);
    EXPECT_FALSE(ran);
}

TEST_F(RoutineFixture, ARoutineMayStopItselfAndStartOthers) {
    RoutineHandle self;
    bool after = false, other = false;
    auto otherR = [&]() -> Routine {
        other = true;
        co_return;
    };
    auto r = [&]() -> Routine {
        co_await NextFrame();
        // Runs to its end inside this call, in the middle of the caller's own step.
        host->StartRoutine(otherR());
        // The handle was assigned when StartRoutine returned, a frame earlier. The stop lets the
        // current step run on to the next wait, and the line after that wait is never reached.
        host->StopRoutine(self);
        co_await NextFrame();
        after = true;
    };
    self = host->StartRoutine(r());
    w.Step(3);
    EXPECT_TRUE(other);
    EXPECT_FALSE(after);
    EXPECT_EQ(w.scene.routines().runningCount(), 0u);
}

}  // namespace
