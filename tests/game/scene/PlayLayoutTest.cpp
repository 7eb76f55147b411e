// The play screen's layout at the screen sizes the game supports, measured on what is drawn: the
// painted part of each sprite (its sprite rectangle less the transparent rim) placed by the real
// scene. Every shape the tray can deal, at every angle, in every slot, clears the booster
// buttons above the tray and the banner strip below it; on a phone the board and the header
// keep a margin from the screen's sides.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "CaseName.h"
#include "GamePlayWorld.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/ads/demo/DemoAdScreen.h"
#include "game/board/Block.h"
#include "game/board/Board.h"
#include "game/boosters/BoosterController.h"
#include "game/boosters/ButtonBooster.h"
#include "game/screens/GUIMenu.h"
#include "game/screens/GUIPausePopup.h"
#include "game/supply/BlockSpawner.h"

namespace {

using engine::Rect;
using engine::Vec3;

struct ScreenSize {
    const char* name;
    int width, height;
    // GoogleTest calls PrintTo for a parameter's value, so a failure shows the size's name rather
    // than raw bytes.
    friend void PrintTo(const ScreenSize& c, std::ostream* os) { *os << c.name; }
};

// The widest transparent rim of a sprite, in texels: its painted part lies inside the rest.
float TransparentRim(const engine::Sprite& sprite) {
    const engine::Texture& texture = *sprite.texture();
    const Rect r = sprite.rect();
    const int x0 = int(r.x), y0 = int(r.y), x1 = int(r.xMax()), y1 = int(r.yMax());
    // The bounds start inside out, minima past the far edge and maxima before the near one, so the
    // first painted texel sets all four.
    int minX = x1, maxX = x0 - 1, minY = y1, maxY = y0 - 1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (texture.pixels()[(size_t(y) * size_t(texture.width()) + size_t(x)) * 4 + 3] > 0) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    // The smallest of the four side margins is taken: margins of 3, 5, 2 and 4 give 2. Trimming
    // every side by that much cuts off no painted texel, so the measured area errs on the large
    // side.
    return float(std::min({minX - x0, x1 - 1 - maxX, minY - y0, y1 - 1 - maxY}));
}

// Where a resting, unturned renderer paints, in world units.
Rect Painted(const engine::SpriteRenderer& renderer) {
    const engine::Sprite& sprite = *renderer.sprite();
    // Texels become the sprite's own units here; a rim of 4 at 100 pixels per unit is 0.04.
    const float rim = TransparentRim(sprite) / sprite.pixelsPerUnit();
    const Rect local = renderer.localBounds();
    const engine::Node& node = renderer.sceneObject().node();
    const Vec3 at = node.position(), scale = node.lossyScale();
    // The rim is taken off before scaling, once at the near edge and twice from the size. With x
    // at 1, scale 2, local x -0.5, width 1 and rim 0.04, the left edge is 1 - 0.46 * 2 = 0.08 and
    // the width 0.92 * 2 = 1.84. Rotation is not applied.
    return {at.x + (local.x + rim) * scale.x, at.y + (local.y + rim) * scale.y, (local.width - 2 * rim) * scale.x,
            (local.height - 2 * rim) * scale.y};
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: 0..1 and
// 1..2 are apart.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

std::string Describe(const Rect& r) {
    return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + " .. " + std::to_string(r.xMax()) + ", " +
           std::to_string(r.yMax()) + "]";
}

class PlayLayout : public testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override {
        world = std::make_unique<testing_support::GamePlayWorld>(store, 7, GetParam().width, GetParam().height);
        ASSERT_GT(world->StepUntilPlaying(), 0);
        // Painted measures a renderer at rest, so the scene gets a second to settle first.
        world->w.StepSeconds(1);
    }
    Quarn::GameManager& gm() { return *world->gm(); }
    engine::Camera& camera() { return *world->w.scene.mainCamera(); }
    // orthographicSize is half the view's height; times width over height it gives half the width,
    // such as 9.6 * 0.5625 = 5.4.
    float ViewHalfWidth() { return camera().orthographicSize * camera().aspect(); }
    // The top of the demo network's banner strip, in world units: its height is in canvas units.
    float BannerTop() {
        // Canvas units times scaleFactor are pixels, and dividing by pixels per unit gives world
        // units, counted up from the view's bottom edge. For example, 100 canvas units at scale
        // 0.5 are 50 pixels; on a 960 pixel screen with orthographicSize 9.6 that is 1 unit, so
        // the top is at -8.6. The sum takes the camera to be centred on y = 0.
        const float pixelsPerUnit = float(GetParam().height) / (2 * camera().orthographicSize);
        const auto* canvas = gm().wiring().m_PausePopup->sceneObject().GetComponent<engine::Canvas>();
        return -camera().orthographicSize +
               Vantor::Ads::DemoAdScreen::kBannerHeight * canvas->scaleFactor() / pixelsPerUnit;
    }

    // The order matters: `returning` writes to the store before SetUp builds the world, and the
    // world, declared last, is destroyed while the store it uses still exists.
    engine::MemoryPreferenceStore store;
    testing_support::ReturningPlayer returning{store};
    std::unique_ptr<testing_support::GamePlayWorld> world;
};

TEST_P(PlayLayout, EveryTrayPieceClearsTheBoosterButtonsAndTheBanner) {
    std::vector<Rect> buttons;
    for (Quarn::ButtonBooster* button : world->w.scene.FindObjectsOfType<Quarn::ButtonBooster>()) {
        engine::Node* disc = button->node().Find("Disc");
        engine::Node* info = button->node().Find("Info");
        // "Plus" is looked up under "Info", so a missing "Info" leaves it null and the assertion
        // below reports it instead of a crash.
        engine::Node* plus = info ? info->Find("Plus") : nullptr;
        ASSERT_TRUE(disc && plus);
        for (engine::Node* part : {disc, plus})
            buttons.push_back(Painted(*part->sceneObject()->GetComponent<engine::SpriteRenderer>()));
    }
    // Two parts for each of three buttons. Without this count, a button that was not found would
    // simply go unchecked.
    ASSERT_EQ(buttons.size(), 6u);
    const float bannerTop = BannerTop();
    Quarn::BlockSpawner& spawner = *gm().spawner();
    int checked = 0;
    for (const Quarn::BlockSpawnData& shape : spawner.blockSpawnDataList())
        for (int angle = 0; angle < 360; angle += 90) {
            // Loading the tray from JSON picks shape and angle directly instead of waiting for a
            // deal. Every slot gets the same piece, so one load tests it in all of them.
            nlohmann::json blocks = nlohmann::json::array();
            for (int slot = 0; slot < Quarn::BlockSpawner::kSlotCount; ++slot)
                blocks.push_back({{"numberId", shape.id}, {"blockAngle", angle}, {"type", 1}});
            spawner.LoadBlocksByJsonNode(nlohmann::json{{"blocks", blocks}});
            spawner.ShowBlocks();
            // The pieces get time to come to rest after ShowBlocks, since Painted is meant for
            // resting renderers.
            world->w.StepSeconds(0.3f);
            for (int slot = 0; slot < Quarn::BlockSpawner::kSlotCount; ++slot) {
                Quarn::Block* piece = spawner.GetBlock(slot);
                ASSERT_NE(piece, nullptr);
                for (engine::SpriteRenderer* cell : piece->elementRenderers()) {
                    const Rect drawn = Painted(*cell);
                    // Added to the message of any check that fails in this scope, so a failure
                    // names the shape, angle and slot among the many tried.
                    SCOPED_TRACE("shape " + std::to_string(shape.id) + " at " + std::to_string(angle) + " in slot " +
                                 std::to_string(slot) + ": a cell at " + Describe(drawn));
                    for (const Rect& button : buttons)
                        EXPECT_FALSE(Overlap(drawn, button)) << "a button at " << Describe(button);
                    // y grows upwards, so drawn.y is the cell's lower edge; touching the banner's
                    // top is still allowed.
                    EXPECT_GE(drawn.y, bannerTop) << "the banner's top";
                    ++checked;
                }
            }
        }
    // An empty shape list or pieces without cells would otherwise pass with nothing measured.
    EXPECT_GT(checked, 100);
}

// The shapes run from 3:4 on the tablet to 9:20 on the tallest phones, with 540x1000 just past the
// 9:16 of 540x960.
INSTANTIATE_TEST_SUITE_P(
    SupportedSizes, PlayLayout,
    testing::Values(ScreenSize{"Default540x960", 540, 960}, ScreenSize{"FullHd1080x1920", 1080, 1920},
                    ScreenSize{"Small360x640", 360, 640}, ScreenSize{"Phone360x800", 360, 800},
                    ScreenSize{"BrowserPhone393x852", 393, 852}, ScreenSize{"NineByEighteen720x1440", 720, 1440},
                    ScreenSize{"JustTallerThanNineBySixteen540x1000", 540, 1000},
                    ScreenSize{"TallPhone1080x2400", 1080, 2400}, ScreenSize{"Tablet1536x2048", 1536, 2048}),
    testing_support::CaseName());

// On a phone the board and the header band stay a margin clear of the screen's sides.
class PhoneMargin : public PlayLayout {};

TEST_P(PhoneMargin, BoardAndHeaderKeepClearOfTheSides) {
    const float half = ViewHalfWidth();
    const float pixelsPerUnit = float(GetParam().width) / (2 * half);
    // The larger of 0.3 units and 10 pixels counts. With a half width of 6, a 360 pixel screen has
    // 30 pixels per unit, so 10 pixels are 0.33 units and win; at 1080 pixels they are only 0.11,
    // and 0.3 holds.
    const float margin = std::max(0.3f, 10 / pixelsPerUnit);  // at least 10 px
    Quarn::Board& board = *gm().board();
    // The grid position is a cell's centre and a cell is one unit wide, so half a unit reaches the
    // outer edge of the first and last columns.
    const float boardLeft = board.GetWorldPositionByGridIndex(0, 0).x - 0.5f;
    const float boardRight = board.GetWorldPositionByGridIndex(Quarn::Board::GRID_NUMBER - 1, 0).x + 0.5f;
    EXPECT_GE(boardLeft, -half + margin);
    EXPECT_LE(boardRight, half - margin);
    engine::Node* band = gm().wiring().m_Menu->node().Find("Background");
    ASSERT_NE(band, nullptr);
    const Rect header = Painted(*band->sceneObject()->GetComponent<engine::SpriteRenderer>());
    EXPECT_GE(header.x, -half + margin) << Describe(header);
    EXPECT_LE(header.xMax(), half - margin) << Describe(header);
}

// Only PhoneMargin's own test runs for this list; the tray test inherits nothing from it. The
// tablet is left out, and no size here is wider than 9:16.
INSTANTIATE_TEST_SUITE_P(Phones, PhoneMargin,
                         testing::Values(ScreenSize{"Phone360x800", 360, 800},
                                         ScreenSize{"BrowserPhone393x852", 393, 852},
                                         ScreenSize{"TallPhone1080x2400", 1080, 2400},
                                         ScreenSize{"Default540x960", 540, 960}),
                         testing_support::CaseName());

}  // namespace
