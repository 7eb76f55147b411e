// Nothing lost, nothing stuck: what the store holds at any moment is a whole position, and what
// a launch finds there plays on. The store here is the desktop's SQLite file; a second connection
// reads what the last flush made durable, which is exactly what a kill at that moment leaves.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "../scene/GamePlayWorld.h"
#include "../services/FakeAdController.h"
#include "CaseName.h"
#include "DeadEndBoards.h"
#include "TestFiles.h"
#include "engine/desktop/SqlitePreferenceStore.h"
#include "engine/render/Text.h"
#include "game/app/StateDump.h"
#include "game/board/Block.h"
#include "game/board/Board.h"
#include "game/board/GridElement.h"
#include "game/boosters/BoosterController.h"
#include "game/boosters/ButtonBooster.h"
#include "game/boosters/ChestAnimator.h"
#include "game/boosters/StarProgress.h"
#include "game/foundation/Consts.h"
#include "game/match/PlayerInput.h"
#include "game/match/ScoreController.h"
#include "game/screens/GUIContinue.h"
#include "game/screens/GUIMenu.h"
#include "game/screens/GUIPausePopup.h"
#include "game/supply/BlockSpawner.h"

namespace {

using engine::Vec3;
using nlohmann::ordered_json;
using Quarn::Block;
using Quarn::Consts;
using Quarn::GameState;
using Quarn::ScoreController;

constexpr Vec3 kFingerUnderBoardCentre{0, 1.05f - Block::kLift, 0};
constexpr int kGrid = Quarn::Board::GRID_NUMBER;

using testing_support::CheckerBoard;

std::string Tray(std::initializer_list<int> ids) { return testing_support::SavedTray(ids); }

// What a position is: the filled cells, the tray's pieces, the score.
ordered_json Position(const ordered_json& dump) {
    ordered_json pieces = ordered_json::array();
    for (const auto& slot : dump["tray"]) {
        const auto& p = slot["piece"];
        pieces.push_back(p.is_null() ? p
                                     : ordered_json{{"id", p["id"]},
                                                    {"angle", p["angle"]},
                                                    {"type", p["type"]},
                                                    {"offsets", p["offsets"]},
                                                    {"stars", p["stars"]}});
    }
    return {{"cells", dump["board"]["cells"]}, {"tray", pieces}, {"score", dump["score"]}};
}

class Saving : public testing::Test {
protected:
    void SetUp() override {
        // A returning player in their second match.
        store->SetInt(Consts::PREFS_SHOWN_TUTORIAL, 1);
        store->SetInt(Consts::PREFS_PLAYED_MATCH_COUNT, 1);
        store->Flush();
    }
    void Launch(uint64_t seed = 5) { world = std::make_unique<testing_support::GamePlayWorld>(*store, seed); }
    void LaunchToPlay(uint64_t seed = 5) {
        Launch(seed);
        ASSERT_GT(G().StepUntilPlaying(), 0);
    }
    // The store as the last flush left it.
    std::unique_ptr<engine::SqlitePreferenceStore> Durable() const {
        return std::make_unique<engine::SqlitePreferenceStore>(file);
    }
    // The app is killed at this moment and launched again on what it left.
    void KillAndLaunch(uint64_t seed = 9) {
        auto durable = Durable();
        world.reset();
        store = std::move(durable);
        Launch(seed);
    }
    // The position a launch on `left` (a store a kill left) starts with.
    ordered_json Resumed(std::unique_ptr<engine::SqlitePreferenceStore> left) {
        world.reset();
        store = std::move(left);
        LaunchToPlay(9);  // another seed: a fresh deal would differ
        return Position(Quarn::DumpState(G().w.scene));
    }
    void SaveMatch(const std::string& board, const std::string& tray, int score) {
        store->SetString(Consts::PREFS_BOARD_SAVED_DATA, board);
        store->SetString(Consts::PREFS_BLOCK_SAVED_DATA, tray);
        store->SetInt(Consts::PREFS_LAST_SCORE, score);
        store->Flush();
    }

