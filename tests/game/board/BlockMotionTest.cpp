// How a tray piece and the bomb follow the finger, fly back and glide onto the board, stepped
// on the fixed 1/60 s clock.
#include <gtest/gtest.h>

#include <functional>

#include "TestWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "game/art/ArtBook.h"
#include "game/board/Block.h"
#include "game/board/BlockBomb.h"
#include "game/board/BlockConfigures.h"

namespace {

using namespace Quarn;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60.0f;
const Vec3 kTray{0, -7.69f, 0};
const Vec3 kSlot{3, 0, 0};  // local to the tray

// Gives each test its own world with one Block_3_1 piece hanging from a tray at half size. Members
// are initialised in the order declared, so w must stay above tray, which is created from it.
struct BlockMotionTest : ::testing::Test {
    testing_support::TestWorld w;
    engine::SceneObject* tray = w.Create("Tray");
    Block* piece = nullptr;

    BlockMotionTest() {
        tray->node().SetPosition(kTray);
        const BlockData* shape = BlockConfigures::Default().GetBlockByName("Block_3_1");
        piece = w.scene.pool().Spawn(shape->prefab, {}, &tray->node())->GetComponent<Block>();
        piece->Configure(shape->id, BlockAngle::ANGLE_0);
        piece->ConfigureType(&ArtBook::Shared().Cell(GridElementType::Green));
        // The resting place is given relative to the tray, whereas the Handle calls and PlaceBlock
        // take world positions.
        piece->ConfigureOriginalPosition(kSlot);
        piece->node().SetLocalScale(0.5f);
    }
    // The resting place in world units, (3, -7.69). Adding is enough because the tray is neither
    // turned nor scaled.
    Vec3 slot() const { return kTray + kSlot; }
    // Steps until the piece stops, at most `frames` frames; returns the frames stepped.
    int StepUntilStopped(int frames) {
        // The limit keeps a piece that never stops from hanging the test. A result equal to
        // `frames` counts as not stopped, so callers expect less.
        int n = 0;
        while (piece->motion().m_ShouldMove && n < frames) {
            w.Step();
            ++n;
        }
        return n;
    }
    // The piece's node scales the whole shape and each cell has a scale of its own on top. The
    // comparison is exact, so call this only once the tweens have ended.
    void ExpectScales(float pieceScale, float cellScale) {
        EXPECT_EQ(piece->node().localScale(), Vec3::One() * pieceScale);
        for (auto* cell : piece->elementTransforms()) EXPECT_EQ(cell->localScale(), Vec3::One() * cellScale);
    }
    void ExpectOrder(int order) {
        for (auto* r : piece->elementRenderers()) EXPECT_EQ(r->sortingOrder(), order);
    }
};

// Each case drives the piece into one phase, then a single frame is measured. A speed of 60 must
// cover 1 unit in that frame, 150 must cover 2.5, and 3 only 0.05.
TEST_F(BlockMotionTest, EachPhaseMovesAtItsOwnSpeed) {
    struct Case {
        const char* phase;
        std::function<void(Block&, Vec3)> enter;
        float speed;
    };
    const Case cases[] = {
        {"rising", [](Block& b, Vec3 p) { b.HandleSelected(p); }, 60},
        {"following",
         [](Block& b, Vec3 p) {
             // A move of 20 units is far beyond the 0.2 that still counts as a tap, so the piece
             // goes from rising to following.
             b.HandleSelected(p);
             b.HandleMoving(p + Vec3{0, -20, 0});
         },
         150},
        {"released",
         [](Block& b, Vec3 p) {
             b.HandleSelected(p);
             b.HandleRelease();
         },
         3},
        {"returning",
         [](Block& b, Vec3 p) {
             b.HandleSelected(p + Vec3{0, 30, 0});
             b.HandleRelease();
             b.MoveBack();
         },
         60},
        {"placing",
         [](Block& b, Vec3 p) {
             b.HandleSelected(p);
             b.HandleRelease();
             b.PlaceBlock(p + Vec3{0, 30, 0}, {});
         },
         4},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left behind, as all the cases share one piece.
        piece->Reset();
        // The targets are at least 23 units away in x alone, while the fastest phase covers 2.5 in
        // a frame, so no step is cut short by arriving.
        piece->node().SetPosition({-20, 20, 0});  // far from every target
        c.enter(*piece, slot());
        // Read after enter, so that only the movement of the step itself is measured.
        Vec3 before = piece->node().position();
        w.Step();
        EXPECT_NEAR(Vec3::Distance(before, piece->node().position()), c.speed * kFrame, 1e-3f) << c.phase;
    }
}

TEST_F(BlockMotionTest, DropThatDoesNotFitEndsExactlyOnTheSlotAtTraySize) {
    piece->HandleSelected(slot());
    w.Step(5);
    // Drags in small moves to (-6, 8) from the slot, 10 units away. The way back at 60 units a
    // second then takes some ten frames plus the lift, well below the limit of 120.
    for (int i = 1; i <= 20; ++i) {
        piece->HandleMoving(slot() + Vec3{-0.3f * float(i), 0.4f * float(i), 0});
        w.Step();
    }
    ExpectOrder(Block::kHeldOrder);
    piece->HandleRelease();
    // The order drops on release, before the piece starts back.
    ExpectOrder(Block::kRestingOrder);
    piece->MoveBack();
    EXPECT_LT(StepUntilStopped(120), 120);
    w.Step(12);  // the 0.2 s scale tweens
    // Compared exactly: the last step must put the piece on the target itself, not merely near it.
    EXPECT_EQ(piece->node().position(), slot());
    EXPECT_FALSE(piece->motion().m_ShouldMoveBack);
    ExpectScales(0.5f, 1);
}

TEST_F(BlockMotionTest, TapWithoutMovingStillRaisesThePiece) {
    piece->HandleSelected(slot());
    // 13 frames last about 0.217 s, just past the 0.2 s tweens, so the scales below are final
    // ones.
    for (int i = 0; i < 13; ++i) {
        piece->HandleMoving(slot() + Vec3{0.1f, 0.1f, 0});  // under 0.2 from the touch-down
        w.Step();
    }
    EXPECT_FALSE(piece->motion().m_HandMoving);
    ExpectScales(1, 0.9f);
    ExpectOrder(Block::kHeldOrder);
    // The target follows the finger's latest position, raised by kLift, even while the move is too
    // small to count as a drag.
    EXPECT_EQ(piece->motion().m_TargetPosition, ((slot() + Vec3{0.1f, 0.1f, 0}) + Vec3{0, Block::kLift, 0}));
    EXPECT_EQ(piece->node().position(), piece->motion().m_TargetPosition);
    piece->HandleRelease();
    EXPECT_TRUE(piece->motion().m_ShouldMove);  // judged like any drop from here
    EXPECT_EQ(piece->blockAngle(), BlockAngle::ANGLE_0);
}

TEST_F(BlockMotionTest, FingerMovingShrinksTheCellsAFurtherStep) {
    piece->HandleSelected(slot());
    // Two frames leave the first tween, towards 0.9, still running when the drag starts the second
    // one towards 0.85.
    w.Step(2);
    piece->HandleMoving(slot() + Vec3{0, 0.25f, 0});
    EXPECT_TRUE(piece->motion().m_HandMoving);
    w.Step(15);  // past the older 0.2 s tween, which must not win
    ExpectScales(1, 0.85f);
}

TEST_F(BlockMotionTest, RotateModeTapTurnsClockwiseInTheTray) {
    piece->TurnRotateMode(true);
    piece->HandleSelected(slot());
    // No distance from the touch-down, so the release below counts as a tap and turns the piece.
    piece->HandleMoving(slot());
    w.Step();
    piece->HandleRelease();
    EXPECT_EQ(piece->blockAngle(), BlockAngle::ANGLE_90);
    // The upright angle has the cells at (0, 0), (1, 0) and (2, 0); a clockwise quarter turn makes
    // the row run downwards.
    EXPECT_EQ(piece->relativeGridCoordinates(), (std::vector<GridCoordinate>{{0, 0}, {0, -1}, {0, -2}}));
    w.Step(30);
    EXPECT_FALSE(piece->motion().m_ShouldMove);
    EXPECT_EQ(piece->node().position(), slot());
    // Once the turn has played out, it lives in the cells' coordinates alone and the node is level
    // again. A leftover rotation would turn the shape twice.
    EXPECT_EQ(piece->node().localRotation(), 0);
    ExpectScales(0.5f, 1);
    ExpectOrder(Block::kRestingOrder);
}

TEST_F(BlockMotionTest, RotateModeDragLiftsThePieceWithoutTurningIt) {
    piece->TurnRotateMode(true);
    piece->HandleSelected(slot());
    piece->HandleMoving(slot() + Vec3{0, 1, 0});
    w.Step(10);
    EXPECT_NE(piece->node().position(), slot());
    // Unlike a normal drag, one in rotate mode does not raise the piece to kHeldOrder.
    ExpectOrder(Block::kRestingOrder);
    piece->HandleRelease();
    EXPECT_EQ(piece->blockAngle(), BlockAngle::ANGLE_0);
    // Reset also leaves rotate mode, so a reused piece does not start out turning on a tap.
    piece->Reset();
    EXPECT_FALSE(piece->isRotateMode());
}

TEST_F(BlockMotionTest, PlacingCallbackFiresOnceWhileTheStepRunsOn) {
    int placed = 0;
    piece->HandleSelected(slot());
    piece->HandleMoving(slot() + Vec3{0, 1, 0});
    w.Step(10);
    piece->HandleRelease();
    piece->PlaceBlock(slot() + Vec3{0, 2, 0}, [&] { ++placed; });
    // Two seconds at 4 units a second is far more than the glide needs, so many frames run after
    // the arrival. A callback tied to m_ShouldMove, which stays set, would fire again in each of
    // them; m_ShouldBePlaced is the flag that arrival clears.
    w.Step(120);
    EXPECT_EQ(placed, 1);
    EXPECT_TRUE(piece->motion().m_ShouldMove);
    EXPECT_FALSE(piece->motion().m_ShouldBePlaced);
    EXPECT_EQ(piece->node().position(), (slot() + Vec3{0, 2, 0}));
}

TEST_F(BlockMotionTest, VeryLongFrameLandsExactlyOnTheTarget) {
    piece->HandleSelected(slot());
    // Two seconds at 60 units a second would carry the piece 120 units, so the step has to be
    // limited to the distance left.
    w.scene.Step(2.0f);
    EXPECT_EQ(piece->node().position(), (slot() + Vec3{0, Block::kLift, 0}));
}

// The declaration order matters: bombTemplate takes the address of blast, and bomb is spawned from
// bombTemplate in w. Reordering these members would use one before it is built.
struct BlockBombTest : ::testing::Test {
    testing_support::TestWorld w;
    int exploded = 0;
    engine::Prefab blast{"TestBlast", [](engine::SceneObject& o) { o.node().SetLocalScale(2.5f); }};
    engine::Prefab bombTemplate = BlockBomb::MakePrefab(&blast);
    BlockBomb* bomb = w.scene.pool().Spawn(bombTemplate, {})->GetComponent<BlockBomb>();

