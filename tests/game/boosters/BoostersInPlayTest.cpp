// The boosters in the running game, driven by touch as a player would: the buttons under the
// board, their plus marks and the offer, the bomb carried from the middle slot onto the board
// and blasted there, and what survives a restart. Everything on the fixed clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "../scene/GamePlayWorld.h"
#include "../services/FakeAdController.h"
#include "../services/FakeServices.h"
#include "CaseName.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/input/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "game/app/StateDump.h"
#include "game/app/TapTargets.h"
#include "game/art/ArtBook.h"
#include "game/board/Block.h"
#include "game/board/BlockBomb.h"
#include "game/board/Board.h"
#include "game/board/BreakBlockAnimation.h"
#include "game/board/EffectTemplates.h"
#include "game/board/GridElement.h"
#include "game/boosters/BombHighlightTargetHandler.h"
#include "game/boosters/BoosterController.h"
#include "game/boosters/ButtonBooster.h"
#include "game/boosters/GUIRewardedVideoPopup.h"
#include "game/boosters/StarProgress.h"
#include "game/foundation/Consts.h"
#include "game/match/PlayerInput.h"
#include "game/match/ScoreController.h"
#include "game/screens/GUIGameOver.h"
#include "game/services/AnalyticsHelper.h"
#include "game/supply/BlockSpawner.h"

namespace {

using engine::Vec3;
using Quarn::Block;
using Quarn::BoosterController;
using Quarn::BoosterType;
using Quarn::GridElement;

// Plays the running game through touches and, for a few steps, direct calls, then compares the
// board, the tray, the booster counts, the store and the state document. SetUp fills the store,
// builds the world on it and steps until play begins, so stored values have to be set in Seed and
// not in a test's body. A test then taps or drags, lets the fixed clock run until the animations
// are over and checks the outcome. Derived fixtures add a parameter or a different seed to the
// same start.
class InPlay : public testing::Test {
protected:
    void SetUp() override {
        store.SetInt(Quarn::Consts::PREFS_SHOWN_TUTORIAL, 1);
        // Called from SetUp and not from a constructor, so the call reaches a derived fixture's
        // override.
        Seed();
        g = std::make_unique<testing_support::GamePlayWorld>(store, 5);
        // A fatal failure here makes GoogleTest skip the test body, so tests may take a started
        // match for granted.
        ASSERT_GT(g->StepUntilPlaying(), 0);
    }
    // Stored values a test sets before the game starts.
    virtual void Seed() {}

    Quarn::GameManager& gm() { return *g->gm(); }
    BoosterController& boosters() { return *gm().pBoosterController(); }
    Quarn::BlockSpawner& spawner() { return *gm().spawner(); }
    Quarn::Board& board() { return *gm().board(); }
    Quarn::ButtonBooster& button(BoosterType type) { return *boosters().ButtonOf(type); }
    Vec3 Disc(BoosterType type) { return button(type).node().position(); }
    Vec3 Plus(BoosterType type) { return button(type).m_PlusObject->node().position(); }
    // The index is not checked: i has to be 0, 1 or 2. Slot 1 is the middle one, where the armed
    // bomb lies.
    Vec3 SlotAt(int i) { return spawner().spawningPositions()[size_t(i)]->position(); }
    // Where the finger goes for a held piece (or the bomb) to hang over cell (x, y).
    Vec3 FingerFor(int x, int y) { return board().GetWorldPositionByGridIndex(x, y) - Vec3{0, Block::kLift, 0}; }
    int Score() { return gm().scoreController()->currentScore(); }

    // Press and release each get a frame of their own, so one tap moves the clock on by two
    // frames. Tests that depend on timing have to count these in.
    void Tap(Vec3 at) {
        g->Press(at);
        g->w.Step();
        g->Release(at);
        g->w.Step();
    }
    // Presses on `from`, slides to `to` and holds there, the finger still down.
    void DragAndHold(Vec3 from, Vec3 to) { g->DragAndHold(from, to); }
    // Steps a single frame after the release. A blast, a flight home or a placement is still under
    // way when this returns, so the caller has to run the clock further.
    void Drop(Vec3 at) {
        g->Release(at);
        g->w.Step();
    }
    // Writes the cells directly instead of placing pieces, so the ten full rows and columns stay
    // full. The blast tests rely on that: cells outside the square must still be filled seconds
    // later.
    void FillBoard(const std::vector<Quarn::GridCoordinate>& stars) {
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y) {
                bool star = false;
                for (auto s : stars) star = star || (s.x == x && s.y == y);
                board().GetElement(x, y)->FillWithData(&Quarn::ArtBook::Shared().Cell(Quarn::GridElementType::Blue),
                                                       star, false);
            }
    }
    // Events sent, then those still queued.
    std::vector<std::string> Events() const {
        // An event may have gone out or may still wait in the queue when a test asks, so both
        // lists are needed to count it.
        std::vector<std::string> names = services.fake->EventNames();
        for (const auto& e : Vantor::Analytics::AnalyticsHelper::queuedEvents()) names.push_back(e.eventName);
        return names;
    }
    int Played(const std::string& clip) {
        int n = 0;
        // With a different audio backend the count stays 0, so a test that expects a sound fails
        // instead of crashing.
        if (auto* silent = dynamic_cast<engine::SilentAudioBackend*>(&g->w.scene.audio()))
            for (const auto& record : silent->played()) n += record.clip == clip;
        return n;
    }
    // The tray hides under an armed bomb: every piece shrunk away.
    bool TrayHidden() {
        // An empty slot counts as hidden too, so a true result does not prove that pieces exist.
        // Tests that need them check GetBlock as well.
        for (int i = 0; i < 3; ++i)
            if (Block* b = spawner().GetBlock(i); b && b->node().localScale().x > 0.01f) return false;
        return true;
    }
    // Taps the bomb's button and gives the tray half a second to shrink. A failed ASSERT leaves
    // this helper but not the calling test, which goes on with its next line.
    void ArmBomb() {
        Tap(Disc(BoosterType::BOMB));
        g->w.StepSeconds(0.5f);
        ASSERT_TRUE(boosters().enabledBomb());
        ASSERT_NE(spawner().GetBlockBomb(), nullptr);
    }
    // A corner is hidden by being parked at ORIGINAL_POSITION and not by being switched off, so
    // its x tells the two states apart.
    static bool Shown(const engine::Node* corner) {
        return corner->position().x != Quarn::BombHighlightTargetHandler::ORIGINAL_POSITION.x;
    }