    testing_support::GamePlayWorld& G() { return *world; }
    Quarn::GameManager& gm() { return *G().gm(); }
    ordered_json Now() { return Position(Quarn::DumpState(G().w.scene)); }
    // Picks slot `index` up and holds the finger at `finger` for half a second.
    void Hold(int index, Vec3 finger) {
        gm().SelectBlock(index, gm().spawner()->spawningPositions()[size_t(index)]->position());
        for (int i = 0; i < 30; ++i) {
            gm().MoveBlock(index, finger);
            G().w.Step();
        }
    }
    // Drops slot `index` with the finger at `finger`; the placement then runs.
    void Drop(int index, Vec3 finger) {
        Hold(index, finger);
        ASSERT_TRUE(gm().canPlaceBlock());
        gm().UnselectBlock(index, finger, false);
        ASSERT_TRUE(gm().placingBlock());
    }
    Vec3 FingerOverCell(int x, int y) {
        return gm().board()->GetWorldPositionByGridIndex(x, y) - Vec3{0, Block::kLift, 0};
    }

    testing_support::ScratchDir dir;
    std::filesystem::path file = dir.path() / "prefs.db";
    std::unique_ptr<engine::SqlitePreferenceStore> store = std::make_unique<engine::SqlitePreferenceStore>(file);
    std::unique_ptr<testing_support::GamePlayWorld> world;
};

// --- a placement is one move ---

TEST_F(Saving, AFocusLossDuringAPlacementSavesThePositionBeforeItAndTheLandedOneAfter) {
    LaunchToPlay();
    const ordered_json before = Now();
    ASSERT_EQ(before["score"], 0);
    Drop(0, kFingerUnderBoardCentre);
    G().w.Step(2);  // the piece is gliding: out of the tray, scored, not yet on the board
    G().w.scene.Focus(false);
    auto atFocusLoss = Durable();
    G().w.scene.Focus(true);
    G().w.StepSeconds(2);
    ASSERT_FALSE(gm().placingBlock());
    const ordered_json landed = Now();
    ASSERT_GT(landed["score"].get<int>(), 0);
    auto afterLanding = Durable();

    EXPECT_EQ(Resumed(std::move(atFocusLoss)), before) << "the piece back in its slot, no cells, no points";
    EXPECT_EQ(Resumed(std::move(afterLanding)), landed) << "saved again once the move was whole";
}

// --- what a player earns is kept the moment it is earned ---

// Row 4 filled but for cell (4, 4), three of its cells with stars; four stars stored toward a
// chest of switches. The single cell in slot 0 completes the row: its stars open the chest.
class EarningAChest : public Saving {
protected:
    static std::string RowWithStars() {
        ordered_json grid = ordered_json::array();
        for (int x = 0; x < Quarn::Board::GRID_NUMBER; ++x)
            if (x != 4)
                grid.push_back(
                    {{"coordX", x}, {"coordY", 4}, {"type", 1 + x % 8}, {"containStar", x == 1 || x == 6 || x == 8}});
        return ordered_json{{"grid", grid}}.dump();
    }
    void SetUp() override {
        Saving::SetUp();
        store->SetInt(Quarn::StarProgress::PREFS_CHEST_COLLECTED_STARS, 4);
        store->SetInt(Quarn::StarProgress::PREFS_CHEST_REWARD_BOOSTER_TYPE, int(Quarn::BoosterType::SWITCH));
        store->SetInt(Quarn::BoosterController::PREFS_SWITCH_COUNT, 3);
        SaveMatch(RowWithStars(), Tray({1, 2, 6}), 9);
        LaunchToPlay();
        before = Now();
        Drop(0, FingerOverCell(4, 4));
    }
    Quarn::BoosterController& boosters() { return *gm().pBoosterController(); }
    void StepWhile(const std::function<bool()>& condition) {
        for (int i = 0; i < 600 && condition(); ++i) G().w.Step();
        ASSERT_FALSE(condition());
    }
    // The stars and chests a store holds, as counted stars: every switch past the three stored
    // is a chest of six.
    static int StarsEarned(engine::PreferenceStore& s) {
        return s.GetInt(Quarn::StarProgress::PREFS_CHEST_COLLECTED_STARS, -1) +
               6 * (s.GetInt(Quarn::BoosterController::PREFS_SWITCH_COUNT, -1) - 3);
    }

