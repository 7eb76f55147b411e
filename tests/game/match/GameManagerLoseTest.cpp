// The end of a match and the ways to a new one, through the real scene on the fixed clock:
// the lose routine runs once and erases the saved match, the pause-popup replay wipes the board
// and deals afresh, and the replay after game over starts the next match at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "../scene/GamePlayWorld.h"
#include "../services/FakeAdController.h"
#include "../services/FakeServices.h"
#include "DeadEndBoards.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdManager.h"
#include "game/ads/demo/DemoAdNetwork.h"
#include "game/art/ArtBook.h"
#include "game/board/Block.h"
#include "game/board/Board.h"
#include "game/board/GridElement.h"
#include "game/foundation/Consts.h"
#include "game/match/PlayerInput.h"
#include "game/match/ScoreController.h"
#include "game/screens/GUIContinue.h"
#include "game/screens/GUIGameOver.h"
#include "game/screens/GUIHighscore.h"
#include "game/screens/GUIRating.h"
#include "game/supply/BlockSpawner.h"

namespace {

using engine::Vec3;
using Quarn::Block;
using Quarn::Consts;
using Quarn::GameState;
using Quarn::TaskState;

// A held piece hangs Block::kLift above the finger, so the lift is taken off the board centre's
// height of 1.05. That way the piece, not the finger, ends up over the middle.
constexpr Vec3 kFingerUnderBoardCentre{0, 1.05f - Block::kLift, 0};
// The count Filled() gives for a full board: 10 by 10, so 100 cells.
constexpr int kCells = Quarn::Board::GRID_NUMBER * Quarn::Board::GRID_NUMBER;

// Holds one running match in a real scene on top of an in-memory store. Tests bring the match to
// its end with ReachDeadEnd or PlayToDeadEnd, step the clock, and then read the game manager, the
// store and the recorded events.
class Losing : public testing::Test {
protected:
    // The preferences go into the store before the world is built on it, so the scene already
    // finds them when it starts.
    void SetUp() override {
        // A returning player in their first match, with a best well above anything it scores.
        store.SetInt(Consts::PREFS_SHOWN_TUTORIAL, 1);
        // This count shows up in the event names: the loss is reported as end_level_001, and the
        // replay raises the count to 2 and reports start_level_002.
        store.SetInt(Consts::PREFS_PLAYED_MATCH_COUNT, 1);
        store.SetInt(Consts::PREFS_HIGH_SCORE, 500);
        testing_support::NoBoostersLeft{store};  // a dead end is the end
        world = std::make_unique<testing_support::GamePlayWorld>(store, 5);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // scene that never reached play.
        ASSERT_GT(G().StepUntilPlaying(), 0);
    }
    testing_support::GamePlayWorld& G() { return *world; }
    Quarn::GameManager& gm() { return *G().gm(); }
    // Counts from the log of the silent audio backend over the whole life of the current scene.
    // With any other backend the cast gives null and the count is 0, so a 0 alone does not prove
    // that the clip stayed silent.
    int Played(const std::string& clip) {
        int n = 0;
        if (auto* silent = dynamic_cast<engine::SilentAudioBackend*>(&G().w.scene.audio()))
            for (const auto& record : silent->played()) n += record.clip == clip;
        return n;
    }
    int Filled() {
        int n = 0;
        for (int x = 0; x < Quarn::Board::GRID_NUMBER; ++x)
            for (int y = 0; y < Quarn::Board::GRID_NUMBER; ++y) n += gm().board()->GetElement(x, y)->IsFilled();
        return n;
    }
    // A fresh launch on the same store, with no saved match and the end report of the last
    // match cleared, as the next match's start would.
    void Relaunch() {
        // The old world has to go first: assigning a new one directly would build the second scene
        // while the first was still alive. Pointers into the old scene dangle from here on, so
        // callers look their screens up again after a relaunch.
        world.reset();
        store.DeleteKey(Consts::PREFS_BOARD_SAVED_DATA);
        store.DeleteKey(Consts::PREFS_BLOCK_SAVED_DATA);
        store.DeleteKey(Consts::PREFS_ALREADY_END_GAME_WITHOUT_CONTINUE);
        world = std::make_unique<testing_support::GamePlayWorld>(store, 5);
        // A failed ASSERT in a helper leaves the helper alone; the calling test carries on after
        // it. The same goes for PlayToDeadEnd and ReachDeadEnd.
        ASSERT_GT(G().StepUntilPlaying(), 0);
    }
    // Drops the first piece on the board centre and fills every other cell while it glides in:
    // once it lands nothing fits.
    void PlayToDeadEnd() {
        gm().SelectBlock(0, gm().spawner()->spawningPositions()[0]->position());
        // Thirty steps are half a second on the fixed clock. The finger is reported again before
        // each step, which gives the piece time to travel from its slot to the held position.
        for (int i = 0; i < 30; ++i) {
            gm().MoveBlock(0, kFingerUnderBoardCentre);
            G().w.Step();
        }
        ASSERT_TRUE(gm().canPlaceBlock());
        // A copy, not a reference: the game manager empties its own list in the course of a drop,
        // and these cells are still needed below to know where the piece will land.
        std::vector<Quarn::GridElement*> target = gm().checkingElements();
        gm().UnselectBlock(0, kFingerUnderBoardCentre, false);
        // Filling waits until after the release, and no MoveBlock follows it. MoveBlock is what
        // recounts the completed lines, so the drop keeps the count it had over the emptier board,
        // and the full rows stay instead of being cleared.
        testing_support::FillAllBut(*gm().board(), target);
        G().w.StepSeconds(1);
    }
    // For matches without a rewarded video ready. With one, the continue offer opens at the dead
    // end and the state stays Playing, so the check here would fail; such tests call PlayToDeadEnd
    // instead.
    void ReachDeadEnd() {
        PlayToDeadEnd();
        ASSERT_EQ(gm().pState(), GameState::Lose);
    }

