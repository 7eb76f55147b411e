// Pointer routing: raycasts through canvases, groups and raycast targets, and buttons driven
// by the scene's touches frame by frame.
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/render/Screen.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiHelpers.h"

namespace {

using namespace engine;
using testing_support::MakeCanvas;
using testing_support::MakeElement;
using testing_support::TestWorld;

class EventSystemTest : public testing::Test {
protected:
    EventSystemTest() {
        world.scene.screen().Resize(200, 200);
        events = world.Create("EventSystem")->AddComponent<EventSystem>();
        canvas = MakeCanvas(world);
    }

    // `anchored` is the offset of the image's centre from the centre of its parent, or of the
    // canvas if no parent is given. On this 200 x 200 screen {0, 0} is the point (100, 100), and
    // {20, 0} with a width of 100 spans x from 70 to 170.
    Image* AddImage(const char* name, Vec2 anchored, Vec2 size, SceneObject* parent = nullptr) {
        RectTransform* rt = MakeElement(world, parent ? parent : canvas, {0.5f, 0.5f}, anchored, size, name);
        return rt->sceneObject().AddComponent<Image>();
    }

    TestWorld world;
    EventSystem* events;
    SceneObject* canvas;
};

TEST_F(EventSystemTest, RaycastAllListsHitsTopmostFirst) {
    AddImage("Back", {0, 0}, {100, 100});
    AddImage("Front", {20, 0}, {100, 100});
    // A higher sorting order puts this whole canvas before the fixture's own one, whatever the
    // order of the elements. Within one canvas the later sibling comes first, so Front is listed
    // before Back.
    SceneObject* upper = MakeCanvas(world, 3);
    RectTransform* top = MakeElement(world, upper, {0.5f, 0.5f}, {-30, 0}, {40, 40}, "Top");
    top->sceneObject().AddComponent<Image>();

    auto hits = events->RaycastAll({90, 100});
    // An assertion that stops the test, because the lines below index the list.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->name(), "Top");
    EXPECT_EQ(hits[1].gameObject->name(), "Front");
    EXPECT_EQ(hits[2].gameObject->name(), "Back");
    EXPECT_EQ(events->RaycastAll({60, 100}).size(), 2u);  // Top spans 50..90, Front 70..170
    EXPECT_TRUE(events->RaycastAll({5, 5}).empty());
}

TEST_F(EventSystemTest, WhatThePointerCannotHit) {
    struct Case {
        const char* what;
        // The cases switch off different things, some on the image and some on its canvas, so each
        // is given both. The lambdas capture nothing and so convert to a plain function pointer.
        void (*setup)(Image& image, SceneObject& canvas);
    };
    const Case cases[] = {
        {"raycast target off", [](Image& i, SceneObject&) { i.SetRaycastTarget(false); }},
        {"image disabled", [](Image& i, SceneObject&) { i.SetEnabled(false); }},
        {"object inactive", [](Image& i, SceneObject&) { i.sceneObject().SetActive(false); }},
        {"canvas disabled", [](Image&, SceneObject& c) { c.GetComponent<Canvas>()->SetEnabled(false); }},
        {"raycaster disabled", [](Image&, SceneObject& c) { c.GetComponent<GraphicRaycaster>()->SetEnabled(false); }},
        {"group lets rays through",
         [](Image& i, SceneObject&) { i.sceneObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }},
    };
    for (const Case& c : cases) {
        // Each case gets a world of its own, so what one case switches off cannot explain the miss
        // in the next.
        TestWorld w;
        w.scene.screen().Resize(200, 200);
        auto* es = w.Create("EventSystem")->AddComponent<EventSystem>();
        SceneObject* cv = MakeCanvas(w);
        RectTransform* rt = MakeElement(w, cv, {0.5f, 0.5f}, {0, 0}, {100, 100});
        auto* image = rt->sceneObject().AddComponent<Image>();
        // The point has to be hit before the setup runs; otherwise the miss afterwards would prove
        // nothing.
        EXPECT_TRUE(es->IsScreenPointOverUI({100, 100})) << c.what;
        c.setup(*image, *cv);
        EXPECT_FALSE(es->IsScreenPointOverUI({100, 100})) << c.what;
    }
}

TEST_F(EventSystemTest, GroupThatDoesNotBlockLetsTheLowerGraphicBeHit) {
    AddImage("Lower", {0, 0}, {100, 100});
    // The overlay covers the screen but has no graphic of its own; it is there to carry the group
    // that Popup hangs under.
    SceneObject* overlay = &MakeElement(world, canvas, {0.5f, 0.5f}, {0, 0}, {200, 200}, "Overlay")->sceneObject();
    auto* group = overlay->AddComponent<CanvasGroup>();
    AddImage("Popup", {0, 0}, {150, 150}, overlay);
    EXPECT_EQ(events->RaycastAll({100, 100})[0].gameObject->name(), "Popup");
    // The group takes Popup out of the raycast altogether, so the ray goes on to Lower instead of
    // stopping at the popup.
    group->SetBlocksRaycasts(false);
    auto hits = events->RaycastAll({100, 100});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject->name(), "Lower");
    // Outside the lower image only the ignored popup would be there: nothing is hit.
    EXPECT_FALSE(events->IsScreenPointOverUI({20, 20}));
}

