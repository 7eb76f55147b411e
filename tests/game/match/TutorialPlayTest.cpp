// The shipped tutorial played through the real scene by the drags and taps a player makes: each
// step's board, tray, frame and hand; drops off the target refused with the hint shown again;
// the turning step taken only once the rotate booster has turned the piece; the events, the
// stored key and a first match on a dealt tray at the end. Also the hand's sequences on the
// fixed clock, and a picture of every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../CaseName.h"
#include "../../TestFiles.h"
#include "../scene/GamePlayWorld.h"
#include "../services/FakeServices.h"
#include "engine/desktop/SdlRenderBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/resources/TextResources.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "game/app/StateDump.h"
#include "game/app/TapTargets.h"
#include "game/board/Block.h"
#include "game/board/Board.h"
#include "game/board/GridElement.h"
#include "game/boosters/BoosterController.h"
#include "game/foundation/Consts.h"
#include "game/match/ScoreController.h"
#include "game/screens/NewBestBadge.h"
#include "game/supply/BlockSpawner.h"
#include "game/tutorial/TutorialController.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec3;
using Quarn::Block;
using Quarn::GridCoordinate;
using Quarn::TutorialController;

std::vector<GridCoordinate> Cells(std::initializer_list<GridCoordinate> list) { return list; }

// The world seen by a new player, with helpers that move the one finger as a player would.
class PlayedTutorial : public testing::Test {
protected:
    void SetUp() override { Launch(); }
    void Launch(int width = 1080, int height = 1920) {
        g.reset();
        g = std::make_unique<testing_support::GamePlayWorld>(store, 7, width, height);
        ASSERT_GT(g->StepUntilPlaying(), 0);
    }
    Quarn::GameManager& gm() { return *g->gm(); }
    TutorialController& tutorial() { return *gm().tutorial(); }
    Block* middle() { return gm().spawner()->GetBlock(Quarn::BlockSpawner::kMiddleSlot); }
    Vec3 slot() { return gm().spawner()->spawningPositions()[1]->position(); }
    Vec3 cell(GridCoordinate c) { return gm().board()->GetWorldPositionByGridIndex(c.x, c.y); }
    bool Filled(GridCoordinate c) { return gm().board()->GetElement(c.x, c.y)->IsFilled(); }

    // Lifts the middle piece and steers it until its cell 0 lies over board cell `c`: the
    // finger aims, looks where the piece went and corrects, the way a player does.
    void HoldMiddleOver(GridCoordinate c) {
        Vec3 finger = slot();
        g->Press(finger);
        g->w.Step(2);
        for (int pass = 0; pass < 3; ++pass) {
            finger = finger + (cell(c) - middle()->elementTransforms()[0]->position());
            for (int i = 0; i < 20; ++i) {
                g->Move(finger);
                g->w.Step();
            }
        }
        heldAt = finger;
    }
    void DropMiddleOn(GridCoordinate c) {
        HoldMiddleOver(c);
        g->Release(heldAt);
        g->w.StepSeconds(1.5f);
    }
    void Tap(Vec3 world) {
        g->Press(world);
        g->w.Step();
        g->Release(world);
        g->w.Step(2);
    }
    bool Interactive(const std::string& name) {
        for (const Quarn::TapTarget& t : Quarn::FindTapTargets(g->w.scene))
            if (t.name == name) return t.interactive;
        return false;
    }
    int RunningHandSequences() {
        engine::TweenManager& tweens = g->w.scene.tweens();
        const int n = tweens.Pause(TutorialController::kHandAnimationId);
        tweens.Play(TutorialController::kHandAnimationId);
        return n;
    }
    void ExpectStep(int number, std::vector<GridCoordinate> targets) {
        SCOPED_TRACE("step " + std::to_string(number));
        ASSERT_TRUE(gm().currentTutorialData().has_value());
        EXPECT_EQ(gm().tutorialStep(), number);
        EXPECT_EQ(gm().currentTutorialData()->targetPositions, targets);
        EXPECT_TRUE(tutorial().overlayShown());
        EXPECT_TRUE(tutorial().handShown());
        EXPECT_EQ(RunningHandSequences(), 1);
        for (int s : {0, 2}) EXPECT_EQ(gm().spawner()->GetBlock(s), nullptr) << "only the middle slot holds a piece";
        ASSERT_NE(middle(), nullptr);
        for (const char* button : {"Use Switch", "Use Bomb"}) EXPECT_FALSE(Interactive(button)) << button;
        // The frame sits on the middle of the target cells' rectangle.
        Vec3 low = cell(targets[0]), high = low;
        for (GridCoordinate c : targets) {
            low = {std::min(low.x, cell(c).x), std::min(low.y, cell(c).y), 0};
            high = {std::max(high.x, cell(c).x), std::max(high.y, cell(c).y), 0};
        }
        const Vec3 centre = (low + high) * 0.5f;
        EXPECT_NEAR(tutorial().highlight()->position().x, centre.x, 1e-3f);
        EXPECT_NEAR(tutorial().highlight()->position().y, centre.y, 1e-3f);
    }
    void Picture(const char* name) {
        const char* dir = std::getenv("QUARN_TUTORIAL_PICTURES");
        if (!dir) return;
        auto backend = engine::SdlRenderBackend::CreateHeadless(540, 960);
        engine::Renderer renderer(*backend);
        renderer.Render(g->w.scene);
        EXPECT_TRUE(renderer.Screenshot((fs::path(dir) / name).string()));
    }

