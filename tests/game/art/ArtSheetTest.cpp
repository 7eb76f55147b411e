// Renders every sprite of the ArtBook the way the play screen shows them (cells of all colours
// and variants on the board backdrop, the woody flash frames, the praise banners, the shard,
// the bomb, and the tutorial's frame and hand) through the headless renderer, and checks that
// they reach the screen in their colours. Set QUARN_ART_SHEET_PNG=/path.png to keep the
// contact sheet.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/RenderFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/art/TutorialPainter.h"

namespace {

using namespace engine;
using Quarn::ArtBook;
using Quarn::GridElementType;
using testing_support::RenderFixture;

constexpr Vec2 kBoardCentre{0, 4};

SpriteRenderer* Put(RenderFixture& f, std::shared_ptr<Sprite> sprite, Vec2 at, int order, float scale = 1) {
    SceneObject* o = f.world.Create("Art");
    auto* r = o->AddComponent<SpriteRenderer>(std::move(sprite));
    r->SetSortingOrder(order);
    o->node().SetLocalPosition({at.x, at.y, 0});
    o->node().SetLocalScale(scale);
    return r;
}

// Board cell (x, y) from the bottom left, one unit apart, as the board lays them out.
Vec2 CellAt(int x, int y) { return kBoardCentre + Vec2{float(x) - 4.5f, float(y) - 4.5f}; }

void BuildBoard(RenderFixture& f, const ArtBook& art) {
    Vec2 viewSize{16, 20};
    auto* bg = Put(f, art.Background(), {0, 0}, -100);
    bg->node().SetLocalScale(Vec3{viewSize.x / bg->sprite()->size().x, viewSize.y / bg->sprite()->size().y, 1});
    auto* frame = Put(f, art.BoardFrame(), kBoardCentre, -10);
    frame->SetDrawMode(SpriteDrawMode::Sliced);
    frame->SetSize({10.3f, 10.3f});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) Put(f, art.EmptyCell(), CellAt(x, y), -5);
    // Rows from the top: normal, star, highlighted, highlighted with star; one colour a column.
    for (int c = 0; c < Quarn::kGridElementTypeCount; ++c) {
        const auto& d = art.Cell(GridElementType(c));
        std::shared_ptr<Sprite> variants[] = {d.icon, d.iconWithStar, d.iconHighlight, d.iconWithStarHighlight};
        for (int v = 0; v < 4; ++v) Put(f, variants[v], CellAt(c + 1, 9 - v), 10);
    }
    // A lost match: grey overlays over coloured cells; a held piece's preview on empty squares.
    for (int x = 1; x < 6; ++x) {
        Put(f, art.Cell(GridElementType(x)).icon, CellAt(x, 4), 10);
        Put(f, art.Cell(GridElementType::Gray).icon, CellAt(x, 4), 11);
    }
    for (int x = 1; x < 4; ++x)
        Put(f, art.Cell(GridElementType::Cyan).icon, CellAt(x, 2), 10)->SetColor({1, 1, 1, 0.5f});
    Put(f, art.Cell(GridElementType::Cyan).icon, CellAt(1, 1), 10)->SetColor({1, 1, 1, 0.5f});
}

TEST(ArtSheet, EveryKindOfSpriteReachesTheScreenInItsColours) {
    RenderFixture f(960, 1200, 10);
    const ArtBook& art = ArtBook::Shared();
    BuildBoard(f, art);
    for (int lines = 1; lines <= 3; ++lines) {
        const auto& frames = art.WoodyFrames(lines);
        for (size_t i = 0; i < frames.size(); ++i)
            Put(f, frames[i], {-6.75f + 1.5f * float(i), -2.3f - 1.55f * float(lines - 1)}, 40);
    }
    Put(f, art.Praise(2), {-4.2f, -7.3f}, 60);
    Put(f, art.Praise(3), {3.4f, -7.3f}, 60);
    Put(f, art.Praise(4), {-2.8f, -9.0f}, 60);
    Put(f, art.BombPiece(), {3.6f, -8.9f}, 15);
    // The tutorial: its frame round four empty squares of row 1, and the glove open and pressing.
    auto* highlight = Put(f, art.HighlightFrame(), kBoardCentre + Vec2{0, -1.5f}, 14);
    highlight->SetDrawMode(SpriteDrawMode::Sliced);
    highlight->SetSize({4.2f + 2 * Quarn::TutorialPainter::kFramePad, 1.2f + 2 * Quarn::TutorialPainter::kFramePad});
    Put(f, art.Hand(false), {5.7f, 8.2f}, 55, 1.2f);
    Put(f, art.Hand(true), {5.7f, 1.4f}, 55, 1.1f);
    for (int i = 0; i < 3; ++i)
        Put(f, art.Shard(), {5.6f + 0.5f * float(i), -9.0f + 0.3f * float(i % 2)}, 40)
            ->SetColor(Quarn::ArtPalette::BaseOf(GridElementType(i + 1)));
    f.Render();
    if (const char* path = std::getenv("QUARN_ART_SHEET_PNG")) {
        EXPECT_TRUE(f.renderer->Screenshot(path));
    }

    // The middle of each normal cell shows its colour's hue: the strongest channel matches.
    for (int c = 1; c < Quarn::kGridElementTypeCount; ++c) {
        Color want = Quarn::ArtPalette::BaseOf(GridElementType(c));
        auto got = f.AtWorld(CellAt(c + 1, 9) + Vec2{0, -0.1f});
        SCOPED_TRACE(Quarn::GridElementTypeName(GridElementType(c)));
        EXPECT_NEAR(got.r, want.r * 255, 60);
        EXPECT_NEAR(got.g, want.g * 255, 60);
        EXPECT_NEAR(got.b, want.b * 255, 60);
    }
    // The grey overlay hides the colour under it.
    auto grey = f.AtWorld(CellAt(3, 4) + Vec2{0, -0.1f});
    EXPECT_LT(std::abs(grey.r - grey.b), 40);
    // An empty square is darker than the board frame around it, and the frame lighter than the
    // backdrop beside the board.
    auto empty = f.AtWorld(CellAt(5, 0));
    auto frameEdge = f.AtWorld(kBoardCentre + Vec2{5.08f, 0});
    auto backdrop = f.AtWorld(kBoardCentre + Vec2{6.5f, 0});
    EXPECT_LT(empty.r + empty.g + empty.b, frameEdge.r + frameEdge.g + frameEdge.b);
    EXPECT_LT(backdrop.r + backdrop.g + backdrop.b, frameEdge.r + frameEdge.g + frameEdge.b);
}

}  // namespace