    // Members are destroyed in reverse order, so the world goes first, while the store it was
    // built on and the services still exist. Keep the world last.
    testing_support::ScopedServices services;
    engine::MemoryPreferenceStore store;
    std::unique_ptr<testing_support::GamePlayWorld> world;
};

TEST_F(Losing, TheLoseRoutineRunsOnceGreysTheBoardAndErasesTheSavedMatch) {
    G().w.scene.Focus(false);  // something saved to erase
    ASSERT_TRUE(store.HasKey(Consts::PREFS_BOARD_SAVED_DATA));
    ReachDeadEnd();
    EXPECT_EQ(gm().taskState(), TaskState::Running);
    EXPECT_EQ(Played("lose"), 1);
    G().w.scene.Focus(false);  // not in play: the grey board is not saved back
    EXPECT_EQ(store.GetString(Consts::PREFS_BOARD_SAVED_DATA, "x"), "")
        << "the loss erased the saved match at its start";

    // The grey-out takes 100 x 0.05 = 5 s, and with the half second after it the routine needs 5.5
    // s, so 8 s leaves room to spare.
    G().w.StepSeconds(8);  // 100 cells greyed 0.05 s apart, then half a second
    EXPECT_EQ(Played("lose"), 1) << "once per loss";
    EXPECT_EQ(gm().pState(), GameState::Lose);
    EXPECT_EQ(store.GetString(Consts::PREFS_BOARD_SAVED_DATA, "x"), "");
    EXPECT_EQ(store.GetString(Consts::PREFS_BLOCK_SAVED_DATA, "x"), "");
    // The default of -1 would come back if the key had never been written, so a 0 shows that a
    // value really was stored.
    EXPECT_EQ(store.GetInt(Consts::PREFS_LAST_SCORE, -1), 0);
    EXPECT_EQ(store.GetInt(Consts::PREFS_HIGH_SCORE, -1), 500);
    EXPECT_EQ(services.fake->EventNames().back(), "end_level_001");
    for (int x = 0; x < Quarn::Board::GRID_NUMBER; ++x)
        EXPECT_TRUE(gm().board()->GetElement(x, 0)->IsFilled()) << "the grey board stays until a replay";
}

TEST_F(Losing, ARestartFromTheGameOverScreenBeginsAnEmptyMatch) {
    ReachDeadEnd();
    G().w.StepSeconds(8);
    // Unlike Relaunch, this deletes nothing from the store. An empty board in the next scene
    // therefore shows that the loss itself left no match behind to restore.
    world.reset();
    testing_support::GamePlayWorld relaunch(store, 9);
    ASSERT_GT(relaunch.StepUntilPlaying(), 0);
    // Filled() and gm() go through the world member, which is null after the reset, so the cells
    // are counted on the local scene.
    int filled = 0;
    for (int x = 0; x < Quarn::Board::GRID_NUMBER; ++x)
        for (int y = 0; y < Quarn::Board::GRID_NUMBER; ++y)
            filled += relaunch.gm()->board()->GetElement(x, y)->IsFilled();
    EXPECT_EQ(filled, 0);
    EXPECT_EQ(relaunch.gm()->scoreController()->currentScore(), 0);
}

TEST_F(Losing, ReplayAfterGameOverStartsTheNextMatchAtOnce) {
    ReachDeadEnd();
    G().w.StepSeconds(8);
    // Cleared so that the exact comparison further down sees the replay's own events and none from
    // the first match or its loss.
    services.fake->events.clear();
    gm().ReplayAfterGameOver();
    EXPECT_EQ(Filled(), 0) << "every cell empty at once";
    G().w.Step(2);
    EXPECT_EQ(gm().pState(), GameState::Playing);
    EXPECT_EQ(gm().taskState(), TaskState::Idle);
    EXPECT_TRUE(gm().input()->canTouch());
    EXPECT_FALSE(gm().placingBlock());
    EXPECT_EQ(gm().placedBlockCount(), 0);
    EXPECT_EQ(gm().scoreController()->currentScore(), 0);
    for (int slot = 0; slot < 3; ++slot) EXPECT_NE(gm().spawner()->GetBlock(slot), nullptr);
    EXPECT_EQ(services.fake->EventNames(), (std::vector<std::string>{"start_game", "start_level_002"}));
    // The next frames run the ordinary per-frame dispatch: no second lose routine.
    const int loses = Played("lose");
    G().w.StepSeconds(1);
    EXPECT_EQ(Played("lose"), loses);
}

TEST_F(Losing, TheRatingPopupFollowsTheReplayOnceTheThirdMatchStartsAndNeverAgain) {
    Quarn::GUIRating* rating = G().w.scene.FindObjectOfType<Quarn::GUIRating>();
    ASSERT_NE(rating, nullptr);
    // The requests are a running total, not a number per step: the same scene and popup serve all
    // three rounds, so the last round stays at 1 because nothing was added.
    struct Step {
        int matchesBefore;
        int requests;
    };
    // Match counts before the replay raises them: 1 -> 2 (no), 2 -> 3 (asks), 3 -> 4 (asked already).
    for (Step s : {Step{1, 0}, Step{2, 1}, Step{3, 1}}) {
        SCOPED_TRACE(s.matchesBefore);
        store.SetInt(Consts::PREFS_PLAYED_MATCH_COUNT, s.matchesBefore);
        // Calls the lose routine directly; the rating depends on the match count, so no dead end
        // has to be played for it.
        gm().Lose();
        G().w.StepSeconds(8);
        gm().ReplayAfterGameOver();
        G().w.Step(2);
        EXPECT_EQ(rating->showRequests(), s.requests);
    }
    EXPECT_EQ(store.GetInt(Consts::PREFS_ASKED_RATING, 0), 1);
}

TEST_F(Losing, APausePopupReplayWipesTheBoardAndDealsAfreshOnce) {
    const auto* red = Quarn::ArtBook::Shared().Colours().GetDataByType(Quarn::GridElementType::Red);
    // A filled cell and, below, twelve points give the replay something to wipe; a fresh match
    // would pass the later checks even if nothing had been reset.
    gm().board()->GetElement(3, 3)->FillWithData(red, false, false);
    gm().scoreController()->AddScore(12);
    const int turn = gm().spawner()->spawnedCount();
    gm().Replay(Quarn::PreloadGameType::CLASSIC);
    EXPECT_EQ(gm().pState(), GameState::Replaying);
    // If this call took effect, the board would not end up empty, since the VIDEO_1 preset fills
    // more than 40 cells.
    gm().Replay(Quarn::PreloadGameType::VIDEO_1);  // ignored while the first one runs
    G().w.StepSeconds(2);
    EXPECT_EQ(gm().pState(), GameState::Playing);
    EXPECT_EQ(Filled(), 0) << "a classic replay leaves the board empty";
    EXPECT_EQ(gm().scoreController()->currentScore(), 0);
    EXPECT_LE(gm().spawner()->spawnedCount(), turn) << "the turn counter starts again";
    for (int slot = 0; slot < 3; ++slot) EXPECT_NE(gm().spawner()->GetBlock(slot), nullptr);
    const auto names = services.fake->EventNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "end_game"), names.end()) << "the abandoned match ends";
    EXPECT_EQ(names.back(), "start_level_002");
    // One start from SetUp and one from the replay; a second replay getting through would make it
    // three.
    EXPECT_EQ(Played("start_game"), 2);
}

