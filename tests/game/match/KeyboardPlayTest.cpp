// The match played by keys and pad buttons in the running game, on the fixed clock: a chosen
// piece goes where the arrows put it with the same ghost a drag shows and drops there; a spot
// where it does not fit refuses it and keeps it chosen; Escape puts it back and is the back key
// only otherwise; the bomb and the rotate mode work by keys; and a drop asks for the right
// haptic pulses while the player's switch is on.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "../scene/GamePlayWorld.h"
#include "CaseName.h"
#include "DeadEndBoards.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/input/Haptics.h"
#include "engine/input/Keys.h"
#include "engine/scene/Node.h"
#include "game/art/ArtBook.h"
#include "game/board/Block.h"
#include "game/board/Board.h"
#include "game/board/GridElement.h"
#include "game/boosters/BoosterController.h"
#include "game/foundation/Consts.h"
#include "game/foundation/HapticFeedback.h"
#include "game/foundation/PlayerSettings.h"
#include "game/match/KeyboardPlay.h"
#include "game/match/ScoreController.h"
#include "game/screens/GUIPausePopup.h"
#include "game/screens/GUIQuit.h"
#include "game/supply/BlockSpawner.h"

namespace {

using engine::Key;
using engine::PadButton;
using engine::Vec3;
using Quarn::Block;
using Quarn::GridCoordinate;

// Keeps the pulses in the order they arrive, so a test can compare the whole sequence and not just
// its length.
struct RecordingHaptics final : engine::HapticsBackend {
    void Pulse(const engine::HapticPulse& pulse) override { pulses.push_back(pulse); }
    std::vector<engine::HapticPulse> pulses;
};

class Keys : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the bodies can rely on a
        // game in play and on a valid keys pointer.
        ASSERT_GT(g.StepUntilPlaying(), 0);
        keys = g.w.scene.FindObjectOfType<Quarn::KeyboardPlay>();
        ASSERT_NE(keys, nullptr);
    }
    // PlayerSettings is reached through static calls and not through the fixture, so its device
    // defaults are put back for the next test.
    void TearDown() override { Quarn::PlayerSettings::SetDeviceDefaults({}); }

    Quarn::GameManager& gm() { return *g.gm(); }
    Quarn::Board& board() { return *gm().board(); }
    // Gives null for an empty slot, which is how the tests tell that a piece has gone down.
    Block* Slot(int i) { return gm().spawner()->GetBlock(i); }
    Vec3 SlotAt(int i) { return gm().spawner()->spawningPositions()[size_t(i)]->position(); }
    int Score() { return gm().scoreController()->currentScore(); }
    // Sends the key down and runs one frame, so the game has seen it before the next statement.
    // Movement takes longer; tests that look at the ghost call Settle first.
    void Press(Key key, uint8_t mods = engine::kModNone) {
        g.w.input().KeyDown(key, mods);
        g.w.Step();
    }
    void Pad(PadButton button) {
        g.w.input().PadDown(button);
        g.w.Step();
    }
    // Lets the chosen piece glide to where it is aimed.
    void Settle() { g.w.Step(30); }
    // Counts the plays of a clip so far. With another kind of audio backend the answer is 0, so
    // callers compare against a count taken earlier.
    int Played(const std::string& clip) {
        int n = 0;
        if (auto* silent = dynamic_cast<engine::SilentAudioBackend*>(&g.w.scene.audio()))
            for (const auto& record : silent->played()) n += record.clip == clip;
        return n;
    }
    // The board cells the chosen piece covers, aimed at its cursor.
    std::vector<GridCoordinate> Covered(const Block& block) {
        std::vector<GridCoordinate> cells;
        // Each offset is added to the cursor's cell: with the cursor on (4, 5), an offset of (1,
        // 0) gives (5, 5). This comes from the piece and the cursor alone, so it can be held
        // against the ghost, which comes from the game manager.
        for (GridCoordinate offset : block.relativeGridCoordinates())
            cells.push_back({keys->cell().x + offset.x, keys->cell().y + offset.y});
        return cells;
    }
    std::vector<GridCoordinate> Ghost() {
        std::vector<GridCoordinate> cells;
        for (const Quarn::GridElement* e : gm().checkingElements()) cells.push_back(e->coordinate);
        return cells;
    }
    // Orders by x and then y, since the ghost and the piece may list the same cells in different
    // orders.
    static std::vector<GridCoordinate> Sorted(std::vector<GridCoordinate> v) {
        std::sort(v.begin(), v.end(), [](auto a, auto b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        return v;
    }
    bool Filled(const std::vector<GridCoordinate>& cells) {
        for (GridCoordinate c : cells)
            if (!board().GetElement(c.x, c.y)->IsFilled()) return false;
        return true;
    }

    // Members are built in this order and destroyed in reverse: the store has to exist before the
    // returning player and the world that use it, and has to outlast them.
    engine::MemoryPreferenceStore store;
    testing_support::ReturningPlayer returning{store};
    testing_support::GamePlayWorld g{store, 5};
    Quarn::KeyboardPlay* keys = nullptr;
};

// The same play by keyboard and by pad buttons: choose, move, drop.
struct DriveCase {
    const char* name;
    bool pad;
    friend void PrintTo(const DriveCase& c, std::ostream* os) { *os << c.name; }
};

// The parameter interface is added to the Keys fixture, so the same set-up serves both the plain
// tests and the parameterised ones.
class KeysDrive : public Keys, public testing::WithParamInterface<DriveCase> {};

TEST_P(KeysDrive, ThePieceGoesWhereTheArrowsPutItAndDropsThere) {
    const bool pad = GetParam().pad;
    Block* block = Slot(0);
    ASSERT_NE(block, nullptr);
    // The cell count is read before the drop, while the piece is still in its slot, and serves as
    // the expected score: one point a cell, so four cells give 4.
    const int cells = int(block->elementTransforms().size());
    if (pad)
        Pad(PadButton::RightShoulder);  // from nothing chosen, the first piece
    else
        Press(Key::Num1);
    EXPECT_EQ(keys->chosenSlot(), 0);
    Settle();
    const GridCoordinate start = keys->cell();
    pad ? Pad(PadButton::DpadLeft) : Press(Key::Left);
    pad ? Pad(PadButton::DpadDown) : Press(Key::Down);
    Settle();
    // Down lowers y. From (4, 5), one press left and one down lead to (3, 4).
    EXPECT_TRUE(keys->cell() == (GridCoordinate{start.x - 1, start.y - 1}));
    // The ghost a drag shows: exactly the cells under the piece.
    const std::vector<GridCoordinate> covered = Covered(*block);
    EXPECT_EQ(Sorted(Ghost()), Sorted(covered));
    EXPECT_TRUE(gm().canPlaceBlock());
    // The covered cells were copied before this drop, because the piece leaves its slot and must
    // not be asked for them afterwards.
    pad ? Pad(PadButton::A) : Press(Key::Return);
    g.w.StepSeconds(2);
    EXPECT_EQ(Score(), cells);
    EXPECT_EQ(Slot(0), nullptr);
    EXPECT_TRUE(Filled(covered));
    EXPECT_EQ(keys->chosenSlot(), -1);
}

INSTANTIATE_TEST_SUITE_P(Drive, KeysDrive, testing::Values(DriveCase{"Keyboard", false}, DriveCase{"Gamepad", true}),
                         testing_support::CaseName());

TEST_F(Keys, TheArrowsKeepTheWholePieceOnTheBoard) {
    Press(Key::Num2);
    Block* block = Slot(1);
    ASSERT_NE(block, nullptr);
    // Twelve presses are more than the board is wide, so the piece meets the edge wherever it
    // started, and the surplus presses test the limit.
    for (int i = 0; i < 12; ++i) Press(Key::Right);
    for (int i = 0; i < 12; ++i) Press(Key::Up);
    Settle();
    for (GridCoordinate c : Covered(*block)) {
        EXPECT_GE(c.x, 0);
        EXPECT_LT(c.x, Quarn::Board::GRID_NUMBER);
        EXPECT_GE(c.y, 0);
        EXPECT_LT(c.y, Quarn::Board::GRID_NUMBER);
    }
    // The bounds above would also hold for a piece that stopped too early. The largest coordinates
    // show that it really reaches the last column and row.
    int maxX = 0, maxY = 0;
    for (GridCoordinate c : Covered(*block)) maxX = std::max(maxX, c.x), maxY = std::max(maxY, c.y);
    EXPECT_EQ(maxX, Quarn::Board::GRID_NUMBER - 1) << "the piece reaches the right edge";
    EXPECT_EQ(maxY, Quarn::Board::GRID_NUMBER - 1) << "and the top";
    EXPECT_EQ(Sorted(Ghost()), Sorted(Covered(*block)));
}

TEST_F(Keys, ADropWhereThePieceDoesNotFitIsRefusedAndThePieceStaysChosen) {
    Press(Key::Num1);
    Settle();
    // The first piece goes down without being moved, which fills the cells where the second one
    // will start.
    Press(Key::Return);
    g.w.StepSeconds(2);
    const int score = Score();
    ASSERT_GT(score, 0);
    // The next piece starts where the last one went down: on filled cells.
    Press(Key::Num2);
    Settle();
    EXPECT_FALSE(gm().canPlaceBlock());
    // The count is taken before the refused drop, so the check below sees exactly one new failure
    // sound.
    const int failed = Played("placed_failed");
    Press(Key::Return);
    g.w.StepSeconds(1);
    EXPECT_EQ(Played("placed_failed"), failed + 1);
    EXPECT_EQ(Score(), score);
    EXPECT_EQ(keys->chosenSlot(), 1);
    EXPECT_NE(Slot(1), nullptr);
}

TEST_F(Keys, EscapePutsThePieceBackAndIsTheBackKeyOnlyWithoutOne) {
    Block* block = Slot(2);
    ASSERT_NE(block, nullptr);
    Press(Key::Num3);
    Settle();
    auto* quit = g.w.scene.FindObjectOfType<Quarn::GUIQuit>(true);
    ASSERT_NE(quit, nullptr);
    // With a piece chosen, Escape is used up by putting it back, and the quit popup must stay
    // closed. The same key pressed again, with nothing chosen, opens it.
    Press(Key::Escape);
    g.w.StepSeconds(1);
    EXPECT_EQ(keys->chosenSlot(), -1);
    // The piece glides home, so its position is compared with a small tolerance.
    EXPECT_LT(Vec3::Distance(block->node().position(), SlotAt(2)), 0.05f);
    EXPECT_NE(quit->state(), Quarn::GUIQuit::State::SHOWING) << "the back press was the piece's";
    EXPECT_EQ(Score(), 0);
    Press(Key::Escape);
    g.w.StepSeconds(1);
    EXPECT_EQ(quit->state(), Quarn::GUIQuit::State::SHOWING);
}

TEST_F(Keys, TabStepsThroughThePiecesLeftInTheTray) {
    // With nothing chosen, Tab takes the first piece; with Shift it steps backwards.
    Press(Key::Tab);
    EXPECT_EQ(keys->chosenSlot(), 0);
    Press(Key::Tab);
    EXPECT_EQ(keys->chosenSlot(), 1);
    Press(Key::Tab, engine::kModShift);
    EXPECT_EQ(keys->chosenSlot(), 0);
    Settle();
    Press(Key::Return);
    g.w.StepSeconds(2);
    ASSERT_EQ(Slot(0), nullptr);
    Press(Key::Tab);
    EXPECT_EQ(keys->chosenSlot(), 1);
    Press(Key::Tab);
    EXPECT_EQ(keys->chosenSlot(), 2);
    // From slot 2 the step wraps round to slot 0, which is empty by now, and goes on to slot 1.
    Press(Key::Tab);
    EXPECT_EQ(keys->chosenSlot(), 1) << "the empty slot is passed over";
}

TEST_F(Keys, RotateModeTurnsTheChosenPiece) {
    // R has two uses: with nothing chosen it switches the rotate mode on, and in that mode with a
    // piece chosen it turns the piece.
    Press(Key::R);
    ASSERT_TRUE(gm().pBoosterController()->enabledRotate());
    Press(Key::Num1);
    Settle();
    Block* block = Slot(0);
    ASSERT_NE(block, nullptr);
    const auto before = block->blockAngle();
    Press(Key::R);
    g.w.StepSeconds(0.5f);
    EXPECT_NE(block->blockAngle(), before);
    EXPECT_TRUE(gm().pBoosterController()->enabledRotate()) << "a turn leaves the mode on";
    // The turn changes the piece's offsets, so the ghost has to be worked out again although the
    // cursor did not move.
    EXPECT_EQ(Sorted(Ghost()), Sorted(Covered(*block)));
}

TEST_F(Keys, TheBombIsAimedByTheArrowsAndDroppedByReturn) {
    // Something to blast: a piece dropped at the centre.
    Press(Key::Num1);
    Settle();
    Press(Key::Return);
    g.w.StepSeconds(2);
    const int bombs = gm().pBoosterController()->bombRemainingCount();
    // Each filled cell adds one, as true counts as 1 in the sum.
    auto filledCells = [&] {
        int n = 0;
        for (int x = 0; x < Quarn::Board::GRID_NUMBER; ++x)
            for (int y = 0; y < Quarn::Board::GRID_NUMBER; ++y) n += board().GetElement(x, y)->IsFilled();
        return n;
    };
    const int before = filledCells();
    // Without a bomb in stock the checks below would say nothing about the B key.
    ASSERT_GT(bombs, 0);
    Press(Key::B);
    ASSERT_TRUE(gm().pBoosterController()->enabledBomb());
    Press(Key::Left);
    // The first arrow press is enough to take up the bomb, which the keys hold as the middle slot.
    EXPECT_EQ(keys->chosenSlot(), Quarn::BlockSpawner::kMiddleSlot);
    Press(Key::Right);
    Settle();
    EXPECT_FALSE(gm().affectedElementsByBomb().empty());
    Press(Key::Return);
    g.w.StepSeconds(2);
    EXPECT_EQ(gm().pBoosterController()->bombRemainingCount(), bombs - 1);
    EXPECT_FALSE(gm().pBoosterController()->enabledBomb());
    // The number of broken cells depends on the shape of the dropped piece, so the test asks for
    // fewer filled cells and not for an exact count.
    EXPECT_LT(filledCells(), before) << "the blast broke the cells under it";
}

TEST_F(Keys, PausePressesThePauseButtonAndTheKeysThenGoToItsButtons) {
    Press(Key::Num1);
    Settle();
    Press(Key::P);
    g.w.StepSeconds(0.5f);
    auto* pause = g.w.scene.FindObjectOfType<Quarn::GUIPausePopup>(true);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->pStatus(), Quarn::BasePopup::StatusEnums::Shown);
    EXPECT_EQ(keys->chosenSlot(), -1) << "the chosen piece went home";
    // An arrow that still reached the board could take up a piece again; with the popup shown,
    // nothing may become chosen.
    Press(Key::Left);
    EXPECT_EQ(keys->chosenSlot(), -1) << "the arrows are the popup's";
}

