// The tray's layout, its replacements (switch booster, continue tray), the bomb piece, rotate
// mode with its markers and checkpoint, and the reset for a new match.
#include <gtest/gtest.h>

#include <vector>

#include "SpawnerTestWorld.h"
#include "game/board/BlockBomb.h"

namespace Quarn {
namespace {

using testing_support::Rule;
using testing_support::SlotView;
using testing_support::SpawnerTestWorld;

// Total of the board's per-colour counts. Comparing it before and after an action shows whether
// the dealt cells were counted.
int CountedCells(const Board& board) {
    int n = 0;
    for (auto [type, count] : board.typeCountDictionary()) n += count;
    return n;
}

TEST(SpawnerLayout, SlotsSitAcrossTheTrayAndTheMiddleOneGuidesTheTutorial) {
    SpawnerTestWorld t;
    // The tray is moved off the origin so that local and world positions differ: slots keep a
    // local y of 0 while their world y becomes -7.69.
    t.tray->node().SetLocalPosition({0, -7.69f, 0});
    ASSERT_EQ(t.spawner->spawningPositions().size(), 3u);
    const float xs[] = {-3.4f, 0, 3.4f};
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_FLOAT_EQ(t.spawner->spawningPositions()[size_t(slot)]->localPosition().x, xs[slot]);
        EXPECT_FLOAT_EQ(t.spawner->spawningPositions()[size_t(slot)]->localPosition().y, 0);
    }
    EXPECT_FLOAT_EQ(t.spawner->GetTutorialBlockWorldPosition().x, 0);
    EXPECT_FLOAT_EQ(t.spawner->GetTutorialBlockWorldPosition().y, -7.69f);

    t.UseRules({Rule(1, 50, "2,3")});
    t.spawner->SpawnAllBlocks();
    for (int slot = 0; slot < 3; ++slot) {
        const Block* block = t.spawner->GetBlock(slot);
        // The original position is in world space, so it carries the tray's offset as well as the
        // slot's x.
        EXPECT_FLOAT_EQ(block->motion().m_OriginalPosition.x, xs[slot]);
        EXPECT_FLOAT_EQ(block->motion().m_OriginalPosition.y, -7.69f);
        EXPECT_FLOAT_EQ(block->node().localScale().x, 0);  // invisible until shown
    }
    // Spawning leaves the pieces at scale 0. ShowBlocks grows them to the tray scale of 0.5, which
    // takes part of the 0.25 s stepped here.
    t.spawner->ShowBlocks();
    t.w.StepSeconds(0.25f);
    for (int slot = 0; slot < 3; ++slot) EXPECT_FLOAT_EQ(t.spawner->GetBlock(slot)->node().localScale().x, 0.5f);