    BlockBombTest() { bomb->ConfigureOriginalPosition({0, -5.87f, 0}); }
};

TEST_F(BlockBombTest, DrawsTheBombSpriteAboveThePieces) {
    auto* r = bomb->sceneObject().GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sprite(), ArtBook::Shared().BombPiece());
    // Orders are whole numbers, so this accepts kHeldOrder itself and anything higher.
    EXPECT_GT(r->sortingOrder(), Block::kHeldOrder - 1);
}

// Reaching the target clears m_ShouldBePlaced and nothing more: the bomb stays active where it
// landed until Explode is called separately.
TEST_F(BlockBombTest, ArrivalOnTheBoardOnlyEndsTheGlide) {
    bomb->HandleSelected({0, -5.87f, 0});
    bomb->HandleMoving({1, -2, 0});
    w.Step(10);
    bomb->HandleRelease();
    bomb->PlaceBlock({1, 1, 0});
    w.Step(120);
    EXPECT_FALSE(bomb->motion().m_ShouldBePlaced);
    EXPECT_TRUE(bomb->motion().m_ShouldMove);
    EXPECT_TRUE(bomb->sceneObject().activeSelf());
    EXPECT_EQ(bomb->node().position(), (Vec3{1, 1, 0}));
}

TEST_F(BlockBombTest, ReturnSnapsOntoTheSlotAtFullSize) {
    // Starts from half size so that the full size at the end has to come from the return. A tray
    // piece goes back to 0.5, the bomb to 1.
    bomb->node().SetLocalScale(0.5f);
    bomb->HandleSelected({0, -5.87f, 0});
    bomb->HandleMoving({3, 0, 0});
    w.Step(20);
    bomb->HandleRelease();
    bomb->MoveBack();
    w.Step(60);
    EXPECT_FALSE(bomb->motion().m_ShouldMove);
    EXPECT_EQ(bomb->node().position(), bomb->motion().m_OriginalPosition);
    EXPECT_EQ(bomb->node().localScale(), Vec3::One());
}

