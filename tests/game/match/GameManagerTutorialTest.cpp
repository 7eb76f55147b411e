// A tutorial step through the real scene: its board and tray replace the saved match, only its
// target cells take the piece, and the last step hands over to a normal first match.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../TestFiles.h"
#include "../scene/GamePlayWorld.h"
#include "../services/FakeServices.h"
#include "engine/resources/TextResources.h"
#include "game/board/Block.h"
#include "game/board/Board.h"
#include "game/board/GridElement.h"
#include "game/foundation/Consts.h"
#include "game/match/ScoreController.h"
#include "game/supply/BlockSpawner.h"
#include "game/tutorial/TutorialController.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec3;
using Quarn::Block;

// Row 4 is full but for cell (4, 4); the middle slot holds a single cell.
constexpr const char* kStep = R"({
  "board": {"grid": [
    {"coordX": 0, "coordY": 4, "type": 1}, {"coordX": 1, "coordY": 4, "type": 2}, {"coordX": 2, "coordY": 4, "type": 3},
    {"coordX": 3, "coordY": 4, "type": 4}, {"coordX": 5, "coordY": 4, "type": 5}, {"coordX": 6, "coordY": 4, "type": 6},
    {"coordX": 7, "coordY": 4, "type": 7}, {"coordX": 8, "coordY": 4, "type": 1}, {"coordX": 9, "coordY": 4, "type": 2}]},
  "blocks": {"blocks": [{"numberId": -1, "type": -1, "blockAngle": 0}, {"numberId": 1, "type": 3, "blockAngle": 0},
                        {"numberId": -1, "type": -1, "blockAngle": 0}]},
  "targetPositions": [{"coordX": 4, "coordY": 4}]
})";

class TutorialStep : public testing::Test {
protected:
    void SetUp() override {
        // The shipped resources with a one-step tutorial of its own.
        for (const auto& entry : fs::directory_iterator(engine::TextResources::DefaultFolder()))
            fs::copy(entry.path(), dir.path() / entry.path().filename(), fs::copy_options::recursive);
        testing_support::WriteBytes(dir.path() / "Board_Tutorial_1", kStep);
        fs::remove(dir.path() / "Board_Tutorial_2");
        fs::remove(dir.path() / "Board_Tutorial_3");
        store.SetInt(Quarn::Consts::PREFS_HIGH_SCORE, 50);  // a first launch starts from nothing
        g = std::make_unique<testing_support::GamePlayWorld>(store, 7, 1080, 1920, Quarn::AppOptions{}, &resources);
        ASSERT_GT(g->StepUntilPlaying(), 0);
    }
    Quarn::GameManager& gm() { return *g->gm(); }
    // Holds the middle piece over board cell (x, y) for half a second and lets go.
    void DropMiddleOn(int x, int y) {
        Vec3 finger = gm().board()->GetWorldPositionByGridIndex(x, y) - Vec3{0, Block::kLift, 0};
        gm().SelectBlock(1, gm().spawner()->spawningPositions()[1]->position());
        for (int i = 0; i < 30; ++i) {
            gm().MoveBlock(1, finger);
            g->w.Step();
        }
        gm().UnselectBlock(1, finger, false);
        g->w.StepSeconds(1.5f);
    }

    testing_support::ScratchDir dir;
    engine::TextResources resources{dir.path().string()};
    testing_support::ScopedServices services;
    engine::MemoryPreferenceStore store;
    std::unique_ptr<testing_support::GamePlayWorld> g;
};

TEST_F(TutorialStep, OnlyTheTargetTakesThePieceAndTheLastStepStartsTheFirstMatch) {
    ASSERT_TRUE(gm().currentTutorialData().has_value());
    EXPECT_EQ(gm().scoreController()->highScore(), 0);
    EXPECT_TRUE(gm().tutorial()->overlayShown());
    EXPECT_EQ(gm().board()->GetElement(0, 4)->IsFilled(), true);
    ASSERT_NE(gm().spawner()->GetBlock(1), nullptr);
    EXPECT_EQ(gm().spawner()->GetBlock(0), nullptr);

    DropMiddleOn(5, 5);  // fits, but is not the spot asked for
    EXPECT_FALSE(gm().board()->GetElement(5, 5)->IsFilled());
    EXPECT_EQ(gm().scoreController()->currentScore(), 0);
    ASSERT_NE(gm().spawner()->GetBlock(1), nullptr);

    DropMiddleOn(4, 4);
    EXPECT_EQ(gm().scoreController()->currentScore(), 1);
    EXPECT_FALSE(gm().board()->GetElement(0, 4)->IsFilled()) << "the completed row clears";
    EXPECT_FALSE(gm().currentTutorialData().has_value());
    EXPECT_FALSE(gm().tutorial()->overlayShown());
    EXPECT_EQ(store.GetInt(Quarn::Consts::PREFS_SHOWN_TUTORIAL, 0), 1);
    for (int slot = 0; slot < 3; ++slot) EXPECT_NE(gm().spawner()->GetBlock(slot), nullptr) << "a dealt tray";
    const std::vector<std::string> expected = {"first_start_loading", "start_tut_1", "first_loading_complete",
                                               "comple_tut_3",        "start_game",  "start_level_001"};
    EXPECT_EQ(services.fake->EventNames(), expected);
}

// Steps that cannot be played are left out; the tutorial goes on with the others.
TEST(TutorialSteps, MissingBrokenOrTargetlessStepsAreSkipped) {
    testing_support::ScratchDir dir;
    for (const auto& entry : fs::directory_iterator(engine::TextResources::DefaultFolder()))
        fs::copy(entry.path(), dir.path() / entry.path().filename(), fs::copy_options::recursive);
    testing_support::WriteBytes(dir.path() / "Board_Tutorial_1", "{ not json");
    testing_support::WriteBytes(dir.path() / "Board_Tutorial_2",
                                R"({"board": {}, "blocks": {}, "targetPositions": []})");
    testing_support::WriteBytes(dir.path() / "Board_Tutorial_3", kStep);
    engine::TextResources resources{dir.path().string()};
    engine::MemoryPreferenceStore store;
    testing_support::GamePlayWorld g(store, 7, 1080, 1920, Quarn::AppOptions{}, &resources);
    ASSERT_GT(g.StepUntilPlaying(), 0);
    ASSERT_TRUE(g.gm()->currentTutorialData().has_value());
    EXPECT_EQ(g.gm()->currentTutorialData()->targetPositions.size(), 1u) << "the third file's step";
    EXPECT_EQ(g.gm()->tutorial()->pTutorialQueueCount(), 0);
    EXPECT_GE(g.LogIndex("Tutorial step is not a JSON object:  Board_Tutorial_1"), 0);
    EXPECT_GE(g.LogIndex("Tutorial step has no target cells:  Board_Tutorial_2"), 0);
}

}  // namespace
