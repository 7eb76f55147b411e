// Waits that compose: a completion latch fed by callbacks, WhenAll, WhenAny and a time limit
// on any of them, on the fixed 1/60 s clock.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/routine/Completion.h"
#include "engine/routine/Deadline.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/TimeLimitWait.h"
#include "engine/routine/WhenAllWait.h"
#include "engine/routine/WhenAnyWait.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Has no behaviour of its own; it serves as the owner of the routines.
struct Host : Behaviour {};

// Lives as a local inside a coroutine, so its destructor runs when the coroutine frame goes,
// whether the routine ended or was destroyed while suspended. The counter thus tells how many
// guarded frames exist. A copy would count down without having counted up, hence the deleted copy
// operations.
struct FrameGuard {
    int* alive;
    explicit FrameGuard(int* a) : alive(a) { ++*alive; }
    ~FrameGuard() { --*alive; }
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
};

struct ComposedWaitFixture : ::testing::Test {
    TestWorld w;
    // Uses w, so it has to be declared after it.
    Host* host = w.Create("host")->AddComponent<Host>();
    int frameDone = -1;  // frame on which the routine under test went on
    int frame() const { return int(w.scene.time().frameCount()); }
    void Mark() { frameDone = frame(); }
};

// --- Completion

TEST_F(ComposedWaitFixture, ACompletionResumesOnTheFirstLaterFrameAfterItsCallback) {
    std::function<void()> later;
    std::function<void()> atOnce;
    // The coroutine reaches its captures through the closure r, so r is a named local that lives
    // as long as the routine may resume; a temporary lambda would leave it dangling.
    auto r = [&]() -> Routine {
        Completion<> early;
        atOnce = early.callback();
        atOnce();  // completed before the wait: still a later frame, as with Until
        co_await early;
        EXPECT_EQ(frame(), 1);
        Completion<> done;
        later = done.callback();
        co_await done;
        Mark();
    };
    host->StartRoutine(r());
    // Frame 1 ends the first wait, and the second is still pending at frame 5. The callback comes
    // between frames 5 and 6, so the routine goes on in frame 6.
    w.Step(5);
    EXPECT_EQ(frameDone, -1);
    later();
    EXPECT_EQ(frameDone, -1) << "the routine resumes in the routine phase, not inside the callback";
    w.Step();
    EXPECT_EQ(frameDone, 6);
}

