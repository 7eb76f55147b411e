// A tray that fits nowhere while a switch or a bomb is held is no dead end: the buttons of what
// is held pulse, a small prompt says so, and the player may use them or decline. Only with
// neither held, or declined, does the dead end follow (the continue offer, or the loss). Through
// the real scene on the fixed clock, from a saved checkerboard where one single cell is all
// that fits.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../scene/GamePlayWorld.h"
#include "../services/FakeAdController.h"
#include "../services/FakeServices.h"
#include "CaseName.h"
#include "DeadEndBoards.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "game/app/StateDump.h"
#include "game/app/TapTargets.h"
#include "game/board/Block.h"
#include "game/board/Board.h"
#include "game/board/GridElement.h"
#include "game/boosters/BoosterController.h"
#include "game/boosters/ButtonBooster.h"
#include "game/foundation/Consts.h"
#include "game/match/PlayerInput.h"
#include "game/screens/GUIBoosterPrompt.h"
#include "game/screens/GUIContinue.h"
#include "game/supply/BlockSpawner.h"

namespace {

using engine::Vec3;
using nlohmann::ordered_json;
using Quarn::Block;
using Quarn::BoosterController;
using Quarn::BoosterType;
using Quarn::Consts;
using Quarn::GameState;

using testing_support::CheckerBoard;

// Runs the real scene on a store filled beforehand. `g` is declared last and so is destroyed
// first, while the store and the services it uses are still there.
class DeadEnd : public testing::Test {
protected:
    // A returning player in match 2 on the checkerboard with `tray`, holding `switches` and `bombs`.
    void Launch(int switches, int bombs, const std::string& tray = testing_support::SavedTray({1, 2, 6})) {
        // All of this is stored before the world is built, because the match is restored from it
        // as the scene starts.
        store.SetInt(Consts::PREFS_SHOWN_TUTORIAL, 1);
        store.SetInt(Consts::PREFS_PLAYED_MATCH_COUNT, 2);
        store.SetInt(BoosterController::PREFS_SWITCH_COUNT, switches);
        store.SetInt(BoosterController::PREFS_BOMB_COUNT, bombs);
        store.SetString(Consts::PREFS_BOARD_SAVED_DATA, CheckerBoard());
        store.SetString(Consts::PREFS_BLOCK_SAVED_DATA, tray);
        g = std::make_unique<testing_support::GamePlayWorld>(store, 5);
        // A failed ASSERT leaves only this function, and the test that called it carries on.
        ASSERT_GT(g->StepUntilPlaying(), 0);
    }
    // The single cell onto (4, 4): after it nothing in the tray fits.
    void PlayIntoTheDeadEnd() {
        // The cell (4, 4) is empty because 4 + 4 is even. The piece is held there first, so the
        // test can check that it may be placed before letting go; the second that follows lets the
        // placing and the search for a fit finish.
        DragAndHold(SlotAt(0), FingerFor(4, 4));
        ASSERT_TRUE(gm().canPlaceBlock());
        Drop(FingerFor(4, 4));
        g->w.StepSeconds(1);
    }

    Quarn::GameManager& gm() { return *g->gm(); }
    BoosterController& boosters() { return *gm().pBoosterController(); }
    Quarn::BlockSpawner& spawner() { return *gm().spawner(); }
    Quarn::Board& board() { return *gm().board(); }
    Quarn::GUIBoosterPrompt& prompt() { return *gm().wiring().m_BoosterPrompt; }
    Vec3 SlotAt(int i) { return spawner().spawningPositions()[size_t(i)]->position(); }
    // A dragged block floats kLift above the finger, so the finger has to stay that far below the
    // cell aimed at.
    Vec3 FingerFor(int x, int y) { return board().GetWorldPositionByGridIndex(x, y) - Vec3{0, Block::kLift, 0}; }
    bool RingShown(BoosterType type) { return boosters().ButtonOf(type)->m_HighlightRenderer->enabled(); }
    bool HintPulsing() { return g->w.scene.tweens().IsTweening(Quarn::ButtonBooster::kHintTweenId); }
    // Counts the matches reported as ended, which shows both a missing report and a double one.
    int Ends() {
        const auto names = services.fake->EventNames();
        return int(std::count(names.begin(), names.end(), "end_game"));
    }
    // Null when no offer is being made. While a bomb is armed the offer still stands, so the entry
    // is there with `shown` false.
    ordered_json Prompt() { return Quarn::DumpState(g->w.scene)["boosterPrompt"]; }