    testing_support::ScopedServices services;
    engine::MemoryPreferenceStore store;
    std::unique_ptr<testing_support::GamePlayWorld> g;
    Vec3 heldAt{};
};

TEST_F(PlayedTutorial, ThreeStepsTeachALineTwoLinesAtOnceAndATurnThenTheFirstMatchIsDealt) {
    // 1: a straight three completes row 4.
    ExpectStep(1, Cells({{3, 4}, {4, 4}, {5, 4}}));
    EXPECT_TRUE(tutorial().handDrags());
    EXPECT_FALSE(Interactive("Use Rotate"));
    g->w.scene.Focus(false);  // saves the step's position: it must not outlive the tutorial
    g->w.scene.Focus(true);
    g->w.StepSeconds(1.2f);
    Picture("tutorial-step-1.png");
    HoldMiddleOver({3, 5});
    EXPECT_FALSE(tutorial().handShown()) << "the hand makes way for the finger";
    g->Release(heldAt);
    g->w.StepSeconds(1.5f);
    EXPECT_FALSE(Filled({3, 5})) << "a spot that fits but is not the target is refused";
    EXPECT_EQ(gm().scoreController()->currentScore(), 0);
    ExpectStep(1, Cells({{3, 4}, {4, 4}, {5, 4}}));
    DropMiddleOn({3, 4});
    // Row 4 clears; the next step's column 6 crosses it.
    for (int x = 0; x < 10; ++x) EXPECT_EQ(Filled({x, 4}), x == 6) << "x " << x;

    // 2: a corner piece closes row 6 and column 6 at once.
    ExpectStep(2, Cells({{6, 7}, {6, 6}, {7, 6}}));
    EXPECT_TRUE(tutorial().handDrags());
    g->w.StepSeconds(1.2f);
    Picture("tutorial-step-2.png");
    DropMiddleOn({6, 3});  // across column 6: does not fit at all
    ExpectStep(2, Cells({{6, 7}, {6, 6}, {7, 6}}));
    DropMiddleOn({6, 7});
    // Row 6 and column 6 clear; the next step's column 3 crosses the row.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Filled({i, 6}), i == 3) << "row 6, x " << i;
        EXPECT_FALSE(Filled({6, i})) << "column 6, y " << i;
    }

    // 3: the straight three lies across an upright slot; the hand asks for the rotate button.
    const std::vector<GridCoordinate> slot3 = Cells({{3, 3}, {3, 2}, {3, 1}});
    ExpectStep(3, slot3);
    EXPECT_FALSE(middle()->activated()) << "dimmed until it is turned";
    EXPECT_FALSE(tutorial().handDrags());
    const Vec3 rotateButton = gm().pBoosterController()->GetButtonRotatePosition();
    EXPECT_NEAR(tutorial().handTarget().x, rotateButton.x, 1e-3f);
    EXPECT_NEAR(tutorial().handTarget().y, rotateButton.y, 1e-3f);
    EXPECT_TRUE(Interactive("Use Rotate")) << "the button the hand presses takes the press";
    g->w.StepSeconds(1.6f);
    Picture("tutorial-step-3-button.png");
    DropMiddleOn({3, 3});
    EXPECT_FALSE(Filled({3, 3})) << "unturned, it is refused";
    ExpectStep(3, slot3);

    Tap(rotateButton);
    ASSERT_TRUE(gm().pBoosterController()->enabledRotate());
    EXPECT_FALSE(tutorial().handDrags()) << "now the hand presses the piece";
    EXPECT_NEAR(tutorial().handTarget().x, slot().x, 1e-3f);
    EXPECT_NEAR(tutorial().handTarget().y, slot().y, 1e-3f);
    EXPECT_EQ(RunningHandSequences(), 1);
    g->w.StepSeconds(1.6f);
    Picture("tutorial-step-3-piece.png");
    Tap(slot());
    g->w.StepSeconds(0.5f);
    EXPECT_TRUE(middle()->activated());
    EXPECT_TRUE(tutorial().handDrags()) << "turned, it is dragged to the frame";
    EXPECT_EQ(RunningHandSequences(), 1);
    g->w.StepSeconds(1.2f);
    Picture("tutorial-step-3-drag.png");
    DropMiddleOn({3, 3});
    for (int y = 0; y < 10; ++y) EXPECT_FALSE(Filled({3, y})) << "column 3 clears, y " << y;

    // The end: the key, the events in order, boosters back, rotate mode over, a dealt tray.
    EXPECT_FALSE(gm().currentTutorialData().has_value());
    EXPECT_FALSE(tutorial().overlayShown());
    EXPECT_FALSE(tutorial().handShown());
    EXPECT_FALSE(g->w.scene.tweens().IsTweening(TutorialController::kHandAnimationId));
    EXPECT_EQ(store.GetInt(Quarn::Consts::PREFS_SHOWN_TUTORIAL, 0), 1);
    const std::vector<std::string> expected = {"first_start_loading", "start_tut_1",    "first_loading_complete",
                                               "comple_tut_1",        "start_tut_2",    "comple_tut_2",
                                               "start_tut_3",         "use_spin",       "comple_tut_3",
                                               "start_game",          "start_level_001"};
    EXPECT_EQ(services.fake->EventNames(), expected);
    EXPECT_FALSE(gm().pBoosterController()->enabledRotate());
    EXPECT_EQ(gm().pBoosterController()->rotateRemainingCount(), 2) << "the turn spent one rotate";
    for (const char* button : {"Use Rotate", "Use Switch", "Use Bomb"}) EXPECT_TRUE(Interactive(button)) << button;
    EXPECT_EQ(gm().spawner()->spawnedCount(), 1) << "the first dealt tray is turn 1";
    for (int s = 0; s < 3; ++s) {
        ASSERT_NE(gm().spawner()->GetBlock(s), nullptr) << s;
        EXPECT_EQ(
            gm().spawner()->GetBlock(s)->blockAngle() == Quarn::BlockAngle::ANGLE_0 || !gm().spawner()->enabledRotate(),
            true);
    }
    EXPECT_TRUE(gm().spawner()->rotateMarkers().empty());
    // The tutorial's points are match 1's best so far, not a best from before it: passing them
    // is no new best.
    Quarn::ScoreController& score = *gm().scoreController();
    ASSERT_GT(score.currentScore(), 0);
    score.AddScore(5);
    EXPECT_EQ(score.m_NewBestAnimator->playCount(), 0);

    // Match 1's opening is already stored: killed now, the next launch resumes it, not a
    // position saved during the tutorial.
    const auto saved = nlohmann::json::parse(store.GetString(Quarn::Consts::PREFS_BLOCK_SAVED_DATA, "{}"));
    ASSERT_EQ(saved["blocks"].size(), 3u) << saved;
    for (const auto& piece : saved["blocks"]) EXPECT_GE(piece["numberId"].get<int>(), 1) << saved;

    // And never again: the next launch resumes play.
    Launch();
    EXPECT_FALSE(gm().currentTutorialData().has_value());
    EXPECT_EQ(tutorial().pTutorialQueueCount(), 0);
    EXPECT_FALSE(tutorial().overlayShown());
    EXPECT_FALSE(tutorial().handShown());
}