    // Members are destroyed in reverse order: the world goes first, while the store it was built
    // on and the services still exist. Keep g last.
    testing_support::ScopedServices services;
    engine::MemoryPreferenceStore store;
    std::unique_ptr<testing_support::GamePlayWorld> g;
};

// --- the bomb ---

struct BlastCase {
    const char* name;
    Quarn::GridCoordinate target;
    // Stars placed on the full board, some inside the blast and some outside it.
    std::vector<Quarn::GridCoordinate> stars;
    // How many of those stars lie in the square. For the centre case (4, 6) and (7, 3) fall within
    // 3 to 7, while (1, 1) and (9, 9) do not, which gives 2.
    int starsInside;
    // Both ends are included. The blast reaches two cells to each side and is cut at the edge:
    // target 5 gives 3 to 7, target 0 gives 0 to 2.
    int lo, hi;            // the blasted square, both axes
    // A corner mark shows where that corner of the uncut square is on the board. Around (0, 0) the
    // square would start at -2, so the top right mark alone is left.
    bool cornersShown[4];  // top left, top right, bottom left, bottom right
};

void PrintTo(const BlastCase& c, std::ostream* out) { *out << c.name; }

// InPlay already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class Blast : public InPlay, public testing::WithParamInterface<BlastCase> {};

