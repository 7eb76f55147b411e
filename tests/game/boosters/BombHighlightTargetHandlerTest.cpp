// The bomb's target frame and blast square over a real board on the fixed clock: the square at
// a corner and at the centre of a full board, only the corner marks that lie on the board shown,
// the frame hidden over empty cells, and a blast emptying the square with its stars sent to
// the bar (the steps the game manager's drop takes).
#include <gtest/gtest.h>

#include <vector>

#include "BoostersWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "game/art/ArtBook.h"
#include "game/board/Board.h"
#include "game/board/GridElement.h"
#include "game/boosters/BombHighlightTargetHandler.h"
#include "game/match/GameManager.h"

namespace {

using Quarn::BombHighlightTargetHandler;
using Quarn::GridElement;

class BombTarget : public testing::Test {
protected:
    void SetUp() override {
        auto* gm = w.s.world.Create("GameManager")->AddComponent<Quarn::GameManager>();
        gm->Wire({.m_GridElementTypeConfigures = &Quarn::ArtBook::Shared().Colours()});
        board = Quarn::Board::Create(w.s.world.scene, nullptr);
        board->node().SetPosition({0, 1.05f, 0});
        board->Configure(nullptr);
        w.Step(11);
        handler = BombHighlightTargetHandler::Create(w.s.world.scene);
        handler->m_Board = board;
        handler->Init();
        w.Init();
    }
    void FillAll() {
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y)
                board->GetElement(x, y)->FillWithData(&Quarn::ArtBook::Shared().Cell(Quarn::GridElementType::Blue),
                                                      (x == 1 && y == 1) || (x == 4 && y == 6) || (x == 9 && y == 9),
                                                      false);
    }
    // Collects and frames the square around (x, y), as a drag over that cell does.
    std::vector<GridElement*> Aim(int x, int y) {
        std::vector<GridElement*> cells;
        BombHighlightTargetHandler::CollectAffectedElements(*board, {x, y}, cells);
        handler->Highlight(cells, BombHighlightTargetHandler::AffectedRect(board->GetWorldPositionByGridIndex(x, y)));
        return cells;
    }
    static bool Shown(const engine::Node* corner) {
        return corner->position().x != BombHighlightTargetHandler::ORIGINAL_POSITION.x;
    }

    testing_support::BoostersWorld w;
    Quarn::Board* board = nullptr;
    BombHighlightTargetHandler* handler = nullptr;
};

TEST_F(BombTarget, TheBoardRectangleStartsHalfACellOutsideCellZero) {
    const engine::Vec3 c00 = board->GetWorldPositionByGridIndex(0, 0);
    const engine::Rect r = handler->boardRect();
    EXPECT_NEAR(r.x, c00.x - 0.5f, 1e-4f);
    EXPECT_NEAR(r.y, c00.y - 0.5f, 1e-4f);
    EXPECT_NEAR(r.width, 10.1f, 1e-4f);
    EXPECT_FALSE(Shown(handler->_topLeftCorner));
}

TEST_F(BombTarget, AtTheCornerOnlyThreeByThreeCellsAndTheTopRightMarkAreOnTheBoard) {
    FillAll();
    const std::vector<GridElement*> cells = Aim(0, 0);
    ASSERT_EQ(cells.size(), 9u);
    for (GridElement* e : cells) {
        EXPECT_LE(e->coordinate.x, 2);
        EXPECT_LE(e->coordinate.y, 2);
    }
    EXPECT_EQ(cells.front()->coordinate.x, 0) << "outer loop over x";
    EXPECT_EQ(cells[1]->coordinate.y, 1) << "inner loop over y";
    EXPECT_TRUE(Shown(handler->_topRightCorner));
    EXPECT_FALSE(Shown(handler->_topLeftCorner));
    EXPECT_FALSE(Shown(handler->_bottomLeftCorner));
    EXPECT_FALSE(Shown(handler->_bottomRightCorner));
    const engine::Vec3 c00 = board->GetWorldPositionByGridIndex(0, 0);
    EXPECT_NEAR(handler->_topRightCorner->position().x, c00.x + 2.5f, 1e-4f);
    EXPECT_NEAR(handler->_topRightCorner->position().y, c00.y + 2.5f, 1e-4f);
}

TEST_F(BombTarget, AtTheCentreTheWholeSquareIsFramedAndTheBlastEmptiesItSendingItsStars) {
    FillAll();
    const std::vector<GridElement*> cells = Aim(5, 5);
    ASSERT_EQ(cells.size(), 25u);
    for (const engine::Node* corner :
         {handler->_topLeftCorner, handler->_topRightCorner, handler->_bottomLeftCorner, handler->_bottomRightCorner})
        EXPECT_TRUE(Shown(corner));

    // The drop: every cell of the square breaks by the bomb, its star going to the bar.
    const engine::Vec3 bombAt = board->GetWorldPositionByGridIndex(5, 5);
    std::vector<engine::Vec3> stars;
    for (GridElement* e : cells) {
        if (e->containStar()) stars.push_back(e->cachedNode().position());
        e->BreakByBomb(bombAt);
    }
    handler->Hide();
    ASSERT_EQ(stars.size(), 1u) << "the star at (4, 6)";
    w.c().CollectStars(stars);
    w.StepSeconds(2.5f);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            EXPECT_EQ(board->GetElement(x, y)->IsFilled(), !(x >= 3 && x <= 7 && y >= 3 && y <= 7)) << x << "," << y;
    EXPECT_FALSE(board->GetElement(4, 6)->containStar());
    EXPECT_TRUE(board->GetElement(1, 1)->containStar()) << "a star outside the blast stays";
    EXPECT_EQ(w.bar().chestCollectedStars(), 1);
    EXPECT_FALSE(Shown(handler->_topLeftCorner));
}

TEST_F(BombTarget, OverEmptyCellsTheFrameHidesAndAfterLeavingTheBoardItStaysPut) {
    board->GetElement(6, 6)->FillWithData(&Quarn::ArtBook::Shared().Cell(Quarn::GridElementType::Red), false, false);
    Aim(6, 6);
    ASSERT_TRUE(Shown(handler->_bottomLeftCorner));
    const engine::Vec3 kept = handler->_bottomLeftCorner->position();
    // Off the board no cell is found, so no highlight is made and the frame keeps its place.
    GridElement* none = nullptr;
    EXPECT_FALSE(board->TryGetElementByWorldPosition({20, 20, 0}, none));
    EXPECT_EQ(handler->_bottomLeftCorner->position(), kept);
    EXPECT_TRUE(Aim(1, 1).empty());
    EXPECT_FALSE(Shown(handler->_bottomLeftCorner));
}

}  // namespace
