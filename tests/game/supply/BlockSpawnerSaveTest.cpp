// The saved tray: its exact text, reading it back with missing keys, the never-empty loaded
// tray, unreadable text, and the random fill of short records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CaseName.h"
#include "SpawnerTestWorld.h"

namespace Quarn {
namespace {

using testing_support::Rule;
using testing_support::SlotView;
using testing_support::SpawnerTestWorld;

// Checks how the spawner's tray becomes saved text and is read back. Each test builds its own
// world, puts a record in the preferences or hands over a parsed document, lets the spawner load,
// save or lose, then compares slots, counters and the stored text. The record here holds a piece
// with a star, an empty slot written as id -1 and a piece without stars, so one text covers the
// three forms a slot can take.
constexpr const char* kExample =
    R"({"blocks":[{"numberId":5,"type":3,"blockAngle":90,"starCoords":[{"x":1,"y":0}]},{"numberId":-1,"type":-1,"blockAngle":0},{"numberId":2,"type":6,"blockAngle":0}],"spawnedCount":7,"allBlockSpawnedCount":[0,2,1,0],"lastSpawnedAngles":[0,90,0,0],"deal":{"seed":"00000000000000ff","state":"0123456789abcdef","inc":"0000000000000003"},"colourCounts":[0,4,0,3,0,0,2,0,0]})";

class SpawnerSave : public ::testing::Test {
protected:
    // Worlds take this by pointer. It belongs to the fixture, so it outlives the world each test
    // body makes.
    const BlockConfigures small = testing_support::SmallCatalogue();
};

TEST_F(SpawnerSave, TheExampleTrayRoundTripsByteForByte) {
    SpawnerTestWorld t({.catalogue = &small});
    PrefsUtils::SetString(Consts::PREFS_BLOCK_SAVED_DATA, kExample);
    t.spawner->LoadSavedBlocks();

    // A slot view reads id, angle, colour, stars, which is not the key order of the saved text:
    // numberId 5, type 3, blockAngle 90 becomes {5, 90, 3}.
    EXPECT_EQ(t.Slot(0), (SlotView{5, 90, 3, {{1, 0}}}));
    EXPECT_EQ(t.Slot(1), SlotView{});
    EXPECT_EQ(t.Slot(2), (SlotView{2, 0, 6, {}}));
    EXPECT_EQ(t.spawner->spawnedCount(), 7);
    // Run counts and last angles are matched to shapes by position, not by id: index 1 of
    // [0,2,1,0] and of [0,90,0,0] belongs to shape 2, giving 2 and 90.
    EXPECT_EQ(t.spawner->GetSpawnDataById(2)->spawnedCountOnARow, 2);
    EXPECT_EQ(t.spawner->GetSpawnDataById(2)->lastSpawnAngle, BlockAngle::ANGLE_90);
    // The colours dealt so far and the deal's stream are the saved ones, not a recount.
    EXPECT_EQ(t.board->typeCountDictionary().at(GridElementType(1)), 4);
    // colourCounts is indexed by colour, so entries 1, 3 and 6 give 4, 3 and 2. No piece in the
    // tray has colour 1, so its 4 can only come from the record.
    EXPECT_EQ(t.board->typeCountDictionary().at(GridElementType(3)), 3);
    EXPECT_EQ(t.board->typeCountDictionary().at(GridElementType(6)), 2);
    // The three deal values are saved as 16-digit hex text, so "00000000000000ff" must come back
    // as 0xff.
    EXPECT_EQ(t.spawner->dealRandom().state(), (engine::Random::State{0xff, 0x0123456789abcdefULL, 3}));

    // Wiping the key first means the text compared below can only have been written by SaveBlocks.
    PrefsUtils::SetString(Consts::PREFS_BLOCK_SAVED_DATA, "");
    t.spawner->SaveBlocks();
    EXPECT_EQ(t.Saved(), kExample);
}

TEST_F(SpawnerSave, AnEmptyTraySavesTheEmptyTextAndLoadingItDealsAFreshTray) {
    SpawnerTestWorld t({.catalogue = &small});
    t.UseRules({Rule(1, 50, "1,2,3")});
    // An old record is in place, so the save has to overwrite it with the empty text rather than
    // leave it alone.
    PrefsUtils::SetString(Consts::PREFS_BLOCK_SAVED_DATA, kExample);
    t.spawner->SaveBlocks();
    EXPECT_EQ(t.Saved(), "");

    t.spawner->LoadSavedBlocks();
    // One deal was made from a count of zero. A 7 here would mean the old record had survived.
    EXPECT_EQ(t.spawner->spawnedCount(), 1);
    for (int slot = 0; slot < 3; ++slot) EXPECT_NE(t.spawner->GetBlock(slot), nullptr);
}

// Without this rule a loaded match could start with nothing to place. Only the last slot is
// filled, and it keeps its recorded colour 2 although its id was -1.
TEST_F(SpawnerSave, ARecordOfOnlyEmptySlotsStillYieldsAPieceInTheLastSlot) {
    SpawnerTestWorld t({.catalogue = &small});
    PrefsUtils::SetString(
        Consts::PREFS_BLOCK_SAVED_DATA,
        R"({"blocks":[{"numberId":-1,"type":-1,"blockAngle":0},{"numberId":-1,"type":-1,"blockAngle":0},)"
        R"({"numberId":-1,"type":2,"blockAngle":0}],"spawnedCount":3})");
    t.spawner->LoadSavedBlocks();
    EXPECT_EQ(t.Slot(0), SlotView{});
    EXPECT_EQ(t.Slot(1), SlotView{});
    EXPECT_EQ(t.Slot(2), (SlotView{1, 0, 2, {}}));  // the first shape, under its own id
    EXPECT_TRUE(t.spawner->AnyBlockLeft());
}

TEST_F(SpawnerSave, MissingKeysTakeTheirDefaultsAndCountersOfTheWrongLengthAreKept) {
    SpawnerTestWorld t({.catalogue = &small});
    // A value the record does not hold, so an overwrite by the two-entry array would show.
    t.spawner->GetSpawnDataById(3)->spawnedCountOnARow = 4;
    // A tutorial-style record, read through the unordered document type.
    t.spawner->LoadBlocksByJsonNode(nlohmann::json::parse(R"({"blocks":[{"numberId":2,"type":3},{"type":5},
        {"numberId":3,"blockAngle":90,"starCoords":[{"y":-1}]}],"allBlockSpawnedCount":[1,1]})"));
    EXPECT_EQ(t.Slot(0), (SlotView{2, 0, 3, {}}));
    // A missing numberId means shape 1, unlike an explicit -1, which means an empty slot.
    EXPECT_EQ(t.Slot(1), (SlotView{1, 0, 5, {}}));
    // A missing type reads as colour 0, and a star without x lies at x 0.
    EXPECT_EQ(t.Slot(2), (SlotView{3, 90, 0, {{0, -1}}}));
    EXPECT_EQ(t.spawner->GetSpawnDataById(3)->spawnedCountOnARow, 4);

