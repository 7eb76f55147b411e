// Stopping is total: however many routines an owner has, stopping them (directly, or by
// destroying the behaviour that owns them) destroys every frame, and none resumes afterwards.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/routine/RoutineScheduler.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// What the routines of one owner did: frames still alive, and resumptions after the stop.
struct Tally {
    // Kept by FrameGuard: up when a routine's body starts, down when its frame is destroyed.
    int alive = 0;
    int resumedAfterStop = 0;
    // Set by the test once the stop is done; resumptions before that are legitimate and not
    // counted.
    bool stopped = false;
};

struct FrameGuard {
    Tally* tally;
    explicit FrameGuard(Tally* t) : tally(t) { ++tally->alive; }
    ~FrameGuard() { --tally->alive; }
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
};

// Does not return by itself, so alive can fall only when the frame is destroyed. The frame keeps
// the bare pointer, so the tally has to outlive it.
Routine Forever(Tally* tally) {
    FrameGuard guard(tally);
    for (;;) {
        co_await NextFrame();
        if (tally->stopped) ++tally->resumedAfterStop;
    }
}

struct Host : Behaviour {};

// Destroys another object from its own routine, in the routine phase of the next frame.
struct Destroyer : Behaviour {
    // Read in the frame after Start, so it can be filled in after AddComponent as long as no step
    // comes in between.
    SceneObject* target = nullptr;
    void Start() override { StartRoutine(DestroyNextFrame()); }
    Routine DestroyNextFrame() {
        co_await NextFrame();
        scene().Destroy(target);
    }
};

enum class Way { SchedulerStopAll, DestroyOutsideFrame, DestroyFromRoutine, DestroyParentObject };

struct StopCase {
    int count;
    Way way;
};

// The result is used as a test name, so it sticks to letters, digits and underscores: {3,
// Way::DestroyParentObject} gives DestroyParentObject_3Routines.
std::string CaseName(const StopCase& c) {
    const char* way = "";
    switch (c.way) {
        case Way::SchedulerStopAll:
            way = "SchedulerStopAll";
            break;
        case Way::DestroyOutsideFrame:
            way = "DestroyOutsideFrame";
            break;
        case Way::DestroyFromRoutine:
            way = "DestroyFromAnotherRoutine";
            break;
        case Way::DestroyParentObject:
            way = "DestroyParentObject";
            break;
    }
    return std::string(way) + "_" + std::to_string(c.count) + "Routines";
}

void PrintTo(const StopCase& c, std::ostream* os) { *os << CaseName(c); }

std::string Name(const ::testing::TestParamInfo<StopCase>& info) { return CaseName(info.param); }

// Four ways times ten counts make 40 cases; small counts, odd and even, bring out an entry skipped
// while the list shrinks.
std::vector<StopCase> AllCases() {
    std::vector<StopCase> cases;
    for (Way way : {Way::SchedulerStopAll, Way::DestroyOutsideFrame, Way::DestroyFromRoutine, Way::DestroyParentObject})
        for (int n = 1; n <= 10; ++n) cases.push_back({n, way});
    return cases;
}

struct RoutineStop : ::testing::TestWithParam<StopCase> {
    Tally owned, other;  // outlive the world: frames still running at the end report here
    TestWorld w;
};

TEST_P(RoutineStop, StopsEveryRoutineOfTheOwnerAndNoOther) {
    const StopCase c = GetParam();
    SceneObject* parent = w.Create("parent");
    // Hangs under parent, so destroying parent has to take the host and its routines along; the
    // bystander is at the root and stays.
    Host* host = w.Create("host", &parent->node())->AddComponent<Host>();
    Host* bystander = w.Create("bystander")->AddComponent<Host>();
    // Another owner's routines before and after, so removal shifts the list under the walk.
    bystander->StartRoutine(Forever(&other));
    for (int i = 0; i < c.count; ++i) host->StartRoutine(Forever(&owned));
    // Starts at 1 because the bystander already has one routine from before the loop above, so
    // both owners end up with c.count.
    for (int i = 1; i < c.count; ++i) bystander->StartRoutine(Forever(&other));
    w.Step();
    ASSERT_EQ(owned.alive, c.count);

    switch (c.way) {
        case Way::SchedulerStopAll:
            w.scene.routines().StopAll(host);
            break;
        case Way::DestroyOutsideFrame:
            w.scene.Destroy(&host->sceneObject());
            break;
        case Way::DestroyParentObject:
            w.scene.Destroy(parent);
            break;
        // Here the host's routines end while the scheduler is in the middle of running routines,
        // unlike the cases above.
        case Way::DestroyFromRoutine: {
            Destroyer* d = w.Create("destroyer")->AddComponent<Destroyer>();
            d->target = &host->sceneObject();
            w.Step(2);  // Start, then the routine phase of the next frame
            break;
        }
    }
    owned.stopped = true;
    EXPECT_EQ(owned.alive, 0) << "every frame of the owner is destroyed at once";
    // Only the bystander's routines remain. In the case with the destroyer, its own routine has
    // finished too and must not be counted.
    EXPECT_EQ(w.scene.routines().runningCount(), size_t(c.count));

    // Gives a leftover routine three chances to resume and show itself in resumedAfterStop.
    w.Step(3);
    EXPECT_EQ(owned.resumedAfterStop, 0);
    EXPECT_EQ(other.alive, c.count) << "the other owner's routines go on";
    EXPECT_EQ(w.scene.routines().runningCount(), size_t(c.count));
}

