// The Patterns switch changes the look of every cell on screen in the frame it is turned, in
// the real scene: the board (plain, star and the held piece's preview), the tray, the piece in
// the finger and the fragments of a clear, with the match and the held piece as they were.
#include <gtest/gtest.h>

#include <set>

#include "GamePlayWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "game/art/ArtBook.h"
#include "game/board/Block.h"
#include "game/board/Board.h"
#include "game/board/BreakBlockAnimation.h"
#include "game/board/GridElement.h"
#include "game/foundation/PlayerSettings.h"
#include "game/match/ScoreController.h"
#include "game/supply/BlockSpawner.h"

namespace {

using engine::Vec3;
using Quarn::ArtBook;
using Quarn::Block;
using Quarn::GridElementType;
using Quarn::PlayerSettings;

constexpr Vec3 kFingerUnderBoardCentre{0, 1.05f - Block::kLift, 0};

// Every cell sprite of one look (all colours, all four variants).
std::set<const engine::Sprite*> Look(bool patterned) {
    std::set<const engine::Sprite*> look;
    for (int t = 0; t < Quarn::kGridElementTypeCount; ++t) {
        const Quarn::GridElementTypeData& d = ArtBook::Shared().Cell(GridElementType(t), patterned);
        for (const auto& s : {d.icon, d.iconWithStar, d.iconHighlight, d.iconWithStarHighlight}) look.insert(s.get());
    }
    return look;
}

class PatternsSwitch : public testing::Test {
protected:
    void SetUp() override { ASSERT_GT(g.StepUntilPlaying(), 0); }

    Quarn::GameManager& gm() { return *g.gm(); }
    Quarn::Board& board() { return *gm().board(); }

    // Cell sprites on screen (and in the pool) in the given look, and in the other one.
    std::pair<int, int> CellSpritesIn(bool patterned) {
        const auto want = Look(patterned), other = Look(!patterned);
        int in = 0, out = 0;
        for (engine::SpriteRenderer* r : g.w.scene.FindObjectsOfType<engine::SpriteRenderer>(true)) {
            in += want.count(r->sprite().get()) != 0;
            out += other.count(r->sprite().get()) != 0;
        }
        return {in, out};
    }

    // The first row holds the eight piece colours, every other one with a star.
    void FillTopRow() {
        const auto& colours = ArtBook::Shared().Colours();
        for (int x = 0; x < 8; ++x)
            board().GetElement(x, 9)->FillWithData(colours.GetDataByType(GridElementType(x + 1)), x % 2 == 0, false);
    }

    void ExpectTopRowIn(bool patterned) {
        for (int x = 0; x < 8; ++x) {
            const auto& d = ArtBook::Shared().Cell(GridElementType(x + 1), patterned);
            EXPECT_EQ(board().GetElement(x, 9)->m_ForegroundRenderer->sprite(), x % 2 == 0 ? d.iconWithStar : d.icon)
                << "cell " << x;
            EXPECT_TRUE(board().GetElement(x, 9)->containStar() == (x % 2 == 0));
        }
    }

    void ExpectPieceIn(const Block& block, bool patterned) {
        const auto& d = ArtBook::Shared().Cell(block.typeData()->type, patterned);
        for (engine::SpriteRenderer* r : block.elementRenderers()) {
            const auto& s = r->sprite();
            EXPECT_TRUE(s == d.icon || s == d.iconWithStar || s == d.iconHighlight || s == d.iconWithStarHighlight);
        }
    }

    engine::MemoryPreferenceStore store;
    testing_support::ReturningPlayer returning{store};
    testing_support::GamePlayWorld g{store, 5};
};

TEST_F(PatternsSwitch, TurnsEveryCellOnScreenAtOnceAndBackKeepingThePlay) {
    FillTopRow();
    // A piece in the finger over the middle of the board: its preview lies on the empty cells.
    const int index = 0;
    Block* held = gm().spawner()->GetBlock(index);
    ASSERT_NE(held, nullptr);
    gm().SelectBlock(index, gm().spawner()->spawningPositions()[size_t(index)]->position());
    for (int i = 0; i < 30; ++i) {
        gm().MoveBlock(index, kFingerUnderBoardCentre);
        g.w.Step();
    }
    ASSERT_FALSE(gm().checkingElements().empty());
    const int score = gm().scoreController()->currentScore();
    const std::string saved = board().GetBoardData();
    ASSERT_EQ(CellSpritesIn(true).first, 0);

    PlayerSettings::SetPatterns(true);
    g.w.Step();
    auto [patterned, plain] = CellSpritesIn(true);
    EXPECT_GT(patterned, 8 + int(held->elementRenderers().size()));
    EXPECT_EQ(plain, 0) << "a cell kept its plain look";
    ExpectTopRowIn(true);
    ExpectPieceIn(*held, true);
    for (int slot = 0; slot < 3; ++slot)
        if (Block* b = gm().spawner()->GetBlock(slot)) ExpectPieceIn(*b, true);
    // The preview under the held piece shows the piece's colour with its glyph.
    const auto& heldLook = ArtBook::Shared().Cell(held->typeData()->type, true);
    for (Quarn::GridElement* e : gm().checkingElements()) EXPECT_EQ(e->m_ForegroundRenderer->sprite(), heldLook.icon);
    // Nothing of the match moved: the piece is still in the finger, the board and score the same.
    EXPECT_EQ(gm().spawner()->GetBlock(index), held);
    EXPECT_FALSE(gm().checkingElements().empty());
    EXPECT_EQ(board().GetBoardData(), saved);
    EXPECT_EQ(gm().scoreController()->currentScore(), score);

    // A breaking cell's fragment flies off in its glyph too.
    Quarn::GridElement* breaking = board().GetElement(1, 9);
    const auto* data = breaking->typeData;
    breaking->Break(data, 1);
    bool fragment = false;
    for (Quarn::BreakBlockAnimation* a : g.w.scene.FindObjectsOfType<Quarn::BreakBlockAnimation>())
        fragment |= a->m_Renderer && a->m_Renderer->sprite() == ArtBook::Shared().Cell(data->type, true).icon;
    EXPECT_TRUE(fragment);

    PlayerSettings::SetPatterns(false);
    g.w.Step();
    std::tie(plain, patterned) = CellSpritesIn(false);
    EXPECT_GT(plain, 8);
    EXPECT_EQ(patterned, 0) << "a cell kept its glyph";
    for (int x = 0; x < 8; ++x) EXPECT_EQ(board().GetElement(x, 9)->IsFilled(), x != 1) << x;
    ExpectPieceIn(*held, false);
}

}  // namespace