TEST_P(Blast, ABombDroppedOnAFullBoardEmptiesItsSquareAndSendsItsStars) {
    const BlastCase& c = GetParam();
    FillBoard(c.stars);
    // Score and fit checks are noted before the bomb is armed, so the later checks measure what
    // the bomb adds and not what the start of the match did.
    const int score = Score();
    const int fitChecks = gm().fitCheckRequests();
    ArmBomb();
    EXPECT_TRUE(TrayHidden());
    EXPECT_FALSE(button(BoosterType::ROTATE).enabled()) << "rotate and switch wait while the bomb is armed";
    EXPECT_FALSE(button(BoosterType::SWITCH).enabled());

    DragAndHold(SlotAt(1), FingerFor(c.target.x, c.target.y));
    const Quarn::BombHighlightTargetHandler& frame = *gm().wiring().m_BombHighlightTargetHandler;
    // Same order as cornersShown, since the loop pairs the two arrays by index.
    const engine::Node* corners[4] = {frame._topLeftCorner, frame._topRightCorner, frame._bottomLeftCorner,
                                      frame._bottomRightCorner};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(corners[i]), c.cornersShown[i]) << "corner " << i;
    // Corner case: 2 - 0 + 1 = 3, so 9 cells. Centre case: 7 - 3 + 1 = 5, so 25. The list is
    // checked while the finger is still down, before the drop uses it.
    const size_t side = size_t(c.hi - c.lo + 1);
    EXPECT_EQ(gm().affectedElementsByBomb().size(), side * side);

    Drop(FingerFor(c.target.x, c.target.y));
    // The sound has to come within the drop's own frame, so it is checked before the clock runs
    // on.
    EXPECT_EQ(Played("bomb"), 1);
    // Time for the cells to break, the stars to reach the bar and the tray to grow back; the
    // checks below look at the settled state.
    g->w.StepSeconds(3);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) {
            const bool inside = x >= c.lo && x <= c.hi && y >= c.lo && y <= c.hi;
            EXPECT_EQ(board().GetElement(x, y)->IsFilled(), !inside) << x << "," << y;
        }
    EXPECT_EQ(Score(), score) << "a blast scores nothing";
    // Stars are tallied in two places, by the controller and by the chest's bar, and the two must
    // agree after the flight.
    EXPECT_EQ(boosters().collectedStars(), c.starsInside);
    EXPECT_EQ(boosters()._starProgress->chestCollectedStars(), c.starsInside);
    EXPECT_EQ(boosters().bombRemainingCount(), 0);
    EXPECT_EQ(store.GetInt(BoosterController::PREFS_BOMB_COUNT, -1), 0);
    EXPECT_FALSE(boosters().enabledBomb());
    EXPECT_TRUE(button(BoosterType::ROTATE).enabled());
    EXPECT_FALSE(Shown(frame._topRightCorner));
    EXPECT_EQ(spawner().GetBlockBomb(), nullptr);
    EXPECT_NEAR(spawner().GetBlock(0)->node().localScale().x, 0.5f, 1e-3f) << "the tray is back";
    // Emptied cells can change which pieces fit, so a blast asks for exactly one new check.
    EXPECT_EQ(gm().fitCheckRequests(), fitChecks + 1);
    const std::vector<std::string> events = Events();
    // Other events may be in the list as well, so the bomb's are counted by name instead of
    // comparing the whole list.
    EXPECT_EQ(std::count(events.begin(), events.end(), "use_bomb"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Boosters, Blast,
    testing::Values(BlastCase{"AtTheCorner", {0, 0}, {{1, 1}, {4, 6}}, 1, 0, 2, {false, true, false, false}},
                    BlastCase{
                        "AtTheCentre", {5, 5}, {{4, 6}, {1, 1}, {7, 3}, {9, 9}}, 2, 3, 7, {true, true, true, true}}),
    [](const testing::TestParamInfo<BlastCase>& p) { return std::string(p.param.name); });

TEST_F(InPlay, ArmingAndDisarmingByTouchCostsNothingAndADropOffTheBoardKeepsTheBombArmed) {
    // With one bomb in stock, a round that spent it would make the next ArmBomb fail.
    for (int i = 0; i < 3; ++i) {
        ArmBomb();
        // A second tap on the same button puts the bomb away, and the pieces grow back to their
        // tray scale of 0.5.
        Tap(Disc(BoosterType::BOMB));
        g->w.StepSeconds(0.5f);
        EXPECT_FALSE(boosters().enabledBomb());
        EXPECT_NEAR(spawner().GetBlock(0)->node().localScale().x, 0.5f, 1e-3f);
    }
    EXPECT_EQ(boosters().bombRemainingCount(), 1);

    ArmBomb();
    // Slots 0 and 2 take no touch while the bomb lies in the middle one.
    DragAndHold(SlotAt(0), FingerFor(5, 5));
    // No piece was picked up from slot 0, so the release over the board places nothing: the cell
    // stays empty and the piece stays in its slot.
    Drop(FingerFor(5, 5));
    g->w.StepSeconds(1);
    EXPECT_EQ(board().GetElement(5, 5)->IsFilled(), false);
    EXPECT_NE(spawner().GetBlock(0), nullptr);
    // Dropped beside the board, the bomb flies back, unspent.
    const Vec3 beside{6.5f, 1.05f - Block::kLift, 0};
    DragAndHold(SlotAt(1), beside);
    Drop(beside);
    // The flight home takes time, so the distance to the slot is measured after half a second.
    g->w.StepSeconds(0.5f);
    EXPECT_TRUE(boosters().enabledBomb());
    EXPECT_EQ(boosters().bombRemainingCount(), 1);
    ASSERT_NE(spawner().GetBlockBomb(), nullptr);
    EXPECT_LT(Vec3::Distance(spawner().GetBlockBomb()->node().position(), SlotAt(1)), 0.05f);
    EXPECT_TRUE(TrayHidden());
}

TEST_F(InPlay, TheRotateMarkersHideWithTheTrayUnderTheArmedBomb) {
    Tap(Disc(BoosterType::ROTATE));
    ASSERT_EQ(spawner().rotateMarkers().size(), 3u);
    // Counts the markers that are active together with their parents, so one hidden through its
    // parent node counts as hidden.
    auto markersShown = [&] {
        int shown = 0;
        for (engine::Node* marker : spawner().rotateMarkers()) shown += marker->sceneObject()->activeInHierarchy();
        return shown;
    };
    EXPECT_EQ(markersShown(), 3);
    ArmBomb();
    EXPECT_EQ(markersShown(), 0);
    // Puts the bomb away again. Rotate mode was on before it was armed, so the markers come back
    // without another tap on rotate.
    Tap(Disc(BoosterType::BOMB));
    g->w.StepSeconds(0.5f);
    EXPECT_EQ(markersShown(), 3);
    EXPECT_TRUE(boosters().enabledRotate()) << "rotate mode outlasts the bomb";
}

TEST_F(InPlay, AFocusLossOrASecondFingerNeverSetsTheBombOffNorBringsTheTrayBack) {
    // On a full board an unwanted blast would show at once as an empty cell at (5, 5).
    FillBoard({});
    ArmBomb();
    DragAndHold(SlotAt(1), FingerFor(5, 5));
    g->w.input().PointerDown(1, g->Screen(SlotAt(2)));  // a second finger: the held touch is lost
    g->w.Step(2);
    g->w.input().PointerUp(1, g->Screen(SlotAt(2)));
    // The first finger lifts right over a valid target, but its touch was lost to the second one,
    // so this release must not count as a drop.
    g->Release(FingerFor(5, 5));
    g->w.StepSeconds(0.5f);
    EXPECT_TRUE(board().GetElement(5, 5)->IsFilled());
    EXPECT_TRUE(boosters().enabledBomb());
    EXPECT_EQ(boosters().bombRemainingCount(), 1);

    g->w.scene.Focus(false);
    g->w.scene.Focus(true);  // every held piece is sent home
    g->w.StepSeconds(0.5f);
    // Sending the pieces home must not restore their size while the bomb is armed, or they would
    // show beside it.
    EXPECT_TRUE(TrayHidden());
    ASSERT_NE(spawner().GetBlockBomb(), nullptr);
    EXPECT_LT(Vec3::Distance(spawner().GetBlockBomb()->node().position(), SlotAt(1)), 0.05f);
}

TEST_F(InPlay, AReplayStartsTheNewMatchWithTheBombDisarmedAndItsTrayShown) {
    ArmBomb();
    gm().Replay(Quarn::PreloadGameType::CLASSIC);
    // One frame for the replay to begin before the test waits for play again.
    g->w.Step();
    ASSERT_GT(g->StepUntilPlaying(), 0);
    g->w.StepSeconds(0.5f);
    EXPECT_FALSE(boosters().enabledBomb());
    EXPECT_EQ(spawner().GetBlockBomb(), nullptr);
    // The bomb was armed but not dropped, so the new match still has it.
    EXPECT_EQ(boosters().bombRemainingCount(), 1);
    EXPECT_NEAR(spawner().GetBlock(1)->node().localScale().x, 0.5f, 1e-3f);
    EXPECT_TRUE(button(BoosterType::SWITCH).enabled());
}

TEST_F(InPlay, TheBombCannotBeArmedWhileAPlacementMayStillDealATray) {
    spawner().SpawnAndShow3SingleBlocksWithStar();  // three single cells: they fit anywhere
    g->w.StepSeconds(0.5f);
    // No two of these cells share a row or a column, and three cells cannot fill a line, so the
    // placements do not disturb each other.
    const Quarn::GridCoordinate spots[] = {{1, 1}, {5, 5}, {8, 8}};
    for (int slot = 0; slot < 3; ++slot) {
        const Vec3 at = FingerFor(spots[slot].x, spots[slot].y);
        DragAndHold(SlotAt(slot), at);
        // Checked while the piece still hangs over the board: if it did not fit, the drop would
        // place nothing and the rest of the test would prove nothing.
        ASSERT_TRUE(gm().canPlaceBlock()) << "slot " << slot;
        Drop(at);
        if (slot < 2) {
            // The first two placements are left to finish. The third is not, because the moment
            // under test lies inside it.
            g->w.StepSeconds(1);
            continue;
        }
        // The last placement lets touch back on before it deals the next tray: a tap on the
        // bomb button in that moment.
        while (gm().placingBlock() && !gm().input()->canTouch()) g->w.Step();
        // The loop above also ends when the placement is over. This makes sure it stopped for the
        // other reason, with touch back on and the placement still running.
        ASSERT_TRUE(gm().placingBlock());
        // Called directly because Tap steps two frames, by which time the moment could have
        // passed.
        gm().SelectBoosterBomb();
    }
    g->w.StepSeconds(1.5f);
    ASSERT_NE(spawner().GetBlock(0), nullptr) << "the last placement dealt a new tray";
    // States the combination that must not occur, a visible tray with the bomb armed. The next
    // line is stricter: the request made during the placement was refused.
    EXPECT_FALSE(boosters().enabledBomb() && !TrayHidden()) << "a tray shown over an armed bomb";
    EXPECT_FALSE(boosters().enabledBomb());
    Tap(Disc(BoosterType::BOMB));
    g->w.StepSeconds(0.5f);
    EXPECT_TRUE(boosters().enabledBomb()) << "once the placement is over the bomb arms";
    EXPECT_TRUE(TrayHidden());
}

TEST_F(InPlay, ADropWithNoBombPieceIsLoggedAndPlayGoesOn) {
    ArmBomb();
    spawner().CancelBoosterBomb();  // the piece is gone while the bomb is still armed
    Tap(SlotAt(1));
    // LogIndex gives the line's position in the log, so a result of 0 or more means it was
    // written.
    EXPECT_GE(g->LogIndex("Error when placing bomb. Can't find bomb in blockSpawner"), 0);
    g->w.StepSeconds(0.5f);
    // The failed drop ends the bomb mode without a tap on the button; otherwise the tray would
    // stay hidden and the placement below could not start.
    EXPECT_FALSE(boosters().enabledBomb());
    EXPECT_EQ(boosters().bombRemainingCount(), 1) << "nothing exploded, nothing spent";

    // The tray is back and takes a piece.
    Block* block = spawner().GetBlock(0);
    ASSERT_NE(block, nullptr);
    // Read before the drop, while the piece is still in the tray. On an empty board one piece
    // cannot complete a line of ten, so the score is one point per cell.
    const int cells = int(block->elementTransforms().size());
    DragAndHold(SlotAt(0), FingerFor(5, 5));
    ASSERT_TRUE(gm().canPlaceBlock());
    Drop(FingerFor(5, 5));
    g->w.StepSeconds(2);
    EXPECT_EQ(Score(), cells);
}

// The bomb armed while the switch's new tray is still on its way: the tray it deals stays
// hidden under the bomb, and comes back when the bomb is put away.
// The scene builder hands each dealt piece the fragment effect it bursts into.
TEST_F(InPlay, TheSwitchBurstsEveryCellOfTheOldTrayIntoAFragmentOfItsColour) {
    const engine::Prefab& fragment = Quarn::EffectTemplates::BreakingEffect();
    // One icon per cell of the old tray, gathered before the tap because the switch replaces these
    // pieces. A piece of four cells adds its icon four times.
    std::vector<std::shared_ptr<engine::Sprite>> icons;
    for (int i = 0; i < 3; ++i)
        if (Block* block = spawner().GetBlock(i))
            icons.insert(icons.end(), block->relativeGridCoordinates().size(), block->typeData()->icon);
    ASSERT_FALSE(icons.empty());
    ASSERT_TRUE(g->w.scene.FindObjectsOfType<Quarn::BreakBlockAnimation>().empty()) << "nothing broken yet";
    // The pool may have built fragments before, so the check uses the growth from here on.
    const int built = g->w.scene.pool().builtCount(fragment);

    // No further clock step after the tap: the fragments have to be found while their effect is
    // still running.
    Tap(Disc(BoosterType::SWITCH));
    ASSERT_EQ(boosters().switchRemainingCount(), 2);
    std::vector<std::shared_ptr<engine::Sprite>> shown;
    for (Quarn::BreakBlockAnimation* fx : g->w.scene.FindObjectsOfType<Quarn::BreakBlockAnimation>())
        shown.push_back(fx->m_Renderer->sprite());
    EXPECT_EQ(g->w.scene.pool().builtCount(fragment) - built, int(icons.size()));
    // The scene promises no order for the objects it finds, so the two lists are compared as sets
    // with repeats. The form with both end iterators also returns false when the lengths differ.
    EXPECT_TRUE(std::is_permutation(shown.begin(), shown.end(), icons.begin(), icons.end()))
        << shown.size() << " fragments for " << icons.size() << " cells";
    for (const std::string& line : g->log)
        EXPECT_EQ(line.find("Block Break without a breaking effect"), std::string::npos);
}

struct SwitchThenBombCase {
    const char* name;
    // Counted from the end of the switch's tap, so 0 means that the bomb's press follows right
    // after the frame of the switch's release.
    int framesBetween;  // between the switch's tap and the bomb's
    friend void PrintTo(const SwitchThenBombCase& c, std::ostream* os) { *os << c.name; }
};

class SwitchThenBomb : public InPlay, public testing::WithParamInterface<SwitchThenBombCase> {};

TEST_P(SwitchThenBomb, TheSwitchedTrayStaysHiddenUnderTheArmedBomb) {
    Tap(Disc(BoosterType::SWITCH));
    g->w.Step(GetParam().framesBetween);
    Tap(Disc(BoosterType::BOMB));
    ASSERT_TRUE(boosters().enabledBomb());
    g->w.StepSeconds(0.5f);
    EXPECT_TRUE(TrayHidden()) << "single cells beside the armed bomb";
    // The document has to tell the same story as the screen: the dealt piece in slot 0 exists but
    // is inactive, and the middle slot reports the bomb.
    const nlohmann::ordered_json doc = Quarn::DumpState(g->w.scene);
    EXPECT_EQ(doc["tray"][0]["piece"]["active"], false);
    EXPECT_TRUE(doc["tray"][1]["piece"].value("bomb", false));

    Tap(Disc(BoosterType::BOMB));
    g->w.StepSeconds(0.5f);
    for (int i = 0; i < 3; ++i) {
        Block* block = spawner().GetBlock(i);
        ASSERT_NE(block, nullptr);
        // One cell per piece shows that this is the tray the switch dealt and not the old one
        // brought back.
        EXPECT_EQ(block->relativeGridCoordinates().size(), 1u) << "the switch's single cell in slot " << i;
        EXPECT_NEAR(block->node().localScale().x, 0.5f, 1e-3f) << "back in slot " << i;
    }
    // The switch was used, 3 to 2, while the bomb was armed and put away, so its count stays at 1.
    EXPECT_EQ(boosters().switchRemainingCount(), 2);
    EXPECT_EQ(boosters().bombRemainingCount(), 1);
}

// The first three cases arm the bomb before or around the deal, the last one well after it. The
// result must be the same whichever of the two finishes first.
INSTANTIATE_TEST_SUITE_P(Boosters, SwitchThenBomb,
                         testing::Values(SwitchThenBombCase{"AtOnce", 0}, SwitchThenBombCase{"OneFrameLater", 1},
                                         SwitchThenBombCase{"TwoFramesLater", 2},
                                         SwitchThenBombCase{"AfterTheDeal", 30}),
                         testing_support::CaseName());

// A script aims the middle slot's piece by its cell 0: under an armed bomb that piece is the bomb.
TEST_F(InPlay, TheStateDocumentShowsTheArmedBombInTheMiddleSlotAndAScriptAimsByIt) {
    FillBoard({});
    ArmBomb();
    const nlohmann::ordered_json doc = Quarn::DumpState(g->w.scene);
    const auto& middle = doc["tray"][1];
    ASSERT_FALSE(middle["piece"].is_null());
    EXPECT_TRUE(middle["piece"].value("bomb", false));
    // The bomb is listed as a piece of one cell at offset (0, 0), so a script that aims by cells
    // needs no special case for it.
    EXPECT_EQ(middle["piece"]["offsets"], nlohmann::ordered_json::parse("[[0,0]]"));
    EXPECT_EQ(middle["piece"]["active"], true);
    for (int slot : {0, 2}) {
        // The fallback is the opposite of what is expected, so a document without the key fails
        // here instead of passing by default.
        EXPECT_FALSE(doc["tray"][size_t(slot)]["piece"].value("bomb", true));
        EXPECT_EQ(doc["tray"][size_t(slot)]["piece"]["active"], false) << "hidden under the bomb: slot " << slot;
    }

    // Cell 0 over cell (5, 5): the finger is that far below the lifted piece.
    const Vec3 cell = board().GetWorldPositionByGridIndex(5, 5);
    // Taken as an offset from the held piece and not as a place on the board, which is why it is
    // subtracted from the target cell below.
    const Vec3 cell0{middle["piece"]["cell0"]["x"].get<float>(), middle["piece"]["cell0"]["y"].get<float>(), 0};
    const Vec3 slot{middle["world"]["x"].get<float>(), middle["world"]["y"].get<float>(), 0};
    const Vec3 finger = cell - cell0 - Vec3{0, Block::kLift, 0};
    // Slot and finger positions come from the document and the board's geometry, so the drag
    // proves that the document is enough to aim by.
    DragAndHold(slot, finger);
    Drop(finger);
    g->w.StepSeconds(1);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) {
            // The blast around (5, 5) reaches two cells each way: 3 to 7 on both axes.
            const bool inside = x >= 3 && x <= 7 && y >= 3 && y <= 7;
            EXPECT_EQ(board().GetElement(x, y)->IsFilled(), !inside) << x << "," << y;
        }
    const nlohmann::ordered_json after = Quarn::DumpState(g->w.scene);
    EXPECT_FALSE(after["tray"][1]["piece"].value("bomb", true)) << "the dealt piece is back";
    EXPECT_EQ(after["tray"][0]["piece"]["active"], true);
}