    // Turn 1 starts the rule, whose update clears the counts; the short array does not undo that.
    t.UseRules({Rule(1, 50, "1")});
    // Set after the rules are in place, so the 0 expected below must come from the load itself.
    t.spawner->GetSpawnDataById(3)->spawnedCountOnARow = 4;
    PrefsUtils::SetString(
        Consts::PREFS_BLOCK_SAVED_DATA,
        R"({"blocks":[{"numberId":2},{"numberId":1},{"numberId":1}],"spawnedCount":1,"allBlockSpawnedCount":[1,1]})");
    t.spawner->LoadSavedBlocks();
    // All three slots are in the record, so nothing is dealt and the count stays as saved.
    EXPECT_EQ(t.spawner->spawnedCount(), 1);
    EXPECT_EQ(t.spawner->GetSpawnDataById(3)->spawnedCountOnARow, 0);
}

struct UnreadableCase {
    const char* name;
    const char* text;
    // Lets GoogleTest print a failing case by its name instead of its raw bytes.
    friend void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }
};

class UnreadableTray : public SpawnerSave, public ::testing::WithParamInterface<UnreadableCase> {};

// The last two cases are valid JSON but not objects, and must be treated like broken text: copied
// unchanged to the corrupt key, cleared from the normal one, logged once and replaced by a new
// deal.
TEST_P(UnreadableTray, IsKeptAsideAndAFreshTrayIsDealt) {
    SpawnerTestWorld t({.catalogue = &small});
    t.UseRules({Rule(1, 50, "1,2")});
    PrefsUtils::SetString(Consts::PREFS_BLOCK_SAVED_DATA, GetParam().text);
    t.spawner->LoadSavedBlocks();
    EXPECT_EQ(t.spawner->spawnedCount(), 1);
    for (int slot = 0; slot < 3; ++slot) EXPECT_NE(t.spawner->GetBlock(slot), nullptr);
    EXPECT_EQ(PrefsUtils::GetString(BlockSpawner::PREFS_BLOCK_SAVED_DATA_CORRUPT, ""), GetParam().text);
    // The fresh tray is not written by the load, so the key stays empty until a later save.
    EXPECT_EQ(t.Saved(), "");
    EXPECT_EQ(t.CountLogged("saved tray is not a JSON object"), 1);
}