// A player without a rotate left is given one at the turning step rather than stuck on it.
TEST_F(PlayedTutorial, TheTurningStepHasATurnToSpendEvenWithNoRotateLeft) {
    store.SetInt(Quarn::BoosterController::PREFS_ROTATE_COUNT, 0);
    Launch();
    DropMiddleOn({3, 4});
    DropMiddleOn({6, 7});
    ExpectStep(3, Cells({{3, 3}, {3, 2}, {3, 1}}));
    EXPECT_EQ(gm().pBoosterController()->rotateRemainingCount(), 1);
    Tap(gm().pBoosterController()->GetButtonRotatePosition());
    EXPECT_TRUE(gm().pBoosterController()->enabledRotate());
}

TEST_F(PlayedTutorial, TheStateDocumentNamesTheStepItsCellsAndTheHint) {
    nlohmann::ordered_json doc = Quarn::DumpState(g->w.scene);
    ASSERT_TRUE(doc.contains("tutorial"));
    EXPECT_EQ(doc["tutorial"]["running"], true);
    EXPECT_EQ(doc["tutorial"]["step"], 1);
    EXPECT_EQ(doc["tutorial"]["targets"].dump(), "[[3,4],[4,4],[5,4]]");
    EXPECT_EQ(doc["tutorial"]["hint"], "drag");
    EXPECT_NEAR(doc["tutorial"]["handTarget"]["x"].get<float>(), cell({4, 4}).x, 1e-3f);

    g->Press(slot());
    g->w.Step(2);
    doc = Quarn::DumpState(g->w.scene);
    EXPECT_TRUE(doc["tutorial"]["hint"].is_null()) << "hidden while the piece is held";
}