// A replay ends rotate mode: the button goes dark and the document says taps turn nothing.
struct ReplayCase {
    const char* name;
    // Picks the road to the new match: through a lost game and its screen, or straight from the
    // running one.
    bool afterGameOver;
    friend void PrintTo(const ReplayCase& c, std::ostream* os) { *os << c.name; }
};

class RotateModeAndReplay : public InPlay, public testing::WithParamInterface<ReplayCase> {};

TEST_P(RotateModeAndReplay, EndsRotateModeAsTheButtonAndTheDocumentShow) {
    Tap(Disc(BoosterType::ROTATE));
    ASSERT_TRUE(boosters().enabledRotate());
    // Asserted as true first, so that the false after the replay is a change and not a value the
    // document holds regardless.
    ASSERT_EQ(Quarn::DumpState(g->w.scene)["boosters"]["rotateMode"], true);
    if (GetParam().afterGameOver) {
        gm().Lose();
        // Gives the lost match time to reach its game-over screen before the replay is asked for
        // there.
        g->w.StepSeconds(8);
        gm().guiGameOver()->Replay();  // the game-over screen's replay button
    } else {
        gm().Replay(Quarn::PreloadGameType::CLASSIC);
    }
    g->w.Step();
    ASSERT_GT(g->StepUntilPlaying(), 0);
    g->w.StepSeconds(0.5f);

    EXPECT_EQ(Quarn::DumpState(g->w.scene)["boosters"]["rotateMode"], false);
    EXPECT_FALSE(boosters().enabledRotate());
    EXPECT_FALSE(button(BoosterType::ROTATE).m_HighlightRenderer->enabled()) << "the button is not lit";
    EXPECT_EQ(boosters().rotateRemainingCount(), 3) << "nothing was turned: nothing spent";
    // Read from the new match's tray. The first tap must leave this angle alone and the later one,
    // in rotate mode, must change it.
    const Quarn::BlockAngle angle = spawner().GetBlock(0)->blockAngle();
    Tap(SlotAt(0));
    g->w.StepSeconds(0.5f);
    EXPECT_EQ(spawner().GetBlock(0)->blockAngle(), angle);

    // One tap on the button is rotate mode again, and a tap turns a piece.
    Tap(Disc(BoosterType::ROTATE));
    EXPECT_EQ(Quarn::DumpState(g->w.scene)["boosters"]["rotateMode"], true);
    Tap(SlotAt(0));
    g->w.StepSeconds(0.5f);
    EXPECT_NE(spawner().GetBlock(0)->blockAngle(), angle);
}