    ordered_json before;
};

struct LeavingWhileItShows {
    const char* name;
    bool rowBreaking;  // the row has just broken, the move is not yet whole
    float afterMove;   // else: seconds after the move was whole
    bool quit;         // the player quits (else the app loses focus)
    friend void PrintTo(const LeavingWhileItShows& c, std::ostream* os) { *os << c.name; }
};

class LeavingAnEarningMove : public EarningAChest, public testing::WithParamInterface<LeavingWhileItShows> {};

TEST_P(LeavingAnEarningMove, KeepsEveryStarAndBoosterEarnedAndCountsNoneTwice) {
    const LeavingWhileItShows& c = GetParam();
    if (c.rowBreaking) {
        StepWhile([&] { return boosters().collectedStars() == 0; });
        ASSERT_TRUE(gm().placingBlock());
    } else {
        StepWhile([&] { return gm().placingBlock(); });
        G().w.StepSeconds(c.afterMove);
    }
    const ordered_json landed = Now();
    ASSERT_LT(landed["cells"].size(), before["cells"].size()) << "the row is broken";
    const auto& badge = *boosters().ButtonOf(Quarn::BoosterType::SWITCH)->_rotateCountText;
    ASSERT_EQ(badge.text(), "3") << "the chest's switch has not landed yet";

    if (c.quit) {
        G().w.scene.Focus(false);
        G().w.scene.Quit();
        Quarn::PrefsUtils::Save();
        G().w.scene.Shutdown();
        Quarn::PrefsUtils::Save();
    } else {
        G().w.scene.Focus(false);
    }
    auto left = Durable();
    // The move and what it earned are kept together, or neither: four stars, or seven.
    const bool moveKept = !c.rowBreaking;
    EXPECT_EQ(StarsEarned(*left), moveKept ? 7 : 4);
    EXPECT_EQ(left->GetInt(Quarn::StarProgress::PREFS_CHEST_COLLECTED_STARS, -1), moveKept ? 1 : 4);
    const int kindLeft = left->GetInt(Quarn::StarProgress::PREFS_CHEST_REWARD_BOOSTER_TYPE, -1);
    EXPECT_GE(kindLeft, 0);

    if (!c.quit) {
        // Played on to the end of the show: the landing stars and switch add nothing more.
        G().w.scene.Focus(true);
        G().w.StepSeconds(8);
        EXPECT_EQ(StarsEarned(*store), 7);
        EXPECT_EQ(badge.text(), "4");
        EXPECT_EQ(StarsEarned(*Durable()), 7) << "a move saved half-way is saved again once whole";
    }

    // Launched on what was left: the position and its earnings together, and nothing flies in.
    world.reset();
    store = std::move(left);
    LaunchToPlay(9);
    G().w.StepSeconds(3);
    const ordered_json resumed = Quarn::DumpState(G().w.scene);
    EXPECT_EQ(Position(resumed), moveKept ? landed : before);
    EXPECT_EQ(resumed["stars"], moveKept ? 1 : 4);
    EXPECT_EQ(resumed["boosters"]["switch"], moveKept ? 4 : 3);
    EXPECT_EQ(StarsEarned(*store), moveKept ? 7 : 4);
    if (moveKept) {
        EXPECT_EQ(store->GetInt(Quarn::StarProgress::PREFS_CHEST_REWARD_BOOSTER_TYPE, -1), kindLeft);
    }
}

INSTANTIATE_TEST_SUITE_P(Saving, LeavingAnEarningMove,
                         testing::Values(LeavingWhileItShows{"FocusLostAsTheRowBreaks", true, 0, false},
                                         LeavingWhileItShows{"FocusLostWhileTheStarsFly", false, 0.3f, false},
                                         LeavingWhileItShows{"QuitWhileTheStarsFly", false, 0.3f, true},
                                         LeavingWhileItShows{"FocusLostWhileTheChestsSwitchFlies", false, 4.5f, false},
                                         LeavingWhileItShows{"QuitWhileTheChestsSwitchFlies", false, 4.5f, true}),
                         testing_support::CaseName());

// A chest owed by an earlier version's store (six stars) is paid at start and opens on screen
// once the loading screen has gone.
TEST_F(Saving, AChestOwedAtStartOpensWhereThePlayerSeesIt) {
    store->SetInt(Quarn::StarProgress::PREFS_CHEST_COLLECTED_STARS, 6);
    store->SetInt(Quarn::StarProgress::PREFS_CHEST_REWARD_BOOSTER_TYPE, int(Quarn::BoosterType::BOMB));
    store->Flush();
    LaunchToPlay();
    const Quarn::ChestAnimator& chest = *gm().pBoosterController()->_chestAnimator;
    EXPECT_EQ(store->GetInt(Quarn::BoosterController::PREFS_BOMB_COUNT, -1), 2) << "paid at start";
    G().w.StepSeconds(1);
    EXPECT_EQ(chest.currentState(), Quarn::ChestAnimator::kOpenState);
    EXPECT_TRUE(chest.lidOpen());
    G().w.StepSeconds(4);
    EXPECT_EQ(gm().pBoosterController()->ButtonOf(Quarn::BoosterType::BOMB)->_rotateCountText->text(), "2");
    EXPECT_EQ(store->GetInt(Quarn::BoosterController::PREFS_BOMB_COUNT, -1), 2) << "paid once";
}

// --- a dead end never stays in play ---

class RestoredDeadEnd : public Saving {
protected:
    void SetUp() override {
        Saving::SetUp();
        testing_support::NoBoostersLeft{*store};
        SaveMatch(CheckerBoard(), Tray({2, 6, 2}), 50);  // no piece fits
    }
    // Launches with a rewarded video loaded or not; returns the continue screen.
    Quarn::GUIContinue* LaunchWithVideo(bool loaded) {
        Launch();
        G().w.Step(30);  // the ad manager is set up; start-up is still loading
        testing_support::InstallFakeAds()->rewarded = loaded;
        G().w.StepSeconds(3);
        return G().w.scene.FindObjectOfType<Quarn::GUIContinue>();
    }
};

TEST_F(RestoredDeadEnd, WithoutAVideoTheMatchIsLostAtOnce) {
    LaunchWithVideo(false);
    EXPECT_EQ(gm().pState(), GameState::Lose);
    G().w.StepSeconds(5);
    EXPECT_EQ(Durable()->GetString(Consts::PREFS_BOARD_SAVED_DATA, "x"), "") << "the lost match is erased";
}

TEST_F(RestoredDeadEnd, WithAVideoTheContinueOfferOpensAndAFocusLossThereLeadsBackToIt) {
    Quarn::GUIContinue* offer = LaunchWithVideo(true);
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->isCountingDown());
    EXPECT_EQ(gm().pState(), GameState::Playing);
    EXPECT_TRUE(gm().placingBlock()) << "drags are refused under the offer";

