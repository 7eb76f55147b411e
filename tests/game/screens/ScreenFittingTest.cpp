// Fitting the screens to the device: the canvas's width-or-height match and safe area, the
// game camera's zoom and the background's cover scale, on the shapes that matter.
#include <gtest/gtest.h>

#include "CaseName.h"
#include "ScreensTestWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/art/ArtBook.h"
#include "game/screens/MultipleResolutionCamera.h"
#include "game/screens/StretchSpriteRenderer.h"
#include "game/ui/CanvasResize.h"
#include "game/ui/UiFactory.h"

namespace {

using testing_support::ScreensTestWorld;

struct ShapeCase {
    const char* name;
    int width, height;
    // The expected result, not an input: the test starts the scaler from 0.5.
    float match;  // 0 width, 1 height
    // Expected orthographic size, which is half the height the camera sees.
    float cameraSize;
    // gtest finds this by argument-dependent lookup and prints the name in failure messages
    // instead of the raw bytes.
    friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
};

class ScreenShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(ScreenShape, CanvasMatchAndCameraZoomFollowTheAspect) {
    const ShapeCase c = GetParam();
    ScreensTestWorld w(c.width, c.height);
    engine::SceneObject* canvas = Quarn::UiFactory::MakeCanvas(w.world.scene, "Canvas", 0, true);
    // A value no case expects, so the 0 or 1 read below must have been set by CanvasResize.
    canvas->GetComponent<engine::CanvasScaler>()->SetMatchWidthOrHeight(0.5f);
    // No frame is stepped in this test, so this component and the camera's must do their fitting
    // as they are added.
    auto* resize = canvas->AddComponent<Quarn::CanvasResize>();
    w.camera->sceneObject().AddComponent<Quarn::MultipleResolutionCamera>();

    EXPECT_FLOAT_EQ(canvas->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight(), c.match);
    EXPECT_FLOAT_EQ(resize->m_aspectRatio, float(c.height) / float(c.width));
    EXPECT_NEAR(w.camera->orthographicSize, c.cameraSize, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Devices, ScreenShape,
                         testing::Values(ShapeCase{"TallPhone", 1080, 2400, 0, 11.25f / 0.45f * 0.5f},
                                         ShapeCase{"Tablet", 1536, 2048, 1, 10},
                                         ShapeCase{"ExactlyNineBySixteen", 1080, 1920, 0, 10},
                                         ShapeCase{"AspectOneAndAHalfItself", 1000, 1500, 1, 10}),
                         testing_support::CaseName());

TEST(CameraZoom, ExactlyNineBySixteenKeepsTheDefault) {
    EXPECT_FLOAT_EQ(Quarn::MultipleResolutionCamera::OrthographicSizeFor(9.0f / 16.0f), 10);
    // The argument is width over height: 11.25 / 0.5 / 2 = 11.25. Just under 9:16, 0.5624 gives
    // about 10.002, inside the tolerance below.
    EXPECT_NEAR(Quarn::MultipleResolutionCamera::OrthographicSizeFor(0.5f), 11.25f, 1e-5f);
    EXPECT_NEAR(Quarn::MultipleResolutionCamera::OrthographicSizeFor(0.5624f), 10, 3e-3f) << "no jump below 9:16";
}

struct SafeCase {
    const char* name;
    engine::Rect safe;
    float minY, maxY;  // pixels the anchors stand for
    friend void PrintTo(const SafeCase& c, std::ostream* os) { *os << c.name; }
};

class SafeArea : public testing::TestWithParam<SafeCase> {};

TEST_P(SafeArea, ChildIsAnchoredToTheSafeRectangleLiftedOverABottomInset) {
    const SafeCase c = GetParam();
    ScreensTestWorld w(1080, 2400);
    // Set before CanvasResize is added, as is the child below, because the fitting happens when
    // the component arrives.
    w.world.scene.screen().safeArea = c.safe;
    engine::SceneObject* canvas = Quarn::UiFactory::MakeCanvas(w.world.scene, "Canvas", 0, true);
    engine::RectTransform* safe = Quarn::UiFactory::MakeStretched(w.world.scene, canvas->node(), "SafeArea");
    canvas->AddComponent<Quarn::CanvasResize>();

    EXPECT_FLOAT_EQ(safe->anchorMin().x, c.safe.x / 1080);
    EXPECT_FLOAT_EQ(safe->anchorMax().x, (c.safe.x + c.safe.width) / 1080);
    // Anchors are fractions of the screen, so the expected pixels are divided by its height.
    EXPECT_FLOAT_EQ(safe->anchorMin().y, c.minY / 2400);
    EXPECT_FLOAT_EQ(safe->anchorMax().y, c.maxY / 2400);
}

// BottomInset starts at 80 and ends at 80 + 2220 = 2300; both edges go up by 25, to 105 and 2325.
// With no bottom inset nothing is lifted. SideInsets runs from 40 to 1040 across.
INSTANTIATE_TEST_SUITE_P(Insets, SafeArea,
                         testing::Values(SafeCase{"TopNotchOnly", {0, 0, 1080, 2300}, 0, 2300},
                                         SafeCase{"BottomInset", {0, 80, 1080, 2220}, 105, 2325},  // +25
                                         SafeCase{"SideInsets", {40, 0, 1000, 2400}, 0, 2400}),
                         testing_support::CaseName());

TEST(BackgroundCover, FillsTheViewWithAMargin) {
    struct Case {
        int width, height;
        bool widthFills;
    };
    // The 9:16 backdrop on a wider and on a taller screen.
    for (Case c : {Case{1536, 2048, true}, Case{1080, 2400, false}}) {
        ScreensTestWorld w(c.width, c.height);
        // Set by hand, as no zoom component is on this camera, so both shapes see 20 units of
        // height.
        w.camera->orthographicSize = 10;
        engine::SceneObject* bg = w.world.Create("Background");
        auto* renderer = bg->AddComponent<engine::SpriteRenderer>(Quarn::ArtBook::Shared().Background());
        bg->AddComponent<Quarn::StretchSpriteRenderer>();
        w.world.Step();

        const engine::Vec2 spriteSize = renderer->sprite()->size();
        const float viewW = w.camera->viewWidth(), viewH = 20;
        const float scale = bg->node().localScale().x;
        // The side that fills exceeds the view by 5%. At 1536 x 2048 the view is 15 wide, so the
        // sprite becomes 15.75 wide; at 1080 x 2400 it becomes 21 high.
        if (c.widthFills)
            EXPECT_NEAR(spriteSize.x * scale, viewW * 1.05f, 1e-3f);
        else
            EXPECT_NEAR(spriteSize.y * scale, viewH * 1.05f, 1e-3f);
        // One scale serves both directions, so the side that did not decide it must be seen to
        // cover the view too.
        EXPECT_GE(spriteSize.x * scale, viewW);
        EXPECT_GE(spriteSize.y * scale, viewH);
    }
}

}  // namespace