    // Taps the named target, which must take a tap now.
    void TapTarget(const std::string& name) { g->TapTarget(name); }
    void DragAndHold(Vec3 from, Vec3 to) { g->DragAndHold(from, to); }
    // The step after the release lets the scene act on it.
    void Drop(Vec3 at) {
        g->Release(at);
        g->w.Step();
    }

    testing_support::ScopedServices services;
    engine::MemoryPreferenceStore store;
    std::unique_ptr<testing_support::GamePlayWorld> g;
};

// --- what the player does at the dead end, and where it leads ---

enum class Move { Switch, BombInTheMiddle, BombInTheCorner, Decline, Nothing };
// With ContinueOffer the state is still Playing while the countdown runs, though the match has
// already been reported as ended once; Lost reports it once too, but changes the state.
enum class Outcome { PlaysOn, Lost, ContinueOffer };

struct Case {
    const char* name;
    int switches, bombs;
    std::vector<int> tray;
    Move move;
    bool videoLoaded;
    Outcome outcome;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class AtADeadEnd : public DeadEnd, public testing::WithParamInterface<Case> {};

// Each case goes through the same stages: reach the dead end, check the offer if a switch or bomb
// is held, make the move, then check that the offer has left no trace before looking at the
// outcome.
TEST_P(AtADeadEnd, TheBoostersHeldComeFirstAndTheDeadEndOnlyAfter) {
    const Case& c = GetParam();
    Launch(c.switches, c.bombs, testing_support::SavedTray(c.tray));
    // Set before the dead end is reached, because a loaded video decides whether it leads to the
    // continue offer or to the loss.
    testing_support::InstallFakeAds()->rewarded = c.videoLoaded;
    PlayIntoTheDeadEnd();
    const bool offered = c.switches > 0 || c.bombs > 0;
    ASSERT_EQ(gm().offeringBoosters(), offered);
    if (offered) {
        EXPECT_EQ(gm().pState(), GameState::Playing);
        EXPECT_TRUE(gm().input()->canTouch()) << "the buttons take taps";
        EXPECT_FALSE(gm().placingBlock());
        EXPECT_TRUE(prompt().isOpen());
        EXPECT_EQ(Prompt(), (ordered_json{{"shown", true}, {"switch", c.switches > 0}, {"bomb", c.bombs > 0}}));
        EXPECT_EQ(RingShown(BoosterType::SWITCH), c.switches > 0);
        EXPECT_EQ(RingShown(BoosterType::BOMB), c.bombs > 0);
        EXPECT_FALSE(RingShown(BoosterType::ROTATE)) << "a rotate turns a piece but makes no room";
        EXPECT_TRUE(HintPulsing());
        EXPECT_EQ(Ends(), 0) << "no dead end yet";
        EXPECT_FALSE(gm().wiring().m_Continue->isCountingDown());
        // Ten seconds pass without a touch to show that the prompt does not time out.
        g->w.StepSeconds(10);
        EXPECT_TRUE(prompt().isOpen()) << "the prompt waits for the player";
    }

    switch (c.move) {
        case Move::Switch:
            TapTarget("Use Switch");
            break;
        case Move::BombInTheMiddle:
        case Move::BombInTheCorner: {
            TapTarget("Use Bomb");
            g->w.StepSeconds(0.5f);
            EXPECT_FALSE(prompt().isOpen()) << "the prompt steps aside for the bomb";
            EXPECT_EQ(Prompt()["shown"], false);
            EXPECT_TRUE(RingShown(BoosterType::BOMB)) << "the armed bomb's own pulse";
            // The drag starts from slot 1, since slot 0 was emptied by the single cell. In the
            // middle the bomb clears enough for the pieces left; in the corner it does not clear
            // enough for a straight five.
            const Vec3 finger = c.move == Move::BombInTheMiddle ? FingerFor(5, 5) : FingerFor(0, 0);
            DragAndHold(SlotAt(1), finger);
            Drop(finger);
            break;
        }
        case Move::Decline:
            TapTarget(Quarn::GUIBoosterPrompt::kNoThanksButton);
            break;
        case Move::Nothing:
            break;
    }
    // Lets the move's animation end and the board be searched again before the final checks.
    g->w.StepSeconds(1.5f);

    // These hold for every outcome, and also when no offer was made at all.
    EXPECT_FALSE(gm().offeringBoosters());
    EXPECT_FALSE(prompt().isOpen());
    EXPECT_TRUE(Prompt().is_null());
    EXPECT_FALSE(HintPulsing());
    EXPECT_FALSE(RingShown(BoosterType::SWITCH));
    EXPECT_FALSE(RingShown(BoosterType::BOMB));
    switch (c.outcome) {
        case Outcome::PlaysOn:
            EXPECT_EQ(gm().pState(), GameState::Playing);
            EXPECT_FALSE(gm().placingBlock());
            EXPECT_TRUE(gm().input()->canTouch());
            EXPECT_EQ(Ends(), 0);
            // The first slot that holds a piece is the one checked, since the slots before it may
            // have been emptied.
            for (int i = 0; i < 3; ++i)
                if (const Block* block = spawner().GetBlock(i)) {
                    EXPECT_TRUE(block->activated()) << "a piece that fits is lit: slot " << i;
                    break;
                }
            break;
        case Outcome::Lost:
            EXPECT_EQ(gm().pState(), GameState::Lose);
            EXPECT_EQ(Ends(), 1);
            break;
        case Outcome::ContinueOffer:
            EXPECT_EQ(gm().pState(), GameState::Playing);
            EXPECT_TRUE(gm().wiring().m_Continue->isCountingDown());
            EXPECT_EQ(Ends(), 1);
            break;
    }
}

// Trays start with shape 1, the single cell that PlayIntoTheDeadEnd uses up; what stays is a
// domino and a 2x2, or two straight fives. The two declined cases differ only in the video, so it
// alone turns the loss into the continue offer, even with boosters still held.
INSTANTIATE_TEST_SUITE_P(
    Boosters, AtADeadEnd,
    testing::Values(
        Case{"ASwitchDealsSingleCells", 1, 0, {1, 2, 6}, Move::Switch, false, Outcome::PlaysOn},
        Case{"ABombMakesRoom", 0, 1, {1, 2, 6}, Move::BombInTheMiddle, false, Outcome::PlaysOn},
        Case{"ABombThatMakesTooLittleRoomLeadsToTheLoss", 0, 1, {1, 5, 5}, Move::BombInTheCorner, false, Outcome::Lost},
        Case{"DeclinedWithNoVideoIsTheLoss", 3, 1, {1, 2, 6}, Move::Decline, false, Outcome::Lost},
        Case{"DeclinedWithAVideoIsTheContinueOffer", 3, 1, {1, 2, 6}, Move::Decline, true, Outcome::ContinueOffer},
        Case{"NeitherHeldIsTheLossAtOnce", 0, 0, {1, 2, 6}, Move::Nothing, false, Outcome::Lost}),
    testing_support::CaseName());

// --- around the prompt ---

TEST_F(DeadEnd, ABombPutAwayUnusedBringsThePromptBack) {
    Launch(0, 1);
    PlayIntoTheDeadEnd();
    TapTarget("Use Bomb");
    g->w.StepSeconds(0.5f);
    ASSERT_FALSE(prompt().isOpen());
    // A second tap on the same button disarms the bomb. Nothing was used, so the count stays at 1
    // and the board is as stuck as before, which is why the offer returns.
    TapTarget("Use Bomb");  // disarmed, for free
    g->w.StepSeconds(0.5f);
    EXPECT_TRUE(prompt().isOpen());
    EXPECT_TRUE(RingShown(BoosterType::BOMB));
    EXPECT_TRUE(HintPulsing());
    EXPECT_EQ(boosters().bombRemainingCount(), 1);
    EXPECT_EQ(gm().pState(), GameState::Playing);
}

TEST_F(DeadEnd, AReplayFromThePausePopupTakesThePromptAway) {
    Launch(2, 0);
    PlayIntoTheDeadEnd();
    ASSERT_TRUE(prompt().isOpen());
    // Replay is called while the offer is still open, so the pulse, the rings and the prompt must
    // all be cleared by the restart and not by a choice of the player. The switches held carry
    // over unspent.
    gm().Replay(Quarn::PreloadGameType::CLASSIC);
    g->w.Step();
    ASSERT_GT(g->StepUntilPlaying(), 0);
    g->w.StepSeconds(0.5f);
    EXPECT_FALSE(prompt().isOpen());
    EXPECT_FALSE(gm().offeringBoosters());
    EXPECT_FALSE(HintPulsing());
    EXPECT_FALSE(RingShown(BoosterType::SWITCH));
    EXPECT_EQ(boosters().switchRemainingCount(), 2);
    EXPECT_EQ(Ends(), 1) << "the abandoned match ends once, at the replay";
}

TEST_F(DeadEnd, ADeadEndSavedAtFocusLossComesBackWithThePrompt) {
    Launch(1, 1);
    PlayIntoTheDeadEnd();
    ASSERT_TRUE(prompt().isOpen());
    // Losing focus is what saves the match. The first world is destroyed before the second is
    // built on the same store, so the second can know of the dead end only from what was saved.
    g->w.scene.Focus(false);
    g.reset();
    g = std::make_unique<testing_support::GamePlayWorld>(store, 9);
    ASSERT_GT(g->StepUntilPlaying(), 0);
    g->w.Step(2);
    EXPECT_TRUE(gm().offeringBoosters());
    EXPECT_TRUE(prompt().isOpen());
    EXPECT_EQ(gm().pState(), GameState::Playing);
    TapTarget("Use Switch");
    g->w.StepSeconds(1);
    EXPECT_FALSE(prompt().isOpen());
    // The switch dealt a single cell, the one shape the checkerboard has room for.
    EXPECT_EQ(spawner().GetBlock(0)->relativeGridCoordinates().size(), 1u);
}

TEST_F(DeadEnd, ThePromptLeavesTheButtonsAndTheTrayInReachAndCoversOnlyTheBoard) {
    Launch(1, 1);
    PlayIntoTheDeadEnd();
    const auto targets = Quarn::FindTapTargets(g->w.scene);
    // Rotate is listed too: its ring stays dark at a dead end, but the button must still take a
    // tap.
    for (const char* name : {"Use Switch", "Use Bomb", "Use Rotate", "Pause Button", "Selection Area 2",
                             Quarn::GUIBoosterPrompt::kNoThanksButton}) {
        const Quarn::TapTarget* target = Quarn::ChooseTapTarget(targets, name);
        ASSERT_NE(target, nullptr) << name;
        EXPECT_TRUE(target->interactive) << name;
    }
    const Quarn::TapTarget* decline = Quarn::ChooseTapTarget(targets, Quarn::GUIBoosterPrompt::kNoThanksButton);
    EXPECT_EQ(decline->owner, "GUIBoosterPrompt");
    EXPECT_GT(decline->world.y, board().GetWorldPositionByGridIndex(0, 0).y) << "over the board";
    // With both held the message names both; the two flags stand for the switch and the bomb.
    EXPECT_EQ(prompt().Message(true, true), "Use your Switch or your Bomb to play on");
}

}  // namespace