// Each step says in words what it asks, the state document's tutorial shows the same words, and
// the end says "You're ready!" for a moment; each drop floats the points it earned.
TEST_F(PlayedTutorial, EachStepHasItsCaptionAndTheEndSaysReady) {
    auto caption = [&] { return Quarn::DumpState(g->w.scene)["tutorial"]["caption"]; };
    EXPECT_EQ(caption(), "Drag the piece onto the glowing cells");
    EXPECT_TRUE(Quarn::DumpState(g->w.scene)["floatingText"].is_null()) << "nothing dropped yet";
    DropMiddleOn({3, 4});
    EXPECT_EQ(caption(), "Clear a row and a column at once");
    DropMiddleOn({6, 7});
    EXPECT_EQ(caption(), "Tap Rotate, then tap the piece to turn it");
    Tap(gm().pBoosterController()->GetButtonRotatePosition());
    Tap(slot());
    g->w.StepSeconds(0.5f);
    EXPECT_EQ(caption(), "Tap Rotate, then tap the piece to turn it") << "the step's words stay through the turn";
    HoldMiddleOver({3, 3});
    g->Release(heldAt);
    g->w.StepSeconds(0.5f);
    EXPECT_EQ(caption(), "You're ready!");
    EXPECT_EQ(Quarn::DumpState(g->w.scene)["tutorial"]["running"], false);
    g->w.StepSeconds(2);
    EXPECT_TRUE(caption().is_null()) << "brief: it goes by itself";
}

