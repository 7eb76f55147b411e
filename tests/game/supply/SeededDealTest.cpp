// A seeded spawner deals the trays it always has: the order in which the deal takes its draws
// (slot shuffle, colour, best fit, shape, angle, once-per-tray redraws, star) is part of what a
// seed means, for saved replays, tests and the balance simulator alike.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "SpawnerTestWorld.h"

namespace testing_support {
// A slot as a failure message shows it: id@angle colour, then the stars.
void PrintTo(const SlotView& s, std::ostream* os) {
    *os << s.id << "@" << s.angle << " colour " << s.type;
    for (const Quarn::GridCoordinate& c : s.stars) *os << " star " << c.x << "," << c.y;
}
}  // namespace testing_support

namespace Quarn {
namespace {

using testing_support::Rule;
using testing_support::SlotView;
using testing_support::SpawnerTestWorld;

TEST(SpawnerSeededDeal, DealsTheTraysItAlwaysHas) {
    SpawnerTestWorld t({.seed = 1});
    t.UseRules({Rule(1, 10, "1,2,3,6,7", 2, "2-3,3-2"), Rule(11, 20, "4,5,7,8,9", 3, "4-1,5-1"),
                Rule(21, -1, "2,3,10,11,12", 0, "", 3)},
               "2,3,4,5,6,7,8,9,18,10,11,12,13,14,15,16", "4,5,7,8");
    t.FillRow(0, {3, 4});
    t.FillRow(5, {0, 1, 2});
    t.spawner->SeedDeal(1);  // the match seed: the deal's own stream, apart from the scene's
    // Shape id, angle, colour and stars by slot; tray 11 holds a once-per-tray fallback (shape 1
    // at the angle drawn for the shape it replaces).
    const std::vector<std::vector<SlotView>> expected = {
        {{2, 0, 1, {}}, {6, 0, 7, {}}, {1, 0, 6, {}}},   {{1, 0, 3, {}}, {6, 0, 5, {{0, 0}}}, {7, 270, 2, {}}},
        {{2, 0, 4, {}}, {7, 0, 3, {}}, {3, 90, 8, {}}},  {{1, 0, 1, {}}, {2, 90, 6, {}}, {1, 0, 6, {}}},
        {{1, 0, 8, {}}, {2, 0, 4, {}}, {1, 0, 1, {}}},   {{6, 0, 1, {}}, {3, 0, 7, {}}, {6, 0, 8, {}}},
        {{7, 270, 4, {}}, {2, 0, 2, {}}, {1, 0, 6, {}}}, {{1, 0, 5, {}}, {1, 0, 5, {}}, {7, 0, 6, {}}},
        {{6, 0, 2, {}}, {6, 0, 3, {}}, {2, 0, 5, {}}},   {{1, 0, 5, {}}, {1, 0, 7, {}}, {6, 0, 1, {}}},
        {{1, 0, 4, {}}, {8, 90, 7, {}}, {2, 0, 5, {}}},  {{1, 90, 8, {}}, {1, 0, 8, {}}, {8, 0, 3, {}}},
    };
    for (size_t tray = 0; tray < expected.size(); ++tray) {
        t.spawner->SpawnAllBlocks();
        EXPECT_EQ(t.Tray(), expected[tray]) << "tray " << tray;
    }
}

}  // namespace
}  // namespace Quarn
