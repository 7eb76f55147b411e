// A live window resize during play, through the real game scene: the camera zoom, the layout
// by aspect, the background's cover and every canvas's width-or-height match are fitted again
// for the new shape, as they were at start-up, so nothing is cut off and no bar shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../scene/GamePlayWorld.h"
#include "../services/FakeServices.h"
#include "CaseName.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasScaler.h"
#include "game/board/Board.h"
#include "game/foundation/Consts.h"
#include "game/screens/MultipleResolutionCamera.h"
#include "game/screens/StretchSpriteRenderer.h"
#include "game/ui/CanvasResize.h"

namespace {

struct ResizeCase {
    const char* name;
    int width, height;
};

void PrintTo(const ResizeCase& c, std::ostream* os) { *os << c.name; }

class ResizingInPlay : public testing::Test {
protected:
    void SetUp() override {
        store.SetInt(Quarn::Consts::PREFS_SHOWN_TUTORIAL, 1);
        world = std::make_unique<testing_support::GamePlayWorld>(store, 5, 1080, 1920);
        ASSERT_GT(world->StepUntilPlaying(), 0);
    }
    engine::Scene& scene() { return world->w.scene; }
    engine::Camera& camera() { return *scene().mainCamera(); }
    // Whether a world point is inside the camera's view, `margin` units in from its edges.
    bool InView(engine::Vec3 p, float margin) {
        const engine::Vec3 c = camera().node().position();
        return std::abs(p.x - c.x) + margin <= camera().viewWidth() * 0.5f &&
               std::abs(p.y - c.y) + margin <= camera().orthographicSize;
    }

    testing_support::ScopedServices services;
    engine::MemoryPreferenceStore store;
    std::unique_ptr<testing_support::GamePlayWorld> world;
};

class LiveResize : public ResizingInPlay, public testing::WithParamInterface<ResizeCase> {};

TEST_P(LiveResize, TheViewIsFittedAgainAsAtStartUp) {
    const ResizeCase c = GetParam();
    scene().screen().Resize(c.width, c.height);
    world->w.Step();
    const float aspect = float(c.width) / float(c.height);

    EXPECT_NEAR(camera().orthographicSize, Quarn::MultipleResolutionCamera::OrthographicSizeFor(aspect), 1e-4f);
    // The outer columns and the pause button stay in view.
    Quarn::Board* board = world->gm()->board();
    for (int y : {0, Quarn::Board::GRID_NUMBER - 1}) {
        EXPECT_TRUE(InView(board->GetWorldPositionByGridIndex(0, y), 0.5f)) << "left column, row " << y;
        EXPECT_TRUE(InView(board->GetWorldPositionByGridIndex(Quarn::Board::GRID_NUMBER - 1, y), 0.5f))
            << "right column, row " << y;
    }
    engine::SceneObject* pause = scene().FindByName("PauseButton");
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(InView(pause->node().position(), 0.4f));

    // The layout for the new shape.
    const auto layout = Quarn::GameManager::LayoutFor(aspect);
    EXPECT_EQ(scene().FindByName("Board Group")->node().localPosition(), layout.board);
    EXPECT_EQ(scene().FindByName("Tray Group")->node().localPosition(), layout.trayGroup);

    // The background covers the whole view: no bars.
    engine::SceneObject* background = scene().FindByName("Background");
    ASSERT_NE(background, nullptr);
    const engine::Vec2 size =
        background->GetComponent<engine::SpriteRenderer>()->sprite()->size() * background->node().localScale().x;
    EXPECT_GE(size.x, camera().viewWidth());
    EXPECT_GE(size.y, camera().orthographicSize * 2);

    // Every fitted canvas matches the side the new shape asks for.
    const float match = float(c.height) / float(c.width) <= Quarn::CanvasResize::kMatchHeightMaxAspect ? 1.0f : 0.0f;
    for (Quarn::CanvasResize* canvas : scene().FindObjectsOfType<Quarn::CanvasResize>(true)) {
        SCOPED_TRACE(canvas->sceneObject().name());
        EXPECT_FLOAT_EQ(canvas->sceneObject().GetComponent<engine::CanvasScaler>()->matchWidthOrHeight(), match);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, LiveResize,
                         testing::Values(ResizeCase{"narrow", 600, 1920}, ResizeCase{"wide", 1920, 1080},
                                         ResizeCase{"square", 1200, 1200}),
                         testing_support::CaseName());

TEST_F(ResizingInPlay, ResizingBackRestoresTheStartUpFit) {
    const float size = camera().orthographicSize;
    const engine::Vec3 boardAt = scene().FindByName("Board Group")->node().localPosition();
    const float scale = scene().FindByName("Background")->node().localScale().x;
    scene().screen().Resize(700, 1920);
    world->w.Step();
    ASSERT_NE(camera().orthographicSize, size);
    scene().screen().Resize(1080, 1920);
    world->w.Step();
    EXPECT_FLOAT_EQ(camera().orthographicSize, size);
    EXPECT_EQ(scene().FindByName("Board Group")->node().localPosition(), boardAt);
    EXPECT_FLOAT_EQ(scene().FindByName("Background")->node().localScale().x, scale);
}

}  // namespace
