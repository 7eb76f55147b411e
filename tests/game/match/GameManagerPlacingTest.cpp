// A held tray piece from touch-down to the next playable moment, through the game manager's
// three entry points: what a drop scores and fills, and every refusal sending the piece home.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "../scene/GamePlayWorld.h"
#include "CaseName.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "game/app/StateDump.h"
#include "game/art/ArtBook.h"
#include "game/board/Block.h"
#include "game/board/Board.h"
#include "game/board/GridElement.h"
#include "game/board/HighlightText.h"
#include "game/boosters/BoosterController.h"
#include "game/foundation/PlayerSettings.h"
#include "game/match/PlayerInput.h"
#include "game/match/ScoreController.h"
#include "game/supply/BlockSpawner.h"

namespace {

using engine::Vec3;
using Quarn::Block;
using Quarn::GameManager;

// The board's centre, 3.5 units below it: a finger there holds the piece over the middle.
constexpr Vec3 kFingerUnderBoardCentre{0, 1.05f - Block::kLift, 0};

class Placing : public testing::Test {
protected:
    void SetUp() override { ASSERT_GT(g.StepUntilPlaying(), 0); }

    GameManager& gm() { return *g.gm(); }
    Block* Slot(int i) { return gm().spawner()->GetBlock(i); }
    int Score() { return gm().scoreController()->currentScore(); }
    int FilledCells() {
        int n = 0;
        for (int x = 0; x < Quarn::Board::GRID_NUMBER; ++x)
            for (int y = 0; y < Quarn::Board::GRID_NUMBER; ++y) n += gm().board()->GetElement(x, y)->IsFilled();
        return n;
    }
    // Picks slot `index` up and holds the finger at `finger` for half a second.
    void Hold(int index, Vec3 finger, int frames = 30) {
        gm().SelectBlock(index, gm().spawner()->spawningPositions()[size_t(index)]->position());
        for (int i = 0; i < frames; ++i) {
            gm().MoveBlock(index, finger);
            g.w.Step();
        }
    }
    int PlayedCount(const std::string& clip) {
        int n = 0;
        if (auto* silent = dynamic_cast<engine::SilentAudioBackend*>(&g.w.scene.audio()))
            for (const auto& record : silent->played()) n += record.clip == clip;
        return n;
    }
    // Steps until the piece is back on its slot, at most a second.
    bool ReturnsHome(Block* block, int index) {
        Vec3 home = gm().spawner()->spawningPositions()[size_t(index)]->position();
        for (int i = 0; i < 60; ++i) {
            g.w.Step();
            if (Vec3::Distance(block->node().position(), home) < 0.05f) return true;
        }
        return false;
    }

