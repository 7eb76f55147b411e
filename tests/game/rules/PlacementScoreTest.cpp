// The score rule on its own: a placement earns its piece's cells, whatever it clears.
#include <gtest/gtest.h>

#include "game/rules/PlacementScore.h"

namespace Quarn {
namespace {

TEST(PlacementScore, IsOnePointACellOfThePiece) {
    EXPECT_EQ(PlacementScore(1, 0), 1);
    EXPECT_EQ(PlacementScore(4, 0), 4);
    EXPECT_EQ(PlacementScore(9, 0), 9);
}

TEST(PlacementScore, ClearedLinesAddNoPoints) {
    EXPECT_EQ(PlacementScore(3, 1), 3);
    EXPECT_EQ(PlacementScore(5, 2), 5);
    EXPECT_EQ(PlacementScore(5, 6), 5);
}

}  // namespace
}  // namespace Quarn
