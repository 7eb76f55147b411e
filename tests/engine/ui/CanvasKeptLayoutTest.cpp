// A canvas keeps its layout until something below it moves: every change that can move a
// rectangle on screen (a move, a new size, a re-parent, a resize of the screen, a new scale)
// must be seen by the next hit test, and what cannot (scaling or turning an element) must not
// cost a layout.
#include <gtest/gtest.h>

#include <functional>

#include "CaseName.h"
#include "TestWorld.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiHelpers.h"

namespace {

using namespace engine;
using testing_support::MakeCanvas;
using testing_support::MakeElement;
using testing_support::TestWorld;

// A 200x200 screen; a panel in the middle (100x100) with a 20x20 button in its top right
// corner, so the button's centre is at (140, 140) until something moves it.
class CanvasKeptLayout : public testing::Test {
public:  // the table's changes reach in
    CanvasKeptLayout() {
        world.scene.screen().Resize(200, 200);
        events = world.Create("EventSystem")->AddComponent<EventSystem>();
        canvasObject = MakeCanvas(world);
        canvas = canvasObject->GetComponent<Canvas>();
        panel = MakeElement(world, canvasObject, {0.5f, 0.5f}, {0, 0}, {100, 100}, "Panel");
        button = MakeElement(world, &panel->sceneObject(), {1, 1}, {-10, -10}, {20, 20}, "Button");
        button->sceneObject().AddComponent<Image>();
        other = MakeElement(world, canvasObject, {0, 0}, {30, 30}, {40, 40}, "Other");
    }
    bool Hit(Vec2 screen) const { return events->IsScreenPointOverUI(screen); }

    TestWorld world;
    EventSystem* events;
    SceneObject* canvasObject;
    Canvas* canvas;
    RectTransform* panel;
    RectTransform* button;
    RectTransform* other;
};

TEST_F(CanvasKeptLayout, AHitTestLaysOutOnceAndThenKeepsTheLayout) {
    EXPECT_TRUE(Hit({140, 140}));
    EXPECT_TRUE(canvas->layoutCurrent());
    EXPECT_TRUE(Hit({140, 140}));
    EXPECT_FALSE(Hit({100, 100}));
    EXPECT_TRUE(canvas->layoutCurrent());
}

struct Change {
    const char* name;
    std::function<void(CanvasKeptLayout&)> apply;
    Vec2 hitAfter;      // where the button is found afterwards
    Vec2 missAfter;     // where it is no longer
    bool shown = true;  // false: it is found nowhere
    friend void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }
};

class CanvasKeptLayoutChanges : public CanvasKeptLayout, public testing::WithParamInterface<Change> {};

TEST_P(CanvasKeptLayoutChanges, TheNextHitTestSeesTheChange) {
    ASSERT_TRUE(Hit({140, 140}));
    ASSERT_TRUE(canvas->layoutCurrent());
    GetParam().apply(*this);
    if (GetParam().shown) {
        EXPECT_TRUE(Hit(GetParam().hitAfter)) << GetParam().name;
    }
    EXPECT_FALSE(Hit(GetParam().missAfter)) << GetParam().name;
    EXPECT_TRUE(canvas->layoutCurrent()) << GetParam().name;
}

