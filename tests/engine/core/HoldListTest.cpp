// HoldList: the value follows the live holds (the newest wins, the idle value with none), a
// token releases its own hold alone, however it goes (dropped, moved from, assigned over, ended
// by value), and a token that outlives its list releases nothing.
#include "engine/core/HoldList.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <vector>

#include "tests/CaseName.h"

namespace {

using engine::HoldList;
using engine::HoldToken;

enum class Op { Take, Drop, Move, EndValue, EndAll };

// One step on slots a, b, c (0..2) of a list of ints whose idle value is 0, and the value after.
struct Step {
    Op op;
    int slot;
    int value;  // Take: the value held; Move: the slot moved to; EndValue: the value ended
    int expected;
};

struct HoldCase {
    const char* name;
    std::vector<Step> steps;
    std::array<bool, 3> heldAtEnd;
};

void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

class HoldListCases : public testing::TestWithParam<HoldCase> {};

TEST_P(HoldListCases, TheValueFollowsTheLiveHolds) {
    const HoldCase& c = GetParam();
    HoldList<int> list(0);
    std::array<HoldToken, 3> slots;
    EXPECT_EQ(list.value(), 0);
    for (const Step& step : c.steps) {
        switch (step.op) {
            case Op::Take:
                slots[step.slot] = list.Take("slot " + std::to_string(step.slot), step.value);
                break;
            case Op::Drop:
                slots[step.slot].Release();
                break;
            case Op::Move:
                slots[step.value] = std::move(slots[step.slot]);
                break;
            case Op::EndValue:
                list.ReleaseWhere([&](int v) { return v == step.value; });
                break;
            case Op::EndAll:
                list.ReleaseAll();
                break;
        }
        EXPECT_EQ(list.value(), step.expected) << "after step " << (&step - c.steps.data());
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(slots[i].held(), c.heldAtEnd[i]) << "slot " << i;
}

INSTANTIATE_TEST_SUITE_P(
    HoldList, HoldListCases,
    testing::Values(
        HoldCase{"NewestWinsAndEachReleaseFallsBack",
                 {{Op::Take, 0, 1, 1}, {Op::Take, 1, 2, 2}, {Op::Drop, 1, 0, 1}, {Op::Drop, 0, 0, 0}},
                 {false, false, false}},
        HoldCase{
            "AnOlderReleaseKeepsTheNewest",
            {{Op::Take, 0, 1, 1}, {Op::Take, 1, 2, 2}, {Op::Drop, 0, 0, 2}, {Op::Take, 2, 3, 3}, {Op::Drop, 2, 0, 2}},
            {false, true, false}},
        HoldCase{"AMovedTokenCarriesItsHold",
                 {{Op::Take, 0, 1, 1}, {Op::Move, 0, 1, 1}, {Op::Drop, 0, 0, 1}, {Op::Drop, 1, 0, 0}},
                 {false, false, false}},
        HoldCase{"ATokenAssignedOverReleasesItsOldHold",
                 {{Op::Take, 0, 1, 1}, {Op::Take, 1, 2, 2}, {Op::Move, 1, 0, 2}, {Op::Drop, 0, 0, 0}},
                 {false, false, false}},
        HoldCase{"EndingAValueEmptiesOnlyItsTokens",
                 {{Op::Take, 0, 1, 1},
                  {Op::Take, 1, 2, 2},
                  {Op::Take, 2, 1, 1},
                  {Op::EndValue, 0, 1, 2},
                  {Op::Take, 0, 3, 3}},
                 {true, true, false}},
        HoldCase{
            "EndingAllFallsBackToIdle",
            {{Op::Take, 0, 1, 1}, {Op::Take, 1, 2, 2}, {Op::EndAll, 0, 0, 0}, {Op::Drop, 1, 0, 0}, {Op::Take, 2, 4, 4}},
            {false, false, true}}),
    testing_support::CaseName());

TEST(HoldList, ATokenThatOutlivesItsListReleasesNothing) {
    HoldToken token;
    {
        HoldList<int> list(0);
        token = list.Take("outlives", 5);
        EXPECT_TRUE(token.held());
        EXPECT_EQ(list.reasons(), std::vector<std::string>{"outlives"});
    }
    EXPECT_FALSE(token.held());
    token.Release();  // its list is gone: nothing to touch
    EXPECT_FALSE(token.held());
}

}  // namespace
