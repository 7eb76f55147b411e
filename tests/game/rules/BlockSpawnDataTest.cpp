// A shape's spawn record: its offsets by angle and the angle draw that avoids repeating the
// last angle.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/board/BlockConfigures.h"
#include "game/rules/BlockSpawnData.h"
#include "game/supply/BlockSpawnDataOf.h"

namespace Quarn {
namespace {

BlockSpawnData RecordOf(int id) { return BlockSpawnDataOf(*BlockConfigures::Default().GetBlockById(id)); }

// Draws `n` angles, each becoming the last one; returns how often an angle repeated its predecessor.
int Repeats(BlockSpawnData record, int n) {
    engine::Random random(99);
    int repeats = 0;
    for (int i = 0; i < n; ++i) {
        BlockAngle a = record.GetRandomAngle(random);
        repeats += a == record.lastSpawnAngle;
        record.lastSpawnAngle = a;
    }
    return repeats;
}

TEST(BlockSpawnData, TwoAnglesAlternateOnlyForShapesThatAskForIt) {
    BlockSpawnData bar = RecordOf(2);  // 0 and 90, a different angle each turn
    ASSERT_TRUE(bar.differentAngleEachTurn);
    EXPECT_LE(Repeats(bar, 400), 2);  // only when all eleven draws repeat: 1 in 2048

    bar.differentAngleEachTurn = false;
    EXPECT_GT(Repeats(bar, 400), 120);
}

TEST(BlockSpawnData, ASingleAngleIsAlwaysDealt) {
    BlockSpawnData square = RecordOf(6);
    square.differentAngleEachTurn = true;  // cannot be honoured: the eleventh draw is kept
    square.lastSpawnAngle = BlockAngle::ANGLE_0;
    engine::Random random(5);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(square.GetRandomAngle(random), BlockAngle::ANGLE_0);
}

TEST(BlockSpawnData, OffsetsOfAMissingAngleAreThoseOfTheFirstEntry) {
    BlockSpawnData bar = RecordOf(3);
    auto turned = bar.GetChildrenCoordinatesByAngle(BlockAngle::ANGLE_90);
    ASSERT_EQ(turned.size(), 3u);
    EXPECT_EQ(turned[2], (GridCoordinate{0, -2}));
    bar.childrenCoordinatesByAngleList = bar.childrenCoordinatesByAngleList.subspan(1, 1);  // 90 only
    EXPECT_EQ(bar.GetChildrenCoordinatesByAngle(BlockAngle::ANGLE_0)[2], (GridCoordinate{0, -2}));
}

}  // namespace
}  // namespace Quarn