// At a dead end the prompt's button takes the arrows and Return, and the boosters still answer
// their keys: S deals three single cells.
struct DeadEndStart {
    // Writes a saved match into the store: a checkered board and a tray of three given pieces. It
    // has to run before the world is built, which resumes from these two keys.
    explicit DeadEndStart(engine::PreferenceStore& store) {
        store.SetString(Quarn::Consts::PREFS_BOARD_SAVED_DATA, testing_support::CheckerBoard());
        store.SetString(Quarn::Consts::PREFS_BLOCK_SAVED_DATA, testing_support::SavedTray({1, 2, 6}));
    }
};

// This test does not use the Keys fixture, whose world is built as a member before a test body
// could put the saved match into the store.
TEST(KeysAtADeadEnd, TheBoostersAnswerTheirKeysWhileThePromptIsUp) {
    engine::MemoryPreferenceStore store;
    testing_support::ReturningPlayer returning{store};
    DeadEndStart deadEnd{store};
    testing_support::GamePlayWorld world{store, 5};
    ASSERT_GT(world.StepUntilPlaying(), 0);
    auto* play = world.w.scene.FindObjectOfType<Quarn::KeyboardPlay>();
    Quarn::GameManager* gm = world.gm();
    ASSERT_NE(play, nullptr);
    // The single cell onto the empty centre cell: nothing fits after it.
    world.w.input().KeyDown(Key::Num1);
    world.w.Step(30);
    world.w.input().KeyDown(Key::Return);
    world.w.StepSeconds(1.5f);
    ASSERT_TRUE(gm->offeringBoosters());
    // Read after the prompt is up and before S is pressed, so the difference of one belongs to
    // that key press.
    const int switches = gm->pBoosterController()->switchRemainingCount();
    // In normal play this key would choose the second piece; during the prompt the slot must stay
    // at -1.
    world.w.input().KeyDown(Key::Num2);
    world.w.Step();
    EXPECT_EQ(play->chosenSlot(), -1) << "the prompt's button has the keys";
    world.w.input().KeyDown(Key::S);
    world.w.StepSeconds(1);
    EXPECT_EQ(gm->pBoosterController()->switchRemainingCount(), switches - 1);
    EXPECT_FALSE(gm->offeringBoosters()) << "the way on is taken";
}

