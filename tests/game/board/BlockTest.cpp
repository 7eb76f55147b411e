// A piece's shape, stars, rotation, looks, break and saved record, on pieces spawned from the
// shipped templates in a headless scene.
#include <gtest/gtest.h>

#include <vector>

#include "TestWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "game/art/ArtBook.h"
#include "game/board/Block.h"
#include "game/board/BlockConfigures.h"
#include "game/board/BreakBlockAnimation.h"
#include "game/match/GameManager.h"

namespace {

using namespace Quarn;
using engine::Vec3;
using A = BlockAngle;
using Coords = std::vector<GridCoordinate>;

const GridElementTypeData& Blue() { return ArtBook::Shared().Cell(GridElementType::Blue); }

// Gives each test a fresh headless world, plus helpers that pull a piece from the scene's pool and
// read back where its cells sit.
struct BlockTest : ::testing::Test {
    testing_support::TestWorld w;

    // Looks the shape up by name, takes an instance of its prefab from the pool, then lays it out
    // with Configure before ConfigureType gives it a colour. The name must be in the default
    // catalogue, because shape is dereferenced right after the check. Stars are offsets in the
    // same space as relativeGridCoordinates, at the angle passed in.
    Block* Spawn(const char* name, A angle = A::ANGLE_0, Coords stars = {}) {
        const BlockData* shape = BlockConfigures::Default().GetBlockByName(name);
        EXPECT_NE(shape, nullptr) << name;
        Block* block = w.scene.pool().Spawn(shape->prefab, {})->GetComponent<Block>();
        block->Configure(shape->id, angle, stars);
        block->ConfigureType(&Blue());
        return block;
    }
    // Keeps the order of elementTransforms, so comparing two results also checks that cell i of
    // one piece matches cell i of the other.
    static std::vector<Vec3> LocalPositions(const Block& b) {
        std::vector<Vec3> out;
        for (auto* n : b.elementTransforms()) out.push_back(n->localPosition());
        return out;
    }
};

// A single cell has nothing to turn around, so only the stored angle differs between passes. The
// rect is all zeros because it holds distances between outer cells, not cell counts.
TEST_F(BlockTest, OneCellPieceHasTheOriginOffsetAndAZeroRectAtEveryAngle) {
    for (A angle : {A::ANGLE_0, A::ANGLE_90, A::ANGLE_180, A::ANGLE_270}) {
        Block* b = Spawn("Block_1", angle);
        EXPECT_EQ(b->relativeGridCoordinates(), (Coords{{0, 0}})) << int(angle);
        EXPECT_EQ(b->blockRect(), (BlockRect{0, 0, 0, 0})) << int(angle);
        EXPECT_EQ(b->blockAngle(), angle);
    }
}

// An angle can be reached by configuring a piece at it or by rotating a piece to it, and both
// routes must give the same offsets and cell positions.
TEST_F(BlockTest, ThreeBarOffsetsFollowTheAngleWhetherConfiguredOrRotated) {
    Block* bar = Spawn("Block_3_1");
    // Local positions are centred on the pivot while grid offsets start at the first cell, so -1,
    // 0, 1 here corresponds to offsets 0, 1, 2 in the table below.
    ASSERT_EQ(LocalPositions(*bar), (std::vector<Vec3>{{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}}));
    struct Case {
        A angle;
        Coords offsets;
        // The last two numbers are the horizontal and vertical span in cell steps, so three cells
        // give 2. They stay positive when the offsets run negative: at 180 degrees the cells reach
        // -2 and the rect still says 2.
        BlockRect rect;
    };
    const Case cases[] = {
        {A::ANGLE_0, {{0, 0}, {1, 0}, {2, 0}}, {0, 0, 2, 0}},
        {A::ANGLE_90, {{0, 0}, {0, -1}, {0, -2}}, {0, 0, 0, 2}},
        {A::ANGLE_180, {{0, 0}, {-1, 0}, {-2, 0}}, {0, 0, 2, 0}},
        {A::ANGLE_270, {{0, 0}, {0, 1}, {0, 2}}, {0, 0, 0, 2}},
    };
    for (const Case& c : cases) {
        Block* configured = Spawn("Block_3_1", c.angle);
        EXPECT_EQ(configured->relativeGridCoordinates(), c.offsets) << int(c.angle);
        EXPECT_EQ(configured->blockRect(), c.rect) << int(c.angle);
        // The same bar goes through all the cases, so each turn starts from the angle the previous
        // one left and a mistake in one step would carry into the next.
        bar->Rotate(c.angle, false);
        EXPECT_EQ(bar->relativeGridCoordinates(), c.offsets) << int(c.angle);
        EXPECT_EQ(LocalPositions(*bar), LocalPositions(*configured)) << int(c.angle);
    }
}

// Subtracting the angles directly gives 0 - 270 = -270, so the turn has to wrap round to 90.
TEST_F(BlockTest, TurningFrom270ToZeroIsAQuarterTurnClockwise) {
    EXPECT_EQ(TurnDegrees(A::ANGLE_270, A::ANGLE_0), 90);
    // A clockwise quarter turn maps (x, y) to (y, -x), which takes (1, 2) to (2, -1). The depth of
    // 5 comes back as 0.
    EXPECT_EQ(Block::GetChildLocalPositionByAngle(A::ANGLE_270, A::ANGLE_0, {1, 2, 5}), (Vec3{2, -1, 0}));
    Block* l = Spawn("Block_11_1", A::ANGLE_270);
    l->Rotate(A::ANGLE_0, false);
    EXPECT_EQ(LocalPositions(*l), LocalPositions(*Spawn("Block_11_1", A::ANGLE_0)));
}

TEST_F(BlockTest, StarStaysOnItsCellThroughRotations) {
    Block* l = Spawn("Block_11_1", A::ANGLE_90);
    // The offset of the third cell is known only after a first Configure at this angle, so the
    // piece is configured again with that offset as its star and then coloured again.
    l->Configure(l->Id(), A::ANGLE_90, {l->relativeGridCoordinates()[2]});
    l->ConfigureType(&Blue());
    engine::Node* starCell = l->elementTransforms()[2];
    // Six quarter turns from 90 degrees end at 270, having crossed the 270 to 0 wrap on the way
    // and gone more than a full circle.
    for (int turn = 0; turn < 6; ++turn) {
        l->Rotate90Degree();
        // Stars are held as offsets, which change with the angle, so each turn must rewrite the
        // star to the new offset of the same cell. The cell's node keeps its index throughout.
        EXPECT_EQ(l->starCoordinates(), Coords{l->relativeGridCoordinates()[2]}) << turn;
        EXPECT_EQ(l->elementTransforms()[2], starCell);
    }
    l->UnhighlightAllElements();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(l->elementRenderers()[size_t(i)]->sprite(), i == 2 ? Blue().iconWithStar : Blue().icon) << i;
    // Highlighting picks the sprite cell by cell, so the star cell gets the starred highlight and
    // the others the plain one.
    l->Highlight(true);
    EXPECT_EQ(l->elementRenderers()[2]->sprite(), Blue().iconWithStarHighlight);
    EXPECT_EQ(l->elementRenderers()[0]->sprite(), Blue().iconHighlight);
}

// The bar covers (0, 0), (1, 0) and (2, 0), so a star at (5, 5) has no cell to show it. Configure
// still keeps it in the list; it goes when a rotation carries over only stars that belong to a
// cell.
TEST_F(BlockTest, StarThatMatchesNoCellShowsNothingAndIsDroppedByARotation) {
    Block* bar = Spawn("Block_3_1", A::ANGLE_0, {{5, 5}});
    for (auto* r : bar->elementRenderers()) EXPECT_EQ(r->sprite(), Blue().icon);
    EXPECT_EQ(bar->starCoordinates(), (Coords{{5, 5}}));
    bar->Rotate(A::ANGLE_90, false);
    EXPECT_TRUE(bar->starCoordinates().empty());
}

TEST_F(BlockTest, PooledInstanceReconfiguresFromItsTemplateLayout) {
    const BlockData* shape = BlockConfigures::Default().GetBlockByName("Block_13_1");
    Block* first = Spawn("Block_13_1", A::ANGLE_90);
    // Three steps are less than the twelve an animated turn lasts, so the piece returns to the
    // pool in the middle of its rotation. Configure must undo that, or the next user would start
    // out tilted.
    first->Rotate(A::ANGLE_180, true);
    w.Step(3);
    w.scene.pool().Despawn(&first->sceneObject());
    Block* again = Spawn("Block_13_1", A::ANGLE_270);
    // Without this the later checks could pass on a newly built instance and say nothing about
    // reuse.
    ASSERT_EQ(again, first);  // the same instance, back from the pool
    EXPECT_EQ(again->relativeGridCoordinates(), shape->GetChildrenCoordinatesByAngle(A::ANGLE_270));
    EXPECT_EQ(again->node().localRotation(), 0);
    for (auto* cell : again->elementTransforms()) EXPECT_EQ(cell->localScale(), Vec3::One());
}

TEST_F(BlockTest, AnimatedRotationTurnsClockwiseFromTheOldLookOverAFifthOfASecond) {
    Block* bar = Spawn("Block_3_1");
    bar->Rotate90Degree();
    EXPECT_EQ(bar->blockAngle(), A::ANGLE_90);
    EXPECT_EQ(bar->relativeGridCoordinates(), (Coords{{0, 0}, {0, -1}, {0, -2}}));  // cells already placed
    // The cells have already moved clockwise, so the node starts at +90 to hide the jump. The cell
    // now at (0, -1) then appears at (1, 0), its old place, and the angle runs down to 0.
    EXPECT_EQ(bar->node().localRotation(), 90);
    // The turn lasts twelve steps, a fifth of a second at 60 steps per second, so six land inside
    // it and six more finish it.
    w.Step(6);
    EXPECT_GT(bar->node().localRotation(), 0);
    EXPECT_LT(bar->node().localRotation(), 90);
    w.Step(6);
    EXPECT_EQ(bar->node().localRotation(), 0);
}

TEST_F(BlockTest, RotationAsksTheTrayOwnerItIsWiredToForAFitCheckAndCreatesNoGameManager) {
    Block* bar = Spawn("Block_3_1");
    bar->Rotate90Degree();
    // This has to come before a manager is created below: it shows that a turn with no hook wired
    // does not bring one into being.
    EXPECT_FALSE(GameManager::s_InstanceExists());
    auto* gm = w.Create("GameManager")->AddComponent<GameManager>();
    bar->m_Hooks.turned = [gm] { gm->CheckAvailableSpaceForBlocks(); };
    bar->Rotate(A::ANGLE_180, false);
    bar->RevertOriginalRotation();
    // The first turn happened before the hook was set, so the two requests come from Rotate and
    // RevertOriginalRotation.
    EXPECT_EQ(gm->fitCheckRequests(), 2);
}

TEST_F(BlockTest, DimmedPieceRotatedIntoAFitIsTintedBackToWhiteWithinHalfASecond) {
    auto* gm = w.Create("GameManager")->AddComponent<GameManager>();
    Block* l = Spawn("Block_11_1");
    l->m_Hooks.turned = [gm] { gm->CheckAvailableSpaceForBlocks(); };
    l->Deactivate();
    // Thirty steps, half a second, let the dim finish, so the later fade starts from the full
    // dimmed tint.
    w.Step(30);
    for (auto* r : l->elementRenderers()) EXPECT_EQ(r->color(), Block::kDimmedTint);
    l->Rotate90Degree();
    ASSERT_EQ(gm->fitCheckRequests(), 1);
    l->Activate();  // what the fit check answers for a piece that now fits
    w.Step(15);
    // Halfway through, the red channel is still under 1, which shows a gradual fade and not a jump
    // to white.
    EXPECT_LT(l->elementRenderers()[0]->color().r, 1.0f);
    w.Step(15);
    for (auto* r : l->elementRenderers()) EXPECT_EQ(r->color(), engine::Color::White());
}

TEST_F(BlockTest, ActivateHalfwayThroughADimWinsOverIt) {
    Block* l = Spawn("Block_11_1");
    l->Deactivate();
    w.Step(10);
    l->Activate();
    // The dim was stopped after 10 of its steps. Running 40 more goes well past where it would
    // have ended, so a dim still running would have left its tint behind.
    w.Step(40);
    for (auto* r : l->elementRenderers()) EXPECT_EQ(r->color(), engine::Color::White());
}

TEST_F(BlockTest, HighlightNeedsAColourAndIgnoresCellsOutOfRange) {
    const BlockData* shape = BlockConfigures::Default().GetBlockByName("Block_2_1");
    // Goes round Spawn because that helper also sets a colour, and this piece must have none.
    Block* bare = w.scene.pool().Spawn(shape->prefab, {})->GetComponent<Block>();
    bare->Configure(shape->id, A::ANGLE_0, {});
    bare->Highlight(true);
    EXPECT_EQ(bare->elementRenderers()[0]->sprite(), nullptr);

    Block* domino = Spawn("Block_2_1");
    // The domino's cells are 0 and 1, so -1 and 2 are the nearest indexes on either side. Both
    // calls must leave cell 0 on its plain icon.
    domino->HighlightSingle(-1, true);
    domino->HighlightSingle(2, true);
    domino->HighlightSingle(1, true);
    EXPECT_EQ(domino->elementRenderers()[0]->sprite(), Blue().icon);
    EXPECT_EQ(domino->elementRenderers()[1]->sprite(), Blue().iconHighlight);
}

TEST_F(BlockTest, SavedRecordHasItsKeysInOrderAndStarsOnlyWhenCarried) {
    Block* plain = Spawn("Block_3_1", A::ANGLE_90);
    // Comparing the dumped text fixes the key order as well as the values. With no stars the
    // starCoords key is left out altogether, not written as an empty list.
    EXPECT_EQ(plain->ToJSON().dump(), R"({"numberId":3,"type":1,"blockAngle":90})");
    Block* starred = Spawn("Block_1", A::ANGLE_0, {{0, 0}});
    starred->ConfigureType(&ArtBook::Shared().Cell(GridElementType::Red));
    EXPECT_EQ(starred->ToJSON().dump(), R"({"numberId":1,"type":3,"blockAngle":0,"starCoords":[{"x":0,"y":0}]})");
}

TEST_F(BlockTest, StarWorldPositionsAreTheStarCellsInTheWorld) {
    Block* l = Spawn("Block_11_1", A::ANGLE_180, {{-1, 2}});
    // The expected position below is read from cell 3, so this first pins down that cell 3 is the
    // one carrying the star.
    ASSERT_EQ(l->relativeGridCoordinates()[3], (GridCoordinate{-1, 2}));
    l->node().SetPosition({2, -7, 0});
    // Moving and shrinking the piece makes world and local positions differ, so a result that
    // skipped the node's transform would fail.
    l->node().SetLocalScale(0.5f);
    auto stars = l->starWorldPositions();
    ASSERT_EQ(stars.size(), 1u);
    Vec3 expected = l->elementTransforms()[3]->position();
    EXPECT_NEAR(stars[0].x, expected.x, 1e-5f);
    EXPECT_NEAR(stars[0].y, expected.y, 1e-5f);
}

TEST_F(BlockTest, BreakBurstsOneHalfSizeEffectPerCellWithTheColourIcon) {
    // The piece's hook holds the address of this local prefab, so the prefab must stay alive while
    // the effects run.
    engine::Prefab effect{"TestBreak", [](engine::SceneObject& o) {
                              o.AddComponent<engine::SpriteRenderer>();
                              o.AddComponent<BreakBlockAnimation>();
                          }};
    Block* square = Spawn("Block_4");
    square->m_Hooks.breakingEffect = &effect;
    square->node().SetPosition({1, 2, 0});
    square->Break();
    EXPECT_EQ(w.scene.pool().builtCount(effect), 4);
    auto fx = w.scene.FindObjectsOfType<BreakBlockAnimation>();
    ASSERT_EQ(fx.size(), 4u);
    // Effects are paired with cells by index, so this relies on the search returning them in the
    // order the cells were burst.
    for (size_t i = 0; i < fx.size(); ++i) {
        EXPECT_EQ(fx[i]->node().localScale(), (Vec3{0.5f, 0.5f, 1}));
        EXPECT_EQ(fx[i]->node().position(), square->elementTransforms()[i]->position());
        EXPECT_EQ(fx[i]->sceneObject().GetComponent<engine::SpriteRenderer>()->sprite(), Blue().icon);
    }
    EXPECT_TRUE(square->sceneObject().activeSelf());  // the piece itself stays
    w.Step(120);                                      // the fragments fall away and go back to the pool
    EXPECT_EQ(w.scene.pool().inactiveCount(effect), 4);
}

}  // namespace
