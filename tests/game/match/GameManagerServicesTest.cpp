// The game manager with the outside services: start-up bounded by one shared timeout when a
// service never answers, the platform check and the analytics backend's readiness, the
// first-launch events and the queue of early analytics events.
#include <gtest/gtest.h>

#include <algorithm>

#include "../scene/GamePlayWorld.h"
#include "../services/FakeServices.h"
#include "game/ads/AdManager.h"
#include "game/foundation/Consts.h"
#include "game/services/AnalyticsHelper.h"
#include "game/services/RemoteConfigure.h"

namespace {

using Quarn::GameState;
using testing_support::FakeServices;
using testing_support::GamePlayWorld;
using testing_support::ScopedServices;
using Vantor::Analytics::AnalyticsHelper;

// Seconds of scene time at which play starts, or -1.
float SecondsUntilPlaying(GamePlayWorld& g, int maxFrames = 60 * 15) {
    // The frame count only tells success from failure. The value returned is the scene clock, so
    // time stepped before the call counts too: a test that first steps 9.9 s still compares the
    // result with 10 plus the fixed part. The default limit of 900 frames is 15 s at 60 frames a
    // second, enough to outlast one ten-second timeout.
    return g.StepUntilPlaying(maxFrames) > 0 ? g.w.scene.time().timeSinceLevelLoad() : -1;
}

// Three rows silence one service and the last silences them all. The same upper bound holds for
// that last row, so waits that added up, giving 20 s or more, would fail it.
TEST(GameManagerServices, AServiceThatNeverAnswersHoldsStartUpForTheSharedTenSecondsOnly) {
    struct Case {
        const char* silent;
        bool dependencies, fetch, ads;
    };
    const Case cases[] = {{"analytics backend", false, true, true},
                          {"remote fetch", true, false, true},
                          {"ad set-up", true, true, false},
                          {"all of them", false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.silent);
        ScopedServices services;
        // The answers are set before the world is built, so they already hold when the game first
        // asks.
        services.fake->answerDependencies = c.dependencies;
        services.fake->answerFetch = c.fetch;
        services.fake->answerAds = c.ads;
        engine::MemoryPreferenceStore store;
        GamePlayWorld g(store);
        // This stops just short of the timeout: the manager must still be in start-up, and its
        // first wait must not have reported its end.
        g.w.StepSeconds(9.9f);
        ASSERT_EQ(g.gm()->pState(), GameState::StartUp);
        EXPECT_EQ(g.LogIndex("Finished waiting for AdManager"), -1);
        // Both waits end together at the timeout; the board build, the last second of the
        // progress bar, the half-second pause and the transition follow: about 1.9 s.
        float playing = SecondsUntilPlaying(g);
        ASSERT_GT(playing, 0);
        EXPECT_GT(playing, 10 + 1.8f);
        EXPECT_LT(playing, 10 + 2.1f);
        // LogIndex gives -1 for a line that was not logged, so this also fails when the AOA line
        // is absent.
        EXPECT_GT(g.LogIndex("Finished waiting for AOA"), g.LogIndex("Finished waiting for AdManager"));
    }
}

// With app-open ads switched on but no network able to load one, nothing is waited for either.
TEST(GameManagerServices, ServicesThatAnswerLetStartUpFinishInUnderTwoSeconds) {
    ScopedServices services;
    engine::MemoryPreferenceStore store;
    GamePlayWorld g(store);
    float playing = SecondsUntilPlaying(g);
    // These bounds are the timeout test's without its ten seconds: the same fixed part of start-up
    // remains, and no wait adds to it.
    EXPECT_GT(playing, 1.8f);
    EXPECT_LT(playing, 2.1f);
    EXPECT_TRUE(g.gm()->firebaseReadyToUse());
    EXPECT_TRUE(Vantor::Ads::AdManager::Instance()->HasInitialized());
    EXPECT_TRUE(Quarn::RemoteConfigure::Instance()->hasFetched());
    EXPECT_GE(g.LogIndex("Firebase is ready to use"), 0);
    EXPECT_GE(g.LogIndex("Is Play Service Available:  0"), 0);
}

// The first two rows fail at the platform check, by an exception or a non-zero code. The third
// passes that check with code 0 and fails at the backend's own status.
TEST(GameManagerServices, UnavailablePlatformOrBackendLeavesAnalyticsQueueing) {
    struct Case {
        const char* name;
        bool throwing;
        int code;
        Quarn::DependencyStatus status;
        const char* logged;
    };
    const Case cases[] = {
        {"check throws", true, 0, Quarn::DependencyStatus::Available,
         "IsPlayServiceAvailable Exception:  no services bridge"},
        {"services missing", false, 1, Quarn::DependencyStatus::Available, "Is Play Service Available:  1"},
        {"backend fails", false, 0, Quarn::DependencyStatus::UnavailableMissing,
         "Could not resolve all Firebase dependencies: UnavailableMissing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedServices services;
        services.fake->playServicesThrow = c.throwing;
        services.fake->playServicesCode = c.code;
        services.fake->dependencyStatus = c.status;
        engine::MemoryPreferenceStore store;
        GamePlayWorld g(store);
        // No remote fetch without the backend: start-up runs into its timeout and still plays.
        ASSERT_GT(SecondsUntilPlaying(g), 10);
        EXPECT_GE(g.LogIndex(c.logged), 0);
        EXPECT_FALSE(g.gm()->firebaseReadyToUse());
        // The manager and the static helper hold separate flags. The helper's decides whether an
        // event is sent or queued, so both have to stay false.
        EXPECT_FALSE(AnalyticsHelper::firebaseReadyToUse);
        // Play began after the ten-second mark, when a ready backend would get the queue. The
        // extra second shows that nothing leaves it while the flag is false.
        g.w.StepSeconds(1);
        EXPECT_TRUE(services.fake->events.empty());
        EXPECT_FALSE(AnalyticsHelper::queuedEvents().empty()) << "the launch events wait in the queue";
    }
}

// The store and the fake services outlive both worlds. The inner scope ends the first game before
// the second is built on the same preferences, as a relaunch would.
TEST(GameManagerServices, FirstLaunchReportsLoadingAndTheFirstMatchTheSecondDoesNot) {
    ScopedServices services;
    engine::MemoryPreferenceStore store;
    testing_support::ResourcesWithoutTutorial resources;
    {
        GamePlayWorld g(store, 7, 1080, 1920, Quarn::AppOptions{}, resources.get());
        ASSERT_GT(g.StepUntilPlaying(), 0);
        EXPECT_EQ(store.GetInt(Quarn::Consts::PREFS_OPENED_GAME_TIME, 0), 1);
        // Without tutorial steps the first launch ends the tutorial at once and starts match 1.
        const std::vector<std::string> expected = {"first_start_loading", "comple_tut_3", "start_game",
                                                   "start_level_001", "first_loading_complete"};
        EXPECT_EQ(services.fake->EventNames(), expected);
        const auto* start = services.fake->Find("start_game");
        ASSERT_NE(start, nullptr);
        ASSERT_EQ(start->parameters.size(), 1u);
        // The level travels as text, not as a number; the comparison covers both the name and the
        // value's type.
        EXPECT_EQ(start->parameters[0], (Quarn::AnalyticsParameter{"level", std::string("1")}));
        EXPECT_FALSE(services.fake->Find("first_start_loading")->hasParameters);
        EXPECT_TRUE(store.GetInt(Quarn::Consts::PREFS_SHOWN_TUTORIAL, 0) == 1);
        // Losing focus in play writes the match to the store, which is what lets the relaunch
        // resume it instead of starting match 2.
        g.w.scene.Focus(false);
    }
    // The fake still holds the first launch's events, which would hide whether the relaunch sent
    // any.
    services.fake->events.clear();
    GamePlayWorld relaunch(store, 7, 1080, 1920, Quarn::AppOptions{}, resources.get());
    ASSERT_GT(relaunch.StepUntilPlaying(), 0);
    EXPECT_EQ(store.GetInt(Quarn::Consts::PREFS_OPENED_GAME_TIME, 0), 2);
    EXPECT_TRUE(services.fake->events.empty()) << "a resumed match is not a new one";
    EXPECT_EQ(store.GetInt(Quarn::Consts::PREFS_PLAYED_MATCH_COUNT, 0), 1);
}

TEST(GameManagerServices, EarlyEventsAreFlushedOnceAfterTenSecondsOfRealTime) {
    ScopedServices services;
    services.fake->answerDependencies = false;  // the backend answers when the test says so
    engine::MemoryPreferenceStore store;
    GamePlayWorld g(store);
    ASSERT_GT(SecondsUntilPlaying(g), 10);
    const size_t queued = AnalyticsHelper::queuedEvents().size();
    ASSERT_GE(queued, 3u);
    // The fake keeps the unanswered request as a callback. It is checked first because the next
    // line calls it.
    ASSERT_TRUE(services.fake->pendingDependencies);
    services.fake->pendingDependencies(Quarn::DependencyStatus::Available);
    AnalyticsHelper::LogEvent("late_event");  // sent at once, before the older queued ones
    // Play began past the ten-second mark, so the flush is already due and a few frames after
    // readiness are enough.
    g.w.StepSeconds(0.1f);
    // The exact count shows that each queued event went out once: the queued ones plus the late
    // event, with no repeats.
    ASSERT_EQ(services.fake->events.size(), queued + 1);
    EXPECT_EQ(services.fake->events.front().name, "late_event");
    EXPECT_EQ(services.fake->events[1].name, "first_start_loading");
    EXPECT_TRUE(AnalyticsHelper::queuedEvents().empty());
    EXPECT_GE(g.LogIndex("Log queued events! Count:  " + std::to_string(queued)), 0);
    // The late readiness also lets the remote fetch go out.
    EXPECT_TRUE(Quarn::RemoteConfigure::Instance()->hasFetched());
}

TEST(AnalyticsHelperQueue, FlushSendsInLoggingOrderAndAnEmptyFlushSendsNothing) {
    ScopedServices services;
    // The queue and the ready flag are static and outlive a test, so they are reset here and again
    // at the end.
    AnalyticsHelper::Reset();
    AnalyticsHelper::LogEvent("a");
    AnalyticsHelper::LogEvent("b", Quarn::AnalyticsParameters{{"level", std::string("3")}, {"x", 1.5}});
    AnalyticsHelper::LogEvent("c");
    EXPECT_TRUE(services.fake->events.empty());
    // Setting the flag sends nothing by itself. "d" goes straight out, and the flush then sends
    // "a", "b" and "c", which gives the order d, a, b, c.
    AnalyticsHelper::firebaseReadyToUse = true;
    AnalyticsHelper::LogEvent("d");
    AnalyticsHelper::FirebaseLogQueuedEvents();
    EXPECT_EQ(services.fake->EventNames(), (std::vector<std::string>{"d", "a", "b", "c"}));
    // Index 1 is "a", logged without parameters; passing through the queue must not give it an
    // empty list.
    EXPECT_FALSE(services.fake->events[1].hasParameters);
    ASSERT_EQ(services.fake->events[2].parameters.size(), 2u);
    EXPECT_EQ(services.fake->events[2].parameters[1].value, (std::variant<std::string, double>(1.5)));
    // The first flush emptied the queue, so a second one must leave the count at 4.
    AnalyticsHelper::FirebaseLogQueuedEvents();
    EXPECT_EQ(services.fake->events.size(), 4u);
    AnalyticsHelper::Reset();
}

}  // namespace