INSTANTIATE_TEST_SUITE_P(Boosters, RotateModeAndReplay,
                         testing::Values(ReplayCase{"FromThePausePopup", false}, ReplayCase{"AfterGameOver", true}),
                         testing_support::CaseName());

// --- switch and the offer ---

class NoSwitchLeft : public InPlay {
protected:
    // Replaces the count a fresh install would start with; SetUp runs this before the world is
    // built, so the game starts with no switch.
    void Seed() override { store.SetInt(BoosterController::PREFS_SWITCH_COUNT, 0); }
};

TEST_F(NoSwitchLeft, TheButtonDoesNothingAndItsPlusOffersAVideoThatBuysOne) {
    // Identities are kept instead of shapes, so a new tray that happened to look the same would
    // still be noticed.
    std::vector<int> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(spawner().GetBlock(i)->Id());
    Tap(Disc(BoosterType::SWITCH));
    g->w.StepSeconds(0.5f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(spawner().GetBlock(i)->Id(), ids[size_t(i)]);
    EXPECT_EQ(boosters().switchRemainingCount(), 0);

    Quarn::GUIRewardedVideoPopup& offer = *boosters()._rewardedVideoPopup;
    Tap(Plus(BoosterType::SWITCH));
    g->w.StepSeconds(0.6f);
    ASSERT_EQ(offer.pStatus(), Quarn::BasePopup::StatusEnums::Shown);
    EXPECT_EQ(offer.boosterType(), BoosterType::SWITCH);
    EXPECT_EQ(offer._messageText->text(), "Watch a video to get a Switch Bonus!");
    // The desktop has no ad network: the offer says so and its watch button waits.
    EXPECT_TRUE(offer.m_NoVideoText->sceneObject().activeInHierarchy());
    EXPECT_FALSE(offer._watchVideoButton->interactable());
    // The offer lies over the board, so touches are held back from the time it is shown until it
    // has closed; the check after the video sees them return.
    EXPECT_FALSE(gm().input()->canTouch()) << "the board takes no touch under the offer";

    // The ads arrive while the offer is already open. The popup has to notice this by itself
    // within the next frames, without being opened again.
    testing_support::FakeAdController* ads = testing_support::InstallFakeAds();
    ads->rewarded = true;
    g->w.Step(10);
    EXPECT_TRUE(offer._watchVideoButton->interactable());
    EXPECT_FALSE(offer.m_NoVideoText->sceneObject().activeInHierarchy());
    offer.WatchVideo();
    g->w.StepSeconds(1);
    EXPECT_EQ(offer.pStatus(), Quarn::BasePopup::StatusEnums::Hided);
    // The reward adds one to the stored 0, and the new count is written at once so that a restart
    // keeps it.
    EXPECT_EQ(boosters().switchRemainingCount(), 1);
    EXPECT_EQ(store.GetInt(BoosterController::PREFS_SWITCH_COUNT, -1), 1);
    EXPECT_TRUE(gm().input()->canTouch());

    // The same tap that did nothing at the start now deals a tray of single cells and takes the
    // count back to 0.
    Tap(Disc(BoosterType::SWITCH));
    g->w.StepSeconds(0.5f);
    EXPECT_EQ(boosters().switchRemainingCount(), 0);
    for (int i = 0; i < 3; ++i) {
        Block* block = spawner().GetBlock(i);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->relativeGridCoordinates().size(), 1u) << "a single cell in slot " << i;
    }
}

