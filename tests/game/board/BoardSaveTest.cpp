// The saved board: its JSON text, the round trip through the preference store, and loading
// documents that stop at a bad record.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BoardTestWorld.h"
#include "CaseName.h"

namespace {

using Quarn::GridElementType;
using testing_support::BoardTestWorld;

// The three fills are made out of order to show that the text follows the grid walk, x first and
// then y, and not the order of the calls: (3,1), (0,9), (3,0) come out as (0,9), (3,0), (3,1). The
// numbers under "type" are the enum values, here 8 for Orange, 3 for Red and 5 for Green, so
// renumbering the enum would change how stored boards read back.
TEST(BoardSave, WritesFilledCellsColumnByColumnInCompactForm) {
    BoardTestWorld t;
    t.Fill(3, 1, GridElementType::Green);
    t.Fill(0, 9, GridElementType::Orange, true);
    t.Fill(3, 0, GridElementType::Red);
    EXPECT_EQ(t.board->GetBoardData(), R"({"grid":[{"coordX":0,"coordY":9,"type":8,"containStar":true},)"
                                       R"({"coordX":3,"coordY":0,"type":3,"containStar":false},)"
                                       R"({"coordX":3,"coordY":1,"type":5,"containStar":false}]})");
}

TEST(BoardSave, EmptyBoardIsAnEmptyObjectAndLoadsBackEmpty) {
    BoardTestWorld t;
    EXPECT_EQ(t.board->GetBoardData(), "{}");
    t.board->SaveBoardData();
    EXPECT_EQ(t.Saved(), "{}");
    t.board->LoadBoardData();
    EXPECT_EQ(t.FilledCount(), 0);
}

TEST(BoardSave, RoundTripRestoresColoursAndTheStarSprite) {
    // The text is copied out because the first world's store dies with the block. The second world
    // starts with an empty store of its own, so the text is put there by hand under the same key
    // before loading.
    std::string saved;
    {  // one game manager at a time: the first match ends before the second starts
        BoardTestWorld first;
        first.Fill(2, 7, GridElementType::Purple, true);
        first.Fill(9, 0, GridElementType::Cyan);
        first.board->SaveBoardData();
        saved = first.Saved();
    }

    BoardTestWorld second;
    Quarn::PrefsUtils::SetString("prefs_board_saved_data", saved);
    second.board->LoadBoardData();
    EXPECT_EQ(second.FilledCount(), 2);
    const auto* purple = BoardTestWorld::Colour(GridElementType::Purple);
    Quarn::GridElement* star = second.Cell(2, 7);
    ASSERT_EQ(star->typeData, purple);
    EXPECT_TRUE(star->containStar());
    EXPECT_EQ(star->m_ForegroundRenderer->sprite(), purple->iconWithStar);
    EXPECT_EQ(star->state, Quarn::GridElementState::FILLED);
    EXPECT_FALSE(second.Cell(9, 0)->containStar());
    EXPECT_EQ(second.Cell(9, 0)->m_ForegroundRenderer->sprite(), BoardTestWorld::Colour(GridElementType::Cyan)->icon);
    // Writing the loaded board again must give the same text, which also covers the fields not
    // compared one by one above.
    EXPECT_EQ(second.board->GetBoardData(), saved);
}

// The Red cell at (5,5) is not named in the document and must survive the load, which gives two
// filled cells. A caller that wants only the saved cells has to start from an empty board.
TEST(BoardSave, LoadingLaysRecordsOverTheBoardWithoutEmptyingIt) {
    BoardTestWorld t;
    t.Fill(5, 5, GridElementType::Red);
    t.board->LoadBoardDataByJsonNode(nlohmann::json::parse(R"({"grid":[{"coordX":1,"coordY":1,"type":2}]})"));
    EXPECT_EQ(t.FilledCount(), 2);
    EXPECT_EQ(t.Cell(5, 5)->typeData->type, GridElementType::Red);
    EXPECT_EQ(t.Cell(1, 1)->typeData->type, GridElementType::Yellow);
    EXPECT_FALSE(t.Cell(1, 1)->containStar());  // no "containStar": no star
}

struct DocumentCase {
    const char* name;
    const char* json;
    std::vector<Quarn::GridCoordinate> filled;  // what the load leaves filled
    friend void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }
};

class BoardLoadDocument : public testing::TestWithParam<DocumentCase> {};

// The count and the listed cells are checked together: with distinct coordinates, a matching count
// means that no other cell was filled. The documents must be valid JSON, since they are parsed
// here before the board sees them; text that does not parse is tried separately through
// LoadBoardData.
TEST_P(BoardLoadDocument, FillsTheRecordsBeforeTheFirstBadOne) {
    BoardTestWorld t;
    t.board->LoadBoardDataByJsonNode(nlohmann::json::parse(GetParam().json));
    EXPECT_EQ(t.FilledCount(), int(GetParam().filled.size()));
    for (auto c : GetParam().filled) EXPECT_TRUE(t.Cell(c.x, c.y)->IsFilled()) << c.x << "," << c.y;
}

