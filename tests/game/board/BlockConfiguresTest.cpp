// The shipped shape catalogue: its authored rules, its generated offsets (checked against real
// pieces spawned from the templates) and its lookups.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "TestWorld.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "game/board/Block.h"
#include "game/board/BlockConfigures.h"

namespace {

using namespace Quarn;
using A = BlockAngle;
using Coords = std::vector<GridCoordinate>;

// Hands out a reference, never a copy, so the tests below can compare addresses of shapes.
const BlockConfigures& Shipped() { return BlockConfigures::Default(); }

TEST(BlockConfiguresTest, ShippedCatalogueKeepsTheRulesOtherPartsRelyOn) {
    const auto& blocks = Shipped().blocks;
    // Stops the test when the list is short, because the checks after the loop index into it.
    ASSERT_GE(blocks.size(), 18u);
    std::set<std::string> names;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const BlockData& b = blocks[i];
        SCOPED_TRACE(b.name());
        // Ids count from 1 in list order, so the shape with id 7 is blocks[6].
        EXPECT_EQ(b.id, int(i) + 1);
        // insert reports false in second when the name is already in the set.
        EXPECT_TRUE(names.insert(b.name()).second) << "duplicate name";
        EXPECT_GE(b.cellCount(), 1);
        EXPECT_LE(b.cellCount(), 10);
        // An assertion rather than an expectation, since front() on an empty list is undefined.
        ASSERT_FALSE(b.availableAngles.empty());
        EXPECT_EQ(b.availableAngles.front(), A::ANGLE_0);
        // The flag must agree with the list: a shape with one angle has nothing to change to, and
        // one with several must change.
        EXPECT_EQ(b.differentAngleEachTurn, b.availableAngles.size() > 1);
    }
    EXPECT_EQ(blocks[0].name(), "Block_1");
    EXPECT_EQ(blocks[0].cellCount(), 1);
    for (const char* preset : {"Block_1", "Block_2_1", "Block_3_1", "Block_4", "Block_5_1", "Block_6_1", "Block_7_1",
                               "Block_8_1", "Block_9", "Block_11_1", "Block_13_1", "Block_14_1", "Block_14_3"})
        EXPECT_NE(Shipped().GetBlockByName(preset), nullptr) << preset;
    // At most one of these per tray: they are the big ones.
    for (int id : {4, 5, 7, 8}) EXPECT_GE(Shipped().GetBlockById(id)->cellCount(), 5) << id;
}

TEST(BlockConfiguresTest, GeneratedOffsetsMatchWhatEveryTemplatesPieceYieldsAtEveryAngle) {
    testing_support::TestWorld w;
    for (const BlockData& shape : Shipped().blocks) {
        Block* block = w.scene.pool().Spawn(shape.prefab, {})->GetComponent<Block>();
        ASSERT_NE(block, nullptr) << shape.name();
        ASSERT_EQ(shape.childrenCoordinateByAngleList.size(), 4u);
        for (const ChildrenCoordinateByAngle& entry : shape.childrenCoordinateByAngleList) {
            // The same piece is configured again for each angle, so its offsets must come from the
            // angle given and not add up on top of the previous turn.
            block->Configure(shape.id, entry.angle, {});
            EXPECT_EQ(block->relativeGridCoordinates(), entry.childrenCoordinate)
                << shape.name() << " " << int(entry.angle);
            // The first cell is the anchor, and the others are counted from it, so it stays at (0,
            // 0) however the shape is turned.
            EXPECT_EQ(entry.childrenCoordinate.front(), (GridCoordinate{0, 0}));
        }
        // The template is centred on its origin, one "Element" per cell, one unit apart.
        block->Configure(shape.id, A::ANGLE_0, {});
        EXPECT_EQ(block->blockRect().x, 0) << shape.name();
        EXPECT_EQ(block->blockRect().y, 0) << shape.name();
        for (auto* cell : block->elementTransforms()) EXPECT_EQ(cell->sceneObject()->name(), "Element");
    }
}

// A quarter turn clockwise maps (x, y) to (y, -x): (1, 2) becomes (2, -1), then (-1, -2), then
// (-2, 1). The sample has unequal x and y offsets, so a swapped axis or a wrong sign shows up.
TEST(BlockConfiguresTest, TurningOffsetsFollowsTheQuarterTurnTable) {
    const Coords l = {{0, 0}, {1, 0}, {1, 2}};
    struct Case {
        A angle;
        Coords expected;
    };
    const Case cases[] = {
        {A::ANGLE_0, {{0, 0}, {1, 0}, {1, 2}}},
        {A::ANGLE_90, {{0, 0}, {0, -1}, {2, -1}}},
        {A::ANGLE_180, {{0, 0}, {-1, 0}, {-1, -2}}},
        {A::ANGLE_270, {{0, 0}, {0, 1}, {-2, 1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlockConfigures::GetBlockCoordinatesWithAngles(l, c.angle), c.expected) << int(c.angle);
}

// An unknown id, negative ones included, yields the first shape, while an unknown name yields
// null. With no shapes at all, an id lookup has nothing to fall back to and yields null too.
TEST(BlockConfiguresTest, LookupsFallBackToTheFirstShapeOrNothing) {
    EXPECT_EQ(Shipped().GetBlockById(7), &Shipped().blocks[6]);
    EXPECT_EQ(Shipped().GetBlockById(999), &Shipped().blocks[0]);
    EXPECT_EQ(Shipped().GetBlockById(-1), &Shipped().blocks[0]);
    EXPECT_EQ(Shipped().GetBlockByName("Block_99"), nullptr);
    BlockConfigures empty;
    EXPECT_EQ(empty.GetBlockById(1), nullptr);
    EXPECT_EQ(&BlockConfigures::Default(), &Shipped());  // generated once
}

TEST(BlockConfiguresTest, ShapeOffsetsByAngleFallBackToTheFirstEntry) {
    // A copy, so that cutting its list down to one entry leaves the shared catalogue whole for the
    // other tests.
    BlockData shape = Shipped().blocks[2];
    shape.childrenCoordinateByAngleList.resize(1);
    EXPECT_EQ(shape.GetChildrenCoordinatesByAngle(A::ANGLE_90),
              shape.childrenCoordinateByAngleList[0].childrenCoordinate);
}

}  // namespace