    engine::MemoryPreferenceStore store;
    testing_support::ReturningPlayer returning{store};
    testing_support::NoBoostersLeft noBoosters{store};  // a dead end is the end
    testing_support::GamePlayWorld g{store, 5};
};

TEST_F(Placing, ValidDropScoresExactlyThePieceCellsAndFillsThem) {
    Block* block = Slot(0);
    ASSERT_NE(block, nullptr);
    const int cells = int(block->elementTransforms().size());
    Hold(0, kFingerUnderBoardCentre);
    ASSERT_TRUE(gm().canPlaceBlock());
    EXPECT_EQ(int(gm().checkingElements().size()), cells);

    gm().UnselectBlock(0, kFingerUnderBoardCentre, false);
    EXPECT_TRUE(gm().placingBlock());
    EXPECT_EQ(gm().placedBlockCount(), 1);
    EXPECT_EQ(Slot(0), nullptr);  // out of the tray at once
    g.w.StepSeconds(3);

    EXPECT_FALSE(gm().placingBlock());
    EXPECT_EQ(Score(), cells);
    EXPECT_EQ(FilledCells(), cells);
    EXPECT_EQ(PlayedCount("placed_block"), 1);
    EXPECT_EQ(gm().pState(), Quarn::GameState::Playing);
    EXPECT_TRUE(gm().checkingElements().empty());
}

TEST_F(Placing, ClearingLinesAddsNoPointsAndEmptiesThem) {
    Block* block = Slot(1);
    ASSERT_NE(block, nullptr);
    const int cells = int(block->elementTransforms().size());
    Hold(1, kFingerUnderBoardCentre);
    ASSERT_TRUE(gm().canPlaceBlock());
    // Complete every row the piece touches, around it.
    std::vector<int> rows;
    for (Quarn::GridElement* e : gm().checkingElements()) rows.push_back(e->coordinate.y);
    const auto& colours = Quarn::ArtBook::Shared().Colours();
    for (int y : rows)
        for (int x = 0; x < Quarn::Board::GRID_NUMBER; ++x) {
            Quarn::GridElement* e = gm().board()->GetElement(x, y);
            bool underPiece = std::find(gm().checkingElements().begin(), gm().checkingElements().end(), e) !=
                              gm().checkingElements().end();
            if (!underPiece && !e->IsFilled())
                e->FillWithData(colours.GetDataByType(Quarn::GridElementType::Red), false, false);
        }
    gm().MoveBlock(1, kFingerUnderBoardCentre);
    ASSERT_TRUE(gm().canPlaceBlock());
    ASSERT_GE(gm().brokenLines(), 1);

    gm().UnselectBlock(1, kFingerUnderBoardCentre, false);
    g.w.StepSeconds(3);
    EXPECT_EQ(Score(), cells);
    EXPECT_EQ(FilledCells(), 0);
    EXPECT_FALSE(gm().placingBlock());
    EXPECT_TRUE(gm().willBreakElementCoordinates().empty());
}

// Drops slot 1 over the board's middle after filling the lines it touches (rows only, or rows
// and columns), and reports how many lines broke, whether a praise banner came up and how far
// the camera moved.
struct ClearOutcome {
    int lines = 0;
    bool praised = false;
    float shake = 0;
};

class MultiLineClear : public Placing {
protected:
    // With `stars`, the completed row's first free cell carries a star, and so does a cell of a
    // row far from it; `keptStar` is that second cell.
    ClearOutcome DropCompleting(bool alsoColumns, bool stars = false, Quarn::GridElement** keptStar = nullptr) {
        Hold(1, kFingerUnderBoardCentre);
        const auto& under = gm().checkingElements();
        auto isUnder = [&](Quarn::GridElement* e) { return std::find(under.begin(), under.end(), e) != under.end(); };
        const auto* red = Quarn::ArtBook::Shared().Colours().GetDataByType(Quarn::GridElementType::Red);
        Quarn::GridElement* first = under.front();
        bool starToPlace = stars;
        for (int k = 0; k < Quarn::Board::GRID_NUMBER; ++k) {
            for (Quarn::GridElement* e : {gm().board()->GetElement(k, first->coordinate.y),
                                          alsoColumns ? gm().board()->GetElement(first->coordinate.x, k) : nullptr})
                if (e && !isUnder(e) && !e->IsFilled()) {
                    e->FillWithData(red, starToPlace, false);
                    starToPlace = false;
                }
        }
        if (stars && keptStar) {
            int x = first->coordinate.x == 0 ? 9 : 0;
            *keptStar = gm().board()->GetElement(x, (first->coordinate.y + 5) % Quarn::Board::GRID_NUMBER);
            (*keptStar)->FillWithData(red, true, false);
        }
        gm().MoveBlock(1, kFingerUnderBoardCentre);
        ClearOutcome out;
        out.lines = gm().brokenLines();
        engine::Node& camera = g.w.scene.mainCamera()->node();
        const Vec3 rest = camera.position();
        gm().UnselectBlock(1, kFingerUnderBoardCentre, false);
        for (int i = 0; i < 120; ++i) {
            g.w.Step();
            out.shake = std::max(out.shake, Vec3::Distance(camera.position(), rest));
            out.praised |= !g.w.scene.FindObjectsOfType<Quarn::HighlightText>().empty();
        }
        return out;
    }
};

TEST_F(MultiLineClear, OneLineBreaksQuietly) {
    ClearOutcome out = DropCompleting(false);
    EXPECT_EQ(out.lines, 1);
    EXPECT_FALSE(out.praised);
    EXPECT_EQ(out.shake, 0);
}

TEST_F(MultiLineClear, ARowAndAColumnAtOnceEarnPraiseAndAShake) {
    ClearOutcome out = DropCompleting(true);
    EXPECT_GE(out.lines, 2);
    EXPECT_TRUE(out.praised);
    EXPECT_GT(out.shake, 0);
}

// The same clear with the player's reduced motion off and on: the same lines, points, praise
// and star; only the camera stays still.
struct MotionCase {
    const char* name;
    bool reduced;
};
void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.name; }

class ClearInMotion : public MultiLineClear, public testing::WithParamInterface<MotionCase> {};

TEST_P(ClearInMotion, ScoresAndCollectsTheSameAndShakesOnlyWithFullMotion) {
    Quarn::PlayerSettings::SetReducedMotion(GetParam().reduced);
    const int before = Score();
    const int cells = int(Slot(1)->elementTransforms().size());
    Quarn::GridElement* kept = nullptr;
    ClearOutcome out = DropCompleting(true, true, &kept);
    EXPECT_GE(out.lines, 2);
    EXPECT_TRUE(out.praised);
    EXPECT_EQ(gm().pBoosterController()->collectedStars(), 1);
    EXPECT_EQ(Score() - before, cells) << "the piece's cells";
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->containStar()) << "the star outside the lines stays";
    if (GetParam().reduced)
        EXPECT_EQ(out.shake, 0);
    else
        EXPECT_GT(out.shake, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Motion, ClearInMotion, testing::Values(MotionCase{"Full", false}, MotionCase{"Reduced", true}),
                         testing_support::CaseName());