TEST_F(ComposedWaitFixture, ACompletionKeepsTheFirstValueAndItsCallbacksAreSafeLateOrTwice) {
    std::function<void(bool)> answer;
    std::vector<bool> got;
    auto r = [&]() -> Routine {
        Completion<bool> accepted;
        answer = accepted.callback();
        got.push_back(co_await accepted);
        // Reads the latch again after the wait, so a second answer that overwrote the first would
        // show up here as well.
        got.push_back(*accepted.value());
    };
    host->StartRoutine(r());
    // StartRoutine has already run the routine up to its co_await, which is why answer is set by
    // now.
    answer(true);
    answer(false);  // second answer: ignored
    w.Step();
    EXPECT_EQ(got, (std::vector<bool>{true, true}));
    answer(false);  // the routine and its latch are gone: nothing happens
    w.Step();
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(ComposedWaitFixture, ACallbackAfterTheOwnerIsDestroyedDoesNothing) {
    std::function<void()> callback;
    bool resumed = false;
    auto r = [&]() -> Routine {
        Completion<> done;
        callback = done.callback();
        co_await done;
        resumed = true;
    };
    host->StartRoutine(r());
    // Destroying the object destroys the suspended coroutine and the Completion inside it, while
    // the copy of the callback out here lives on and must cope with its latch being gone.
    w.scene.Destroy(&host->sceneObject());
    callback();
    callback();
    w.Step(3);
    EXPECT_FALSE(resumed);
}

// --- WhenAll

TEST_F(ComposedWaitFixture, WhenAllRunsItsBranchesSideBySideUntilTheLastIsOver) {
    std::function<void()> ready;
    std::vector<std::string> log;
    auto child = [&]() -> Routine {
        log.push_back("child starts at " + std::to_string(frame()));
        co_await Seconds(0.25f);  // 15 frames
        log.push_back("child ends at " + std::to_string(frame()));
    };
    auto r = [&]() -> Routine {
        Completion<> board;
        ready = board.callback();
        // Mixes the kinds of branch: a latch, a timer of 30 frames, a routine of 15 frames and a
        // single frame. The latch is completed after frame 40, long after the others, so it
        // decides the end.
        co_await WhenAll(board, Seconds(0.5f), child(), NextFrame());
        Mark();
    };
    host->StartRoutine(r());
    EXPECT_EQ(log, (std::vector<std::string>{"child starts at 0"})) << "a routine branch runs at once";
    w.Step(40);
    ready();
    w.Step(1);
    EXPECT_EQ(frameDone, 41) << "the completion came last";
    EXPECT_EQ(log.back(), "child ends at 15");

    frameDone = -1;
    // Calling r again makes a new latch, and ready now belongs to that one. Completed at once, it
    // leaves the timer as the slowest branch: from frame 41, 30 frames lead to 71. One after
    // another, the branches would take 30 + 15 + 1 frames.
    host->StartRoutine(r());
    ready();
    w.Step(30);
    EXPECT_EQ(frameDone, 71) << "half a second of scaled time, not the sum of the branches";
}

TEST_F(ComposedWaitFixture, WhenAllRemembersABranchThatWasOver) {
    bool flag = false;
    auto r = [&]() -> Routine {
        co_await WhenAll(Until([&] { return flag; }), Seconds(0.1f));
        Mark();
    };
    host->StartRoutine(r());
    // The condition holds for frame 1 alone, while the timer of 0.1 s needs 6 frames. Asked again
    // at frame 6, it would be false and the wait would not end.
    flag = true;
    w.Step();
    flag = false;  // over on frame 1; the wait does not ask again
    w.Step(10);
    EXPECT_EQ(frameDone, 6);
}

// --- WhenAny

TEST_F(ComposedWaitFixture, WhenAnyTellsWhichBranchEndedFirstAndDestroysTheOthers) {
    int branchFrames = 0;
    int loserResumes = 0;
    std::function<void()> answer;
    // Not a valid branch index, so a result that was not assigned cannot pass for one.
    size_t first = 99;
    auto slow = [&]() -> Routine {
        FrameGuard guard(&branchFrames);
        for (;;) {
            co_await NextFrame();
            ++loserResumes;
        }
    };
    auto r = [&]() -> Routine {
        Completion<> answered;
        answer = answered.callback();
        // The result is the position in the argument list: slow() is 0, the latch 1, the timer 2.
        // slow() loops forever and the timer needs 300 frames, so the latch wins.
        first = co_await WhenAny(slow(), answered, RealSeconds(5));
        EXPECT_EQ(branchFrames, 0) << "the losing routine is gone when the awaiting one goes on";
        Mark();
    };
    host->StartRoutine(r());
    w.Step(10);
    EXPECT_EQ(branchFrames, 1);
    answer();
    w.Step();
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(frameDone, 11);
    // Taken after the deciding frame, in which the losing routine may still have had its turn;
    // from here on the count must stand still.
    const int resumes = loserResumes;
    w.Step(5);
    EXPECT_EQ(loserResumes, resumes);
}

TEST_F(ComposedWaitFixture, WhenAnyPrefersTheLowerIndexOnATie) {
    size_t first = 99;
    auto r = [&]() -> Routine { first = co_await WhenAny(Seconds(0.1f), NextFrame(), Seconds(0.1f)); };
    host->StartRoutine(r());
    w.Step();
    EXPECT_EQ(first, 1u);
    auto tie = [&]() -> Routine { first = co_await WhenAny(Seconds(0.1f), Seconds(0.1f)); };
    // Both timers end in the same frame, six after this start. The previous part left first at 1,
    // so a 0 can come only from this wait.
    host->StartRoutine(tie());
    w.Step(6);
    EXPECT_EQ(first, 0u);
}

// --- time limits

struct LimitCase {
    // Becomes part of the test's name, so gtest needs it to be unique and made of letters, digits
    // and underscores.
    const char* name;
    float timeScale;
    bool realLimit;
    int completeAtFrame;  // -1: never
    WaitOutcome expected;
    int resumedAtFrame;
};

// gtest finds this by argument-dependent lookup and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

// TEST_P needs a fixture that is a Test and also gives access to a parameter; the base supplies
// the first, the interface the second.
struct TimeLimit : ComposedWaitFixture, ::testing::WithParamInterface<LimitCase> {};

TEST_P(TimeLimit, EndsWithTheWaitOrTheLimitWhicheverComesFirst) {
    const LimitCase c = GetParam();
    w.scene.time().SetTimeScale(c.timeScale);
    std::function<void()> complete;
    WaitOutcome outcome{};
    auto r = [&]() -> Routine {
        Completion<> done;
        complete = done.callback();
        if (c.realLimit)
            outcome = co_await WithTimeLimit(done, RealSeconds(1));
        else
            outcome = co_await WithTimeLimit(done, Seconds(1));
        Mark();
    };
    host->StartRoutine(r());
    // Before the step, f is the number of the frame about to run, so a completion at f resumes the
    // routine in frame f itself. The bound of 200 ends the loop if the routine does not come back.
    for (int f = 1; f <= 200 && frameDone < 0; ++f) {
        if (f == c.completeAtFrame) complete();
        w.Step();
    }
    EXPECT_EQ(outcome, c.expected);
    EXPECT_EQ(frameDone, c.resumedAtFrame);
}

// One second is 60 frames at time scale 1 and 30 at scale 2. At scale 0 scaled time stands still,
// so only the completion at 150 can end that wait, while a real limit still runs out at 60. With
// both due in frame 60, the wait takes precedence over the limit.
INSTANTIATE_TEST_SUITE_P(
    ScaledAndReal, TimeLimit,
    ::testing::Values(LimitCase{"ScaledFinishesInTime", 1, false, 30, WaitOutcome::Finished, 30},
                      LimitCase{"ScaledTimesOutOnTheExactFrame", 1, false, -1, WaitOutcome::TimedOut, 60},
                      LimitCase{"BothOnOneFrameCountsAsFinished", 1, false, 60, WaitOutcome::Finished, 60},
                      LimitCase{"ScaledLimitRunsAtDoubleSpeed", 2, false, -1, WaitOutcome::TimedOut, 30},
                      LimitCase{"ScaledLimitWaitsUnderTimeScaleZero", 0, false, 150, WaitOutcome::Finished, 150},
                      LimitCase{"RealLimitIgnoresTimeScaleZero", 0, true, -1, WaitOutcome::TimedOut, 60}),
    [](const ::testing::TestParamInfo<LimitCase>& param) { return std::string(param.param.name); });

TEST_F(ComposedWaitFixture, ADeadlineSharedByTwoWaitsGivesTheSecondWhatIsLeft) {
    bool servicesUp = false;
    std::vector<WaitOutcome> outcomes;
    std::vector<int> frames;
    auto r = [&]() -> Routine {
        // Fixes a point in time, frame 60, instead of a duration. The first wait ends at 40, which
        // leaves the second 20 frames; a fresh limit of one second would have let it run to frame
        // 100.
        const Deadline limit = Deadline::After(w.scene.time(), Seconds(1));
        outcomes.push_back(co_await WithTimeLimit(WhenAll(Until([&] { return servicesUp; }), NextFrame()), limit));
        frames.push_back(frame());
        outcomes.push_back(co_await WithTimeLimit(Until([] { return false; }), limit));
        frames.push_back(frame());
        outcomes.push_back(co_await WithTimeLimit(NextFrame(), limit));  // already passed: still a frame
        frames.push_back(frame());
        co_await limit;  // alone, like any wait: a later frame
        frames.push_back(frame());
    };
    host->StartRoutine(r());
    // The flag is set after frame 39 and seen in frame 40. The 30 further steps reach frame 69,
    // enough for the last wait at 62.
    w.Step(39);
    servicesUp = true;
    w.Step(30);
    EXPECT_EQ(outcomes,
              (std::vector<WaitOutcome>{WaitOutcome::Finished, WaitOutcome::TimedOut, WaitOutcome::Finished}));
    EXPECT_EQ(frames, (std::vector<int>{40, 60, 61, 62}));
}

TEST_F(ComposedWaitFixture, ATimeLimitCutsANestedRoutineShortAndDestroysIt) {
    int frames = 0;
    bool childFinished = false;
    auto grandchild = [&]() -> Routine {
        FrameGuard guard(&frames);
        co_await Seconds(10);
    };
    auto child = [&]() -> Routine {
        FrameGuard guard(&frames);
        co_await grandchild();
        childFinished = true;
    };
    WaitOutcome outcome{};
    auto r = [&]() -> Routine {
        outcome = co_await WithTimeLimit(child(), Seconds(0.5f));
        // Checked inside the awaiting routine: child and grandchild must be gone before it goes
        // on, not some time later.
        EXPECT_EQ(frames, 0);
        Mark();
    };
    host->StartRoutine(r());
    // Both nested routines have already started within StartRoutine, each holding one guard.
    EXPECT_EQ(frames, 2);
    w.Step(30);
    EXPECT_EQ(outcome, WaitOutcome::TimedOut);
    EXPECT_EQ(frameDone, 30);
    EXPECT_FALSE(childFinished);
}

TEST_F(ComposedWaitFixture, StoppingARoutineDestroysTheRoutinesItsWaitRuns) {
    int frames = 0;
    std::function<void()> late;
    auto branch = [&]() -> Routine {
        FrameGuard guard(&frames);
        co_await Seconds(10);
    };
    auto r = [&]() -> Routine {
        Completion<> done;
        late = done.callback();
        // Puts one branch directly under the outer wait and one a level deeper, so stopping has to
        // reach through nested waits.
        co_await WhenAll(branch(), WhenAny(branch(), done));
    };
    RoutineHandle h = host->StartRoutine(r());
    w.Step(3);
    EXPECT_EQ(frames, 2);
    host->StopRoutine(h);
    // No step in between: the frames are destroyed within StopRoutine itself.
    EXPECT_EQ(frames, 0);
    late();
    w.Step(2);
    EXPECT_EQ(w.scene.routines().runningCount(), 0u);
}

TEST_F(ComposedWaitFixture, ABranchMayStopTheRoutineThatWaitsForIt) {
    RoutineHandle self;
    bool after = false;
    int frames = 0;
    auto branch = [&]() -> Routine {
        // Waits a frame first, because the branch already runs inside StartRoutine, before self
        // has been assigned.
        co_await NextFrame();
        // Asks for the end of the routine whose wait runs this very branch. The branch is still
        // executing, so its frame has to survive until it suspends at the next co_await.
        host->StopRoutine(self);
        co_await NextFrame();
    };
    auto r = [&]() -> Routine {
        FrameGuard guard(&frames);
        co_await WhenAll(branch(), Seconds(1));
        after = true;
    };
    self = host->StartRoutine(r());
    w.Step(3);
    EXPECT_FALSE(after);
    // The guard sits in the waiting routine, so 0 means that its frame was destroyed and not
    // merely left suspended.
    EXPECT_EQ(frames, 0);
    EXPECT_FALSE(w.scene.routines().IsRunning(self));
}

}  // namespace