INSTANTIATE_TEST_SUITE_P(OneToTen, RoutineStop, ::testing::ValuesIn(AllCases()), Name);

// A frame whose destructor starts a routine for the same owner, or stops another routine,
// while its owner's routines are being stopped.
struct StopFixture : ::testing::Test {
    // Declared before the world and so destroyed after it: frames that die with the world still
    // count down here.
    Tally tally, others;
    // Only the addresses matter, as keys that tell the owners apart.
    int owner = 0, otherOwner = 0;
    TestWorld w;
    RoutineScheduler& routines = w.scene.routines();
};

struct StartsOnDestroy {
    RoutineScheduler* routines;
    const void* owner;
    Tally* tally;
    // Runs while StopAll is destroying the frame, so the scheduler is entered again in the middle
    // of its own work.
    ~StartsOnDestroy() { routines->Start(Forever(tally), owner); }
};

struct StopsOnDestroy {
    RoutineScheduler* routines;
    // A pointer, because the victim is started, and its handle assigned, after this frame already
    // exists.
    RoutineHandle* victim;
    ~StopsOnDestroy() { routines->Stop(*victim); }
};

TEST_F(StopFixture, ARoutineStartedByADyingFrameIsStoppedToo) {
    auto r = [&]() -> Routine {
        StartsOnDestroy starter{&routines, &owner, &tally};
        co_await Seconds(100);
    };
    routines.Start(r(), &owner);
    routines.Start(Forever(&tally), &owner);
    // Destroying the first frame starts one more Forever for the same owner. A single pass over
    // the routines known at the beginning would leave that one alive, and tally.alive would be 1.
    routines.StopAll(&owner);
    EXPECT_EQ(tally.alive, 0);
    EXPECT_EQ(routines.runningCount(), 0u);
}

TEST_F(StopFixture, ADyingFrameMayStopAnotherRoutine) {
    RoutineHandle victim;
    auto r = [&]() -> Routine {
        StopsOnDestroy stopper{&routines, &victim};
        co_await Seconds(100);
    };
    routines.Start(r(), &owner);
    for (int i = 0; i < 3; ++i) routines.Start(Forever(&others), &otherOwner);
    victim = routines.Start(Forever(&others), &otherOwner);
    // Comes after the victim, so the victim disappears from between the owner's two routines while
    // they are being stopped, and this last one must still be found.
    routines.Start(Forever(&tally), &owner);
    routines.StopAll(&owner);
    EXPECT_EQ(tally.alive, 0);
    // Four routines of the other owner were started, and the victim is the only one to go.
    EXPECT_EQ(others.alive, 3);
    EXPECT_FALSE(routines.IsRunning(victim));
    w.Step(2);
    EXPECT_EQ(routines.runningCount(), 3u);
}

TEST_F(StopFixture, APredicateThatStopsItsOwnRoutineEndsItWithoutResuming) {
    RoutineHandle self;
    bool after = false;
    auto r = [&]() -> Routine {
        FrameGuard guard(&tally);
        co_await Until([&] {
            // Stops the routine from inside the condition that it is waiting on. The true that
            // follows would normally resume it and must then have no effect.
            routines.StopAll(&owner);
            return true;
        });
        after = true;
    };
    self = routines.Start(r(), &owner);
    w.Step();
    EXPECT_FALSE(after);
    EXPECT_EQ(tally.alive, 0);
    EXPECT_FALSE(routines.IsRunning(self));
}

TEST_F(StopFixture, StopEverythingLeavesNothing) {
    // Five routines have an owner and five have none; StopAll(&owner) would reach only the first
    // five.
    for (int i = 0; i < 10; ++i) routines.Start(Forever(&tally), i % 2 ? &owner : nullptr);
    routines.StopEverything();
    EXPECT_EQ(tally.alive, 0);
    EXPECT_EQ(routines.runningCount(), 0u);
}

}  // namespace
