// Touch input in the running game scene: touches on the tray slots drag pieces through the
// game manager, a lost touch cancels the drag, the touch switch holds back new touch-downs
// only, and in-world buttons answer a release over the same button.
#include <gtest/gtest.h>

#include <string>

#include "../scene/GamePlayWorld.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/scene/Node.h"
#include "game/ads/AdManager.h"
#include "game/board/Block.h"
#include "game/foundation/Consts.h"
#include "game/match/PlayerInput.h"
#include "game/match/ScoreController.h"
#include "game/supply/BlockSpawner.h"

namespace {

using engine::Vec3;
using Quarn::Block;
using Quarn::FingerTouchState;

// A held piece rides kLift above the finger, so the finger has to aim that far below the board's
// centre at y 1.05.
constexpr Vec3 kBoardCentreFinger{0, 1.05f - Block::kLift, 0};
// The y is the header height of the 9:16 layout; at aspect 0.45 the header sits at 8.25 and this
// point would miss the button.
constexpr Vec3 kPauseButton{4.45f, 7.75f, 0};

class Touching : public testing::Test {
protected:
    void SetUp() override { ASSERT_GT(g.StepUntilPlaying(), 0); }

    Quarn::GameManager& gm() { return *g.gm(); }
    Quarn::PlayerInput& input() { return *gm().input(); }
    Vec3 SlotAt(int i) { return gm().spawner()->spawningPositions()[size_t(i)]->position(); }
    Block* Slot(int i) { return gm().spawner()->GetBlock(i); }
    int Score() { return gm().scoreController()->currentScore(); }

    // Presses on slot `index` and slides to `to` over half a second, finger still down.
    void DragTo(int index, Vec3 to) {
        Vec3 from = SlotAt(index);
        // The press gets a frame of its own, so the touch-down is handled over the slot before the
        // finger starts to move.
        g.Press(from);
        g.w.Step();
        // Counting from 1 to 30 makes the last move land exactly on `to`; a frame after each move
        // lets the input follow the whole path.
        for (int i = 1; i <= 30; ++i) {
            g.Move(from + (to - from) * (float(i) / 30));
            g.w.Step();
        }
    }
    // Polls for up to 60 frames, one second, and stops as soon as the piece is within 0.05 of its
    // slot. The block must still be alive, so this suits cancelled drags, not placed pieces.
    bool BackHome(Block* block, int index) {
        for (int i = 0; i < 60; ++i) {
            g.w.Step();
            if (Vec3::Distance(block->node().position(), SlotAt(index)) < 0.05f) return true;
        }
        return false;
    }
    int Played(const std::string& clip) {
        int n = 0;
        // With any other audio backend the cast yields null and the count stays 0.
        if (auto* silent = dynamic_cast<engine::SilentAudioBackend*>(&g.w.scene.audio()))
            for (const auto& record : silent->played()) n += record.clip == clip;
        return n;
    }

