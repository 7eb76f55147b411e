/*
 * Feeds pointer, back-key and focus events to a test world, checks what each frame reports, and
 * then queries 2D colliders by point. Events given between steps become visible at the next Step,
 * so the order of events, steps and checks matters. An ended or canceled touch can still be read
 * for one frame and is gone after the step that follows.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/input/Collider2D.h"
#include "engine/input/Physics2D.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// A missing touch records a failure and then returns Canceled, so the test goes on without
// dereferencing null.
TouchPhase PhaseOf(TestWorld& w, int finger) {
    const Touch* t = w.input().FindTouch(finger);
    EXPECT_NE(t, nullptr);
    return t ? t->phase : TouchPhase::Canceled;
}

TEST(InputTest, PhasesFollowTheFingerFrameByFrame) {
    TestWorld w;
    w.input().PointerDown(0, {10, 10});
    w.Step();
    EXPECT_EQ(PhaseOf(w, 0), TouchPhase::Began);
    EXPECT_TRUE(w.input().GetMouseButtonDown(0));
    w.Step();
    EXPECT_EQ(PhaseOf(w, 0), TouchPhase::Stationary);
    w.input().PointerMove(0, {20, 15});
    w.Step();
    EXPECT_EQ(PhaseOf(w, 0), TouchPhase::Moved);
    // The delta is the new position minus the old one: (20, 15) - (10, 10).
    EXPECT_EQ(w.input().FindTouch(0)->deltaPosition, Vec2(10, 5));
    w.input().PointerUp(0, {21, 15});
    w.Step();
    EXPECT_EQ(PhaseOf(w, 0), TouchPhase::Ended);
    EXPECT_EQ(w.input().FindTouch(0)->position, Vec2(21, 15));
    w.Step();
    EXPECT_EQ(w.input().touchCount(), 0);
}

TEST(InputTest, PressAndReleaseInOneFrameStillShowBothPhases) {
    TestWorld w;
    w.input().PointerDown(0, {5, 5});
    // Both events arrive before any step. The release is held over to the second frame, so a quick
    // tap still shows Began first.
    w.input().PointerUp(0, {5, 5});
    w.Step();
    EXPECT_EQ(PhaseOf(w, 0), TouchPhase::Began);
    w.Step();
    EXPECT_EQ(PhaseOf(w, 0), TouchPhase::Ended);
}

TEST(InputTest, TheBackKeyCountsForExactlyOneFrame) {
    TestWorld w;
    w.input().PressBack();
    EXPECT_FALSE(w.input().backPressed()) << "not before the next frame";
    w.Step();
    EXPECT_TRUE(w.input().backPressed());
    w.Step();
    EXPECT_FALSE(w.input().backPressed());
}

TEST(InputTest, LostFocusCancelsHeldTouches) {
    TestWorld w;
    w.input().PointerDown(3, {5, 5});
    w.input().PointerDown(4, {9, 9});
    w.Step();
    EXPECT_EQ(w.input().touchCount(), 2);
    w.scene.Focus(false);
    w.Step();
    EXPECT_EQ(PhaseOf(w, 3), TouchPhase::Canceled);
    EXPECT_EQ(PhaseOf(w, 4), TouchPhase::Canceled);
    w.Step();
    EXPECT_EQ(w.input().touchCount(), 0);
}

TEST(Physics2DTest, PointQueryReturnsTheTaggedColliderUnderThePoint) {
    TestWorld w;
    auto* slot = w.Create("slot");
    slot->SetTag("Selection Area 1");
    slot->node().SetLocalPosition({-3, -7});
    // Scale 2 makes the 1 x 1 box 2 x 2 around (-3, -7): x from -4 to -2 and y from -8 to -6.
    slot->node().SetLocalScale(2);
    slot->AddComponent<BoxCollider2D>(Vec2{1, 1});
    auto* button = w.Create("button");
    button->SetTag("Pause Button");
    button->node().SetLocalPosition({4, 8});
    button->AddComponent<CircleCollider2D>(0.5f);

    EXPECT_EQ(w.scene.physics().OverlapPoint({-2.1f, -7.9f}).tag(), "Selection Area 1");  // inside the scaled box
    EXPECT_FALSE(w.scene.physics().OverlapPoint({-1.9f, -7}));
    // (0.3, 0.3) from the centre is a distance of about 0.42, within the radius 0.5; (0.4, 0.4) is
    // about 0.57.
    EXPECT_EQ(w.scene.physics().OverlapPoint({4.3f, 8.3f}).tag(), "Pause Button");
    EXPECT_FALSE(w.scene.physics().OverlapPoint({4.4f, 8.4f}));  // outside the circle, inside its box
    slot->SetActive(false);
    EXPECT_FALSE(w.scene.physics().OverlapPoint({-3, -7}));
}

}  // namespace