// The "+N" of a drop: N is what the score counted for it, shown where the piece lands.
TEST_F(PlayedTutorial, ADropFloatsThePointsItEarnedWhereThePieceLands) {
    const int before = gm().scoreController()->currentScore();
    const int cells = int(middle()->elementTransforms().size());
    HoldMiddleOver({3, 4});
    g->Release(heldAt);
    g->w.StepSeconds(0.2f);
    nlohmann::ordered_json shown = Quarn::DumpState(g->w.scene)["floatingText"];
    ASSERT_TRUE(shown.is_object());
    EXPECT_EQ(shown["text"], "+" + std::to_string(gm().scoreController()->currentScore() - before));
    EXPECT_EQ(shown["text"], "+" + std::to_string(cells)) << "one point a cell: the score rule";
    EXPECT_NEAR(shown["x"].get<float>(), cell({4, 4}).x, 1e-3f) << "the middle of the straight three";
    EXPECT_NEAR(shown["y"].get<float>(), cell({4, 4}).y, 1e-3f);
    EXPECT_EQ(shown["shown"], true);
    g->w.StepSeconds(1);
    shown = Quarn::DumpState(g->w.scene)["floatingText"];
    EXPECT_EQ(shown["shown"], false) << "it fades within a second";
    EXPECT_EQ(shown["text"], "+" + std::to_string(cells)) << "and stays readable as the last one shown";
}

// The overlay dims everything round the frame and leaves the target cells, the tray piece and
// the header lit; it follows its cells when the window changes shape.
TEST_F(PlayedTutorial, TheDimLayerHasAHoleOverTheTargetThatFollowsAResize) {
    auto brightness = [this](Vec3 world) {
        const engine::Screen& screen = g->w.scene.screen();
        auto backend = engine::SdlRenderBackend::CreateHeadless(screen.width, screen.height);
        engine::Renderer renderer(*backend);
        renderer.Render(g->w.scene);
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        renderer.ReadPixels(rgba, width, height);
        const engine::Vec2 s = g->Screen(world);
        const uint8_t* p = &rgba[(size_t(height - 1 - int(s.y)) * size_t(width) + size_t(s.x)) * 4];
        return int(p[0]) + int(p[1]) + int(p[2]);
    };
    g->w.StepSeconds(0.5f);  // the transition has faded
    const int inside = brightness(cell({3, 4})), outside = brightness(cell({3, 8}));
    EXPECT_GT(inside, outside + 60) << "an empty square in the hole is lit, one outside dimmed";

    g->w.scene.screen().Resize(1200, 1600);
    g->w.Step(2);
    EXPECT_NEAR(tutorial().highlight()->position().x, cell({4, 4}).x, 1e-3f);
    EXPECT_NEAR(tutorial().highlightSize().x, 3, 1e-3f);
    EXPECT_GT(brightness(cell({3, 4})), brightness(cell({3, 8})) + 60);
}

// Step 1's three cells of row 4 make a 3 x 1 rectangle, and a 9:16 view of 20 units shows 64
// canvas units per world unit: the frame is handed 192 x 64 and turns it back into 3 x 1.
TEST_F(PlayedTutorial, TheTargetRectangleAndItsCanvasSize) {
    const Quarn::GameManager::UnitRect rect = gm().GetTutorialTargetUnitRect();
    EXPECT_NEAR(rect.x, cell({4, 4}).x, 1e-4f);
    EXPECT_NEAR(rect.y, cell({4, 4}).y, 1e-4f);
    EXPECT_NEAR(rect.width, 3, 1e-4f);
    EXPECT_NEAR(rect.height, 1, 1e-4f);
    ASSERT_NEAR(g->w.scene.mainCamera()->orthographicSize, 10, 1e-4f);
    EXPECT_NEAR(gm().UnitToPixel(1), 64, 1e-3f);
    EXPECT_NEAR(tutorial().highlightSize().x, 3, 1e-3f);
    EXPECT_NEAR(tutorial().highlightSize().y, 1, 1e-3f);
}

