// Rotate mode in the running game: the placing routine settles the rotate booster after every
// drop, so a piece turned and placed spends one rotate, a piece turned back to its starting
// angle spends none, and the last rotate ends rotate mode and takes the tray's markers away.
// The game manager's own rotate button step is stood in for by what it does: the controller's
// toggle and the spawner's rotate mode. A turn in the tray asks the game manager's fit check.
#include <gtest/gtest.h>

#include "../scene/GamePlayWorld.h"
#include "CaseName.h"
#include "game/art/ArtBook.h"
#include "game/board/Block.h"
#include "game/board/Board.h"
#include "game/board/GridElement.h"
#include "game/boosters/BoosterController.h"
#include "game/foundation/Consts.h"
#include "game/supply/BlockSpawner.h"

namespace {

using engine::Vec3;
using Quarn::BoosterController;

constexpr Vec3 kFingerUnderBoardCentre{0, 1.05f - Quarn::Block::kLift, 0};

struct Case {
    const char* name;
    int storedRotates;
    int quarterTurns;
    int rotatesLeft;
    bool rotateModeAfter;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class RotateInPlay : public testing::TestWithParam<Case> {};

TEST_P(RotateInPlay, APlacedPieceSettlesTheRotateBooster) {
    const Case& c = GetParam();
    engine::MemoryPreferenceStore store;
    store.SetInt(Quarn::Consts::PREFS_SHOWN_TUTORIAL, 1);
    store.SetInt(BoosterController::PREFS_ROTATE_COUNT, c.storedRotates);
    testing_support::GamePlayWorld g{store, 5};
    ASSERT_GT(g.StepUntilPlaying(), 0);
    Quarn::GameManager& gm = *g.gm();
    BoosterController& boosters = *gm.pBoosterController();
    Quarn::BlockSpawner& spawner = *gm.spawner();

    boosters.SelectBoosterRotate();
    spawner.EnableRotate();
    ASSERT_TRUE(boosters.enabledRotate());
    Quarn::Block* block = spawner.GetBlock(0);
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < c.quarterTurns; ++i)
        block->Rotate(Quarn::ToBlockAngle(Quarn::Degrees(block->blockAngle()) + 90), false);

    gm.SelectBlock(0, spawner.spawningPositions()[0]->position());
    for (int i = 0; i < 30; ++i) {
        gm.MoveBlock(0, kFingerUnderBoardCentre);
        g.w.Step();
    }
    ASSERT_TRUE(gm.canPlaceBlock());
    gm.UnselectBlock(0, kFingerUnderBoardCentre, false);
    g.w.StepSeconds(2);

    EXPECT_EQ(boosters.rotateRemainingCount(), c.rotatesLeft);
    EXPECT_EQ(store.GetInt(BoosterController::PREFS_ROTATE_COUNT, -1), c.rotatesLeft);
    EXPECT_EQ(boosters.enabledRotate(), c.rotateModeAfter);
    EXPECT_EQ(spawner.enabledRotate(), c.rotateModeAfter);
    EXPECT_EQ(spawner.rotateMarkers().empty(), !c.rotateModeAfter);
}

// The board filled behind the tray's back: the next turn's fit check dims every piece.
TEST(RotateInTheTray, ATurnRunsTheFitCheckThatDimsWhatFitsNowhere) {
    engine::MemoryPreferenceStore store;
    store.SetInt(Quarn::Consts::PREFS_SHOWN_TUTORIAL, 1);
    testing_support::GamePlayWorld g{store, 5};
    ASSERT_GT(g.StepUntilPlaying(), 0);
    Quarn::GameManager& gm = *g.gm();
    Quarn::BlockSpawner& spawner = *gm.spawner();
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            gm.board()->GetElement(x, y)->FillWithData(&Quarn::ArtBook::Shared().Cell(Quarn::GridElementType::Blue),
                                                       false, false);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(spawner.GetBlock(i)->activated()) << "slot " << i;
    const int checks = gm.fitCheckRequests();

    Quarn::Block* block = spawner.GetBlock(0);
    block->Rotate(Quarn::ToBlockAngle(Quarn::Degrees(block->blockAngle()) + 90), true);

    EXPECT_EQ(gm.fitCheckRequests(), checks + 1);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(spawner.GetBlock(i)->activated()) << "slot " << i;
}

INSTANTIATE_TEST_SUITE_P(Boosters, RotateInPlay,
                         testing::Values(Case{"TurnedOnceSpendsOne", 3, 1, 2, true},
                                         Case{"TurnedAFullCircleSpendsNone", 3, 4, 3, true},
                                         Case{"TheLastRotateEndsRotateMode", 1, 1, 0, false}),
                         testing_support::CaseName());

}  // namespace