    t.spawner->RemoveBlock(1);
    EXPECT_EQ(t.spawner->GetBlock(1), nullptr);
    // An index past the last slot gives null, the same answer as an emptied slot.
    EXPECT_EQ(t.spawner->GetBlock(3), nullptr);
    EXPECT_TRUE(t.spawner->AnyBlockLeft());
}

TEST(SpawnerReplacements, SwitchBreaksTheTrayAndDealsThreeStarredSingles) {
    SpawnerTestWorld t;
    t.UseRules({Rule(1, 50, "2,3")});
    t.spawner->SpawnAllBlocks();
    // Both numbers are taken after the deal, so the checks at the end see the effect of the switch
    // alone.
    const int turn = t.spawner->spawnedCount();
    const int counted = CountedCells(*t.board);

    t.spawner->SwitchBlocks();
    EXPECT_FALSE(t.spawner->AnyBlockLeft());  // the first frame of the switch
    // The old tray is gone at once, but its replacements arrive a step later; reading the slots
    // before this step would find them empty.
    t.w.Step(1);
    for (int slot = 0; slot < 3; ++slot) {
        const SlotView s = t.Slot(slot);
        EXPECT_EQ(s.id, 1);
        EXPECT_EQ(s.stars, (std::vector<GridCoordinate>{{0, 0}}));
        EXPECT_TRUE(s.type >= 1 && s.type <= 7) << s.type;
    }
    t.w.Step(1);
    t.w.StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(t.spawner->GetBlock(0)->node().localScale().x, 0.5f);
    // A switch replaces the tray within the same turn, so the road map does not advance.
    EXPECT_EQ(t.spawner->spawnedCount(), turn);
    // Three single cells are added and nothing is taken off for the pieces that were broken.
    EXPECT_EQ(CountedCells(*t.board), counted + 3);
}

// The reverse of the switch booster: the turn goes from 1 to 2 and shape 1's count rises by 3,
// while the colour counts stay as they were.
TEST(SpawnerReplacements, TheContinueTrayCountsATurnButNoColours) {
    SpawnerTestWorld t;
    t.UseRules({Rule(1, 50, "2,3")});
    t.spawner->SpawnAllBlocks();
    const int counted = CountedCells(*t.board);
    // Read before the tray is dealt, because the check below is on the increase.
    const int singles = t.spawner->GetSpawnDataById(1)->spawnedCountOnARow;

    t.spawner->SpawnAndShow3SingleBlocksWithStar();
    EXPECT_EQ(t.spawner->spawnedCount(), 2);
    EXPECT_EQ(t.spawner->GetSpawnDataById(1)->spawnedCountOnARow, singles + 3);
    EXPECT_EQ(CountedCells(*t.board), counted);
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(t.Slot(slot).stars, (std::vector<GridCoordinate>{{0, 0}}));
}

TEST(SpawnerBomb, TheBombTakesTheMiddleSlotWhileTheTrayShrinksAway) {
    SpawnerTestWorld t;
    t.UseRules({Rule(1, 50, "2,3")});
    t.spawner->SpawnAllBlocks();
    t.spawner->ShowBlocks();
    t.w.StepSeconds(0.25f);

    t.spawner->UseBoosterBomb();
    BlockBomb* bomb = t.spawner->GetBlockBomb();
    ASSERT_NE(bomb, nullptr);
    // Long enough for the bomb to reach full size and for the tray's pieces to shrink to nothing.
    t.w.StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(bomb->node().localScale().x, 1);
    EXPECT_FLOAT_EQ(bomb->motion().m_OriginalPosition.x, 0);
    // The pieces are still in their slots at scale 0, which lets a cancel bring them back.
    EXPECT_FLOAT_EQ(t.spawner->GetBlock(0)->node().localScale().x, 0);

    t.spawner->CancelBoosterBomb();
    EXPECT_EQ(t.spawner->GetBlockBomb(), nullptr);
    // The pointer stays usable after the cancel because the bomb is deactivated and returned to
    // the pool, not destroyed.
    EXPECT_FALSE(bomb->sceneObject().activeSelf());
    t.w.StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(t.spawner->GetBlock(0)->node().localScale().x, 0.5f);

    // A bomb that went off has given itself back already: cancelling must not do it twice.
    t.spawner->UseBoosterBomb();
    t.spawner->GetBlockBomb()->Explode();
    t.spawner->CancelBoosterBomb();
    // The first cancel put one bomb in the pool, the second use took it out and the explosion put
    // it back. A further return would make the count 2.
    EXPECT_EQ(t.w.scene.pool().inactiveCount(BlockSpawner::BombTemplate()), 1);
}

// The checkpoint is a record of the pieces' angles. A piece counts as rotated when the angle asked
// about differs from its recorded one, and without a checkpoint the answer is no.
TEST(SpawnerRotate, MarkersAndTheCheckpointFollowTheTray) {
    SpawnerTestWorld t;
    t.UseRules({Rule(1, 50, "7")});  // four angles
    t.tray->node().SetLocalPosition({0, -7.69f, 0});
    EXPECT_FALSE(t.spawner->CheckIfUserRotatedBlocks());  // no checkpoint yet
    EXPECT_FALSE(t.spawner->CheckIfUserRotatedBlock(0, BlockAngle::ANGLE_90));
    t.spawner->SpawnAllBlocks();

    t.spawner->EnableRotate();
    ASSERT_EQ(t.spawner->rotateMarkers().size(), 3u);
    for (int slot = 0; slot < 3; ++slot) {
        // Gives -3.4, 0 and 3.4 for slots 0, 1 and 2, the same places as the slots themselves.
        EXPECT_FLOAT_EQ(t.spawner->rotateMarkers()[size_t(slot)]->position().x, -3.4f + 3.4f * float(slot));
        EXPECT_FLOAT_EQ(t.spawner->rotateMarkers()[size_t(slot)]->position().y, -7.69f);
        EXPECT_TRUE(t.spawner->GetBlock(slot)->isRotateMode());
    }
    EXPECT_FALSE(t.spawner->CheckIfUserRotatedBlocks());

    Block* first = t.spawner->GetBlock(0);
    const BlockAngle before = first->blockAngle();
    first->Rotate90Degree();
    EXPECT_TRUE(t.spawner->CheckIfUserRotatedBlocks());
    // The new angle differs from the checkpoint and the old one equals it, so the answers are yes
    // and then no.
    EXPECT_TRUE(t.spawner->CheckIfUserRotatedBlock(0, first->blockAngle()));
    EXPECT_FALSE(t.spawner->CheckIfUserRotatedBlock(0, before));
    // Slots outside 0 to 2 answer no instead of reading past the tray.
    EXPECT_FALSE(t.spawner->CheckIfUserRotatedBlock(-1, BlockAngle::ANGLE_90));
    EXPECT_FALSE(t.spawner->CheckIfUserRotatedBlock(3, BlockAngle::ANGLE_90));
    // Moves the checkpoint to the present angles, so the turn just made no longer counts as a
    // change.
    t.spawner->UpdateRotateStateOfAllBlocks();
    EXPECT_FALSE(t.spawner->CheckIfUserRotatedBlocks());

    t.spawner->DisableRotate();
    EXPECT_TRUE(t.spawner->rotateMarkers().empty());
    EXPECT_FALSE(first->isRotateMode());
    // All three markers went back to the pool, ready for the next time rotate mode is entered.
    EXPECT_EQ(t.w.scene.pool().inactiveCount(BlockSpawner::RotateMarkerTemplate()), 3);

    t.spawner->EnableRotate();  // markers come back from the pool
    // Still three built in total, so the second round made no new ones.
    EXPECT_EQ(t.w.scene.pool().builtCount(BlockSpawner::RotateMarkerTemplate()), 3);
}

TEST(SpawnerReset, ANewMatchEmptiesTheTrayLeavesRotateModeAndErasesTheSave) {
    SpawnerTestWorld t;
    t.UseRules({Rule(1, 50, "2,3")});
    t.spawner->SpawnAllBlocks();
    t.spawner->EnableRotate();
    // Puts a real save in the store, so the empty string after the reset means it was erased.
    t.spawner->SaveBlocks();
    ASSERT_NE(t.Saved(), "");
    const int flushes = t.store.flushCount();
    // Shapes 2 and 3 are the whole rule, so this sum covers the tray just dealt. It must outlast
    // the reset, which zeroes the turn count but not the per-shape counts.
    const int count =
        t.spawner->GetSpawnDataById(2)->spawnedCountOnARow + t.spawner->GetSpawnDataById(3)->spawnedCountOnARow;

    t.spawner->Reset(PreloadGameType::VIDEO_2);
    EXPECT_FALSE(t.spawner->AnyBlockLeft());
    EXPECT_FALSE(t.spawner->enabledRotate());
    EXPECT_TRUE(t.spawner->rotateMarkers().empty());
    EXPECT_EQ(t.spawner->spawnedCount(), 0);
    EXPECT_EQ(t.spawner->preloadGameType(), PreloadGameType::VIDEO_2);
    EXPECT_EQ(t.Saved(), "");
    // One flush for the whole reset, so the erased save is written out once.
    EXPECT_EQ(t.store.flushCount(), flushes + 1);
    EXPECT_EQ(t.spawner->GetSpawnDataById(2)->spawnedCountOnARow + t.spawner->GetSpawnDataById(3)->spawnedCountOnARow,
              count);
}

}  // namespace
}  // namespace Quarn