struct CanvasCase {
    const char* name;
    int width, height;
    float orthographicSize, perUnit;
    friend void PrintTo(const CanvasCase& c, std::ostream* os) { *os << c.name; }
};

class CanvasUnits : public testing::TestWithParam<CanvasCase> {};

TEST_P(CanvasUnits, FollowTheViewAcross) {
    const CanvasCase& c = GetParam();
    testing_support::TestWorld w;
    w.scene.screen().Resize(c.width, c.height);
    auto* camera = w.Create("Main Camera")->AddComponent<engine::Camera>();
    camera->orthographicSize = c.orthographicSize;
    EXPECT_NEAR(TutorialController::CanvasUnitsPerWorldUnit(camera), c.perUnit, 1e-3f);
    EXPECT_EQ(TutorialController::CanvasUnitsPerWorldUnit(nullptr), 1);
}

INSTANTIATE_TEST_SUITE_P(Tutorial, CanvasUnits,
                         testing::Values(CanvasCase{"NineBySixteen", 1080, 1920, 10, 64},
                                         CanvasCase{"TallPhone", 1080, 2400, 10, 80},
                                         CanvasCase{"WiderViewFewerUnits", 1080, 1920, 12.5f, 51.2f},
                                         CanvasCase{"NoViewAtAll", 1080, 1920, 0, 1}),
                         testing_support::CaseName());

// One cell dropped on (5, 5): it completes nothing, so the cell stays filled for the next step.
constexpr const char* kSingleAtFiveFive = R"({"board": {"grid": []},
    "blocks": {"blocks": [{"numberId": -1}, {"numberId": 1}, {"numberId": -1}]},
    "targetPositions": [{"coordX": 5, "coordY": 5}]})";
const std::string kCannot = "Tutorial step cannot be completed, it is skipped:  ";

// A first launch whose step files are missing or broken teaches with what is left.
struct BrokenSteps {
    const char* name;
    std::vector<const char*> files;  // per step file: null missing, "" the shipped one, else its text
    int steps;
    std::vector<std::string> logged;
    friend void PrintTo(const BrokenSteps& c, std::ostream* os) { *os << c.name; }
};

class ShortenedTutorial : public testing::TestWithParam<BrokenSteps> {};

