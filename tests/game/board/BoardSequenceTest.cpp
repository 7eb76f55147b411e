// The board-wide routines on the fixed frame clock: the column-by-column build-up, the
// replay wipe with its preset boards, and the grey-out of a lost match.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BoardTestWorld.h"
#include "CaseName.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/resources/TextResources.h"
#include "engine/scene/ObjectPool.h"
#include "game/sound/SoundManager.h"

namespace {

using Quarn::GridElementType;
using Quarn::PreloadGameType;
using testing_support::BoardTestWorld;

// A cell counts as built once GetElement returns something other than null for it. All ten rows
// are checked because a column has to arrive whole within one frame.
bool ColumnBuilt(const BoardTestWorld& t, int x) {
    for (int y = 0; y < 10; ++y)
        if (!t.Cell(x, y)) return false;
    return true;
}

TEST(BoardBuildUp, OneColumnPerFrameAndReportsInTheEleventhFrame) {
    // The fixture must not build the board here. By default it runs Configure with a null callback
    // and steps through the whole build-up, which would leave nothing to observe.
    BoardTestWorld t(/*build=*/false);
    int reports = 0;
    // Configure lays the first column before it returns, so this call counts as frame 1 without a
    // Step. That is why frame n is reached after n - 1 steps and has just finished column n - 1.
    t.board->Configure([&] { ++reports; });  // frame 1: column 0
    EXPECT_TRUE(ColumnBuilt(t, 0));
    EXPECT_EQ(t.Cell(1, 0), nullptr);
    for (int frame = 2; frame <= 10; ++frame) {
        t.w.Step();
        EXPECT_TRUE(ColumnBuilt(t, frame - 1)) << frame;
        // Cell(frame, 0) is the first cell of the next column and must still be null. In frame 10
        // the index would be 10, past the last column, so that look-ahead is skipped.
        if (frame < 10) {
            EXPECT_EQ(t.Cell(frame, 0), nullptr) << frame;
        }
        EXPECT_EQ(reports, 0) << frame;
    }
    t.w.Step();  // frame 11
    EXPECT_EQ(reports, 1);
    // Five spare frames would expose a callback that fires again once the board is complete.
    t.w.Step(5);
    EXPECT_EQ(reports, 1);

    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) {
            Quarn::GridElement* cell = t.Cell(x, y);
            EXPECT_EQ(cell->coordinate, Quarn::GridCoordinate(x, y));
            EXPECT_EQ(cell->node().parent(), t.board->m_Container);
            // Cells are one unit apart and centred on the container: column 0 sits at x = -4.5 and
            // column 9 at 4.5, and rows follow the same rule for y.
            EXPECT_EQ(cell->node().localPosition(), engine::Vec3(float(x) - 4.5f, float(y) - 4.5f, 0));
            EXPECT_FALSE(cell->IsFilled());
            EXPECT_FALSE(t.w.scene.pool().IsPooled(&cell->sceneObject()));  // fresh, not pooled
        }
    // Every cell is its own instance with both renderers wired.
    EXPECT_NE(t.Cell(0, 0)->m_ForegroundRenderer, t.Cell(0, 1)->m_ForegroundRenderer);
    // The grey renderer sorts one step above the foreground, so greying a cell can cover its
    // colour without touching the foreground sprite.
    EXPECT_EQ(t.Cell(0, 0)->m_ForegroundRenderer->sortingOrder(), 10);
    EXPECT_EQ(t.Cell(0, 0)->m_GrayRenderer->sortingOrder(), 11);
}

// --- grey-out ---

TEST(BoardGrayOut, EmptyBoardTakesHalfASecondAndAFrameAndErasesTheSave) {
    BoardTestWorld t;
    Quarn::PrefsUtils::SetString("prefs_board_saved_data", R"({"grid":[]})");
    bool done = false;
    t.board->HandleLose([&] { done = true; });
    // 29 frames of 1/60 s are about 0.483 s, just short of the half second, so the save must still
    // be untouched.
    t.w.Step(29);
    EXPECT_EQ(t.Saved(), R"({"grid":[]})");
    t.w.Step();  // 0.5 s
    EXPECT_EQ(t.Saved(), "");
    // The callback does not share a frame with the change to the save; it follows one step later,
    // at step 31.
    EXPECT_FALSE(done);
    t.w.Step();
    EXPECT_TRUE(done);
}