const Change kChanges[] = {
    {"ButtonMovedDirectly",
     [](CanvasKeptLayout& t) {
         t.button->node().SetLocalPosition({0, 0, 0});
     },
     {100, 100},
     {140, 140}},
    {"ButtonMovedInTheWorld",
     [](CanvasKeptLayout& t) {
         t.button->node().SetPosition({60, 60, 0});
     },
     {60, 60},
     {140, 140}},
    {"ButtonAnchoredElsewhere",
     [](CanvasKeptLayout& t) {
         t.button->SetAnchoredPosition({-40, -40});
     },
     {110, 110},
     {140, 140}},
    {"PanelMoved",
     [](CanvasKeptLayout& t) {
         t.panel->node().SetLocalPosition({-20, 0, 0});
     },
     {120, 140},
     {145, 140}},
    {"PanelGrew",
     [](CanvasKeptLayout& t) {
         t.panel->SetSizeDelta({160, 160});
     },
     {170, 170},
     {140, 140}},
    {"ScreenResized", [](CanvasKeptLayout& t) { t.world.scene.screen().Resize(400, 200); }, {240, 140}, {140, 140}},
    {"ButtonReparented",
     [](CanvasKeptLayout& t) { t.button->node().SetParent(&t.other->node(), false); },
     {40, 40},
     {140, 140}},
    {"ButtonSwitchedOff", [](CanvasKeptLayout& t) { t.button->sceneObject().SetActive(false); }, {}, {140, 140}, false},
    {"ScaleFactorChanged",
     [](CanvasKeptLayout& t) {
         t.canvasObject->AddComponent<CanvasScaler>()->SetReferenceResolution({100, 100});
     },
     {180, 180},
     {140, 140}},
};

INSTANTIATE_TEST_SUITE_P(Changes, CanvasKeptLayoutChanges, testing::ValuesIn(kChanges), testing_support::CaseName());

TEST_F(CanvasKeptLayout, SwitchingOnAnElementAndMovingItWhileOffAreSeen) {
    button->sceneObject().SetActive(false);
    EXPECT_FALSE(Hit({140, 140}));
    button->SetAnchoredPosition({-40, -40});
    button->sceneObject().SetActive(true);
    EXPECT_TRUE(Hit({110, 110}));
    EXPECT_FALSE(Hit({140, 140}));
}

TEST_F(CanvasKeptLayout, AnElementMadeAfterTheLayoutIsHit) {
    ASSERT_FALSE(Hit({40, 160}));
    MakeElement(world, canvasObject, {0, 1}, {40, -40}, {20, 20}, "Late")->sceneObject().AddComponent<Image>();
    EXPECT_TRUE(Hit({40, 160}));
}

TEST_F(CanvasKeptLayout, ASubtreeBroughtUnderTheCanvasIsLaidOutThere) {
    // Built away from any canvas (its nodes still marked as moved), anchored to the top right
    // corner of whatever it will hang under, then brought in without another call.
    SceneObject* loose = world.Create("Loose");
    auto* looseRect = loose->AddComponent<RectTransform>();
    looseRect->SetAnchors({1, 1}, {1, 1});
    looseRect->SetSizeDelta({20, 20});
    MakeElement(world, loose, {0.5f, 0.5f}, {0, 0}, {20, 20}, "Box")->sceneObject().AddComponent<Image>();
    ASSERT_TRUE(Hit({140, 140}));
    loose->node().SetParent(&other->node(), false);
    EXPECT_TRUE(Hit({50, 50})) << "on the top right corner of Other";
    EXPECT_FALSE(Hit({30, 30})) << "not where its old position puts it";
}

TEST_F(CanvasKeptLayout, ScalingOrTurningAnElementNeedsNoLayoutButIsHitAsItIsNow) {
    ASSERT_TRUE(Hit({140, 140}));
    button->node().SetLocalScale(2);
    EXPECT_TRUE(canvas->layoutCurrent());
    EXPECT_TRUE(Hit({158, 158}));
    button->node().SetLocalScale(1);
    EXPECT_FALSE(Hit({158, 158}));
    panel->node().SetLocalRotation(180);
    EXPECT_TRUE(canvas->layoutCurrent());
    EXPECT_TRUE(Hit({60, 60})) << "the panel turned about its centre";
    EXPECT_FALSE(Hit({140, 140}));
}

TEST_F(CanvasKeptLayout, TheCanvasNodeScaledOrTurnedByOthersIsPutBack) {
    ASSERT_TRUE(Hit({140, 140}));
    canvasObject->node().SetLocalScale(3);
    EXPECT_FALSE(canvas->layoutCurrent());
    EXPECT_TRUE(Hit({140, 140}));
    canvasObject->node().SetLocalRotation(90);
    EXPECT_TRUE(Hit({140, 140}));
    EXPECT_EQ(canvasObject->node().localRotation(), 0.0f);
}

}  // namespace