TEST_F(BlockBombTest, VeryLongFrameLandsExactlyOnTheTarget) {
    // The lift applies to the bomb as well, and the two-second frame must stop at it instead of
    // passing it.
    bomb->HandleSelected({2, 0, 0});
    w.scene.Step(2.0f);
    EXPECT_EQ(bomb->node().position(), (Vec3{2, Block::kLift, 0}));
}

TEST_F(BlockBombTest, ExplodeLeavesTheBlastAtItsOwnScaleAndGoesBackToThePool) {
    bomb->node().SetPosition({1.5f, 2, 0});
    // Touched well below the bomb's own position, with no step run afterwards. The blast must
    // therefore appear where the bomb is, at y = 2, and not under the finger at -1.5.
    bomb->HandleSelected({1.5f, -1.5f, 0});
    // Called with the bomb still held: it needs no release first, and it ends the motion itself.
    bomb->Explode();
    EXPECT_FALSE(bomb->motion().m_ShouldMove);
    EXPECT_FALSE(bomb->sceneObject().activeSelf());
    // The bomb goes back to the pool under its own template, ready to be spawned again, rather
    // than being destroyed.
    EXPECT_EQ(w.scene.pool().inactiveCount(bombTemplate), 1);
    engine::SceneObject* fx = w.scene.FindByName("TestBlast");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->node().position(), (Vec3{1.5f, 2, 0}));
    EXPECT_EQ(fx->node().localScale(), Vec3::One() * 2.5f);
}

}  // namespace