TEST_F(MultiLineClear, AStarInAClearedLineIsCollectedAndOneElsewhereStays) {
    Quarn::GridElement* kept = nullptr;
    DropCompleting(false, true, &kept);
    EXPECT_EQ(gm().pBoosterController()->collectedStars(), 1);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->IsFilled());
    EXPECT_TRUE(kept->containStar());
}

TEST_F(Placing, CameraShakesOnlyForTwoOrMoreLinesAndSettlesBack) {
    struct Case {
        int lines;
        float strength;
    };
    for (Case c : {Case{1, 0}, Case{2, 0.1f}, Case{3, 0.115f}, Case{5, 0.13f}}) {
        engine::Node& camera = g.w.scene.mainCamera()->node();
        const Vec3 rest = camera.position();
        gm().ShakeCamera(c.lines);
        float widest = 0;
        for (int i = 0; i < 18; ++i) {
            g.w.Step();
            widest = std::max(widest, std::abs(camera.position().x - rest.x));
            EXPECT_LE(std::abs(camera.position().x - rest.x), c.strength + 1e-4f) << c.lines;
        }
        g.w.Step(2);
        EXPECT_EQ(widest > 0, c.strength > 0) << c.lines;
        EXPECT_NEAR(Vec3::Distance(camera.position(), rest), 0, 1e-4f) << c.lines;
    }
}

TEST_F(Placing, TheLastPieceOfTheTrayIsFollowedByAFreshTray) {
    const int turn = gm().spawner()->spawnedCount();
    // One piece per region of the empty board: top left, top right, bottom middle.
    const Vec3 centres[] = {{-2.5f, 3.55f, 0}, {2.5f, 3.55f, 0}, {0, -1.45f, 0}};
    int cells = 0;
    for (int slot = 0; slot < 3; ++slot) {
        ASSERT_NE(Slot(slot), nullptr);
        cells += int(Slot(slot)->elementTransforms().size());
        Vec3 finger = centres[slot] - Vec3{0, Block::kLift, 0};
        Hold(slot, finger);
        ASSERT_TRUE(gm().canPlaceBlock()) << slot;
        gm().UnselectBlock(slot, finger, false);
        g.w.StepSeconds(2);
    }
    EXPECT_EQ(Score(), cells);
    EXPECT_EQ(gm().spawner()->spawnedCount(), turn + 1);
    for (int slot = 0; slot < 3; ++slot) EXPECT_NE(Slot(slot), nullptr) << slot;
    EXPECT_EQ(gm().pState(), Quarn::GameState::Playing);
}

TEST_F(Placing, FitCheckDimsThePiecesThatFitNowhere) {
    EXPECT_TRUE(gm().CheckAvailableSpaceForBlocks());
    const auto& colours = Quarn::ArtBook::Shared().Colours();
    for (int x = 0; x < Quarn::Board::GRID_NUMBER; ++x)
        for (int y = 0; y < Quarn::Board::GRID_NUMBER; ++y)
            gm().board()->GetElement(x, y)->FillWithData(colours.GetDataByType(Quarn::GridElementType::Green), false,
                                                         false);
    EXPECT_FALSE(gm().CheckAvailableSpaceForBlocks());
    g.w.StepSeconds(1);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(Slot(slot)->elementRenderers().front()->color(), Block::kDimmedTint) << slot;
}

TEST_F(Placing, ADeadEndLosesTheMatchAndKeepsDragsRefused) {
    Block* block = Slot(0);
    ASSERT_NE(block, nullptr);
    Hold(0, kFingerUnderBoardCentre);
    ASSERT_TRUE(gm().canPlaceBlock());
    ASSERT_EQ(gm().brokenLines(), 0);
    std::vector<Quarn::GridElement*> target = gm().checkingElements();
    gm().UnselectBlock(0, kFingerUnderBoardCentre, false);
    // While the piece glides in, the rest of the board fills up: once it lands nothing is left.
    const auto& colours = Quarn::ArtBook::Shared().Colours();
    for (int x = 0; x < Quarn::Board::GRID_NUMBER; ++x)
        for (int y = 0; y < Quarn::Board::GRID_NUMBER; ++y) {
            Quarn::GridElement* e = gm().board()->GetElement(x, y);
            if (std::find(target.begin(), target.end(), e) == target.end())
                e->FillWithData(colours.GetDataByType(Quarn::GridElementType::Green), false, false);
        }
    g.w.StepSeconds(2);
    EXPECT_EQ(gm().pState(), Quarn::GameState::Lose);
    EXPECT_TRUE(gm().placingBlock());
    EXPECT_FALSE(gm().input()->canTouch());
    EXPECT_EQ(FilledCells(), Quarn::Board::GRID_NUMBER * Quarn::Board::GRID_NUMBER);
    EXPECT_NE(Slot(1), nullptr) << "no refill while pieces are left";
    EXPECT_FALSE(Quarn::IsPlaying(g.w.scene));
    EXPECT_EQ(Quarn::DumpState(g.w.scene)["state"], "Lose");
}