    G().w.scene.Focus(false);  // the player leaves while the offer counts down
    KillAndLaunch();
    G().w.StepSeconds(4);
    EXPECT_EQ(gm().pState(), GameState::Lose) << "no video this time: the dead end is lost";

    // A watched video plays on from the restored dead end.
    world.reset();
    SaveMatch(CheckerBoard(), Tray({2, 6, 2}), 50);
    offer = LaunchWithVideo(true);
    offer->WatchVideo();
    G().w.Step(2);
    EXPECT_EQ(gm().pState(), GameState::Playing);
    EXPECT_FALSE(gm().placingBlock());
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(gm().spawner()->GetBlock(slot)->Id(), 1);
}

// --- a loss leaves the store at once and whole ---

class LosingOnTheCheckerBoard : public Saving {
protected:
    void SetUp() override {
        Saving::SetUp();
        store->SetInt(Consts::PREFS_HIGH_SCORE, 500);
        testing_support::NoBoostersLeft{*store};
        SaveMatch(CheckerBoard(), Tray({1, 2, 6}), 50);  // only the single cell fits, and nothing after it
        LaunchToPlay();
        Drop(0, FingerOverCell(4, 4));
        G().w.StepSeconds(1);
        ASSERT_EQ(gm().pState(), GameState::Lose);
    }
};

