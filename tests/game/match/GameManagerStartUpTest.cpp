// The game manager from launch to the first playable frame, on the fixed clock, and the save
// on focus loss that a relaunch restores.
#include <gtest/gtest.h>

#include <algorithm>

#include "../scene/GamePlayWorld.h"
#include "CaseName.h"
#include "game/app/StateDump.h"
#include "game/art/ArtBook.h"
#include "game/board/Board.h"
#include "game/board/GridElement.h"
#include "game/foundation/Consts.h"
#include "game/match/PlayerInput.h"
#include "game/match/ScoreController.h"
#include "game/supply/BlockSpawner.h"

namespace {

using Quarn::GameState;
using testing_support::GamePlayWorld;
using testing_support::TestWorld;

TEST(GameManagerStartUp, ReachesPlayingOnceBoardProgressBarPauseAndTransitionHaveRun) {
    engine::MemoryPreferenceStore store;
    GamePlayWorld g(store);
    // Board build-up, the last second of the progress bar, the half-second pause and the
    // transition all come before play: never earlier than 1.5 s.
    g.w.StepSeconds(1.5f);
    ASSERT_NE(g.gm(), nullptr);
    EXPECT_EQ(g.gm()->pState(), GameState::StartUp);
    // Running shows that the start-up sequence is under way; a manager that is still waiting for
    // its wiring stays Idle in the same state.
    EXPECT_EQ(g.gm()->taskState(), Quarn::TaskState::Running);
    EXPECT_FALSE(Quarn::IsPlaying(g.w.scene));

    // About 1.93 s in all: 11 board frames, a frame, 1 s, 0.5 s and the 0.2 s transition.
    int frames = g.StepUntilPlaying(40);
    // Forty frames are about 0.67 s, which added to the 1.5 s already stepped gives the 2.17 s
    // limit. A failed wait returns no positive count.
    ASSERT_GT(frames, 0) << "no play by 2.17 s: a service wait ran into its timeout";
    EXPECT_EQ(g.gm()->taskState(), Quarn::TaskState::Idle);
    EXPECT_TRUE(Quarn::IsPlaying(g.w.scene));
    EXPECT_TRUE(g.gm()->input()->initialized());
    EXPECT_TRUE(g.gm()->input()->canTouch());
    EXPECT_EQ(g.gm()->placedBlockCount(), 0);

    const char* steps[] = {"[GameManager] StartUp",
                           "[GameManager] Finished waiting for AdManager, RemoteConfigure to be ready",
                           "[GameManager] Finished waiting for AOA"};
    // Starting from -1 makes the first comparison fail when its line was not logged. After that,
    // each line has to come later than the one before it.
    int last = -1;
    for (const char* step : steps) {
        int at = g.LogIndex(step);
        EXPECT_GT(at, last) << step;
        last = at;
    }
    EXPECT_GE(g.LogIndex("Firebase ready to use"), 0);
    EXPECT_EQ(Quarn::DumpState(g.w.scene)["state"], "Playing");
}

TEST(GameManagerStartUp, DealsAFullTrayThatFitsAnEmptyBoard) {
    engine::MemoryPreferenceStore store;
    // With the tutorial marked as shown, the launch deals a normal tray straight away.
    store.SetInt(Quarn::Consts::PREFS_SHOWN_TUTORIAL, 1);
    GamePlayWorld g(store);
    ASSERT_GT(g.StepUntilPlaying(), 0);
    auto doc = Quarn::DumpState(g.w.scene);
    ASSERT_EQ(doc["tray"].size(), 3u);
    for (const auto& slot : doc["tray"]) EXPECT_FALSE(slot["piece"].is_null());
    EXPECT_TRUE(doc["board"]["cells"].empty());
    EXPECT_EQ(doc["score"], 0);
}

TEST(GameManagerStartUp, FocusLostDuringStartUpSavesNothing) {
    engine::MemoryPreferenceStore store;
    GamePlayWorld g(store);
    // Half a second is well inside start-up, which lasts at least 1.5 s. Saved keys at this point
    // would be taken by the next launch as a match to resume.
    g.w.StepSeconds(0.5f);
    g.w.scene.Focus(false);
    EXPECT_FALSE(store.HasKey(Quarn::Consts::PREFS_BOARD_SAVED_DATA));
    EXPECT_FALSE(store.HasKey(Quarn::Consts::PREFS_BLOCK_SAVED_DATA));
}

TEST(GameManagerStartUp, FocusLostInPlaySavesWhatTheNextLaunchRestores) {
    engine::MemoryPreferenceStore store;
    store.SetInt(Quarn::Consts::PREFS_SHOWN_TUTORIAL, 1);
    nlohmann::ordered_json before;
    {
        GamePlayWorld g(store, 11);
        ASSERT_GT(g.StepUntilPlaying(), 0);
        Quarn::Board* board = g.gm()->board();
        const auto& colours = Quarn::ArtBook::Shared().Colours();
        // The cells are filled directly, not by drops, so the board's content does not depend on
        // the pieces dealt. The score is likewise set by hand to 9.
        board->GetElement(2, 3)->FillWithData(colours.GetDataByType(Quarn::GridElementType::Red), false, false);
        board->GetElement(7, 0)->FillWithData(colours.GetDataByType(Quarn::GridElementType::Blue), true, false);
        g.gm()->scoreController()->AddScore(9);
        g.w.scene.Focus(false);
        // The dump is taken while the first world still exists; only the store carries the match
        // over to the relaunch.
        before = Quarn::DumpState(g.w.scene);
        ASSERT_TRUE(store.HasKey(Quarn::Consts::PREFS_BOARD_SAVED_DATA));
    }
    GamePlayWorld relaunch(store, 99);  // another seed: a fresh deal would differ
    ASSERT_GT(relaunch.StepUntilPlaying(), 0);
    auto after = Quarn::DumpState(relaunch.w.scene);
    EXPECT_EQ(after["board"]["cells"], before["board"]["cells"]);
    EXPECT_EQ(after["tray"], before["tray"]);
    EXPECT_EQ(after["score"], 9);
    // Two empty boards would also compare equal, so the count proves that both filled cells came
    // back.
    EXPECT_EQ(after["board"]["cells"].size(), 2u);
}

// The spread follows height over width, not the aspect value itself. At 9:18 the height is halfway
// from 16 to 20, so the board's y is halfway from 1.05 to 0.7, which is 0.875. Halving the aspect
// range instead would put that point at 0.50625. The rows at 0.75 and 0.4 lie outside the range
// and keep the values of its nearer end.
TEST(GameManagerLayout, AspectThresholdPicksTheColumn) {
    struct Case {
        float aspect;
        float boardY, trayY, headerY;
    };
    // Between 9:16 and 9:20 the column spreads as the view grows taller (9:18 is halfway).
    const Case cases[] = {{0.5625f, 1.05f, -7.69f, 7.75f},
                          {0.75f, 1.05f, -7.69f, 7.75f},
                          {0.45f, 0.7f, -8.18f, 8.25f},
                          {0.5f, 0.875f, -7.935f, 8.0f},
                          {0.4f, 0.7f, -8.18f, 8.25f}};
    for (const Case& c : cases) {
        auto layout = Quarn::GameManager::LayoutFor(c.aspect);
        EXPECT_FLOAT_EQ(layout.board.y, c.boardY) << c.aspect;
        EXPECT_FLOAT_EQ(layout.trayGroup.y, c.trayY) << c.aspect;
        EXPECT_FLOAT_EQ(layout.header.y, c.headerY) << c.aspect;
    }
}

TEST(GameManagerLayout, TallScreenMovesBoardAndTray) {
    engine::MemoryPreferenceStore store;
    GamePlayWorld g(store, 7, 1080, 2400);
    ASSERT_GT(g.StepUntilPlaying(), 0);
    // 1080 by 2400 is 9:20, so the board sits at 0.7. Cell (0, 0) lies 4.5 below that, at -3.8.
    EXPECT_NEAR(g.gm()->board()->GetWorldPositionByGridIndex(0, 0).y, 0.7f - 4.5f, 1e-4f);
    EXPECT_NEAR(g.gm()->spawner()->spawningPositions()[0]->position().y, -8.18f, 1e-4f);
}

// The scene is wired once: a later wiring (even an empty one) leaves the match on its own
// references and says so.
TEST(GameManagerWiring, ASecondWiringIsRefusedAndLogged) {
    engine::MemoryPreferenceStore store;
    testing_support::ReturningPlayer returning(store);
    GamePlayWorld g(store);
    // The manager is not there from the first frame on, so the loop steps until it appears. Its
    // limit of 60 frames is one second, still inside start-up.
    for (int frame = 0; frame < 60 && !g.gm(); ++frame) g.w.Step();
    ASSERT_NE(g.gm(), nullptr);
    ASSERT_EQ(g.gm()->pState(), GameState::StartUp);
    Quarn::Board* board = g.gm()->board();
    ASSERT_NE(board, nullptr);
    // An accepted empty wiring would replace the board and the popup by null, which the pointer
    // checks below would show.
    g.gm()->Wire({});
    EXPECT_GE(g.LogIndex("[GameManager] Wired a second time: the first wiring stands"), 0);
    EXPECT_EQ(g.gm()->board(), board);
    EXPECT_NE(g.gm()->wiring().m_PausePopup, nullptr);
    // Reaching play with a full tray shows that the running start-up was not disturbed either.
    ASSERT_GT(g.StepUntilPlaying(), 0);
    EXPECT_EQ(Quarn::DumpState(g.w.scene)["tray"].size(), 3u);
}

struct MissingWiringCase {
    const char* name;
    // These say which of the two parts is wired; the log line below names the others.
    bool board, spawner;
    const char* line;
    // GoogleTest finds this overload by argument type and prints the case's name in its messages
    // instead of the raw bytes.
    friend void PrintTo(const MissingWiringCase& c, std::ostream* os) { *os << c.name; }
};

class GameManagerMissingWiring : public testing::TestWithParam<MissingWiringCase> {};

// A manager without its board or spawner never starts its match, and names what it waits for
// once, not every frame.
TEST_P(GameManagerMissingWiring, StartUpWaitsAndNamesWhatIsMissingOnce) {
    const MissingWiringCase& c = GetParam();
    engine::MemoryPreferenceStore store;
    // This test builds a bare TestWorld, so it sets the preference store itself and clears it
    // again at the end.
    Quarn::PrefsUtils::SetStore(&store);
    std::vector<std::string> log;
    // The sink writes into a local vector through a reference, so it has to be removed before the
    // vector goes away. The returned id is kept for that.
    const int sink = engine::Log::AddSink([&log](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    engine::Log::SetEcho(false);
    {
        TestWorld w(testing_support::TestWorldOptions{7, &store});
        auto* gm = w.Create("GameManager")->AddComponent<Quarn::GameManager>();
        Quarn::GameManager::Wiring wiring;
        if (c.board) wiring.m_Board = Quarn::Board::Create(w.scene);
        if (c.spawner) wiring.m_Spawner = Quarn::BlockSpawner::Create(w.scene);
        gm->Wire(wiring);
        // A message repeated each frame would turn up about thirty times here, against the single
        // one expected.
        w.Step(30);
        EXPECT_EQ(gm->pState(), GameState::StartUp);
        EXPECT_EQ(gm->taskState(), Quarn::TaskState::Idle);
        // The scene is shut down while the sink and the store are still in place, so whatever it
        // logs or saves on the way out has somewhere to go.
        w.scene.Shutdown();
    }
    engine::Log::SetEcho(true);
    engine::Log::RemoveSink(sink);
    // The pointer set above leads to a local store and would dangle in later tests.
    Quarn::PrefsUtils::SetStore(nullptr);
    auto count = [&log](const std::string& text) {
        return std::count_if(log.begin(), log.end(),
                             [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    // The general prefix and the case's full line are both found once, so the one waiting line is
    // the expected one. The last count looks for "StartUp", which the spelling "Start-up" does not
    // match.
    EXPECT_EQ(count("[GameManager] Start-up waits"), 1);
    EXPECT_EQ(count(c.line), 1);
    EXPECT_EQ(count("[GameManager] StartUp"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameManagerMissingWiring,
    testing::Values(MissingWiringCase{"NoSpawner", true, false, "Start-up waits: no spawner wired"},
                    MissingWiringCase{"NoBoard", false, true, "Start-up waits: no board wired"},
                    MissingWiringCase{"Neither", false, false, "Start-up waits: no board and spawner wired"}),
    testing_support::CaseName());

}  // namespace