struct RefusalCase {
    const char* name;
    // Prepares the refusal after the piece in slot 0 has been held over the board centre and
    // returns the finger position to release at and whether the release is a cancel.
    std::function<void(Placing&, Vec3& finger, bool& cancel)> prepare;
    // Whether another piece is being placed meanwhile: it still lands, so one more piece counts
    // as placed and the board and score change by its cells.
    bool anotherPieceLands;
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class Refusal : public Placing, public testing::WithParamInterface<RefusalCase> {
public:
    friend struct RefusalSteps;
    void OffTheBoard(Vec3& finger) {
        finger = {6.5f, 1.05f - Block::kLift, 0};  // the piece hangs over the right edge
        for (int i = 0; i < 30; ++i) {
            gm().MoveBlock(0, finger);
            g.w.Step();
        }
    }
    void OverAFilledCell() {
        Quarn::GridElement* first = gm().checkingElements().front();
        first->FillWithData(Quarn::ArtBook::Shared().Colours().GetDataByType(Quarn::GridElementType::Blue), false,
                            false);
        gm().MoveBlock(0, kFingerUnderBoardCentre);
        g.w.Step();
    }
    void DuringAPlacement() {
        // Slot 1 is dropped on the top-left corner first; slot 0 is released while it glides.
        gm().UnselectBlock(0, kFingerUnderBoardCentre, true);
        g.w.StepSeconds(0.5f);
        Hold(1, {-2.5f, 1.05f + 2.5f - Block::kLift, 0});
        ASSERT_TRUE(gm().canPlaceBlock());
        gm().UnselectBlock(1, {}, false);
        ASSERT_TRUE(gm().placingBlock());
        Hold(0, kFingerUnderBoardCentre, 3);  // the glide and the fill take longer than this
        ASSERT_TRUE(gm().placingBlock());
        EXPECT_FALSE(gm().canPlaceBlock()) << "not evaluated during a placement";
    }
};

TEST_P(Refusal, SendsThePieceBackWithTheFailedSoundAndNoScore) {
    Block* block = Slot(0);
    ASSERT_NE(block, nullptr);
    Hold(0, kFingerUnderBoardCentre);
    ASSERT_TRUE(gm().canPlaceBlock());
    const int placedBefore = gm().placedBlockCount();
    Vec3 finger = kFingerUnderBoardCentre;
    bool cancel = false;
    GetParam().prepare(*this, finger, cancel);
    const int scoreBefore = Score();
    const int filledBefore = FilledCells();
    const int failsBefore = PlayedCount("placed_failed");

    gm().UnselectBlock(0, finger, cancel);
    EXPECT_EQ(PlayedCount("placed_failed"), failsBefore + 1);
    EXPECT_EQ(Slot(0), block);
    EXPECT_TRUE(gm().checkingElements().empty());
    EXPECT_EQ(gm().placedBlockCount(), placedBefore + (GetParam().anotherPieceLands ? 1 : 0));
    EXPECT_TRUE(ReturnsHome(block, 0));
    if (GetParam().anotherPieceLands) {
        g.w.StepSeconds(2);  // the other piece's placement completes undisturbed
        EXPECT_FALSE(gm().placingBlock());
    } else {
        EXPECT_EQ(Score(), scoreBefore);
        EXPECT_EQ(FilledCells(), filledBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drops, Refusal,
    testing::Values(RefusalCase{"OffTheBoard",
                                [](Placing& p, Vec3& f, bool&) { static_cast<Refusal&>(p).OffTheBoard(f); }, false},
                    RefusalCase{"OverAFilledCell",
                                [](Placing& p, Vec3&, bool&) { static_cast<Refusal&>(p).OverAFilledCell(); }, false},
                    RefusalCase{"Cancelled", [](Placing&, Vec3&, bool& cancel) { cancel = true; }, false},
                    RefusalCase{"DuringAPlacement",
                                [](Placing& p, Vec3&, bool&) { static_cast<Refusal&>(p).DuringAPlacement(); }, true}),
    testing_support::CaseName());

}  // namespace
