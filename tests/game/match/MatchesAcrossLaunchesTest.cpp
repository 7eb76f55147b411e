// Every match logs one start and one end however it began: matches played one launch each (a
// loss, a quit on the game-over screen, the next launch on the same store) and launches that
// resume, replay or lose a match. The real scene on the fixed clock, relaunched in-process.
//
// The chain runs 25 matches here; QUARN_MATCH_CHAIN=1000 runs it a thousand times:
//   QUARN_MATCH_CHAIN=1000 build/test/tests/quarn_tests --gtest_filter='MatchesAcrossLaunches.*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../scene/GamePlayWorld.h"
#include "../services/FakeServices.h"
#include "DeadEndBoards.h"
#include "game/art/ArtBook.h"
#include "game/board/Block.h"
#include "game/board/Board.h"
#include "game/board/GridElement.h"
#include "game/foundation/Consts.h"
#include "game/screens/GUIGameOver.h"
#include "game/services/AnalyticsHelper.h"
#include "game/supply/BlockSpawner.h"

namespace {

using engine::Vec3;
using Quarn::Consts;
using Quarn::GameState;

constexpr Vec3 kFingerUnderBoardCentre{0, 1.05f - Quarn::Block::kLift, 0};

int ChainLength() {
    const char* text = std::getenv("QUARN_MATCH_CHAIN");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? std::min(n, 100000) : 25;
}

class MatchesAcrossLaunches : public testing::Test {
protected:
    void SetUp() override {
        // A returning player, no booster to make room, a best no short match reaches.
        store.SetInt(Consts::PREFS_SHOWN_TUTORIAL, 1);
        store.SetInt(Consts::PREFS_HIGH_SCORE, 100000);
        testing_support::NoBoostersLeft{store};
    }
    void Launch(uint64_t seed) {
        g.reset();
        g = std::make_unique<testing_support::GamePlayWorld>(store, seed);
        ASSERT_GT(g->StepUntilPlaying(), 0);
    }
    Quarn::GameManager& gm() { return *g->gm(); }

    // Drops the first piece on the board centre and fills every other cell while it glides in,
    // then waits for the game-over screen.
    void LoseToTheGameOverScreen() {
        gm().SelectBlock(0, gm().spawner()->spawningPositions()[0]->position());
        for (int i = 0; i < 20; ++i) {
            gm().MoveBlock(0, kFingerUnderBoardCentre);
            g->w.Step();
        }
        ASSERT_TRUE(gm().canPlaceBlock());
        const std::vector<Quarn::GridElement*> target = gm().checkingElements();
        gm().UnselectBlock(0, kFingerUnderBoardCentre, false);
        testing_support::FillAllBut(*gm().board(), target);
        const Quarn::GUIGameOver* screen = gm().guiGameOver();
        for (int frame = 0; frame < 60 * 15 && screen->animatorState() != Quarn::GUIGameOver::kShowState; ++frame)
            g->w.Step();
        ASSERT_EQ(screen->animatorState(), Quarn::GUIGameOver::kShowState);
        ASSERT_EQ(gm().pState(), GameState::Lose);
    }

    // Events sent so far, and those of this run still queued.
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : services.fake->events) n += e.name == name;
        for (const auto& e : Vantor::Analytics::AnalyticsHelper::queuedEvents()) n += e.eventName == name;
        return n;
    }

    testing_support::ScopedServices services;
    engine::MemoryPreferenceStore store;
    std::unique_ptr<testing_support::GamePlayWorld> g;
};

TEST_F(MatchesAcrossLaunches, AMatchBegunAtLaunchAfterALossStartsAndEndsOnce) {
    const int matches = ChainLength();
    for (int match = 1; match <= matches; ++match) {
        SCOPED_TRACE(match);
        Launch(uint64_t(match));
        ASSERT_EQ(store.GetInt(Consts::PREFS_PLAYED_MATCH_COUNT, 0), match) << "started at launch";
        LoseToTheGameOverScreen();
        ASSERT_EQ(Count("end_game"), match);
    }
    g.reset();  // quit on the last game-over screen
    EXPECT_EQ(Count("start_game"), matches);
    EXPECT_EQ(Count("end_game"), matches);
    EXPECT_EQ(store.GetInt(Consts::PREFS_PLAYED_MATCH_COUNT, 0), matches);
}

TEST_F(MatchesAcrossLaunches, AResumedMatchIsNoNewMatchAndAReplayCutShortStartsTheNextAtLaunch) {
    Launch(1);
    ASSERT_EQ(Count("start_game"), 1) << "a first match with no tutorial to play";
    g->w.scene.Focus(false);  // saved
    Launch(2);
    EXPECT_EQ(Count("start_game"), 1) << "the saved match plays on";
    EXPECT_EQ(store.GetInt(Consts::PREFS_PLAYED_MATCH_COUNT, 0), 1);

    // A replay from the pause popup ends match 1; the app is gone before match 2 is dealt.
    gm().Replay(Quarn::PreloadGameType::CLASSIC);
    g->w.Step();
    ASSERT_EQ(Count("end_game"), 1);
    ASSERT_EQ(Count("start_game"), 1);
    Launch(3);
    EXPECT_EQ(Count("start_game"), 2);
    EXPECT_EQ(store.GetInt(Consts::PREFS_PLAYED_MATCH_COUNT, 0), 2);

    // Match 2 lost, then replayed from the game-over screen: match 3 starts there, not again at launch.
    LoseToTheGameOverScreen();
    gm().guiGameOver()->Replay();
    g->w.StepSeconds(1);
    EXPECT_EQ(Count("start_game"), 3);
    Launch(4);
    EXPECT_EQ(Count("start_game"), 3);
    EXPECT_EQ(Count("end_game"), 2);
    EXPECT_EQ(store.GetInt(Consts::PREFS_PLAYED_MATCH_COUNT, 0), 3);
}

}  // namespace