TEST_F(EventSystemTest, TransparentImagesAreStillTargetsButTextIsNot) {
    Image* clear = AddImage("Clear", {0, 0}, {50, 50});
    // A fully transparent image still catches the pointer, so hits do not depend on colour.
    clear->SetColor(Color::Clear());
    EXPECT_TRUE(events->IsScreenPointOverUI({100, 100}));
    RectTransform* label = MakeElement(world, canvas, {0.5f, 0.5f}, {60, 60}, {50, 50});
    label->sceneObject().AddComponent<Text>("x", 20.0f);
    // The label spans 135 to 185 on both axes and Clear ends at 125, so the text is alone at this
    // point.
    EXPECT_FALSE(events->IsScreenPointOverUI({160, 160}));
}

TEST_F(EventSystemTest, IsPointerOverUIFollowsTheFinger) {
    AddImage("Panel", {-50, 0}, {100, 200});  // the left half of the screen
    world.input().PointerDown(3, {40, 100});
    world.input().PointerDown(Input::kMouseFinger, {160, 100});
    world.Step();
    // Two pointers are down in the same frame and each is answered for its own position: x = 40 is
    // on the panel, which ends at 100, and x = 160 is not.
    EXPECT_TRUE(events->IsPointerOverUI(3));
    EXPECT_FALSE(events->IsPointerOverUI(Input::kMouseFinger));
    EXPECT_FALSE(events->IsPointerOverGameObject(EventSystem::kMousePointer));
    EXPECT_FALSE(events->IsPointerOverUI(7));  // no such finger
    world.input().PointerMove(Input::kMouseFinger, {20, 20});
    world.Step();
    // The same mouse pointer, now moved onto the panel: the answer follows its current position,
    // not the place where it went down.
    EXPECT_TRUE(events->IsPointerOverGameObject(EventSystem::kMousePointer));
}

class ButtonTest : public EventSystemTest {
protected:
    ButtonTest() {
        Image* image = AddImage("Button", {0, 0}, {100, 50});  // 50..150 x 75..125
        button = image->sceneObject().AddComponent<Button>();
        button->AddListener([this] { ++clicks; });
    }
    // Down, a move through `via` (if given), a move to `up`, then up; a frame each.
    void Tap(Vec2 down, Vec2 up, const Vec2* via = nullptr) {
        world.input().PointerDown(0, down);
        world.Step();
        // Without `via` this frame is left out, and the finger goes straight from `down` to `up`.
        if (via) {
            world.input().PointerMove(0, *via);
            world.Step();
        }
        // The finger arrives at `up` a frame before it is lifted, so the button sees it there
        // while it is still down.
        world.input().PointerMove(0, up);
        world.Step();
        world.input().PointerUp(0, up);
        world.Step();
    }
    Button* button = nullptr;
    int clicks = 0;
};