TEST_F(InPlay, TheBackKeyClosesTheOfferInsteadOfAskingToQuit) {
    Tap(Plus(BoosterType::ROTATE));
    g->w.StepSeconds(0.6f);
    Quarn::GUIRewardedVideoPopup& offer = *boosters()._rewardedVideoPopup;
    ASSERT_EQ(offer.pStatus(), Quarn::BasePopup::StatusEnums::Shown);
    g->w.input().PressBack();
    g->w.StepSeconds(0.6f);
    EXPECT_EQ(offer.pStatus(), Quarn::BasePopup::StatusEnums::Hided);
    const auto targets = Quarn::FindTapTargets(g->w.scene);
    // The quit button is listed even while its panel is closed, so finding it proves nothing; its
    // interactive flag tells whether the panel is open.
    const Quarn::TapTarget* quit = Quarn::ChooseTapTarget(targets, "QuitButton");
    ASSERT_NE(quit, nullptr);
    EXPECT_FALSE(quit->interactive) << "no quit panel";
}

// --- the tap targets ---

TEST_F(InPlay, TheTargetsNameEveryButtonWithItsCentreAndWhetherItTakesATapNow) {
    // Searches afresh at each call, because whether a target takes a tap changes during the test.
    // It returns a copy, since the chosen pointer leads into a list that ends with the lambda.
    auto find = [&](const std::string& name) {
        const auto targets = Quarn::FindTapTargets(g->w.scene);
        const Quarn::TapTarget* t = Quarn::ChooseTapTarget(targets, name);
        return t ? std::optional<Quarn::TapTarget>(*t) : std::nullopt;
    };
    for (BoosterType type : {BoosterType::ROTATE, BoosterType::SWITCH, BoosterType::BOMB}) {
        auto use = find(Quarn::ButtonBooster::UseTag(type));
        ASSERT_TRUE(use);
        EXPECT_LT(Vec3::Distance(use->world, Disc(type)), 1e-3f);
        EXPECT_TRUE(use->interactive);
        auto buy = find(Quarn::ButtonBooster::BuyTag(type));
        ASSERT_TRUE(buy);
        EXPECT_LT(Vec3::Distance(buy->world, Plus(type)), 1e-3f);
        EXPECT_TRUE(buy->interactive);
    }
    ASSERT_TRUE(find("Chest"));
    EXPECT_TRUE(find("Chest")->interactive);
    ASSERT_TRUE(find("Pause Button"));
    EXPECT_TRUE(find("Pause Button")->interactive);
    ASSERT_TRUE(find("WatchButton"));
    EXPECT_FALSE(find("WatchButton")->interactive) << "the offer is hidden";
    // An unknown name gives an empty result instead of some near match.
    EXPECT_FALSE(find("No Such Thing"));

    ArmBomb();
    EXPECT_FALSE(find("Use Rotate")->interactive);
    EXPECT_FALSE(find("Buy Switch")->interactive);
    EXPECT_FALSE(find("Buy Bomb")->interactive) << "the armed bomb hides its plus";
    // The bomb's own button has to stay live while armed, because a tap on it is how the bomb is
    // put away.
    EXPECT_TRUE(find("Use Bomb")->interactive);
    // The bomb is put away first, since its plus mark, needed for the offer below, is hidden while
    // it is armed.
    Tap(Disc(BoosterType::BOMB));
    g->w.StepSeconds(0.5f);

    Tap(Plus(BoosterType::BOMB));
    g->w.StepSeconds(0.6f);
    EXPECT_FALSE(find("Use Bomb")->interactive) << "covered by the offer";
    EXPECT_FALSE(find("Chest")->interactive);
    ASSERT_TRUE(find("CloseButton"));
    EXPECT_TRUE(find("CloseButton")->interactive);
    EXPECT_FALSE(find("WatchButton")->interactive) << "no video loaded";

    const nlohmann::ordered_json doc = Quarn::DumpState(g->w.scene);
    EXPECT_EQ(doc["boosters"]["bomb"], 1);
    EXPECT_EQ(doc["boosters"]["bombArmed"], false);
    // Without this flag, a list that lacks the close button would run through the loop with no
    // check made and pass.
    bool listed = false;
    for (const auto& t : doc["targets"])
        if (t["name"] == "CloseButton") {
            listed = true;
            EXPECT_EQ(t["kind"], "ui");
            EXPECT_EQ(t["owner"], "GUIRewardedVideoPopup");
            EXPECT_EQ(t["interactive"], true);
        }
    EXPECT_TRUE(listed);
}

