// The pause, rating and quit popups on the fixed 1/60 s clock. The pause and rating popups run
// over the real game scene, wired into its game manager, so touches, replays and screen types
// are the game's own; the quit panel's two sequences are timed frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../scene/GamePlayWorld.h"
#include "../services/FakeServices.h"
#include "../services/ScopedSettings.h"
#include "ScreensTestWorld.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/app/TapTargets.h"
#include "game/foundation/Consts.h"
#include "game/foundation/PlayerSettings.h"
#include "game/match/PlayerInput.h"
#include "game/screens/GUIPausePopup.h"
#include "game/screens/GUIQuit.h"
#include "game/screens/GUIRating.h"
#include "game/screens/GUIRatingStarButton.h"
#include "game/sound/SoundManager.h"
#include "game/supply/BlockSpawner.h"
#include "game/ui/StoreLinks.h"

namespace {

using Quarn::BasePopup;
using Quarn::GUIRating;
using Quarn::ScreenType;
using Status = Quarn::BasePopup::StatusEnums;

// Searches depth first: a child is compared before its own subtree, and that subtree before the
// next sibling, so with repeated names the first in that order wins. The starting node itself is
// not compared. Returns null when no name matches.
engine::SceneObject* FindBelow(engine::Node& node, const std::string& name) {
    for (int i = 0; i < node.childCount(); ++i) {
        engine::SceneObject* child = node.GetChild(i)->sceneObject();
        if (child->name() == name) return child;
        if (engine::SceneObject* found = FindBelow(child->node(), name)) return found;
    }
    return nullptr;
}

// Taps the named button of `popup` as the event system would.
void Press(Quarn::BaseBehaviour& popup, const std::string& buttonName) {
    engine::SceneObject* object = FindBelow(popup.node(), buttonName);
    // A fatal assertion leaves this helper alone: a missing button fails the test, but the caller
    // still goes on to its next line.
    ASSERT_NE(object, nullptr) << buttonName;
    // The named object must itself carry the Button, because the component is used without a
    // check.
    object->GetComponent<engine::Button>()->Click();
}

// The click sounds `act` plays (the backend's log keeps only the latest plays, so it is
// cleared first).
int ClicksOf(engine::Scene& scene, const std::function<void()>& act) {
    // The log of plays belongs to the silent backend's own type, hence the cast. With another
    // backend it gives null, and the -1 returned below matches none of the counts expected in
    // these tests.
    auto* silent = dynamic_cast<engine::SilentAudioBackend*>(&scene.audio());
    if (!silent) {
        // ASSERT_ macros need a void function, so the failure is recorded and the function returns
        // by hand.
        ADD_FAILURE() << "no silent audio backend";
        return -1;
    }
    silent->ClearPlayed();
    act();
    const std::string click = Quarn::SoundManager::Instance()->m_ClickClip->name();
    int n = 0;
    // Plays are matched by clip name, so other sounds started by `act` do not count; each match
    // adds 1.
    for (const auto& record : silent->played()) n += record.clip == click;
    return n;
}

// --- the pause and rating popups in the game ---

class PopupsInPlay : public testing::Test {
protected:
    void SetUp() override {
        // Stored before the world is built on this store, so start-up already finds the tutorial
        // marked as shown.
        store.SetInt(Quarn::Consts::PREFS_SHOWN_TUTORIAL, 1);
        // Options() is virtual and SetUp runs on the finished object, so a derived fixture's
        // override takes effect here; called from this class's constructor it would not.
        world = std::make_unique<testing_support::GamePlayWorld>(store, 5, 1080, 1920, Options());
        // A fatal failure in SetUp makes gtest skip the test body, so the bodies can use the
        // popups without checking them again.
        ASSERT_GT(g().StepUntilPlaying(), 0);
        // The popups of the game scene, configured by its start-up.
        pause = gm().wiring().m_PausePopup;
        rating = gm().wiring().m_Rating;
        ASSERT_NE(pause, nullptr);
        ASSERT_NE(rating, nullptr);
        ASSERT_TRUE(pause->hasConfigured());
        ASSERT_TRUE(rating->hasConfigured());
        ASSERT_TRUE(gm().input()->canTouch());
    }
    // The hook through which a derived fixture changes how the game is started; the default is a
    // plain player's run.
    virtual Quarn::AppOptions Options() const { return {}; }
    testing_support::GamePlayWorld& g() { return *world; }
    engine::Scene& scene() { return g().w.scene; }
    Quarn::GameManager& gm() { return *g().gm(); }
    bool CanTouch() { return gm().input()->canTouch(); }
    // Steps the whole game, not just the popup, for the fade's length plus 0.05 s. Those three
    // extra frames let the fade's end be handled before the test reads the status.
    void Fade() { g().w.StepSeconds(BasePopup::ANIMATION_DURATION + 0.05f); }
    // One flag per star in the popup's own order, so index 0 is the first star and three chosen
    // stars read true, true, true, false, false.
    std::vector<bool> LitStars() const {
        std::vector<bool> lit;
        for (Quarn::GUIRatingStarButton* star : rating->_starButtons) lit.push_back(star->highlighted());
        return lit;
    }

