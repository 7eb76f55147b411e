// The event system keeps the canvases it found between queries: every change of the tree that
// could add, hide or remove one must be seen by the next query.
#include <gtest/gtest.h>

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

// The screen is 200x200, so Hit() probes its centre, where CanvasWithImage() lays a 100x100 image
// over 50..150. Each Hit() is also a query that lets the event system keep what it found, so the
// calls made before a change matter as much as those after it.
class EventSystemCanvases : public testing::Test {
protected:
    EventSystemCanvases() {
        world.scene.screen().Resize(200, 200);
        events = world.Create("EventSystem")->AddComponent<EventSystem>();
    }
    // A canvas with one image over the screen's centre.
    SceneObject* CanvasWithImage(int order = 0, const char* name = "Image") {
        SceneObject* canvas = MakeCanvas(world, order);
        MakeElement(world, canvas, {0.5f, 0.5f}, {0, 0}, {100, 100}, name)->sceneObject().AddComponent<Image>();
        return canvas;
    }
    bool Hit() const { return events->IsScreenPointOverUI({100, 100}); }

    TestWorld world;
    EventSystem* events;
};

TEST_F(EventSystemCanvases, ACanvasMadeAfterAQueryIsHitByTheNext) {
    // Asked while there is no canvas at all, so the new one has to get into a result already kept
    // as empty.
    EXPECT_FALSE(Hit());
    CanvasWithImage();
    EXPECT_TRUE(Hit());
}

TEST_F(EventSystemCanvases, SwitchingOffMovingAndDestroyingACanvasAreSeen) {
    SceneObject* canvas = CanvasWithImage();
    ASSERT_TRUE(Hit());
    canvas->SetActive(false);
    EXPECT_FALSE(Hit());
    canvas->SetActive(true);
    EXPECT_TRUE(Hit());

    SceneObject* off = world.Create("Off");
    off->SetActive(false);
    // The canvas itself stays switched on here; only its new parent is off, so the change must be
    // noticed through the hierarchy.
    canvas->node().SetParent(&off->node(), false);
    EXPECT_FALSE(Hit());
    canvas->node().SetParent(nullptr, false);
    EXPECT_TRUE(Hit());

    world.scene.Destroy(canvas);
    // A whole frame runs between Destroy and the query; what a query would return in between is
    // not checked.
    world.Step();
    EXPECT_FALSE(Hit());
}

TEST_F(EventSystemCanvases, SwitchingOnAnObjectBringsTheCanvasesBelowIt) {
    SceneObject* holder = world.Create("Holder");
    holder->SetActive(false);
    CanvasWithImage()->node().SetParent(&holder->node(), false);
    EXPECT_FALSE(Hit());
    holder->SetActive(true);
    EXPECT_TRUE(Hit());
}

TEST_F(EventSystemCanvases, AComponentAddedToAnObjectMakesItACanvas) {
    SceneObject* plain = world.Create("Plain");
    EXPECT_FALSE(Hit());
    // The object already existed at the first query, and its parts arrive one at a time with the
    // Canvas first.
    plain->AddComponent<Canvas>();
    plain->AddComponent<RectTransform>();
    plain->AddComponent<GraphicRaycaster>();
    MakeElement(world, plain, {0.5f, 0.5f}, {0, 0}, {100, 100})->sceneObject().AddComponent<Image>();
    EXPECT_TRUE(Hit());
}

TEST_F(EventSystemCanvases, ASortingOrderChangedBetweenQueriesReordersTheHits) {
    CanvasWithImage(0, "Lower");
    SceneObject* upper = CanvasWithImage(5, "Upper");
    // Both images cover the same rectangle, so the sorting order alone decides front(). This query
    // comes before the change, so the order 5 has been used once when -1 puts the canvas below 0.
    ASSERT_EQ(events->RaycastAll({100, 100}).front().gameObject->name(), "Upper");
    upper->GetComponent<Canvas>()->SetSortingOrder(-1);
    EXPECT_EQ(events->RaycastAll({100, 100}).front().gameObject->name(), "Lower");
}

}  // namespace