// The first case has four records. (1,1) and (2,2) are filled, coordX 12 lies outside 0 to 9 and
// ends the load, and (4,4) stays empty although its own record is good. A bad "containStar" leaves
// its cell unfilled as well, so a record counts as a whole or not at all. Absent coordinates read
// as 0, which puts a lone {"type":3} at (0,0).
INSTANTIATE_TEST_SUITE_P(
    Documents, BoardLoadDocument,
    testing::Values(
        DocumentCase{"CoordXTwelveStopsThere",
                     R"({"grid":[{"coordX":1,"coordY":1,"type":1},{"coordX":2,"coordY":2,"type":2},)"
                     R"({"coordX":12,"coordY":3,"type":3},{"coordX":4,"coordY":4,"type":4}]})",
                     {{1, 1}, {2, 2}}},
        DocumentCase{
            "NegativeCoordinate", R"({"grid":[{"coordX":0,"coordY":0,"type":1},{"coordX":3,"coordY":-1}]})", {{0, 0}}},
        DocumentCase{"TextWhereANumberBelongs", R"({"grid":[{"coordX":0,"coordY":0,"type":"red"}]})", {}},
        DocumentCase{"StarThatIsNotABoolean", R"({"grid":[{"coordX":6,"coordY":6,"type":1,"containStar":"yes"}]})", {}},
        DocumentCase{"RecordThatIsNotAnObject", R"({"grid":[{"coordX":6,"coordY":6,"type":1},7]})", {{6, 6}}},
        DocumentCase{"MissingKeysReadAsZero", R"({"grid":[{"type":3}]})", {{0, 0}}},
        DocumentCase{"GridThatIsNotAList", R"({"grid":{"coordX":1}})", {}},
        DocumentCase{"NoGrid", R"({"board":[]})", {}}, DocumentCase{"NotAnObject", R"([1,2,3])", {}}),
    testing_support::CaseName());

// The expected entry comes from the same catalogue lookup with 42, so the test pins the cell to
// the lookup's answer and not to one particular colour.
TEST(BoardSave, UnknownColourFallsBackToTheCataloguesFallbackEntry) {
    BoardTestWorld t;
    t.board->LoadBoardDataByJsonNode(nlohmann::json::parse(R"({"grid":[{"coordX":4,"coordY":4,"type":42}]})"));
    ASSERT_TRUE(t.Cell(4, 4)->IsFilled());
    EXPECT_EQ(t.Cell(4, 4)->typeData, Quarn::ArtBook::Shared().Colours().GetDataByType(GridElementType(42)));
}

// The text breaks off inside a record, so parsing itself fails. The load has to swallow that and
// leave the board empty.
TEST(BoardSave, UnreadableSaveLoadsNothing) {
    BoardTestWorld t;
    Quarn::PrefsUtils::SetString("prefs_board_saved_data", "{\"grid\":[{\"coordX\":1,");
    t.board->LoadBoardData();
    EXPECT_EQ(t.FilledCount(), 0);
}

TEST(BoardSave, TheGreyOutsEraseIsFlushedAtOnce) {
    BoardTestWorld t;
    t.Fill(2, 2);
    t.board->SaveBoardData();
    bool done = false;
    t.board->HandleLose([&] { done = true; });
    t.w.Step(40);  // one cell, then half a second
    ASSERT_EQ(t.Saved(), "");
    // The count runs from the start of the test, so 1 is the total for the save and the erase
    // together. It is checked before the last step, apart from the callback.
    EXPECT_EQ(t.store.flushCount(), 1) << "a kill on the game-over screen must not bring the board back";
    t.w.Step();
    EXPECT_TRUE(done);
}

TEST(BoardColourCount, BuildUpZeroesEveryColourAndRecountCountsFilledCells) {
    BoardTestWorld t;
    // A reference to the board's own map, so the checks further down see each recount without
    // fetching it again.
    const auto& counts = t.board->typeCountDictionary();
    ASSERT_EQ(counts.size(), 8u);  // Blue ... Orange
    for (auto [type, count] : counts) {
        EXPECT_GE(int(type), 1);
        EXPECT_EQ(count, 0);
    }
    t.board->typeCountDictionary()[GridElementType::Blue] = 40;  // what the spawner adds
    t.Fill(0, 0, GridElementType::Red);
    t.Fill(1, 0, GridElementType::Red);
    t.Fill(2, 0, GridElementType::Gray);
    t.board->ConfigureTypeCountCollection();
    EXPECT_EQ(counts.at(GridElementType::Red), 2);
    // The 40 put in by hand is gone because a recount starts from zero and does not add to what is
    // there.
    EXPECT_EQ(counts.at(GridElementType::Blue), 0);
    EXPECT_EQ(counts.at(GridElementType::Gray), 1);  // a colour outside the map is added
    t.Cell(2, 0)->ClearData();
    t.board->ConfigureTypeCountCollection();
    // Gray keeps its key with a count of 0 once its last cell is cleared; at() would throw if the
    // recount had dropped the entry.
    EXPECT_EQ(counts.at(GridElementType::Gray), 0);
}

}  // namespace