// A drop asks for a short pulse, a drop that clears lines a strong one too; the switch off
// asks for none. The pulses reach the platform's backend.
struct PulseCase {
    const char* name;
    bool switchOn;
    bool clears;
    // The order counts: a drop that clears lines gives the placement pulse first and the clear
    // pulse second.
    std::vector<engine::HapticPulse> expected;
    friend void PrintTo(const PulseCase& c, std::ostream* os) { *os << c.name; }
};

class KeysPulses : public Keys, public testing::WithParamInterface<PulseCase> {};

TEST_P(KeysPulses, ADropAsksForThePulsesOfWhatItDid) {
    const PulseCase& c = GetParam();
    RecordingHaptics recording;
    // The scene holds a pointer to this local recorder, while the world lives on in the fixture
    // after the body ends. That is why the last line of the test detaches it.
    g.w.scene.haptics().SetBackend(&recording);
    Quarn::PlayerSettings::SetHaptics(c.switchOn);
    Press(Key::Num1);
    Settle();
    Block* block = Slot(0);
    ASSERT_NE(block, nullptr);
    if (c.clears) {
        // The rest of the piece's first row filled: its drop completes the row.
        const std::vector<GridCoordinate> covered = Covered(*block);
        const auto* green = Quarn::ArtBook::Shared().Colours().GetDataByType(Quarn::GridElementType::Green);
        // The row is that of the piece's first cell, and the loop leaves out the cells the piece
        // covers itself. For a piece over x 4 and 5 it fills 0 to 3 and 6 to 9.
        const int row = covered.front().y;
        for (int x = 0; x < Quarn::Board::GRID_NUMBER; ++x)
            if (std::none_of(covered.begin(), covered.end(), [&](GridCoordinate p) { return p.x == x && p.y == row; }))
                board().GetElement(x, row)->FillWithData(green, false, false);
        // The board changed under a resting piece. One step out and one back end on the same cell,
        // so the drop still completes the row that was filled for it.
        Press(Key::Left);
        Press(Key::Right);
        Settle();
    }
    ASSERT_TRUE(gm().canPlaceBlock());
    Press(Key::Return);
    g.w.StepSeconds(2);
    // Without this check a refused drop would pass the cases that expect no pulses.
    ASSERT_EQ(Slot(0), nullptr) << "the piece went down";
    EXPECT_EQ(recording.pulses, c.expected);
    EXPECT_EQ(g.w.scene.haptics().pulseCount(), c.expected.size());
    g.w.scene.haptics().SetBackend(nullptr);
}

using Quarn::HapticFeedback::kClearPulse;
using Quarn::HapticFeedback::kPlacePulse;
// Placement and clear are run with the switch on and off. Both cases with it off expect an empty
// list, whatever the drop did.
INSTANTIATE_TEST_SUITE_P(Pulses, KeysPulses,
                         testing::Values(PulseCase{"Placement", true, false, {kPlacePulse}},
                                         PulseCase{"Clear", true, true, {kPlacePulse, kClearPulse}},
                                         PulseCase{"SwitchOffPlacement", false, false, {}},
                                         PulseCase{"SwitchOffClear", false, true, {}}),
                         testing_support::CaseName());

}  // namespace