// The press decides whether a click is possible and the release whether it happens. Sliding out to
// y = 170 and back still clicks, as the button spans y from 75 to 125, while a press that began
// outside gives no click wherever it ends.
TEST_F(ButtonTest, ClicksOnlyWhenReleasedInsideAfterAPressInside) {
    struct Case {
        const char* what;
        Vec2 down, via, up;
        int clicks;
    };
    const Case cases[] = {
        {"tap inside", {100, 100}, {100, 100}, {100, 100}, 1},
        {"slide within", {60, 90}, {100, 100}, {140, 110}, 1},
        {"release outside", {100, 100}, {100, 100}, {100, 160}, 0},
        {"press outside, release inside", {100, 160}, {100, 100}, {100, 100}, 0},
        {"leave and come back", {100, 100}, {100, 170}, {100, 100}, 1},
        {"come in and leave", {100, 160}, {100, 100}, {100, 160}, 0},
    };
    for (const Case& c : cases) {
        // The button and its listener are shared by the cases, so the count starts again for each.
        clicks = 0;
        Tap(c.down, c.up, &c.via);
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
}

TEST_F(ButtonTest, OneFrameTapClicksOnce) {
    world.input().PointerDown(0, {100, 100});
    // Down and up both arrive before a frame has run, so one step has to handle the whole tap. The
    // further steps would show a click fired twice.
    world.input().PointerUp(0, {100, 100});
    world.Step(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, CancelledTouchNeverClicks) {
    world.input().PointerDown(0, {100, 100});
    world.Step();
    // The scene loses focus while the finger is down and no PointerUp follows. The press has to be
    // dropped, not left hanging.
    world.scene.Focus(false);
    world.Step(2);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isPressed());
}

TEST_F(ButtonTest, NotInteractableTakesNoClicks) {
    button->SetInteractable(false);
    Tap({100, 100}, {100, 100});
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(true);
    // The button's own flag is on again, but a group on the canvas above it also has to allow
    // interaction. The last tap, with both on, shows that neither leaves a lasting effect.
    canvas->AddComponent<CanvasGroup>()->SetInteractable(false);
    Tap({100, 100}, {100, 100});
    EXPECT_EQ(clicks, 0);
    canvas->GetComponent<CanvasGroup>()->SetInteractable(true);
    Tap({100, 100}, {100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, BecomingNotInteractableDuringThePressCancelsTheClick) {
    world.input().PointerDown(0, {100, 100});
    world.Step();
    // Interactability counts at the release too, not just when the press begins.
    button->SetInteractable(false);
    world.input().PointerUp(0, {100, 100});
    world.Step();
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, ChildGraphicsPressTheirButton) {
    RectTransform* icon = MakeElement(world, &button->sceneObject(), {0.5f, 0.5f}, {0, 0}, {20, 20});
    icon->sceneObject().AddComponent<Image>();
    // The icon is the topmost graphic at this point and has no button of its own; the search goes
    // up from it to the button it hangs under.
    EXPECT_EQ(events->ButtonAt({100, 100}), button);
    Tap({100, 100}, {100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PressShrinksTheButtonAndReleaseRestoresIt) {
    // A scale other than 1, to show that the press multiplies the button's own scale and the
    // release returns to 2, not to 1.
    button->node().SetLocalScale(2);
    world.input().PointerDown(0, {100, 100});
    world.Step(6);  // 0.1 s: longer than the press animation
    EXPECT_NEAR(button->node().localScale().x, 2 * button->pressedScale(), 1e-4f);
    // At double scale the button reaches up to y = 150, so 190 is clearly outside it.
    world.input().PointerMove(0, {100, 190});  // leaving the button releases the look
    world.Step(6);
    EXPECT_NEAR(button->node().localScale().x, 2.0f, 1e-4f);
    // Back on the button with the finger still down, it is pressed a second time; a rest scale
    // taken from the shrunken look would show up in the final check.
    world.input().PointerMove(0, {100, 100});
    world.Step(6);
    world.input().PointerUp(0, {100, 100});
    world.Step(6);
    EXPECT_NEAR(button->node().localScale().x, 2.0f, 1e-4f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ListenerMayDestroyTheButton) {
    // Added after the counting listener. The button is destroyed from inside its own click, so the
    // click must be able to finish, and the frames that follow must run without it.
    button->AddListener([this] { world.scene.Destroy(&button->sceneObject()); });
    Tap({100, 100}, {100, 100});
    EXPECT_EQ(clicks, 1);
    world.Step(2);
    EXPECT_FALSE(events->IsScreenPointOverUI({100, 100}));
}

}  // namespace