    // Members are destroyed in reverse order, so the world goes first, while the store it was
    // built on and the scoped services and settings still exist. Keep `world` declared after them.
    testing_support::ScopedServices services;
    testing_support::ScopedSettings settings;  // the store and privacy addresses
    engine::MemoryPreferenceStore store;
    std::unique_ptr<testing_support::GamePlayWorld> world;
    // Borrowed from the scene through the game manager's wiring, so both popup pointers are good
    // just as long as `world` lives.
    Quarn::GUIPausePopup* pause = nullptr;
    GUIRating* rating = nullptr;
};

// Follows who holds the touches with two popups stacked. The rating popup opened from the pause
// popup must not give them back when it closes; the pause popup does so, and not at the tap but
// once its fade-out is over.
TEST_F(PopupsInPlay, PauseKeepsTouchesOffUntilItHasFadedOutAndRatingFromItLeavesThemOff) {
    gm().ShowPausePopup();
    EXPECT_EQ(pause->showRequests(), 1);
    EXPECT_FALSE(CanTouch());
    Fade();
    EXPECT_EQ(pause->pStatus(), Status::Shown);

    Press(*pause, "RatingButton");
    EXPECT_EQ(rating->showRequests(), 1);
    // The type records where the rating was opened from, and it decides whether closing it gives
    // touches back: FromPause does not, Normal does.
    EXPECT_EQ(rating->type(), GUIRating::Type::FromPause);
    Fade();
    Press(*rating, "LaterButton");
    Fade();
    EXPECT_EQ(rating->pStatus(), Status::Hided);
    EXPECT_FALSE(CanTouch()) << "the pause popup below is still open";

    Press(*pause, "ResumeButton");
    EXPECT_FALSE(CanTouch()) << "touches wait for the fade-out";
    Fade();
    EXPECT_EQ(pause->pStatus(), Status::Hided);
    EXPECT_TRUE(CanTouch());
}

TEST_F(PopupsInPlay, ThirdStarOnlyClosesAndTheNextOpeningLightsFiveStarsThatOpenTheStorePage) {
    const auto* fake = services.fake;
    rating->Show(GUIRating::Type::Normal);
    EXPECT_FALSE(CanTouch());
    EXPECT_EQ(LitStars(), std::vector<bool>(5, true));
    Fade();
    // Choosing star 3 lights stars 1 to 3 and puts out 4 and 5, which were lit by the opening.
    Press(*rating, "StarButton3");
    EXPECT_EQ(LitStars(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(rating->currentSelectedStar(), 3);
    // Calls the popup directly instead of tapping its button. With three stars chosen it closes,
    // opens no page and leaves the screen type at NORMAL.
    rating->Rate();
    Fade();
    EXPECT_EQ(rating->pStatus(), Status::Hided);
    EXPECT_TRUE(fake->openedUrls.empty());
    EXPECT_EQ(gm().screenType(), ScreenType::NORMAL);
    EXPECT_TRUE(CanTouch()) << "a Normal opening gives touches back";
    // Index 0 is the first star, so a press that was still obeyed would move the selection from 3
    // to 1.
    rating->_starButtons[0]->OnPressed();
    EXPECT_EQ(rating->currentSelectedStar(), 3) << "a hidden popup's stars do nothing";

    // Opens through the game manager this time, which takes the type as an int. The earlier choice
    // of three must not survive: all five stars are lit and selected again.
    gm().ShowRating(int(GUIRating::Type::Normal));
    EXPECT_EQ(LitStars(), std::vector<bool>(5, true));
    EXPECT_EQ(rating->currentSelectedStar(), 5);
    Fade();
    Press(*rating, "RateButton");
    // Five stars are selected without a tap on any star, so the opening choice alone is enough to
    // reach the store page.
    EXPECT_EQ(fake->openedUrls, std::vector<std::string>{"market://details?id=com.quarn.blocks"});
    // The screen type changes along with the page being opened, within the tap and before any
    // further frame.
    EXPECT_EQ(gm().screenType(), ScreenType::RATING);
    Fade();
    EXPECT_EQ(rating->pStatus(), Status::Hided);
}

TEST_F(PopupsInPlay, TheLineUnderTheStarsSaysHowManyAreChosen) {
    // Looks the text up again at each call, so it reads the line as it stands at that moment.
    auto hint = [&] { return FindBelow(rating->node(), "Hint")->GetComponent<engine::Text>()->text(); };
    rating->Show(GUIRating::Type::Normal);
    EXPECT_EQ(hint(), "5 stars. Tap a star to change.") << "all five open lit";
    Fade();
    Press(*rating, "StarButton3");
    EXPECT_EQ(hint(), "3 stars. Tap a star to change.");
    Press(*rating, "StarButton1");
    // One is the singular case, worded "star" and not "stars".
    EXPECT_EQ(hint(), "1 star. Tap a star to change.");
    Press(*rating, "LaterButton");
    Fade();
    // Reopened after one star was chosen, so the line has to be rewritten together with the stars,
    // not just when a star is tapped.
    rating->Show(GUIRating::Type::Normal);
    EXPECT_EQ(hint(), "5 stars. Tap a star to change.");
}

TEST_F(PopupsInPlay, RateAndLaterEachClickTwice) {
    for (const char* button : {"RateButton", "LaterButton"}) {
        SCOPED_TRACE(button);
        // Each pass opens the popup afresh, since the tap in the pass before closed it.
        // FromGameOver is the type under which closing leaves touches off.
        rating->Show(GUIRating::Type::FromGameOver);
        Fade();
        // No frame is stepped inside `act`, so both clicks must sound during the tap itself.
        EXPECT_EQ(ClicksOf(scene(), [&] { Press(*rating, button); }), 2);
        Fade();
        EXPECT_FALSE(CanTouch()) << "the game-over screen below keeps touches off";
    }
}

TEST_F(PopupsInPlay, SwitchingSoundClicksBeforeSwitchingAndShowsTheSwitchOnTheButton) {
    Quarn::SoundManager* sound = Quarn::SoundManager::Instance();
    gm().ShowPausePopup();
    // The expectations below start from sound being on, which this also confirms.
    EXPECT_EQ(pause->m_SoundImage->sprite(), pause->m_SoundOnSprite);
    Fade();
    struct Step {
        bool soundAfter;
        int clicks;  // heard: the click plays before the switch
    };
    // Starting from on, the first tap plays its click and then switches off, so one click is
    // heard. The second plays while the sound is still off, so none is logged, and then switches
    // on. Switching before clicking would turn the counts round to 0 and 1.
    for (Step s : {Step{false, 1}, Step{true, 0}}) {
        EXPECT_EQ(ClicksOf(scene(), [&] { Press(*pause, "SoundButton"); }), s.clicks);
        EXPECT_EQ(sound->IsSoundOn(), s.soundAfter);
        EXPECT_EQ(pause->m_SoundImage->sprite(), s.soundAfter ? pause->m_SoundOnSprite : pause->m_SoundOffSprite);
        EXPECT_EQ(pause->m_SoundFace->color(),
                  s.soundAfter ? engine::Color::White() : Quarn::GUIPausePopup::kSwitchedOffTint)
            << "a switch that is off looks off: greyed";
        // While off, the icon's alpha must be below 0.6. While on, the bound rises to 1.01 so that
        // a fully opaque 1 passes.
        EXPECT_LT(pause->m_SoundImage->color().a, s.soundAfter ? 1.01f : 0.6f);
        EXPECT_EQ(pause->m_MusicFace->color(), engine::Color::White()) << "the other switch keeps its look";
    }
    // Reopening reads the switch as it is now.
    sound->SwitchSound();
    // The loop ended with sound on, so the direct call above turned it off without a tap on the
    // button. Hiding and showing the popup makes it read the switch again, which is why the off
    // sprite and the tint are expected below.
    pause->Hide();
    Fade();
    gm().ShowPausePopup();
    EXPECT_EQ(pause->m_SoundImage->sprite(), pause->m_SoundOffSprite);
    EXPECT_EQ(pause->m_SoundFace->color(), Quarn::GUIPausePopup::kSwitchedOffTint);
}

TEST_F(PopupsInPlay, TheMusicButtonIsGreyedWhileTheMusicIsOff) {
    gm().ShowPausePopup();
    Fade();
    // The first tap has to turn the music off, so this relies on the music being on after
    // start-up.
    for (bool musicAfter : {false, true}) {
        Press(*pause, "MusicButton");
        EXPECT_EQ(Quarn::SoundManager::Instance()->IsMusicOn(), musicAfter);
        EXPECT_EQ(pause->m_MusicImage->sprite(), musicAfter ? pause->m_MusicOnSprite : pause->m_MusicOffSprite);
        EXPECT_EQ(pause->m_MusicFace->color(),
                  musicAfter ? engine::Color::White() : Quarn::GUIPausePopup::kSwitchedOffTint);
        // The sound button must stay white through both taps, since the two switches are drawn
        // independently.
        EXPECT_EQ(pause->m_SoundFace->color(), engine::Color::White());
    }
}

// A --debug run, whose pause popup has the preset replays.
class PopupsInDebugPlay : public PopupsInPlay {
protected:
    // Read by the base SetUp while it builds the world, so the game is in debug mode from its
    // start-up on.
    Quarn::AppOptions Options() const override {
        Quarn::AppOptions options;
        options.debug = true;
        return options;
    }
};

// The preset replays drop the match in play at one tap: only a debug run has them, on the popup
// and among the tap targets.
TEST_F(PopupsInPlay, APlayersPausePopupHasNoPresetReplays) {
    gm().ShowPausePopup();
    Fade();
    // Collected after the fade, with the popup fully open, so its buttons would be among the
    // targets if they existed.
    const std::vector<Quarn::TapTarget> targets = Quarn::FindTapTargets(scene());
    for (const char* name : {"ReplayVideo1Button", "ReplayVideo2Button", "ReplayVideo3Button"}) {
        EXPECT_EQ(FindBelow(pause->node(), name), nullptr) << name;
        EXPECT_EQ(Quarn::ChooseTapTarget(targets, name), nullptr) << name;
    }
    // The ordinary replay is found by the same search, so the nulls above do not come from
    // searching an empty popup.
    EXPECT_NE(FindBelow(pause->node(), "ReplayButton"), nullptr);
}

TEST_F(PopupsInDebugPlay, ADebugRunsPausePopupOffersThePresetReplays) {
    gm().ShowPausePopup();
    Fade();
    const std::vector<Quarn::TapTarget> targets = Quarn::FindTapTargets(scene());
    for (const char* name : {"ReplayVideo1Button", "ReplayVideo2Button", "ReplayVideo3Button"}) {
        const Quarn::TapTarget* target = Quarn::ChooseTapTarget(targets, name);
        // Fatal, because the next line reads through the pointer.
        ASSERT_NE(target, nullptr) << name;
        EXPECT_TRUE(target->interactive) << name;
    }
}

TEST_F(PopupsInDebugPlay, ReplayButtonsCloseAndRestartOnTheirBoard) {
    struct Case {
        const char* button;
        Quarn::PreloadGameType kind;
    };
    // The cases share one running game, so each starts from the board the previous one left.
    // CLASSIC follows VIDEO_2 so that a preset kind left over from the tap before would be
    // noticed.
    const Case cases[] = {{"ReplayVideo2Button", Quarn::PreloadGameType::VIDEO_2},
                          {"ReplayButton", Quarn::PreloadGameType::CLASSIC},
                          {"ReplayVideo1Button", Quarn::PreloadGameType::VIDEO_1},
                          {"ReplayVideo3Button", Quarn::PreloadGameType::VIDEO_3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        gm().ShowPausePopup();
        Fade();
        EXPECT_EQ(ClicksOf(scene(), [&] { Press(*pause, c.button); }), 1);
        // Read right after the tap with no frame in between: the popup has begun to close and the
        // game is already replaying, though neither has finished.
        EXPECT_EQ(pause->pStatus(), Status::Hiding);
        EXPECT_EQ(gm().pState(), Quarn::GameState::Replaying);
        EXPECT_EQ(gm().spawner()->preloadGameType(), c.kind);
        // The next pass needs a match in play before it can pause again, so the replay is run
        // through to that point.
        ASSERT_GT(g().StepUntilPlaying(), 0);
        // The popup's fade may outlast the restart, so it is given its full time before the final
        // status is read.
        Fade();
        EXPECT_EQ(pause->pStatus(), Status::Hided);
        EXPECT_TRUE(CanTouch());
    }
}

TEST_F(PopupsInPlay, PolicyAndLeaderboardRecordWhyFocusMayGoAndOnlyThePolicyOpensAPage) {
    struct Case {
        const char* button;
        ScreenType type;
        std::vector<std::string> urls;
    };
    // The leaderboard's empty list means that its tap opens no page, although it records a screen
    // type just as the policy does.
    const Case cases[] = {{"LeaderboardButton", ScreenType::LEADERBOARD, {}},
                          {"PolicyButton", ScreenType::POLICY, {"https://quarnblocks.example/privacy"}}};
    gm().ShowPausePopup();
    Fade();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The log gathers over the whole test, so it is emptied before each tap; a page opened in
        // one case would otherwise count in the next.
        services.fake->openedUrls.clear();
        gm().EndScreenTypeHolds();
        EXPECT_EQ(ClicksOf(scene(), [&] { Press(*pause, c.button); }), 1);
        EXPECT_EQ(gm().screenType(), c.type);
        EXPECT_EQ(services.fake->openedUrls, c.urls);
        EXPECT_EQ(pause->pStatus(), Status::Shown) << "the pause popup stays open";
    }
}

// --- the quit panel ---

TEST_F(PopupsInPlay, TheBackKeyClosesThePopupOnTopElseAsksWhetherToQuit) {
    auto* quit = scene().FindObjectOfType<Quarn::GUIQuit>();
    ASSERT_NE(quit, nullptr);
    // One press, then 1.5 s or 90 frames. The quit panel's own sequences are over by frame 61, so
    // its state has settled when it is read.
    auto back = [&] {
        g().w.input().PressBack();
        g().w.StepSeconds(1.5f);
    };
    // With no popup open the first press brings up the quit panel, and the second puts it away
    // again.
    back();
    EXPECT_EQ(quit->state(), Quarn::GUIQuit::State::SHOWING);
    back();
    EXPECT_EQ(quit->state(), Quarn::GUIQuit::State::HIDING);
    gm().ShowPausePopup();
    Fade();
    back();
    EXPECT_EQ(pause->pStatus(), BasePopup::StatusEnums::Hided);
    // Had the same press also reached the quit panel, the 1.5 s would have been enough for it to
    // be SHOWING.
    EXPECT_EQ(quit->state(), Quarn::GUIQuit::State::HIDING) << "one press closes one thing";
    EXPECT_TRUE(CanTouch());
    // The back key opens and closes the question but does not answer it, so after three presses no
    // quit has been asked for.
    EXPECT_FALSE(scene().quitRequested());
}

// A browser page cannot close itself (leaving through the history ends on a blank tab when the
// game was opened directly): there the back key's panel offers only to play on.
TEST(QuitPanel, AnAppThatCannotCloseItselfOffersOnlyToPlayOn) {
    for (bool canQuit : {true, false}) {
        SCOPED_TRACE(canQuit ? "can quit" : "cannot quit");
        // Each pass has its own store and game. The store is declared before the world built on it
        // and so is destroyed after it.
        engine::MemoryPreferenceStore store;
        store.SetInt(Quarn::Consts::PREFS_SHOWN_TUTORIAL, 1);
        Quarn::AppOptions options;
        options.canQuit = canQuit;
        testing_support::GamePlayWorld world(store, 5, 1080, 1920, options);
        ASSERT_GT(world.StepUntilPlaying(), 0);
        world.w.input().PressBack();
        world.w.StepSeconds(1.5f);
        auto* quit = world.w.scene.FindObjectOfType<Quarn::GUIQuit>();
        ASSERT_NE(quit, nullptr);
        ASSERT_EQ(quit->state(), Quarn::GUIQuit::State::SHOWING);
        const auto targets = Quarn::FindTapTargets(world.w.scene);
        const Quarn::TapTarget* quitButton = Quarn::ChooseTapTarget(targets, "QuitButton");
        // A button that is missing and one that is there but cannot be tapped both count as not
        // offered.
        EXPECT_EQ(quitButton != nullptr && quitButton->interactive, canQuit);
        engine::SceneObject* resume = FindBelow(quit->node(), "ResumeButton");
        ASSERT_NE(resume, nullptr);
        // Beside the quit button it rests 200 to the right of its anchor; alone it moves to 0.
        EXPECT_EQ(resume->GetComponent<engine::RectTransform>()->anchoredPosition().x, canQuit ? 200 : 0)
            << "alone, it sits in the middle";
        resume->GetComponent<engine::Button>()->Click();
        world.w.StepSeconds(1.5f);
        EXPECT_EQ(quit->state(), Quarn::GUIQuit::State::HIDING);
        EXPECT_FALSE(world.w.scene.quitRequested());
    }
}

// Runs the quit panel by itself, without a game around it, and counts frames from the moment a
// sequence starts. Call Restart straight after Show or Hide, then StepTo with rising frame
// numbers.
class GUIQuitTest : public testing::Test {
protected:
    void SetUp() override { quit = Quarn::GUIQuit::Create(w.world.scene); }
    float PanelX() const { return quit->m_ContainerRectTrans->anchoredPosition().x; }
    bool PanelActive() const { return quit->m_ContainerRectTrans->sceneObject().activeSelf(); }
    float ShadowAlpha() const { return quit->m_ShadowImage->alpha(); }
    // `button` is the index in the panel's array: 0 pops in first and goes last, 1 pops in last
    // and goes first.
    engine::Vec3 Scale(size_t button) const { return quit->m_ButtonTransArray[button]->node().localScale(); }
    // Steps to `frame` frames after the sequence began, keeping the panel's furthest right.
    void StepTo(int frame) {
        // The target is counted from the last Restart, not from the previous call: StepTo(36)
        // after StepTo(30) steps six frames. Asking for the same frame again steps none, so
        // several rows can look at one instant.
        for (; m_Frame < frame; ++m_Frame) {
            w.world.Step();
            // Sampled at each frame because the overshoot peaks between the frames listed in the
            // tables and would be missed there.
            maxPanelX = std::max(maxPanelX, PanelX());
        }
    }
    // Resets the counting alone; the panel and its tweens are left as they are.
    void Restart() {
        m_Frame = 0;
        // Far below any position the panel takes, so the first step replaces it.
        maxPanelX = -1e9f;
    }

    testing_support::ScreensTestWorld w{540, 960};
    Quarn::GUIQuit* quit = nullptr;
    float maxPanelX = -1e9f;

private:
    int m_Frame = 0;
};

// Button scales at frames of the sequence (1/60 s each); the table's times are multiples of 0.1 s.
struct ScaleAt {
    // Rows must be in rising order of frame, since StepTo cannot go back.
    int frame;
    size_t button;
    engine::Vec3 scale;
};

// Compares x and y and leaves z out. The tolerance of 0.02 is less than half the smallest gap
// between the tables' values, 0.75 and 0.8, so neighbouring poses cannot be confused.
void ExpectScale(engine::Vec3 actual, engine::Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.02f);
    EXPECT_NEAR(actual.y, expected.y, 0.02f);
}

TEST_F(GUIQuitTest, SlidesInOutBackThenPopsEachButtonInTurnAndIsShowingOnlyAtTheEnd) {
    ASSERT_EQ(quit->m_ButtonTransArray.size(), 2u);
    EXPECT_EQ(quit->state(), Quarn::GUIQuit::State::HIDING);
    EXPECT_FALSE(PanelActive());
    EXPECT_FALSE(quit->m_ShadowImage->enabled());

    // Show sets the starting pose at once, before any frame: the panel is active at -1000 and the
    // shadow is enabled but clear.
    quit->Show();
    EXPECT_TRUE(PanelActive());
    EXPECT_FLOAT_EQ(PanelX(), -1000);
    EXPECT_TRUE(quit->m_ShadowImage->enabled());
    EXPECT_FLOAT_EQ(ShadowAlpha(), 0);
    Restart();
    // The slide takes frames 0 to 30. Button 0 then has its poses at 36, 42 and 48, six frames or
    // 0.1 s apart. Button 1 is still at zero at 42 and has the same poses at 48, 54 and 60, so it
    // starts while button 0 is on its last stretch.
    const ScaleAt table[] = {
        {30, 0, {0, 0, 0}},         {30, 1, {0, 0, 0}},         {36, 0, {0.6f, 1.2f, 1}}, {42, 0, {1, 0.8f, 1}},
        {42, 1, {0, 0, 0}},         {48, 0, {0.75f, 0.75f, 1}}, {48, 1, {0.6f, 1.2f, 1}}, {54, 1, {1, 0.8f, 1}},
        {60, 1, {0.75f, 0.75f, 1}}, {60, 0, {0.75f, 0.75f, 1}},
    };
    for (const ScaleAt& s : table) {
        SCOPED_TRACE(s.frame);
        StepTo(s.frame);
        ExpectScale(Scale(s.button), s.scale);
        // The end of the slide, before any button has begun to grow. The furthest right is checked
        // here because the panel stays put afterwards.
        if (s.frame == 30) {
            EXPECT_NEAR(PanelX(), 0, 0.5f);
            EXPECT_NEAR(ShadowAlpha(), 0.7f, 0.01f);
            EXPECT_GT(maxPanelX, 1) << "out-back overshoots to the right before settling";
        }
        if (s.frame < 60) {
            EXPECT_EQ(quit->state(), Quarn::GUIQuit::State::HIDING);
        }
    }
    // One frame past the last pose. The state at frame 60 itself is left unchecked, so finishing
    // on either frame passes.
    StepTo(61);
    EXPECT_EQ(quit->state(), Quarn::GUIQuit::State::SHOWING);
}

TEST_F(GUIQuitTest, HidesTheLastButtonFirstThenSlidesAwayInBackAndPutsItselfAway) {
    quit->Show();
    // 72 frames, more than the 61 the opening needs, so Hide starts from a panel at rest.
    w.world.StepSeconds(1.2f);
    ASSERT_EQ(quit->state(), Quarn::GUIQuit::State::SHOWING);

    quit->Hide();
    EXPECT_FLOAT_EQ(PanelX(), 0);
    ExpectScale(Scale(0), {0.75f, 0.75f, 1});
    Restart();
    // The buttons go in the opposite order: button 1 has its poses at 6, 12 and 18, and button 0,
    // still at rest at 6, has them at 18, 24 and 30. Each passes through the same stretch and
    // squash as on the way in, but ends at zero.
    const ScaleAt table[] = {
        {6, 1, {0.6f, 1.2f, 1}},  {6, 0, {0.75f, 0.75f, 1}}, {12, 1, {1, 0.8f, 1}}, {18, 1, {0, 0, 0}},
        {18, 0, {0.6f, 1.2f, 1}}, {24, 0, {1, 0.8f, 1}},     {30, 0, {0, 0, 0}},
    };
    for (const ScaleAt& s : table) {
        SCOPED_TRACE(s.frame);
        StepTo(s.frame);
        ExpectScale(Scale(s.button), s.scale);
    }
    EXPECT_NEAR(PanelX(), 0, 0.5f) << "the panel waits for the buttons";
    EXPECT_NEAR(ShadowAlpha(), 0.7f, 0.01f);
    // The slide away starts at frame 30, so at 59 the panel is almost gone, yet it must still be
    // active and SHOWING.
    StepTo(59);
    EXPECT_GT(maxPanelX, 1) << "in-back first swings right";
    EXPECT_EQ(quit->state(), Quarn::GUIQuit::State::SHOWING);
    EXPECT_TRUE(PanelActive());
    StepTo(61);
    EXPECT_EQ(quit->state(), Quarn::GUIQuit::State::HIDING);
    // It rests where the next Show begins its slide.
    EXPECT_FLOAT_EQ(PanelX(), -1000);
    EXPECT_FALSE(PanelActive());
    EXPECT_FALSE(quit->m_ShadowImage->enabled());
}

TEST_F(GUIQuitTest, PlayOnHidesAndQuitAsksTheAppToClose) {
    quit->Show();
    w.world.StepSeconds(1.2f);
    Press(*quit, "ResumeButton");
    w.world.StepSeconds(1.2f);
    EXPECT_EQ(quit->state(), Quarn::GUIQuit::State::HIDING);
    // Checked before the second half, so the request seen at the end can only come from the quit
    // button.
    EXPECT_FALSE(w.world.scene.quitRequested());

    quit->Show();
    w.world.StepSeconds(1.2f);
    Press(*quit, "QuitButton");
    // No frame is stepped after the tap, so the request must be made within the click.
    EXPECT_TRUE(w.world.scene.quitRequested());
}

TEST_F(GUIQuitTest, WithReducedMotionItIsThereAndGoneAtOnce) {
    // Set before Show. No frame is stepped in this test, so Show and Hide must reach their end
    // states within the calls themselves.
    Quarn::PlayerSettings::SetReducedMotion(true);
    quit->Show();
    EXPECT_EQ(quit->state(), Quarn::GUIQuit::State::SHOWING);
    EXPECT_FLOAT_EQ(quit->m_ContainerRectTrans->anchoredPosition().x, 0);
    for (engine::RectTransform* button : quit->m_ButtonTransArray)
        EXPECT_FLOAT_EQ(button->node().localScale().x, Quarn::GUIQuit::kButtonRestScale);
    quit->Hide();
    EXPECT_EQ(quit->state(), Quarn::GUIQuit::State::HIDING);
    EXPECT_FALSE(quit->m_ShadowImage->enabled());
}

}  // namespace