TEST_F(LosingOnTheCheckerBoard, TheLossIsDurableAsAWholeFromItsStartToTheGameOverScreen) {
    for (float seconds : {0.0f, 3.0f, 5.0f}) {  // greying out, greyed, the game-over screen
        SCOPED_TRACE(seconds);
        G().w.StepSeconds(seconds);
        auto left = Durable();
        EXPECT_EQ(left->GetString(Consts::PREFS_BOARD_SAVED_DATA, "x"), "");
        EXPECT_EQ(left->GetString(Consts::PREFS_BLOCK_SAVED_DATA, "x"), "");
        EXPECT_EQ(left->GetInt(Consts::PREFS_LAST_SCORE, -1), 0);
        EXPECT_EQ(left->GetInt(Consts::PREFS_HIGH_SCORE, -1), 500);
    }
    KillAndLaunch();
    ASSERT_GT(G().StepUntilPlaying(), 0);
    EXPECT_EQ(Now()["cells"].size(), 0u) << "a new match, not the lost board with no score";
    EXPECT_EQ(Now()["score"], 0);
}

TEST_F(LosingOnTheCheckerBoard, LeavingTheGameOverScreenFlushesWhatWasWritten) {
    G().w.StepSeconds(8);
    store->SetInt(Consts::PREFS_SOUND_SWITCH, 0);  // a switch turned off meanwhile, not yet flushed
    G().w.scene.Focus(false);
    EXPECT_EQ(Durable()->GetInt(Consts::PREFS_SOUND_SWITCH, 1), 0);
}

TEST_F(Saving, PausingDuringPlaySavesTheMatch) {
    LaunchToPlay();
    Drop(0, kFingerUnderBoardCentre);
    G().w.StepSeconds(2);
    const ordered_json played = Now();
    ASSERT_GT(played["score"].get<int>(), 0);
    G().w.scene.Pause(true);
    EXPECT_EQ(Resumed(Durable()), played);
}

// --- a best is kept the moment it is made ---

TEST_F(Saving, AReplayFromThePausePopupKeepsTheBestOfTheMatchItLeaves) {
    using Replay = void (Quarn::GUIPausePopup::*)();
    const Replay replays[] = {&Quarn::GUIPausePopup::Replay, &Quarn::GUIPausePopup::ReplayVideo1,
                              &Quarn::GUIPausePopup::ReplayVideo2, &Quarn::GUIPausePopup::ReplayVideo3};
    store->SetInt(Consts::PREFS_HIGH_SCORE, 1);
    store->Flush();
    LaunchToPlay();
    Drop(0, kFingerUnderBoardCentre);
    G().w.StepSeconds(2);
    const int best = gm().scoreController()->currentScore();
    ASSERT_GT(best, 1);
    auto* popup = G().w.scene.FindObjectOfType<Quarn::GUIPausePopup>();
    ASSERT_NE(popup, nullptr);
    for (Replay replay : replays) {
        gm().ShowPausePopup();
        G().w.Step(30);
        (popup->*replay)();
        G().w.StepSeconds(3);
        ASSERT_EQ(gm().pState(), GameState::Playing);
        EXPECT_EQ(gm().scoreController()->currentScore(), 0);
        EXPECT_EQ(gm().scoreController()->highScore(), best);
        EXPECT_EQ(gm().header()->_highScoreText->text(), std::to_string(best));
        EXPECT_EQ(Durable()->GetInt(Consts::PREFS_HIGH_SCORE, -1), best) << "and made durable with the replay";
    }
    KillAndLaunch();
    ASSERT_GT(G().StepUntilPlaying(), 0);
    EXPECT_EQ(gm().scoreController()->highScore(), best);
}

TEST_F(Saving, AReplayLeavesNoHalfOfTheAbandonedMatchBehind) {
    LaunchToPlay();
    Drop(0, kFingerUnderBoardCentre);
    G().w.StepSeconds(2);
    G().w.scene.Focus(false);  // the match is saved
    G().w.scene.Focus(true);
    gm().Replay(Quarn::PreloadGameType::CLASSIC);
    G().w.Step(2);  // killed while the board wipes
    auto left = Durable();
    EXPECT_EQ(left->GetString(Consts::PREFS_BOARD_SAVED_DATA, "x"), "");
    EXPECT_EQ(left->GetString(Consts::PREFS_BLOCK_SAVED_DATA, "x"), "");
    EXPECT_EQ(left->GetInt(Consts::PREFS_LAST_SCORE, -1), 0);
}

