// The small screens and widgets: the loading bar's fill tween and its id, the waiting
// overlay's real-time text and single routine, the on/off switch's labels and knob, the
// start-up fade, and the two remembered anchors of a sliding element.
#include <gtest/gtest.h>

#include "../scene/GamePlayWorld.h"
#include "../services/FakeServices.h"
#include "ScreensTestWorld.h"
#include "engine/render/Text.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/GUILoading.h"
#include "game/screens/GUIMovementItem.h"
#include "game/screens/GUIToggle.h"
#include "game/screens/GUITransition.h"
#include "game/screens/GUIWaitingScreen.h"
#include "game/ui/UiFactory.h"

namespace {

using testing_support::ScreensTestWorld;

TEST(GUILoading, ShowEmptiesTheBarAndProgressTweensFromWhereItStands) {
    ScreensTestWorld w(540, 960);
    Quarn::GUILoading* loading = Quarn::GUILoading::Create(w.world.scene);
    engine::Canvas* canvas = loading->m_Canvas;
    EXPECT_FALSE(canvas->enabled());
    loading->Show();
    EXPECT_TRUE(canvas->enabled());
    EXPECT_EQ(loading->m_ProgressImage->fillAmount(), 0);

    // Takes a percentage and a duration in seconds: 100 over 8 s is still under way after 2 s,
    // hence a range and not an exact fill.
    loading->UpdateProgress(100, 8);
    w.world.StepSeconds(2);
    const float crept = loading->m_ProgressImage->fillAmount();
    EXPECT_GT(crept, 0.1f);
    EXPECT_LT(crept, 1);

    // The newer report replaces the creeping one and completes in its own time.
    bool done = false;
    loading->UpdateProgress(100, 1, [&] { done = true; });
    // Exactly one tween carries the id, so the second report took the place of the first instead
    // of running beside it.
    EXPECT_EQ(w.world.scene.tweens().Kill(Quarn::GUILoading::kTweenId, false), 1);
    loading->UpdateProgress(60, 1, [&] { done = true; });
    w.world.Step();
    // One frame into the new tween the bar has not dropped back: it starts from the fill already
    // reached, not from empty.
    EXPECT_GE(loading->m_ProgressImage->fillAmount(), crept - 1e-4f);
    // A little more than the 1 s asked for, so the tween has ended; 60 percent is a fill of 0.6.
    w.world.StepSeconds(1.05f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(loading->m_ProgressImage->fillAmount(), 0.6f);
    loading->Hide();
    EXPECT_FALSE(canvas->enabled());
}

// Start-up waits for the bar to fill; a screen without its bar must not keep the game waiting.
TEST(GUILoading, WithoutItsProgressImageStartUpStillFinishes) {
    testing_support::ScopedServices services;
    engine::MemoryPreferenceStore store;
    testing_support::GamePlayWorld g(store, 5);
    g.w.Step(2);  // the second frame loads the game scene (the first shows the loading screen)
    ASSERT_NE(g.gm(), nullptr);
    Quarn::GUILoading* loading = g.gm()->wiring().m_Loading;
    ASSERT_NE(loading, nullptr);
    // Taken away after the game scene has loaded but before start-up is over, so the waiting part
    // of start-up runs without a bar.
    loading->m_ProgressImage = nullptr;
    EXPECT_GT(g.StepUntilPlaying(), 0);

    // With no image there is nothing to tween, so the callback runs inside the call, before any
    // frame.
    bool done = false;
    loading->UpdateProgress(100, 1, [&] { done = true; });
    EXPECT_TRUE(done) << "completes at once";
}

class GUIWaitingScreenTest : public testing::Test {
protected:
    void SetUp() override { screen = Quarn::GUIWaitingScreen::Create(w.world.scene); }
    // Returns the live string by reference, so each call shows the text as it is now.
    const std::string& Text() const { return screen->_text->text(); }

    ScreensTestWorld w{540, 960};
    Quarn::GUIWaitingScreen* screen = nullptr;
};

TEST_F(GUIWaitingScreenTest, TextGrowsADotEveryRealSecondEvenWhenTheGameIsStopped) {
    EXPECT_FALSE(screen->_canvas->enabled());
    screen->Show();
    EXPECT_TRUE(screen->_canvas->enabled());
    EXPECT_TRUE(screen->m_Raycaster->enabled());
    // Stops game time; the text must go on growing, so its wait has to run on real time.
    w.world.scene.time().SetTimeScale(0);
    EXPECT_EQ(Text(), "loading.");
    // After three dots the text goes back to one. The extra frame in each pass carries the clock
    // past the whole second, and the four of them add up to under 0.07 s, too little to skip a
    // text.
    for (const char* expected : {"loading..", "loading...", "loading.", "loading.."}) {
        w.world.StepSeconds(1);
        w.world.Step();
        EXPECT_EQ(Text(), expected);
    }
    screen->Hide();
    EXPECT_FALSE(screen->isTextRoutineRunning());
    EXPECT_FALSE(screen->_canvas->enabled());
    EXPECT_FALSE(screen->m_Raycaster->enabled());
}

TEST_F(GUIWaitingScreenTest, ShowingTwiceKeepsOneRoutineRestartedFromTheStart) {
    // Other routines may already be running in the scene, so the count is compared with this
    // starting value.
    const size_t before = w.world.scene.routines().runningCount();
    screen->Show();
    w.world.StepSeconds(0.5f);
    screen->Show();
    EXPECT_EQ(w.world.scene.routines().runningCount(), before + 1);
    w.world.StepSeconds(0.6f);  // 1.1 s after the first Show, 0.6 s after the second
    // A first routine left running would have added its dot at 1 s, so a single dot shows that the
    // wait began again.
    EXPECT_EQ(Text(), "loading.");
    // Now 1.1 s after the second Show, so the restarted routine has added its first dot.
    w.world.StepSeconds(0.5f);
    EXPECT_EQ(Text(), "loading..");
}

class GUIToggleTest : public testing::Test {
protected:
    void SetUp() override {
        engine::SceneObject* canvas = Quarn::UiFactory::MakeCanvas(w.world.scene, "Canvas", 0, true);
        toggle = Quarn::GUIToggle::Create(w.world.scene, canvas->node(), {0, 0}, {150, 44});
    }
    // The knob's resting places are 70 on either side of its anchor: right for on, left for off.
    float KnobX() const { return toggle->m_KnotRectTrans->anchoredPosition().x; }

    ScreensTestWorld w{540, 960};
    Quarn::GUIToggle* toggle = nullptr;
};

TEST_F(GUIToggleTest, ConfigureSetsTheStateAtOnce) {
    struct Case {
        bool on;
        const char* label;
        float knobX, onAlpha;
    };
    // No frame is stepped, so Configure must set the label, knob, colours and both alphas itself.
    // The two knob images are complementary: one is opaque where the other is clear.
    for (Case c : {Case{true, "On", 70, 1}, Case{false, "OFF", -70, 0}}) {
        toggle->Configure(c.on);
        EXPECT_EQ(toggle->m_InfoText->text(), c.label);
        EXPECT_FLOAT_EQ(KnobX(), c.knobX);
        EXPECT_FLOAT_EQ(toggle->m_OnKnotImage->alpha(), c.onAlpha);
        EXPECT_FLOAT_EQ(toggle->m_OffKnotImage->alpha(), 1 - c.onAlpha);
        EXPECT_EQ(toggle->m_InfoText->color(), c.on ? toggle->m_OnColor : toggle->m_OffColor);
    }
}

TEST_F(GUIToggleTest, AnimationsSlideAndCrossfadeOverTheirDuration) {
    toggle->Configure(false);
    toggle->AnimateOn();
    EXPECT_EQ(toggle->m_InfoText->text(), "ON");
    // Six frames, 0.1 s, catch the knob between its ends. Seven more make 13, about 0.22 s, by
    // which time the slide and the crossfade are over.
    w.world.Step(6);
    EXPECT_GT(KnobX(), -70);
    EXPECT_LT(KnobX(), 70);
    w.world.Step(7);
    EXPECT_FLOAT_EQ(KnobX(), 70);
    EXPECT_FLOAT_EQ(toggle->m_OnKnotImage->alpha(), 1);
    EXPECT_FLOAT_EQ(toggle->m_OffKnotImage->alpha(), 0);
    EXPECT_EQ(toggle->m_InfoText->color(), toggle->m_OnColor);

    toggle->AnimateOff();
    EXPECT_EQ(toggle->m_InfoText->text(), "OFF");
    // The label changes at once but the crossfade has yet to start, so the on image is still
    // opaque.
    EXPECT_FLOAT_EQ(toggle->m_OnKnotImage->alpha(), 1);
    w.world.Step(13);
    EXPECT_FLOAT_EQ(KnobX(), -70);
    EXPECT_FLOAT_EQ(toggle->m_OnKnotImage->alpha(), 0);
    EXPECT_EQ(toggle->m_InfoText->color(), toggle->m_OffColor);
}

TEST(GUITransition, FadesToBlackAndBackThenTurnsItselfOff) {
    ScreensTestWorld w(540, 960);
    Quarn::GUITransition* fade = Quarn::GUITransition::Create(w.world.scene);
    engine::Image* image = fade->m_ShadowImage;
    EXPECT_FALSE(image->enabled());
    EXPECT_EQ(image->color(), (engine::Color{0, 0, 0, 0}));
    int shown = 0, hidden = 0;
    fade->Show([&] { ++shown; });
    EXPECT_TRUE(image->enabled());
    // 13 frames are just over 0.2 s, enough for the fade to end and report back once.
    w.world.Step(13);
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(image->alpha(), 1);
    fade->Hide([&] {
        ++hidden;
        EXPECT_TRUE(image->enabled()) << "the callback runs before the image goes off";
    });
    w.world.Step(13);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(image->enabled());

    // Hiding mid-way through a fade to black tells the waiting caller at once, and only once.
    fade->Show([&] { ++shown; });
    // Five frames leave the fade unfinished, so its callback has not yet run.
    w.world.Step(5);
    fade->Hide([&] { ++hidden; });
    // Read straight after Hide: the interrupted Show's callback ran inside that call. The next 13
    // frames must not run it a second time.
    EXPECT_EQ(shown, 2);
    w.world.Step(13);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(hidden, 2);
    EXPECT_FALSE(image->enabled());
}

TEST(GUIMovementItem, RemembersAndRestoresBothAnchors) {
    ScreensTestWorld w(540, 960);
    engine::SceneObject* canvas = Quarn::UiFactory::MakeCanvas(w.world.scene, "Canvas", 0, true);
    engine::RectTransform* rect =
        Quarn::UiFactory::MakeElement(w.world.scene, canvas->node(), "Item", {0.5f, 0.5f}, {10, 20}, {50, 50});
    auto* item = rect->sceneObject().AddComponent<Quarn::GUIMovementItem>();
    ASSERT_EQ(item->rectTrans(), rect);
    // Each Set call copies the rect's present position, so the rect has to be moved between the
    // two; otherwise both anchors would be the same.
    item->SetOriginalAnchorFromCurrentAnchor();
    rect->SetAnchoredPosition({-300, 40});
    item->SetTargetAnchorFromCurrentAnchor();
    // Writes the stored original back to the rect; the stored target is untouched, as the next
    // apply shows.
    item->ApplyOriginalAnchorFromCurrentAnchor();
    EXPECT_EQ(rect->anchoredPosition(), (engine::Vec2{10, 20}));
    item->ApplyTargetAnchorFromCurrentAnchor();
    EXPECT_EQ(rect->anchoredPosition(), (engine::Vec2{-300, 40}));
    // Saving the target and applying both anchors has left the remembered original as it was.
    EXPECT_EQ(item->originalAnchorPosition(), (engine::Vec2{10, 20}));
}

}  // namespace