// At 1/60 s per frame one twentieth of a second is 3 frames. HandleLose greys the first cell
// before it returns, the second follows after 3 steps and the third after 6. One more wait of 3
// and the closing 30 frames bring the count to 39, and the callback comes at step 40. Only filled
// cells use up a wait; the 97 empty ones add no time.
TEST(BoardGrayOut, GreysEachFilledCellOneTwentiethOfASecondApart) {
    BoardTestWorld t;
    t.Fill(1, 1, GridElementType::Red);
    t.Fill(5, 2, GridElementType::Blue, true);
    t.Fill(9, 9, GridElementType::Green);
    const auto* gray = BoardTestWorld::Colour(GridElementType::Gray);
    bool done = false;
    t.board->HandleLose([&] { done = true; });

    // A cell counts as greyed when its grey renderer has a sprite. Cells that were never filled
    // keep a null sprite there, which the last check of this test confirms for (0, 0).
    auto greyed = [&] {
        int n = 0;
        for (auto [x, y] : {std::pair{1, 1}, {5, 2}, {9, 9}}) n += t.Cell(x, y)->m_GrayRenderer->sprite() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(greyed(), 1);  // the first at once
    t.w.Step(3);
    EXPECT_EQ(greyed(), 2);
    t.w.Step(3);
    EXPECT_EQ(greyed(), 3);
    t.w.Step(3 + 30);  // the last wait, then 0.5 s
    EXPECT_FALSE(done);
    t.w.Step();
    EXPECT_TRUE(done);

    EXPECT_EQ(t.Cell(5, 2)->m_GrayRenderer->sprite(), gray->iconWithStar);
    EXPECT_EQ(t.Cell(1, 1)->m_GrayRenderer->sprite(), gray->icon);
    // The opacity of the grey layer is checked as a range, from 0.6 to 0.8, so the test does not
    // depend on one exact value for each cell.
    for (auto [x, y] : {std::pair{1, 1}, {5, 2}, {9, 9}}) {
        float a = t.Cell(x, y)->m_GrayRenderer->alpha();
        EXPECT_GE(a, 0.6f);
        EXPECT_LE(a, 0.8f);
        EXPECT_TRUE(t.Cell(x, y)->IsFilled());  // the foreground is left as it was
    }
    EXPECT_EQ(t.Cell(1, 1)->m_ForegroundRenderer->sprite(), BoardTestWorld::Colour(GridElementType::Red)->icon);
    EXPECT_EQ(t.Cell(0, 0)->m_GrayRenderer->sprite(), nullptr);
}

// --- replay ---

int SpinPlays(BoardTestWorld& t) {
    // The cast is to a reference, so a scene with another audio backend throws std::bad_cast here
    // instead of yielding a null pointer. The list of plays covers the whole life of the world, so
    // the result is a running total, not the plays since the last call.
    auto& audio = dynamic_cast<engine::SilentAudioBackend&>(t.w.scene.audio());
    const auto* sound = Quarn::SoundManager::Instance();
    int n = 0;
    for (const auto& record : audio.played()) n += record.clip == sound->m_SpinClip->name() ? 1 : 0;
    return n;
}

TEST(BoardReplay, ClassicReportsNextFrameWhileCellsStillHoldTheirOldColours) {
    BoardTestWorld t;
    t.FillRow(0);
    t.Fill(9, 9, GridElementType::Red, true);
    bool done = false;
    t.board->Replay(PreloadGameType::CLASSIC, [&] { done = true; });
    // The diagonals of a 10 by 10 board are the cells with equal x + y, which runs from 0 to 18
    // and so gives 19.
    EXPECT_EQ(SpinPlays(t), 19);  // one per diagonal, all in the first frame
    t.w.Step();
    EXPECT_TRUE(done);
    // Ten cells of row 0 and the star cell at (9, 9) make 11. The callback arrives well before the
    // wipe has emptied them, so a caller must not take it as a sign that the board is clear.
    EXPECT_EQ(t.FilledCount(), 11);
    t.w.Step(16);  // frame 17
    EXPECT_EQ(t.FilledCount(), 11);
    EXPECT_LT(t.Cell(0, 0)->node().localScale().x, 0.05f);
    t.w.Step();  // 0.3 s: the shrink ends and the cells empty
    // The cells at (0, 0) and (9, 9) lie on the first and last diagonals, yet every cell is empty
    // in this same frame: the diagonals shrink together, not one after another.
    EXPECT_EQ(t.FilledCount(), 0);
    EXPECT_FALSE(t.Cell(9, 9)->containStar());
    EXPECT_EQ(t.Cell(9, 9)->m_ForegroundRenderer->sprite(), nullptr);
    t.w.Step(18);  // and regrow
    EXPECT_FLOAT_EQ(t.Cell(9, 9)->node().localScale().x, 1.0f);
    // The count covers the whole replay, so an unchanged 19 shows that the regrowing half plays no
    // further spin sound.
    EXPECT_EQ(SpinPlays(t), 19);
}

struct PresetCase {
    const char* name;
    PreloadGameType type;
    const char* resource;
    // GoogleTest finds PrintTo by argument-dependent lookup and uses it in failure messages, which
    // then show the case name instead of the raw bytes of the struct.
    friend void PrintTo(const PresetCase& c, std::ostream* os) { *os << c.name; }
};

class BoardReplayPreset : public testing::TestWithParam<PresetCase> {};

TEST_P(BoardReplayPreset, WipesThenLaysThePresetBoardAfterHalfASecond) {
    BoardTestWorld t;
    // Starting from a full board makes the wipe visible: all 100 cells must be empty by frame 29
    // before the preset is laid in frame 30.
    t.FillAll();
    bool done = false;
    t.board->Replay(GetParam().type, [&] { done = true; });
    t.w.Step(29);
    EXPECT_EQ(t.FilledCount(), 0);
    t.w.Step();  // 0.5 s
    // The expected position comes from the resource itself, so an edited preset needs no change
    // here as long as it stays within the limits checked below.
    auto text = t.w.scene.resources().Load(GetParam().resource);
    ASSERT_TRUE(text.has_value());
    auto preset = nlohmann::json::parse(*text);
    const int records = int(preset["grid"].size());
    // Together with the cell-by-cell comparison below, this count catches stray cells left over
    // from the full board, and two records that name the same cell.
    EXPECT_EQ(t.FilledCount(), records);
    int stars = 0;
    for (const auto& r : preset["grid"]) {
        Quarn::GridElement* cell = t.Cell(r["coordX"].get<int>(), r["coordY"].get<int>());
        EXPECT_EQ(int(cell->typeData->type), r["type"].get<int>());
        EXPECT_EQ(cell->containStar(), r["containStar"].get<bool>());
        stars += cell->containStar() ? 1 : 0;
    }
    // An interesting mid-game position.
    EXPECT_GE(records, 35);
    EXPECT_LE(records, 55);
    EXPECT_GE(stars, 1);
    // The preset is already on the board in this frame, but the callback waits for the next one,
    // frame 31.
    EXPECT_FALSE(done);
    t.w.Step();
    EXPECT_TRUE(done);
}

INSTANTIATE_TEST_SUITE_P(Presets, BoardReplayPreset,
                         testing::Values(PresetCase{"Video1", PreloadGameType::VIDEO_1, "Board_Video_1"},
                                         PresetCase{"Video2", PreloadGameType::VIDEO_2, "Board_Video_2"},
                                         PresetCase{"Video3", PreloadGameType::VIDEO_3, "Board_Video_3"}),
                         testing_support::CaseName());

TEST(BoardReplay, PresetBoardsDifferFromEachOther) {
    std::vector<std::string> boards;
    for (auto type : {PreloadGameType::VIDEO_1, PreloadGameType::VIDEO_2, PreloadGameType::VIDEO_3}) {
        // Each preset gets its own world, so no board can inherit cells from the one before it.
        BoardTestWorld t;
        t.board->Replay(type, nullptr);
        // The preset is laid in frame 30; the extra ten frames take the replay past its callback
        // frame before the board is read.
        t.w.Step(40);
        boards.push_back(t.board->GetBoardData());
    }
    // All three pairs are compared because inequality does not carry over: the first and third
    // boards could match even if both differ from the second.
    EXPECT_NE(boards[0], boards[1]);
    EXPECT_NE(boards[1], boards[2]);
    EXPECT_NE(boards[0], boards[2]);
}

}  // namespace