// --- stored numbers are read within their range ---

struct StoredScores {
    const char* name;
    int last, best;   // as stored
    int score, high;  // as resumed
    int afterDrop;    // the score after one more piece (-1: the score plus its cells)
    friend void PrintTo(const StoredScores& c, std::ostream* os) { *os << c.name; }
};

class StoredScoresRead : public Saving, public testing::WithParamInterface<StoredScores> {};

TEST_P(StoredScoresRead, AreHeldToTheirRangeAndNeverOverflow) {
    const StoredScores& c = GetParam();
    store->SetInt(Consts::PREFS_LAST_SCORE, c.last);
    store->SetInt(Consts::PREFS_HIGH_SCORE, c.best);
    store->Flush();
    LaunchToPlay();
    ScoreController& score = *gm().scoreController();
    EXPECT_EQ(score.currentScore(), c.score);
    EXPECT_EQ(score.highScore(), c.high);
    const int cells = int(gm().spawner()->GetBlock(0)->elementTransforms().size());
    Drop(0, kFingerUnderBoardCentre);
    G().w.StepSeconds(2);
    const int expected = c.afterDrop < 0 ? c.score + cells : c.afterDrop;
    EXPECT_EQ(score.currentScore(), expected);
    G().w.scene.Focus(false);
    EXPECT_EQ(Durable()->GetInt(Consts::PREFS_LAST_SCORE, -1), expected);
    EXPECT_GE(Durable()->GetInt(Consts::PREFS_HIGH_SCORE, -1), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredScoresRead,
                         testing::Values(StoredScores{"NegativeScore", -5, 40, 0, 40, -1},
                                         StoredScores{"NegativeBest", 30, -7, 30, 30, -1},
                                         StoredScores{"ScoreAboveTheBest", 60, 50, 60, 60, -1},
                                         StoredScores{"IntMax", INT_MAX, INT_MAX, ScoreController::kMaxScore,
                                                      ScoreController::kMaxScore, ScoreController::kMaxScore}),
                         testing_support::CaseName());

TEST_F(Saving, StoredCountersOutOfRangeAreHeldAndCountOnWithoutOverflow) {
    store->SetInt(Consts::PREFS_OPENED_GAME_TIME, INT_MAX);
    store->SetInt(Consts::PREFS_PLAYED_MATCH_COUNT, INT_MAX);
    ordered_json tray = ordered_json::parse(Tray({2, 6, 2}));
    tray["spawnedCount"] = -4;
    SaveMatch("{}", tray.dump(), 0);
    LaunchToPlay();
    EXPECT_EQ(store->GetInt(Consts::PREFS_OPENED_GAME_TIME, -1), Quarn::PrefsUtils::kMaxCount);
    EXPECT_GE(G().LogIndex("prefs_opened_game_time"), 0) << "the bad value is reported";
    EXPECT_GE(gm().spawner()->spawnedCount(), 0) << "the turn counter";
    gm().Replay(Quarn::PreloadGameType::CLASSIC);  // the next match is counted
    G().w.StepSeconds(2);
    EXPECT_EQ(store->GetInt(Consts::PREFS_PLAYED_MATCH_COUNT, -1), Quarn::PrefsUtils::kMaxCount);
}

TEST_F(Saving, AStoredPlayTimeThatIsNoTimeReadsWithinRange) {
    for (float stored : {std::numeric_limits<float>::quiet_NaN(), -3.0f, std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(stored);
        world.reset();
        store->SetFloat(Consts::PREFS_CURRENT_MATCH_TIME_PLAY, stored);
        LaunchToPlay();
        const float read = gm().currentMatchPlayedDuration();
        EXPECT_TRUE(std::isfinite(read));
        EXPECT_GE(read, 0);
    }
}

}  // namespace