TEST_P(ShortenedTutorial, SkipsWhatCannotBePlayedAndSaysSo) {
    const BrokenSteps& c = GetParam();
    testing_support::ScratchDir dir;
    for (const auto& entry : fs::directory_iterator(engine::TextResources::DefaultFolder()))
        if (entry.path().filename().string().rfind("Board_Tutorial_", 0) != 0)
            fs::copy(entry.path(), dir.path() / entry.path().filename(), fs::copy_options::recursive);
    for (size_t i = 0; i < c.files.size(); ++i) {
        const std::string name = TutorialController::TUTORIAL_FILE_NAME_LIST[i];
        if (!c.files[i]) continue;
        if (*c.files[i] == '\0')
            fs::copy_file(fs::path(engine::TextResources::DefaultFolder()) / name, dir.path() / name);
        else
            testing_support::WriteBytes(dir.path() / name, c.files[i]);
    }
    engine::TextResources resources{dir.path().string()};
    testing_support::ScopedServices services;
    engine::MemoryPreferenceStore store;
    testing_support::GamePlayWorld g(store, 7, 1080, 1920, Quarn::AppOptions{}, &resources);
    ASSERT_GT(g.StepUntilPlaying(), 0);
    EXPECT_EQ(g.gm()->tutorial()->pTutorialQueueCount() + (g.gm()->currentTutorialData() ? 1 : 0), c.steps);
    for (const std::string& line : c.logged) EXPECT_GE(g.LogIndex(line), 0) << line;
    if (c.steps == 0) {
        EXPECT_EQ(store.GetInt(Quarn::Consts::PREFS_SHOWN_TUTORIAL, 0), 1) << "nothing to teach: play starts";
        EXPECT_FALSE(g.gm()->tutorial()->overlayShown());
        for (int s = 0; s < 3; ++s) EXPECT_NE(g.gm()->spawner()->GetBlock(s), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tutorial, ShortenedTutorial,
    testing::Values(
        BrokenSteps{"TheSecondFileMissing", {"", nullptr, ""}, 2, {"Tutorial step file is missing:  Board_Tutorial_2"}},
        BrokenSteps{
            "TheFirstNotJson", {"{ \"board\": ", "", ""}, 2, {"Tutorial step is not a JSON object:  Board_Tutorial_1"}},
        BrokenSteps{"TheLastWithoutTargets",
                    {"", "", R"({"board": {}, "blocks": {}})"},
                    2,
                    {"Tutorial step has no target cells:  Board_Tutorial_3"}},
        BrokenSteps{
            "AllMissing",
            {nullptr, nullptr, nullptr},
            0,
            {"Tutorial step file is missing:  Board_Tutorial_1", "Tutorial step file is missing:  Board_Tutorial_3"}},
        // Steps no drop can complete: the player would be held on them for good.
        BrokenSteps{"ATargetOffTheBoard",
                    {"", "", R"({"board": {"grid": []},
                                    "blocks": {"blocks": [{"numberId": -1}, {"numberId": 3}, {"numberId": -1}]},
                                    "targetPositions": [{"coordX": 3, "coordY": 10}, {"coordX": 3, "coordY": 9},
                                                        {"coordX": 3, "coordY": 8}]})"},
                    2,
                    {kCannot + "Board_Tutorial_3 a target lies off the board"}},
        BrokenSteps{"ATargetOnAFilledCell",
                    {"", "", R"({"board": {"grid": [{"coordX": 3, "coordY": 2}]},
                                    "blocks": {"blocks": [{"numberId": -1}, {"numberId": 3}, {"numberId": -1}]},
                                    "targetPositions": [{"coordX": 3, "coordY": 3}, {"coordX": 3, "coordY": 2},
                                                        {"coordX": 3, "coordY": 1}]})"},
                    2,
                    {kCannot + "Board_Tutorial_3 a target cell is filled"}},
        BrokenSteps{"TargetsOfAnotherSize",
                    {"", "", R"({"board": {"grid": []},
                                    "blocks": {"blocks": [{"numberId": -1}, {"numberId": 2}, {"numberId": -1}]},
                                    "targetPositions": [{"coordX": 3, "coordY": 3}, {"coordX": 3, "coordY": 2},
                                                        {"coordX": 3, "coordY": 1}]})"},
                    2,
                    {kCannot + "Board_Tutorial_3 the targets are not the middle piece's shape"}},
        BrokenSteps{"TargetsOfAnotherShape",
                    {"", "", R"({"board": {"grid": []},
                                    "blocks": {"blocks": [{"numberId": -1}, {"numberId": 3}, {"numberId": -1}]},
                                    "targetPositions": [{"coordX": 3, "coordY": 3}, {"coordX": 3, "coordY": 2},
                                                        {"coordX": 4, "coordY": 2}]})"},
                    2,
                    {kCannot + "Board_Tutorial_3 the targets are not the middle piece's shape"}},
        BrokenSteps{"NoPieceInTheMiddle",
                    {"", "", R"({"board": {"grid": []},
                                    "blocks": {"blocks": [{"numberId": 3}, {"numberId": -1}, {"numberId": -1}]},
                                    "targetPositions": [{"coordX": 3, "coordY": 3}, {"coordX": 3, "coordY": 2},
                                                        {"coordX": 3, "coordY": 1}]})"},
                    2,
                    {kCannot + "Board_Tutorial_3 the middle slot holds no piece"}},
        BrokenSteps{"ACellTheStepBeforeLeftFilled",
                    {kSingleAtFiveFive, kSingleAtFiveFive, ""},
                    2,
                    {kCannot + "Board_Tutorial_2 a target cell is filled"}}),
    testing_support::CaseName());