TEST_F(Losing, AVideoReplayStartsFromItsPresetBoard) {
    gm().Replay(Quarn::PreloadGameType::VIDEO_1);
    G().w.StepSeconds(3);
    EXPECT_EQ(gm().pState(), GameState::Playing);
    EXPECT_GT(Filled(), 40);
    for (int slot = 0; slot < 3; ++slot) EXPECT_NE(gm().spawner()->GetBlock(slot), nullptr);
}

TEST_F(Losing, AnInterstitialThatClosesEndsTheWaitAtOnce) {
    testing_support::FakeAdController* ads = testing_support::InstallFakeAds();
    ads->interstitial = true;
    ReachDeadEnd();
    // Stops on the frame the ad comes up and gives up after 600 steps, ten seconds, which is well
    // past the 5.5 s of the grey-out.
    for (int i = 0; i < 60 * 10 && ads->interstitialsShown == 0; ++i) G().w.Step();
    ASSERT_EQ(ads->interstitialsShown, 1);
    Vantor::Ads::AdManager::Instance()->HandleOnClosedInterstitial();
    // Two frames are about 0.03 s, far below the one-second limit on the wait. The listener being
    // gone by now is thus the work of the close, not of the time running out.
    G().w.Step(2);
    EXPECT_EQ(Vantor::Ads::AdManager::Instance()->onClosedInterstitial.size(), 0u);
}