    // Declaration order matters: the store is handed to `returning` before the world launches from
    // it, and it outlives both because members are destroyed in reverse.
    engine::MemoryPreferenceStore store;
    testing_support::ReturningPlayer returning{store};
    testing_support::GamePlayWorld g{store, 5};
};

TEST_F(Touching, DragAndReleaseOnTheBoardPlacesThePiece) {
    Block* block = Slot(0);
    ASSERT_NE(block, nullptr);
    // Read before the drop, because the slot no longer holds the block once it is placed.
    const int cells = int(block->elementTransforms().size());
    DragTo(0, kBoardCentreFinger);
    EXPECT_TRUE(input().hasSelected());
    EXPECT_EQ(input().selectedIndex(), 0);
    EXPECT_EQ(input().currentTouchState(), FingerTouchState::HOLD);
    EXPECT_TRUE(gm().canPlaceBlock());
    g.Release(kBoardCentreFinger);
    g.w.Step();
    EXPECT_FALSE(input().hasSelected());
    EXPECT_EQ(input().currentTouchState(), FingerTouchState::RELEASED);
    g.w.StepSeconds(2);
    // One point per cell: a single piece on an empty board completes no line, so nothing else is
    // added.
    EXPECT_EQ(Score(), cells);
    EXPECT_EQ(Slot(0), nullptr);
}

TEST_F(Touching, ASecondFingerLosesTheTouchAndThePieceFliesBack) {
    Block* block = Slot(1);
    ASSERT_NE(block, nullptr);
    DragTo(1, kBoardCentreFinger);
    ASSERT_TRUE(gm().canPlaceBlock());
    // Pointer 1 goes down while the first finger is still held and nothing is released. The drop
    // was possible, so only the cancel keeps the piece off the board.
    g.w.input().PointerDown(1, g.Screen({-4, -3, 0}));
    g.w.Step();
    EXPECT_FALSE(input().hasSelected());
    EXPECT_EQ(input().currentTouchState(), FingerTouchState::RELEASED);
    EXPECT_EQ(Played("placed_failed"), 1);
    EXPECT_EQ(Slot(1), block);
    EXPECT_TRUE(BackHome(block, 1));
    EXPECT_EQ(Score(), 0);
}

TEST_F(Touching, FocusLostMidDragCancelsItAndNothingIsPlaced) {
    Block* block = Slot(2);
    ASSERT_NE(block, nullptr);
    DragTo(2, kBoardCentreFinger);
    g.w.scene.Focus(false);
    // A frame runs while focus is away, before it comes back.
    g.w.Step();
    g.w.scene.Focus(true);
    EXPECT_TRUE(BackHome(block, 2));
    EXPECT_TRUE(gm().checkingElements().empty());
    EXPECT_EQ(Score(), 0);
}

TEST_F(Touching, TouchOffIgnoresNewTouchDownsButLetsAHeldDragFinish) {
    input().EnableTouch(false);
    g.Press(SlotAt(0));
    g.w.Step();
    g.Move(kBoardCentreFinger);
    // The finger stays down over the board for 20 frames: a touch ignored at its start is not
    // picked up later.
    g.w.Step(20);
    EXPECT_FALSE(input().hasSelected());
    EXPECT_EQ(input().currentTouchState(), FingerTouchState::RELEASED);
    g.Release(kBoardCentreFinger);
    g.w.Step();
    EXPECT_EQ(gm().placedBlockCount(), 0);

    input().EnableTouch(true);
    const int cells = int(Slot(0)->elementTransforms().size());
    DragTo(0, kBoardCentreFinger);
    input().EnableTouch(false);  // e.g. another piece's placement switched it off
    g.Move(kBoardCentreFinger);
    g.w.Step();
    g.Release(kBoardCentreFinger);
    g.w.Step();
    // The placement is counted in the frame after the release, though touch is off by then; the
    // score is checked only after two more seconds.
    EXPECT_EQ(gm().placedBlockCount(), 1);
    g.w.StepSeconds(2);
    EXPECT_EQ(Score(), cells);
}

TEST_F(Touching, AButtonAnswersOnlyAReleaseOverItself) {
    Quarn::PrefsUtils::SetBool(Quarn::Consts::PREFS_SHOWN_TUTORIAL, true);
    struct Case {
        Vec3 release;
        int popups;
    };
    const Case cases[] = {{{0, -2, 0}, 0}, {kPauseButton, 1}};
    for (const Case& c : cases) {
        // The counter runs on across the cases, so each one is measured from its own starting
        // value.
        const int before = gm().pausePopupRequests();
        g.Press(kPauseButton);
        g.w.Step();
        // The tag is stored at touch-down; where the finger lifts decides whether the button
        // answers, and both outcomes clear it.
        EXPECT_EQ(input().selectedObjectTag(), "Pause Button");
        g.Move(c.release);
        g.w.Step();
        g.Release(c.release);
        g.w.Step();
        EXPECT_EQ(gm().pausePopupRequests() - before, c.popups);
        EXPECT_EQ(input().selectedObjectTag(), "");
    }
}

TEST_F(Touching, PressingOnEmptySpaceStoresNothing) {
    // Between board and tray: row 0 is centred at 1.05 - 4.5 = -3.45, so the board ends near
    // -3.95, while the slots lie at -7.69.
    g.Press({0, -4.5f, 0});
    g.w.Step();
    EXPECT_FALSE(input().hasSelected());
    EXPECT_EQ(input().selectedObjectTag(), "");
    EXPECT_EQ(input().selectedIndex(), -1);
    g.Release({0, -4.5f, 0});
    g.w.Step();
    EXPECT_EQ(input().currentTouchState(), FingerTouchState::RELEASED);
}

TEST_F(Touching, TheBannerMayShowOnlyInFramesWithoutATouchDownOrMove) {
    auto banner = [] { return Vantor::Ads::AdManager::Instance()->pCanShowBanner; };
    g.w.Step();
    EXPECT_TRUE(banner());
    g.Press(SlotAt(0));
    g.w.Step();
    EXPECT_FALSE(banner()) << "touch-down";
    g.Move(SlotAt(0) + Vec3{0, 1, 0});
    g.w.Step();
    EXPECT_FALSE(banner()) << "held finger";
    g.Release(SlotAt(0) + Vec3{0, 1, 0});
    // The release frame itself already allows the banner again; no idle frame is needed first.
    g.w.Step();
    EXPECT_TRUE(banner()) << "release";
    g.w.Step();
    EXPECT_TRUE(banner());
}

}  // namespace