INSTANTIATE_TEST_SUITE_P(Spawner, UnreadableTray,
                         ::testing::Values(UnreadableCase{"CutShort", "{\"blocks\":["},
                                           UnreadableCase{"NotJson", "not json"}, UnreadableCase{"AList", "[1,2,3]"},
                                           UnreadableCase{"ANumber", "42"}),
                         testing_support::CaseName());

TEST_F(SpawnerSave, AShortRecordFillsTheRestAtRandomEvenWithoutARule) {
    SpawnerTestWorld t;  // the shipped catalogue, no road map decoded yet (a tutorial at start-up)
    t.spawner->LoadBlocksByJsonNode(nlohmann::ordered_json::parse(R"({"blocks":[{"numberId":2,"type":1}]})"));
    EXPECT_EQ(t.Slot(0).id, 2);
    for (int slot = 1; slot < 3; ++slot) {
        ASSERT_NE(t.spawner->GetBlock(slot), nullptr);
        EXPECT_TRUE(t.Slot(slot).id >= 1 && t.Slot(slot).id <= 9);
        EXPECT_TRUE(t.Slot(slot).stars.empty());
    }
    // Two slots were filled without a rule, yet the message is logged once.
    EXPECT_EQ(t.CountLogged("no spawn rule in force"), 1);
    // Colours are counted per cell. The total must equal the cells of the two random pieces, so
    // the piece loaded into slot 0 adds nothing.
    int counted = 0;
    for (auto [type, count] : t.board->typeCountDictionary()) counted += count;
    EXPECT_EQ(counted, int(t.spawner->GetBlock(1)->relativeGridCoordinates().size() +
                           t.spawner->GetBlock(2)->relativeGridCoordinates().size()));
}

TEST_F(SpawnerSave, LosingErasesTheSavedTrayAndFlushes) {
    SpawnerTestWorld t;
    PrefsUtils::SetString(Consts::PREFS_BLOCK_SAVED_DATA, kExample);
    // Taken after the record is stored, so the difference of one belongs to HandleLose alone.
    const int flushes = t.store.flushCount();
    t.spawner->HandleLose();
    EXPECT_EQ(t.Saved(), "");
    EXPECT_EQ(t.store.flushCount(), flushes + 1);
}

}  // namespace
}  // namespace Quarn