TEST_F(Losing, ALoadedInterstitialHoldsTheGameOverScreenForAtMostASecond) {
    testing_support::FakeAdController* ads = testing_support::InstallFakeAds();
    ads->interstitial = true;
    ReachDeadEnd();
    EXPECT_EQ(ads->interstitialsShown, 0) << "not before the grey-out is over";
    for (int i = 0; i < 60 * 10 && ads->interstitialsShown == 0; ++i) G().w.Step();
    ASSERT_EQ(ads->interstitialsShown, 1);
    // A reference to the live list, so each size below is read afresh after the steps. While the
    // lose routine waits it has one listener in here.
    auto& closed = Vantor::Ads::AdManager::Instance()->onClosedInterstitial;
    // The two waits enclose the limit: at 0.9 s the routine must still be listening, at 1.1 s it
    // must have stopped.
    G().w.StepSeconds(0.9f);
    EXPECT_EQ(closed.size(), 1u) << "still waiting for it to close";
    G().w.StepSeconds(0.2f);
    EXPECT_EQ(closed.size(), 0u) << "gave up after a second";
}

TEST_F(Losing, TheGameOverScreenFollowsWithTheCelebrationOnlyForABestAndWhenSwitchedOn) {
    struct Case {
        const char* name;
        int best;          // stored best before the match (-1: the match's own score)
        bool celebration;  // the celebration switch
        bool celebrates;
    };
    // The last two cases share the same stored best and differ in the switch alone, so the missing
    // celebration in the third can come from nothing else.
    const Case cases[] = {{"below the best", 500, true, false},
                          {"equal to the best", -1, true, true},
                          {"switched off", -1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A best of -1 is written as 0, which a match's score cannot fall below, so the score
        // counts as a best. Both values must be stored before Relaunch, which builds the new scene
        // on this store and leaves these two keys alone.
        store.SetInt(Consts::PREFS_HIGH_SCORE, c.best < 0 ? 0 : c.best);
        store.SetInt(Consts::PREFS_ENABLE_HIGHSCORE_SCREEN, c.celebration ? 1 : 0);
        Relaunch();
        ReachDeadEnd();
        auto* celebration = G().w.scene.FindObjectOfType<Quarn::GUIHighscore>();
        auto* gameOver = G().w.scene.FindObjectOfType<Quarn::GUIGameOver>();
        ASSERT_NE(celebration, nullptr);
        ASSERT_NE(gameOver, nullptr);
        bool celebrated = false;
        // The celebration is sampled after every step because it comes before the game over screen
        // and may be finished once that screen shows. Fifteen seconds is the limit, so a screen
        // that never comes fails the test instead of hanging it.
        for (int i = 0; i < 60 * 15 && gameOver->animatorState() != Quarn::GUIGameOver::kShowState; ++i) {
            G().w.Step();
            celebrated |= celebration->isCelebrating();
        }
        EXPECT_EQ(gameOver->animatorState(), Quarn::GUIGameOver::kShowState);
        EXPECT_EQ(celebrated, c.celebrates);
        EXPECT_EQ(gameOver->highscore(), store.GetInt(Consts::PREFS_HIGH_SCORE, -1));
        // The screen's replay button starts the next match.
        gameOver->Replay();
        G().w.StepSeconds(1);
        EXPECT_EQ(gm().pState(), GameState::Playing);
        EXPECT_FALSE(gameOver->m_Canvas->enabled()) << "the screen put itself away";
    }
}

// Adds a ready rewarded video, which turns the dead end into a continue offer. The fake ads are
// installed after the world is built, so a test that calls Relaunch has to install them again and
// find the new scene's screen.
class Continuing : public Losing {
protected:
    void SetUp() override {
        Losing::SetUp();
        ads = testing_support::InstallFakeAds();
        ads->rewarded = true;
        screen = G().w.scene.FindObjectOfType<Quarn::GUIContinue>();
        ASSERT_NE(screen, nullptr);
    }
    // Counts end_game events since the list was last cleared; one match should give one, whether
    // the offer is taken or not.
    int Ends() {
        int n = 0;
        for (const auto& name : services.fake->EventNames()) n += name == "end_game";
        return n;
    }

    testing_support::FakeAdController* ads = nullptr;
    Quarn::GUIContinue* screen = nullptr;
};

TEST_F(Continuing, AWatchedVideoDealsThreeStarCellsAndPlayGoesOn) {
    PlayToDeadEnd();  // the offer opens instead of the lose routine
    ASSERT_TRUE(screen->isCountingDown());
    EXPECT_EQ(gm().pState(), GameState::Playing);
    EXPECT_FALSE(gm().input()->canTouch());
    EXPECT_EQ(Ends(), 1) << "the match end is reported when the offer opens";
    screen->WatchVideo();
    // The fake pays the reward without further help from the test, so two frames are enough for
    // the offer to close and the new tray to be dealt.
    G().w.Step(2);
    EXPECT_FALSE(screen->isCountingDown());
    EXPECT_EQ(ads->rewardedShown, 1);
    EXPECT_FALSE(gm().placingBlock());
    EXPECT_TRUE(gm().input()->canTouch());
    for (int slot = 0; slot < 3; ++slot) {
        Block* piece = gm().spawner()->GetBlock(slot);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->elementTransforms().size(), 1u);
        EXPECT_EQ(piece->starWorldPositions().size(), 1u);
    }
    EXPECT_EQ(Filled(), kCells) << "the board is untouched";
}

