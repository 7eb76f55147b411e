/*
 * Checks where UI elements land on a 200x100 screen once anchors, pivot, offsets, canvas scale and
 * node transforms are combined. The fixture builds a canvas and lays it out once; each fixture
 * test hangs elements under it and reads back node positions, rects or corners. Setters on an
 * element show in the next read, while a new screen size or an added scaler is followed by another
 * canvas Layout() before anything is read. The last test needs no world: it asks a lone
 * CanvasScaler for its factor.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiHelpers.h"

namespace {

using namespace engine;
using testing_support::MakeCanvas;
using testing_support::MakeElement;
using testing_support::TestWorld;

// Only x and y are compared, so z may hold anything; the 1e-3 tolerance absorbs float error from
// scaling and rotation.
void ExpectVec(Vec3 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

class RectTransformTest : public testing::Test {
protected:
    RectTransformTest() {
        world.scene.screen().Resize(200, 100);
        canvas = MakeCanvas(world);
        // The screen is resized before this pass, so every test starts from a canvas that already
        // spans 200x100.
        canvas->GetComponent<Canvas>()->Layout();
    }
    TestWorld world;
    SceneObject* canvas;
};

TEST_F(RectTransformTest, CanvasRootSitsAtTheScreenCentreAndSpansIt) {
    ExpectVec(canvas->node().position(), {100, 50}, "root");
    Rect r = canvas->GetComponent<RectTransform>()->rect();
    // A rect is x, y, width, height measured from the pivot, hence the negative origin for a
    // centred one.
    EXPECT_EQ(r, (Rect{-100, -50, 200, 100}));
}

TEST_F(RectTransformTest, PointAnchorsAndPivotGiveScreenPositions) {
    struct Case {
        Vec2 anchor, pivot, anchored, size;
        Vec2 screenPosition;
        Rect rect;
    };
    // The expected position is the pivot's: anchor point plus anchored offset. In the last row, 1
    // * 200 - 30 = 170, and the 20 wide rect starts 10 to the left of it.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {100, 50}, {-20, -10, 40, 20}},
        {{0, 0}, {0, 0}, {10, 20}, {50, 30}, {10, 20}, {0, 0, 50, 30}},
        {{1, 1}, {1, 1}, {-10, -10}, {50, 30}, {190, 90}, {-50, -30, 50, 30}},
        {{0, 1}, {0, 1}, {5, -5}, {10, 10}, {5, 95}, {0, -10, 10, 10}},
        {{1, 0}, {0.5f, 0}, {-30, 0}, {20, 8}, {170, 0}, {-10, 0, 20, 8}},
    };
    for (const Case& c : cases) {
        RectTransform* rt = MakeElement(world, canvas, c.anchor, c.anchored, c.size);
        rt->SetPivot(c.pivot);
        ExpectVec(rt->node().position(), c.screenPosition, "position");
        EXPECT_EQ(rt->rect(), c.rect);
    }
}

TEST_F(RectTransformTest, StretchedAnchorsFollowTheParentSize) {
    RectTransform* full = MakeElement(world, canvas, {0, 0}, {0, 0}, {0, 0});
    full->SetAnchors({0, 0}, {1, 1});
    // Offsets are measured from the anchor corners: x runs from 10 to 200 - 30 = 170 and y from 5
    // to 100 - 15 = 85, giving 160x80 centred on (90, 45).
    full->SetOffsets({10, 5}, {-30, -15});
    EXPECT_EQ(full->size(), (Vec2{160, 80}));
    ExpectVec(full->node().position(), {90, 45}, "stretched centre");
    EXPECT_EQ(full->offsetMin(), (Vec2{10, 5}));
    EXPECT_EQ(full->offsetMax(), (Vec2{-30, -15}));

    RectTransform* band = MakeElement(world, canvas, {0, 0.5f}, {0, 0}, {-20, 12});
    // The size delta adds to the span between the anchors: 200 - 20 = 180 across, and 0 + 12 down,
    // where both anchors coincide.
    band->SetAnchors({0, 0.5f}, {1, 0.5f});
    EXPECT_EQ(band->size(), (Vec2{180, 12}));
}

TEST_F(RectTransformTest, ChildrenMoveWhenTheParentRectChanges) {
    RectTransform* panel = MakeElement(world, canvas, {0.5f, 0.5f}, {0, 0}, {100, 60});
    RectTransform* corner = MakeElement(world, &panel->sceneObject(), {1, 1}, {0, 0}, {10, 10});
    // With pivot and anchor both at the top right, the child's position is exactly the panel's
    // corner: 100 + 50, 50 + 30.
    corner->SetPivot({1, 1});
    ExpectVec(corner->node().position(), {150, 80}, "top right of the panel");
    panel->SetSizeDelta({160, 80});
    ExpectVec(corner->node().position(), {180, 90}, "after the panel grew");
    panel->SetAnchoredPosition({-20, 0});
    ExpectVec(corner->node().position(), {160, 90}, "after the panel moved");
}

TEST_F(RectTransformTest, ScreenResizeIsPickedUpByTheLayoutPass) {
    RectTransform* topRight = MakeElement(world, canvas, {1, 1}, {-10, -10}, {20, 20});
    world.scene.screen().Resize(300, 400);
    canvas->GetComponent<Canvas>()->Layout();
    ExpectVec(topRight->node().position(), {290, 390}, "after resize");
}

TEST_F(RectTransformTest, CanvasScaleFactorScalesCanvasUnits) {
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({400, 200});  // the screen is half of it: factor 0.5
    canvas->GetComponent<Canvas>()->Layout();
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 0.5f);
    EXPECT_EQ(canvas->GetComponent<Canvas>()->size(), (Vec2{400, 200}));
    // In screen pixels this is 40x20 centred on (20, 10), so its corners fall on (0, 0) and (40,
    // 20).
    RectTransform* rt = MakeElement(world, canvas, {0, 0}, {40, 20}, {80, 40});
    ExpectVec(rt->node().position(), {20, 10}, "scaled position");
    Vec3 corners[4];
    rt->GetWorldCorners(corners);
    ExpectVec(corners[0], {0, 0}, "bottom left");
    ExpectVec(corners[2], {40, 20}, "top right");
}

TEST_F(RectTransformTest, NodeScaleAndRotationApplyToCornersAndHits) {
    RectTransform* rt = MakeElement(world, canvas, {0.5f, 0.5f}, {0, 0}, {40, 10});
    rt->node().SetLocalRotation(90);
    Vec3 corners[4];
    rt->GetWorldCorners(corners);
    // A quarter turn takes the local corner (-20, -5) to (5, -20), added to the centre (100, 50).
    ExpectVec(corners[0], {105, 30}, "rotated bottom left");
    EXPECT_TRUE(rt->ContainsScreenPoint({100, 68}));
    // Turned, the element covers x 95 to 105 only; unrotated it would reach 120 and include this
    // point.
    EXPECT_FALSE(rt->ContainsScreenPoint({115, 50}));
    rt->node().SetLocalRotation(0);
    rt->node().SetLocalScale(2);
    EXPECT_TRUE(rt->ContainsScreenPoint({139, 50}));
}

TEST_F(RectTransformTest, MovingTheNodeDirectlyMovesTheAnchoredPosition) {
    RectTransform* rt = MakeElement(world, canvas, {0, 0}, {10, 10}, {20, 20});
    rt->node().SetPosition({60, 30, 0});
    // The layout pass must adopt a position set on the node rather than overwrite it from the old
    // anchored value.
    canvas->GetComponent<Canvas>()->Layout();
    ExpectVec(rt->node().position(), {60, 30}, "kept");
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{60, 30}));
    rt->SetAnchoredPosition({5, 5});
    ExpectVec(rt->node().position(), {5, 5}, "explicit position wins");
}

TEST_F(RectTransformTest, SetSizeKeepsTheAnchors) {
    RectTransform* rt = MakeElement(world, canvas, {0, 0}, {0, 0}, {0, 0});
    rt->SetAnchors({0, 0}, {0.5f, 1});
    rt->SetSize({50, 50});
    EXPECT_EQ(rt->size(), (Vec2{50, 50}));
    // The anchors span 100x100 here, so a 50x50 size needs a delta of -50 on each axis.
    EXPECT_EQ(rt->sizeDelta(), (Vec2{-50, -50}));
}

TEST(CanvasScaler, MatchWidthOrHeightBlendsInLogSpace) {
    struct Case {
        Vec2 screen;
        float match;
        float factor;
    };
    // The rows correspond to a 1080x1920 reference. For 1080x2400 the axis ratios are 1 and 1.25,
    // and halfway in log space is sqrt(1.25) = 1.118, not the linear 1.125.
    const Case cases[] = {
        {{540, 960}, 0, 0.5f},      {{540, 960}, 1, 0.5f},      {{540, 960}, 0.5f, 0.5f},
        {{1080, 2400}, 0, 1.0f},    {{1080, 2400}, 1, 1.25f},   {{1080, 2400}, 0.5f, 1.118034f},
        {{1536, 2048}, 0, 1.4222f}, {{1536, 2048}, 1, 1.0667f}, {{2160, 1920}, 0.5f, 1.414214f},
    };
    CanvasScaler scaler;
    for (const Case& c : cases) {
        scaler.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler.ScaleFactorFor(c.screen), c.factor, 1e-3f)
            << c.screen.x << "x" << c.screen.y << " " << c.match;
    }
    scaler.SetScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler.SetConstantScaleFactor(2);
    EXPECT_EQ(scaler.ScaleFactorFor({100, 100}), 2.0f);
}

}  // namespace
