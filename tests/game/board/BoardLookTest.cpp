// The board as the player sees it: frame, empty squares and every colour in its normal, star,
// highlighted and shadow looks, rendered headless in the play screen's view. Set
// QUARN_BOARD_PICTURE to a PNG path to keep the picture (docs/board-colours.png).
#include <gtest/gtest.h>

#include <cstdlib>

#include "BoardTestWorld.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using Quarn::GridElementType;
using testing_support::BoardTestWorld;  // for its colour lookup
using testing_support::Rgba;

constexpr engine::Vec3 kBoardPosition{0, 1.05f, 0};

int Brightness(Rgba p) { return p.r + p.g + p.b; }
bool Same(Rgba a, Rgba b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 12; }

TEST(BoardLook, EveryColourReadsOnTheFramedGrid) {
    engine::MemoryPreferenceStore store;  // outlives the scene
    Quarn::PrefsUtils::SetStore(&store);
    testing_support::RenderFixture f(540, 960, 10);
    engine::SceneObject* background = f.world.Create("Background");
    background->AddComponent<engine::SpriteRenderer>(Quarn::ArtBook::Shared().Background())->SetSortingOrder(-100);

    auto* gm = f.world.Create("GameManager")->AddComponent<Quarn::GameManager>();
    gm->Wire({.m_GridElementTypeConfigures = &Quarn::ArtBook::Shared().Colours()});
    Quarn::Board* board = Quarn::Board::Create(f.world.scene, nullptr);
    board->node().SetPosition(kBoardPosition);
    board->Configure(nullptr);
    f.world.Step(11);

    // Row 9 - c holds colour c: three plain, a star, three highlighted, a highlighted star and
    // the held piece's shadow, then an empty square. Row 0 stays empty.
    for (int c = 0; c < Quarn::kGridElementTypeCount; ++c) {
        const int y = 9 - c;
        const auto* data = BoardTestWorld::Colour(GridElementType(c));
        for (int x = 0; x < 8; ++x) board->GetElement(x, y)->FillWithData(data, x == 3 || x == 7, false);
        for (int x = 4; x < 9; ++x) board->GetElement(x, y)->Highlight(data);
    }
    f.Render();

    auto cellPixel = [&](int x, int y, float dx = 0, float dy = 0) {
        engine::Vec3 p = board->GetWorldPositionByGridIndex(x, y);
        return f.AtWorld({p.x + dx, p.y + dy});
    };
    const Rgba empty = cellPixel(5, 0);
    const Rgba frame = f.AtWorld({kBoardPosition.x, kBoardPosition.y - 5.08f});
    const Rgba outside = f.AtWorld({kBoardPosition.x, kBoardPosition.y - 6.0f});
    EXPECT_FALSE(Same(frame, outside)) << "the frame stands out from the background";
    EXPECT_FALSE(Same(empty, frame)) << "empty squares read against the frame";
    for (int c = 0; c < Quarn::kGridElementTypeCount; ++c) {
        const int y = 9 - c;
        EXPECT_FALSE(Same(cellPixel(1, y), empty)) << c;
        EXPECT_FALSE(Same(cellPixel(3, y), cellPixel(2, y))) << "star visible, colour " << c;
        EXPECT_GT(Brightness(cellPixel(5, y)), Brightness(cellPixel(1, y))) << "highlight brighter, colour " << c;
        EXPECT_FALSE(Same(cellPixel(8, y), empty)) << "shadow visible, colour " << c;
        EXPECT_FALSE(Same(cellPixel(8, y), cellPixel(1, y))) << "shadow lighter than a filled cell, colour " << c;
    }
    if (const char* path = std::getenv("QUARN_BOARD_PICTURE")) {
        EXPECT_TRUE(f.renderer->Screenshot(path));
    }
    f.world.scene.Shutdown();
    Quarn::PrefsUtils::SetStore(nullptr);
}

}  // namespace