TEST_F(Continuing, DecliningOrLettingItRunOutLosesTheMatchWithOneEndReport) {
    for (bool decline : {true, false}) {
        SCOPED_TRACE(decline ? "declined" : "ran out");
        Relaunch();
        ads = testing_support::InstallFakeAds();
        ads->rewarded = true;
        screen = G().w.scene.FindObjectOfType<Quarn::GUIContinue>();
        // The relaunch reports events of its own, and the previous round left its end report.
        // Clearing here lets Ends() count this match alone: 1 from the offer opening, and still 1
        // after the loss.
        services.fake->events.clear();
        PlayToDeadEnd();  // the offer opens instead of the lose routine
        ASSERT_TRUE(screen->isCountingDown());
        if (decline)
            screen->NoThanks();
        else
            G().w.StepSeconds(8);
        G().w.Step(2);
        EXPECT_EQ(gm().pState(), GameState::Lose);
        EXPECT_EQ(Ends(), 1);
    }
}

// A routine waiting on an answer from outside (the piece's glide, the continue screen, the ad
// manager) goes with the game manager; an answer that comes after it touches nothing of it.
TEST_F(Continuing, AnAnswerThatComesAfterTheGameManagerHasGoneDoesNothing) {
    struct Case {
        const char* name;
        std::function<void()> reach;  // leaves a routine waiting for the answer
        std::function<void()> answer;
    };
    // The lambdas capture by reference on purpose: ads and screen are assigned anew after each
    // Relaunch, and the steps must use the current ones, not those from when the table was made.
    const Case cases[] = {
        {"the piece lands",
         [&] {
             gm().SelectBlock(0, gm().spawner()->spawningPositions()[0]->position());
             for (int i = 0; i < 30; ++i) {
                 gm().MoveBlock(0, kFingerUnderBoardCentre);
                 G().w.Step();
             }
             gm().UnselectBlock(0, kFingerUnderBoardCentre, false);
             ASSERT_TRUE(gm().placingBlock());
         },
         [&] { G().w.StepSeconds(1); }},
        {"the continue offer is taken",
         [&] {
             ads->rewarded = true;
             PlayToDeadEnd();
             ASSERT_TRUE(screen->isCountingDown());
         },
         [&] { screen->WatchVideo(); }},
        {"the interstitial closes",
         [&] {
             // The rewarded video is left unset for this case, so the dead end goes straight to
             // the lose routine, as ReachDeadEnd requires.
             ads->interstitial = true;
             ReachDeadEnd();
             for (int i = 0; i < 60 * 10 && ads->interstitialsShown == 0; ++i) G().w.Step();
             ASSERT_EQ(ads->interstitialsShown, 1);
         },
         [&] { Vantor::Ads::AdManager::Instance()->HandleOnClosedInterstitial(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Relaunch();
        ads = testing_support::InstallFakeAds();
        screen = G().w.scene.FindObjectOfType<Quarn::GUIContinue>();
        c.reach();
        Quarn::GameManager* manager = &gm();
        G().w.scene.Destroy(&manager->sceneObject());
        // The removal is given a frame to take effect. The check after it makes sure the manager
        // is really gone before the answer arrives, otherwise the case would test nothing.
        G().w.Step();
        ASSERT_EQ(G().w.scene.FindObjectOfType<Quarn::GameManager>(), nullptr);
        c.answer();
        G().w.Step(2);
        EXPECT_EQ(G().w.scene.FindObjectOfType<Quarn::GameManager>(), nullptr);
    }
}

}  // namespace

namespace {

// A dead end with the local demo network: its rewarded video (loaded by the real ad manager)
// opens the continue offer; watching it through continues the match, skipping it loses the
// match, and the lose routine shows the demo interstitial.
class ContinuingWithDemoAds : public Losing {
protected:
    void SetUp() override {
        store.SetInt(Consts::PREFS_ADS_CONSENT, 1);
        store.SetInt(Consts::PREFS_ENABLE_APP_OPEN_AD, 0);  // no start-up ad to close first
        // The network has to be in place before Losing::SetUp builds the world. The one it
        // replaces is kept so that TearDown can put it back.
        previous = Vantor::Ads::DemoAdNetwork::Install(&network);
        Losing::SetUp();
    }
    void TearDown() override {
        world.reset();  // the scene goes before the network it draws
        Vantor::Ads::DemoAdNetwork::Install(previous);
    }
    // With no loading time, an ad is ready as soon as it is requested; what remains to wait for is
    // the spacing between the first requests.
    static Vantor::Ads::DemoAdSettings Immediate() {
        Vantor::Ads::DemoAdSettings s;
        for (auto& f : s.formats) f.loadSeconds = 0;
        return s;
    }

    // A member of the derived fixture is destroyed before those of Losing, the world included.
    // That is why TearDown resets the world by hand.
    Vantor::Ads::DemoAdNetwork network{Immediate(), 3};
    Vantor::Ads::DemoAdNetwork* previous = nullptr;
};

TEST_F(ContinuingWithDemoAds, AVideoWatchedThroughDealsThreeStarCellsAndASkippedOneLosesWithAnInterstitial) {
    struct Case {
        const char* name;
        bool watched;
    };
    for (const Case c : {Case{"watched", true}, Case{"skipped", false}}) {
        SCOPED_TRACE(c.name);
        // The watched case plays in the world SetUp made; the skipped one needs a new match on an
        // empty board.
        if (!c.watched) Relaunch();
        G().w.StepSeconds(6);  // the staggered first requests reach the rewarded video
        ASSERT_TRUE(Vantor::Ads::AdManager::Instance()->IsRewardedVideoLoaded());
        PlayToDeadEnd();
        auto* offer = G().w.scene.FindObjectOfType<Quarn::GUIContinue>();
        ASSERT_TRUE(offer->isCountingDown()) << "the offer opens instead of the lose routine";
        offer->WatchVideo();
        G().w.Step(2);
        ASSERT_NE(network.overlay(), nullptr);
        EXPECT_EQ(network.overlay()->format, Vantor::Ads::DemoFormat::Rewarded);
        EXPECT_TRUE(c.watched ? network.Finish() : network.Skip());
        G().w.StepSeconds(1.5f);
        if (!c.watched) {
            EXPECT_EQ(gm().pState(), GameState::Lose);
            // The lose routine shows the loaded interstitial: the run's first, so no interval.
            for (int i = 0; i < 60 * 10 && !network.overlay(); ++i) G().w.Step();
            ASSERT_NE(network.overlay(), nullptr);
            // The format check also tells this overlay from the rewarded one: had the skipped
            // video still been up, the loop above would have ended at once.
            EXPECT_EQ(network.overlay()->format, Vantor::Ads::DemoFormat::Interstitial);
            G().w.StepSeconds(3);
            EXPECT_TRUE(network.Close());
            continue;
        }
        EXPECT_EQ(gm().pState(), GameState::Playing);
        for (int slot = 0; slot < 3; ++slot) {
            Block* piece = gm().spawner()->GetBlock(slot);
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->elementTransforms().size(), 1u);
            EXPECT_EQ(piece->starWorldPositions().size(), 1u);
        }
    }
}

}  // namespace
