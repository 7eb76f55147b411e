// Draws the shipped shape catalogue with the real cell art, one tile per shape with its id,
// name, cell count and deal angles, and checks that every cell of every shape reached the
// picture. QUARN_SHAPE_CATALOGUE_PNG=/path.png keeps it (docs/shape-catalogue.png is made so).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/desktop/SdlRenderBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/scene/ObjectPool.h"
#include "game/art/ArtBook.h"
#include "game/board/Block.h"
#include "game/board/BlockConfigures.h"

namespace {

using namespace Quarn;
using engine::Color;
using engine::Vec3;

constexpr int kColumns = 5;
constexpr float kTile = 3.6f;      // world units per tile, across
constexpr float kTileHigh = 4.4f;  // and down, with the labels
constexpr float kCardHigh = 2.9f;
constexpr float kPieceScale = 0.5f;  // a five-bar spans 2.5 units
constexpr float kTitle = 1.8f;
constexpr int kPixelsPerUnit = 64;

// A soft rounded card behind each shape, drawn at its on-screen size.
std::shared_ptr<engine::Sprite> Card(float widthUnits, float heightUnits, int pixelsPerUnit) {
    // Drawn at the picture's own pixel density, so the card is not rescaled. Sizes truncate to
    // whole pixels: 2.9 units at 64 make 185. The 5-pixel inset leaves room for the shadow around
    // the card.
    const float w = widthUnits * float(pixelsPerUnit), h = heightUnits * float(pixelsPerUnit);
    engine::PixelCanvas c{int(w), int(h)};
    engine::Shape r = engine::Shape::RoundedRect({5, 5, w - 10, h - 10}, 22);
    c.DropShadow(r, {0, 3}, 6, Color(0, 0, 0, 0.45f));
    c.Fill(r, engine::Paint::Linear({0, 5}, Color::Hex(0x2e3c74), {0, h - 5}, Color::Hex(0x222d5a)));
    c.Stroke(r.Grow(-2), 2.5f, Color::Hex(0x5a6bb0, 0.7f));
    return c.ToSprite(float(pixelsPerUnit));
}

// Joins the angles in degrees with single spaces and puts none before the first; a shape without
// angles gives an empty string.
std::string AnglesText(const BlockData& b) {
    std::string s;
    for (BlockAngle a : b.availableAngles) s.append(s.empty() ? "" : " ").append(std::to_string(Degrees(a)));
    return s;
}

// Creates one text object in the world and returns it so that the caller can style it further, as
// the title does with its shadow. Order 50 keeps text in front of the cards, which sit at -10.
engine::Text* Label(testing_support::TestWorld& w, const std::string& text, Vec3 at, float size, Color colour) {
    engine::SceneObject* o = w.Create("Label");
    o->node().SetPosition(at);
    auto* t = o->AddComponent<engine::Text>(text, size);
    t->SetColor(colour);
    t->SetSortingOrder(50);
    return t;
}

// Lays the shapes out on a grid sized from their number, renders a single frame without a window,
// then reads the pixels back and samples one point per cell. The scene is never stepped, so the
// picture shows the pieces just as they were configured.
TEST(BlockConfiguresPictureTest, CatalogueDrawsEveryCellOfEveryShape) {
    const auto& blocks = BlockConfigures::Default().blocks;
    // Rounds up so that a part-filled last row still gets its height: 18 shapes in 5 columns need
    // (18 + 4) / 5 = 4 rows.
    const int rows = (int(blocks.size()) + kColumns - 1) / kColumns;
    const float widthUnits = kColumns * kTile + 0.8f;
    const float heightUnits = float(rows) * kTileHigh + kTitle + 0.4f;
    const int width = int(widthUnits * kPixelsPerUnit), height = int(heightUnits * kPixelsPerUnit);

    testing_support::TestWorld w;
    // The scene's screen and the backend must share one size, because points from
    // WorldToScreenPoint later index the pixels read back from the renderer.
    w.scene.screen().Resize(width, height);
    auto backend = engine::SdlRenderBackend::CreateHeadless(width, height);
    engine::Renderer renderer(*backend);
    engine::SceneObject* cam = w.Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    // Half the picture's height, so the view spans heightUnits from top to bottom and one world
    // unit covers kPixelsPerUnit pixels.
    camera->orthographicSize = heightUnits / 2;
    camera->backgroundColor = Color::Hex(0x1b2244);

    // World coordinates have their origin in the middle of the picture, so the left edge is at
    // -widthUnits / 2; 0.4 is half of the 0.8 spare width added above.
    const float left = -widthUnits / 2 + 0.4f, top = heightUnits / 2;
    Label(w, "Quarn Blocks - shape catalogue", {0, top - 0.75f, 0}, 0.62f, Color::Hex(0xffe37a))
        ->SetShadow(Color(0, 0, 0, 0.5f), {0.04f, -0.08f});
    Label(w, "id and name  \u00b7  cells  \u00b7  angles it is dealt at  (* a new angle each turn)", {0, top - 1.4f, 0},
          0.3f, Color::Hex(0xaab4d8));

    const GridElementType colours[] = {GridElementType::Blue,   GridElementType::Yellow, GridElementType::Red,
                                       GridElementType::Pink,   GridElementType::Green,  GridElementType::Cyan,
                                       GridElementType::Purple, GridElementType::Orange};
    std::vector<Block*> pieces;
    // One sprite serves all the panels, as the cards have the same size.
    auto card = Card(kTile - 0.35f, kCardHigh, kPixelsPerUnit);
    for (size_t i = 0; i < blocks.size(); ++i) {
        const BlockData& shape = blocks[i];
        // Tiles fill row by row. Index 7 is column 2 of row 1, and its x is -9 + 2.5 * 3.6 = 0,
        // the middle of the picture. The 0.36 sets the card above the middle of its tile, which
        // leaves the lower part for three lines of labels.
        Vec3 centre{left + (float(i % kColumns) + 0.5f) * kTile,
                    top - kTitle - (float(i / kColumns) + 0.36f) * kTileHigh, 0};

        engine::SceneObject* panel = w.Create("Panel");
        auto* frame = panel->AddComponent<engine::SpriteRenderer>(card);
        frame->SetSortingOrder(-10);
        panel->node().SetPosition(centre);

        Block* piece = w.scene.pool().Spawn(shape.prefab, centre)->GetComponent<Block>();
        piece->Configure(shape.id, BlockAngle::ANGLE_0);
        // The piece is given a pointer into the shared ArtBook, not to a local. Colours repeat
        // after eight shapes.
        piece->ConfigureType(&ArtBook::Shared().Cell(colours[i % 8]));
        piece->node().SetLocalScale(kPieceScale);
        // Kept because the cells' positions are needed again once the frame has been rendered.
        pieces.push_back(piece);

        Vec3 under = centre + Vec3{0, -kCardHigh / 2 - 0.32f, 0};
        Label(w, std::to_string(shape.id) + "  " + shape.name(), under, 0.34f, Color::White());
        Label(w, std::to_string(shape.cellCount()) + (shape.cellCount() == 1 ? " cell" : " cells"),
              under + Vec3{0, -0.42f, 0}, 0.26f, Color::Hex(0xaab4d8));
        Label(w, AnglesText(shape).append(shape.differentAngleEachTurn ? "  *" : ""), under + Vec3{0, -0.78f, 0}, 0.26f,
              Color::Hex(0x8fd3ff));
    }

    renderer.Render(w.scene);
    // Saved before the pixels are sampled, so a failing check still leaves a picture to look at.
    if (const char* path = std::getenv("QUARN_SHAPE_CATALOGUE_PNG")) {
        EXPECT_TRUE(renderer.Screenshot(path));
    }

    std::vector<uint8_t> rgba;
    int pw = 0, ph = 0;
    // Must stop the test on failure: the loop below indexes rgba using pw and ph.
    ASSERT_TRUE(renderer.ReadPixels(rgba, pw, ph));
    for (Block* piece : pieces) {
        const GridElementTypeData* colour = piece->typeData();
        // At half scale a cell spans about half a unit, or 32 pixels. The 0.12 offset is under 8
        // pixels each way, so the sample stays inside its cell.
        for (engine::Node* cell : piece->elementTransforms()) {
            // A point a little off the cell's centre, clear of a star or a gloss spot.
            Vec3 s = camera->WorldToScreenPoint(cell->position() + Vec3{0.12f, -0.12f, 0});
            // Screen y grows upwards while the rows run from the top down, hence the flip: y = 0
            // reads row ph - 1. Each pixel takes four bytes.
            const uint8_t* p = &rgba[(size_t(ph - 1 - int(s.y)) * size_t(pw) + size_t(s.x)) * 4];
            bool background = std::abs(p[0] - 0x1b) + std::abs(p[1] - 0x22) + std::abs(p[2] - 0x44) < 30;
            EXPECT_FALSE(background) << GridElementTypeName(colour->type) << " cell of shape " << piece->Id();
        }
    }
}

}  // namespace