// The hand's two sequences on the fixed clock: where the glove is, how big, and whether it is
// pressing, at moments of the first loop and the second.
struct HandMoment {
    float at;       // seconds after the animation started
    Vec3 position;  // expected world position (NaN x: not checked)
    float scale;    // expected uniform scale (0: not checked)
    int pressed;    // 1 pressing, 0 open, -1 not checked
};
struct HandCase {
    const char* name;
    bool drag;
    std::vector<HandMoment> moments;
    friend void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }
};

constexpr float kSkip = 1e30f;
constexpr Vec3 kFrom{0, -7.69f, 0}, kFrame{-1.5f, -1.5f, 0}, kRest{1, -8.69f, 0};

class HandSequence : public testing::TestWithParam<HandCase> {};

TEST_P(HandSequence, FollowsItsTimeline) {
    const HandCase& c = GetParam();
    testing_support::TestWorld w;
    TutorialController* tutorial = TutorialController::Create(w.scene);
    tutorial->Show(kFrame, 3, 1);
    if (c.drag)
        tutorial->AnimateMovingHand(kFrom);
    else
        tutorial->AnimatePressingHand(kFrom);
    // Asked again, the old sequence goes: one runs.
    if (c.drag)
        tutorial->AnimateMovingHand(kFrom);
    else
        tutorial->AnimatePressingHand(kFrom);
    EXPECT_EQ(w.scene.tweens().Pause(TutorialController::kHandAnimationId), 1);
    w.scene.tweens().Play(TutorialController::kHandAnimationId);

    float now = 0;
    for (const HandMoment& m : c.moments) {
        w.StepSeconds(m.at - now);
        now = m.at;
        SCOPED_TRACE("at " + std::to_string(m.at) + " s");
        const engine::Node& hand = *tutorial->hand();
        if (m.position.x != kSkip) {
            EXPECT_NEAR(hand.position().x, m.position.x, 0.02f);
            EXPECT_NEAR(hand.position().y, m.position.y, 0.02f);
        }
        if (m.scale > 0) {
            EXPECT_NEAR(hand.localScale().x, m.scale, 0.01f);
        }
        if (m.pressed >= 0) {
            EXPECT_EQ(tutorial->handPressed(), m.pressed == 1);
        }
    }
    tutorial->Hide();
    EXPECT_FALSE(tutorial->handShown());
    EXPECT_FALSE(tutorial->hand()->sceneObject()->activeSelf());
    EXPECT_FALSE(w.scene.tweens().IsTweening(TutorialController::kHandAnimationId));
}

const Vec3 kAny{kSkip, 0, 0};
INSTANTIATE_TEST_SUITE_P(Tutorial, HandSequence,
                         testing::Values(HandCase{"DragsFromTheSlotToTheFrame",
                                                  true,
                                                  {{0, kRest, 1.2f, 0},
                                                   {1, kFrom, 1.2f, -1},
                                                   {1.5f, kFrom, 1.1f, 1},
                                                   {3, kFrame, 1.1f, -1},
                                                   {3.25f, kAny, 0, 0},
                                                   {3.5f, kFrame, 1.2f, 0},
                                                   {5.5f, kRest, 1.2f, 0},
                                                   {6.5f, kFrom, 1.2f, -1},
                                                   {7, kFrom, 1.1f, 1}}},
                                         HandCase{"PressesTheSpot",
                                                  false,
                                                  {{0, kRest, 1.2f, 0},
                                                   {1, kFrom, 1.2f, -1},
                                                   {1.4f, kAny, 0, 1},
                                                   {1.5f, kFrom, 1.1f, -1},
                                                   {1.75f, kAny, 0, 0},
                                                   {2, kFrom, 1.2f, 0},
                                                   {3, kRest, 1.2f, 0},
                                                   {4, kFrom, 1.2f, -1},
                                                   {4.25f, kAny, 0, 1},
                                                   {4.5f, kFrom, 1.1f, -1}}}),
                         testing_support::CaseName());

}  // namespace