// --- across a restart ---

TEST(BoostersAcrossRestarts, CountsStarsAndTheChestsKindSurviveThroughTheGame) {
    // Declared outside the inner block, so it outlives the first world and hands the second one
    // what was written.
    engine::MemoryPreferenceStore store;
    store.SetInt(Quarn::Consts::PREFS_SHOWN_TUTORIAL, 1);
    store.SetInt(Quarn::StarProgress::PREFS_CHEST_REWARD_BOOSTER_TYPE, int(BoosterType::SWITCH));
    {
        testing_support::GamePlayWorld g{store, 5};
        ASSERT_GT(g.StepUntilPlaying(), 0);
        BoosterController& boosters = *g.gm()->pBoosterController();
        // Does the fixture's Tap by hand, because this test needs two worlds in turn and the
        // fixture holds a single one that is already started.
        auto tap = [&](Vec3 at) {
            g.Press(at);
            g.w.Step();
            g.Release(at);
            g.w.Step();
        };
        tap(boosters.ButtonOf(BoosterType::SWITCH)->node().position());
        g.w.StepSeconds(0.5f);
        boosters.CollectStars({Vec3{0, 1, 0}, Vec3{1, 1, 0}});
        // Time for both stars to reach the bar, which has to hold 2 before the first run ends.
        g.w.StepSeconds(4);
        ASSERT_EQ(boosters.switchRemainingCount(), 2);
        ASSERT_EQ(boosters._starProgress->chestCollectedStars(), 2);
    }
    testing_support::GamePlayWorld g{store, 6};
    ASSERT_GT(g.StepUntilPlaying(), 0);
    const nlohmann::ordered_json doc = Quarn::DumpState(g.w.scene);
    // One switch was used, so 3 became 2; rotate and bomb still hold the 3 and 1 of a fresh
    // install.
    EXPECT_EQ(doc["boosters"]["rotate"], 3);
    EXPECT_EQ(doc["boosters"]["switch"], 2);
    EXPECT_EQ(doc["boosters"]["bomb"], 1);
    EXPECT_EQ(doc["stars"], 2);
    EXPECT_EQ(doc["chestKind"], "switch");
    const Quarn::StarProgress& bar = *g.gm()->pBoosterController()->_starProgress;
    // Two of six stars fill a third of the bar. The sum runs from left to right: 2 / 6 in brackets
    // would be an integer division and give 0.
    EXPECT_NEAR(bar.progressWidth(), bar.containerWidth() * 2 / 6, 1e-3f) << "the bar shows the stars at once";
    EXPECT_EQ(g.gm()->pBoosterController()->ButtonOf(BoosterType::SWITCH)->_rotateCountText->text(), "2");
}

}  // namespace
