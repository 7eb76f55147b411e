// Match events and play time: the numbered event names, the once-per-match end report and the
// play time summed over focus losses and relaunches.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../scene/GamePlayWorld.h"
#include "../services/FakeServices.h"
#include "game/foundation/Consts.h"

namespace {

using Quarn::Consts;
using testing_support::GamePlayWorld;
using testing_support::ScopedServices;

class MatchEvents : public testing::Test {
protected:
    void SetUp() override {
        store.SetInt(Consts::PREFS_SHOWN_TUTORIAL, 1);  // a returning player: no first match is started
        g = std::make_unique<GamePlayWorld>(store);
        ASSERT_GT(g->StepUntilPlaying(), 0);
        // Events logged during start-up are dropped, so a test sees only those its own calls
        // cause.
        services.fake->events.clear();
    }
    Quarn::GameManager& gm() { return *g->gm(); }
    // Reads the second parameter of the end report, which is sent as text. The result -1 stands
    // for a missing report or one without exactly two parameters, and lies far from the times the
    // tests expect.
    float MatchTime() {
        const auto* end = services.fake->Find("end_game");
        if (!end || end->parameters.size() != 2) return -1;
        return std::strtof(std::get<std::string>(end->parameters[1].value).c_str(), nullptr);
    }

    ScopedServices services;
    // Declared before the world built on it, so it is destroyed after the world.
    engine::MemoryPreferenceStore store;
    std::unique_ptr<GamePlayWorld> g;
};

TEST_F(MatchEvents, NumberedNamesAndTheAttributionEventFollowTheMatchNumber) {
    struct Case {
        int match;
        std::vector<std::string> events;
        std::vector<std::string> attribution;
    };
    // Match 7 gets level names padded to three digits and an attribution event with the plain
    // number, match 21 only the level names, and match 101 neither.
    const Case cases[] = {
        {7, {"start_game", "start_level_007", "end_game", "end_level_007"}, {"completed_level_7"}},
        {21, {"start_game", "start_level_021", "end_game", "end_level_021"}, {}},
        {101, {"start_game", "end_game"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.match);
        services.fake->events.clear();
        services.fake->attribution.clear();
        // The start raises the stored count by one, so a stored 6 makes the next match number 7.
        store.SetInt(Consts::PREFS_PLAYED_MATCH_COUNT, c.match - 1);
        gm().LogEventStartMatch();
        gm().LogEventEndMatch();
        EXPECT_EQ(services.fake->EventNames(), c.events);
        EXPECT_EQ(services.fake->attribution, c.attribution);
        EXPECT_EQ(store.GetInt(Consts::PREFS_PLAYED_MATCH_COUNT, 0), c.match);
        EXPECT_EQ(std::get<std::string>(services.fake->Find("end_game")->parameters[0].value), std::to_string(c.match));
    }
}

TEST_F(MatchEvents, AMatchEndsOnceHoweverOftenItDeadEnds) {
    gm().LogEventStartMatch();
    gm().LogEventEndMatch();
    gm().LogEventEndMatch();  // a continue, then a second dead end
    int ends = 0;
    for (const auto& name : services.fake->EventNames()) ends += name == "end_game";
    EXPECT_EQ(ends, 1);
    gm().LogEventStartMatch();  // the next match may end again
    gm().LogEventEndMatch();
    // The event list is not cleared between the two counts, so the second total covers both
    // matches.
    ends = 0;
    for (const auto& name : services.fake->EventNames()) ends += name == "end_game";
    EXPECT_EQ(ends, 2);
}

// The stretches add up to 2 + 1 + 3 = 6 seconds. Adding the whole time since the start at each
// focus loss and at the end would give 2 + 3 + 6 = 11.
TEST_F(MatchEvents, PlayTimeCountsEachIntervalOnceAcrossFocusLosses) {
    gm().LogEventStartMatch();
    g->w.StepSeconds(2);
    g->w.scene.Focus(false);
    g->w.scene.Focus(true);
    g->w.StepSeconds(1);
    g->w.scene.Focus(false);
    g->w.scene.Focus(true);
    g->w.StepSeconds(3);
    gm().LogEventEndMatch();
    EXPECT_NEAR(MatchTime(), 6, 0.05f);
    // With a default of -1, a result of 0 shows that the end report reset the stored time and did
    // not just leave the key out.
    EXPECT_EQ(store.GetFloat(Consts::PREFS_CURRENT_MATCH_TIME_PLAY, -1), 0);
}

TEST_F(MatchEvents, PlayTimeOfAMatchSpanningTwoLaunchesIsTheStoredTimePlusTheNewLaunch) {
    gm().LogEventStartMatch();
    g->w.StepSeconds(4);
    g->w.scene.Focus(false);
    EXPECT_NEAR(store.GetFloat(Consts::PREFS_CURRENT_MATCH_TIME_PLAY, 0), 4, 0.05f);
    g.reset();
    GamePlayWorld relaunch(store);
    ASSERT_GT(relaunch.StepUntilPlaying(), 0);
    // The relaunched game counts from the level load and not from the first playable moment, so
    // the start-up time is part of the expected total.
    const float launch = relaunch.w.scene.time().timeSinceLevelLoad();
    relaunch.w.StepSeconds(1);
    services.fake->events.clear();
    relaunch.gm()->LogEventEndMatch();
    EXPECT_NEAR(MatchTime(), 4 + launch + 1, 0.05f);
}

}  // namespace
