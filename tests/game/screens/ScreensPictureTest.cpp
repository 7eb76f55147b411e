// The screens as the player sees them, rendered headless at 540 x 960: the header over the
// board, the loading screen at 60 %, a popup over the play screen and the three end-of-match
// screens (continue, game over, new best), and the pause, rating and quit popups. Set
// QUARN_SCREENS_PICTURES to a folder to keep the pictures (docs/screens-header.png and
// docs/screens-loading.png come from here).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/ArtBook.h"
#include "game/board/Board.h"
#include "game/board/GridElement.h"
#include "game/foundation/Consts.h"
#include "game/foundation/PrefsUtils.h"
#include "game/match/GameManager.h"
#include "game/match/ScoreController.h"
#include "game/screens/GUIContinue.h"
#include "game/screens/GUIGameOver.h"
#include "game/screens/GUIHighscore.h"
#include "game/screens/GUILoading.h"
#include "game/screens/GUIMenu.h"
#include "game/screens/GUIPausePopup.h"
#include "game/screens/GUIQuit.h"
#include "game/screens/GUIRating.h"
#include "game/screens/GUIRatingStarButton.h"
#include "game/screens/GUIToggle.h"
#include "game/screens/StretchSpriteRenderer.h"
#include "game/ui/BasePopup.h"
#include "game/ui/UiFactory.h"

namespace {

using testing_support::Rgba;

// World position given to the board in BuildPlayScreen; the tests that read the header use their
// own world coordinates, around y 7.75.
constexpr engine::Vec3 kBoardPosition{0, 1.05f, 0};

// Adds the three colour channels and leaves alpha out, so pixels of different hues can be compared
// by one number: (60, 80, 120) gives 260.
int Brightness(Rgba p) { return p.r + p.g + p.b; }

// Each test gets a fresh store and renderer. A test builds the play screen or a single screen,
// steps the world until the animation has settled, renders, and then reads single pixels. The
// thresholds are wide margins between colours rather than exact values, so small changes in the
// art pass.
class ScreensPicture : public testing::Test {
protected:
    void SetUp() override { Quarn::PrefsUtils::SetStore(&store); }
    void TearDown() override {
        // The scene shuts down while the store is still installed, so whatever it does on closing
        // can still reach the preferences. Only then is the pointer cleared, because the store
        // dies with this fixture object.
        f.world.scene.Shutdown();
        Quarn::PrefsUtils::SetStore(nullptr);
    }
    // Does nothing unless the environment variable is set. A picture that can't be written fails
    // the test but doesn't stop it, so the pixel checks still run.
    void Keep(const char* file) {
        if (const char* dir = std::getenv("QUARN_SCREENS_PICTURES")) {
            EXPECT_TRUE(f.renderer->Screenshot(std::string(dir) + "/" + file));
        }
    }
    // The play screen: backdrop, board with a few filled cells, and the header.
    Quarn::GUIMenu* BuildPlayScreen() {
        engine::SceneObject* background = f.world.Create("Background");
        background->AddComponent<engine::SpriteRenderer>(Quarn::ArtBook::Shared().Background())->SetSortingOrder(-100);
        background->AddComponent<Quarn::StretchSpriteRenderer>();
        auto* gm = f.world.Create("GameManager")->AddComponent<Quarn::GameManager>();
        // The colours are wired into the GameManager before the board is created and configured.
        gm->Wire({.m_GridElementTypeConfigures = &Quarn::ArtBook::Shared().Colours()});
        Quarn::Board* board = Quarn::Board::Create(f.world.scene, nullptr);
        board->node().SetPosition(kBoardPosition);
        board->Configure(nullptr);
        f.world.Step(11);
        // Ten cells in the two lowest rows use eight colours, so the picture shows each of them on
        // the board. Only the cell in column 5, the first Cyan one, is filled with the second
        // argument true.
        const struct {
            int x, y;
            Quarn::GridElementType type;
        } cells[] = {{0, 0, Quarn::GridElementType::Yellow}, {1, 0, Quarn::GridElementType::Yellow},
                     {2, 0, Quarn::GridElementType::Red},    {0, 1, Quarn::GridElementType::Purple},
                     {5, 0, Quarn::GridElementType::Cyan},   {6, 0, Quarn::GridElementType::Cyan},
                     {6, 1, Quarn::GridElementType::Green},  {9, 0, Quarn::GridElementType::Orange},
                     {9, 1, Quarn::GridElementType::Pink},   {8, 0, Quarn::GridElementType::Blue}};
        for (const auto& c : cells)
            board->GetElement(c.x, c.y)->FillWithData(&Quarn::ArtBook::Shared().Cell(c.type), c.x == 5, false);
        // The menu is handed back so that each test can put its own scores in the header.
        return Quarn::GUIMenu::Create(f.world.scene);
    }

    engine::MemoryPreferenceStore store;  // outlives the scene
    // Declared after the store, so it is destroyed first. The screen is half of the 1080 unit wide
    // canvas, so canvas offsets are halved to get pixels from the centre (270, 480), with y
    // growing upwards: an offset of -370 lands at 480 - 185 = 295.
    testing_support::RenderFixture f{540, 960, 10};
};

TEST_F(ScreensPicture, HeaderShowsTheScoreBigAndTheBestBesideItsCrown) {
    Quarn::GUIMenu* menu = BuildPlayScreen();
    Quarn::ScoreController* score = Quarn::ScoreController::Create(f.world.scene, nullptr, menu);
    // Both values are stored before LoadSavedData, which carries them from the preferences to the
    // header; set later, they would miss this load.
    Quarn::PrefsUtils::SetInt("prefs_last_score", 128);
    Quarn::PrefsUtils::SetInt("prefs_high_score", 2048);
    score->LoadSavedData();
    f.world.Step();
    f.Render();
    Keep("screens-header.png");

    EXPECT_EQ(menu->_scoreText->text(), "128");
    // Two points in the same column, at y 8.35 and y 6.55, lie inside and under the header band.
    // The check asks only for a difference, so the band may be lighter or darker than the
    // backdrop.
    const Rgba band = f.AtWorld({-2.5f, 7.75f + 0.6f});
    const Rgba below = f.AtWorld({-2.5f, 7.75f - 1.2f});
    EXPECT_NE(Brightness(band), Brightness(below)) << "the header band reads on the backdrop";
    const Rgba pause = f.AtWorld({4.45f + 0.22f, 7.75f});  // between the bars: the dark disc
    // The two samples are 0.1 world units apart, at x 4.67 and 4.57: the gap must be darker than
    // the bar next to it, which shows that the pause sign is drawn on its disc.
    EXPECT_LT(Brightness(pause), Brightness(f.AtWorld({4.45f + 0.12f, 7.75f})));
    EXPECT_GT(f.AtWorld({-4.4f, 7.75f}).r, 180) << "the crown is gold";
}

TEST_F(ScreensPicture, LoadingScreenAtSixtyPercent) {
    Quarn::GUILoading* loading = Quarn::GUILoading::Create(f.world.scene);
    loading->Show();
    loading->UpdateProgress(60, 0.5f);
    // The step is a little longer than the 0.5 given to UpdateProgress, so the bar has come to
    // rest at 60 before the picture is taken.
    f.world.StepSeconds(0.6f);
    f.Render();
    Keep("screens-loading.png");

    // The bar spans 720 of 1080 canvas units at 20 % height: gold up to 60 %, dark after.
    engine::Vec3 corners[4];
    // The corners serve directly as pixel positions for At. Corners 0 and 1 share the left edge,
    // so their mean y is the middle of the bar, and corner 2 is on the right edge.
    loading->m_ProgressImage->sceneObject().GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    const float y = (corners[0].y + corners[1].y) * 0.5f;
    const float left = corners[0].x, width = corners[2].x - corners[0].x;
    // The samples lie 20 % of the bar's width on either side of the 60 % edge. For a centred bar
    // 360 pixels wide from x 90, they are at 234 and 378 with the edge at 306, so rounding can't
    // move them across it.
    const Rgba filled = f.At(int(left + width * 0.4f), int(y));
    const Rgba empty = f.At(int(left + width * 0.8f), int(y));
    EXPECT_GT(filled.r, 200);
    EXPECT_GT(Brightness(filled), Brightness(empty) + 200);
}

TEST_F(ScreensPicture, PopupDimsThePlayScreenUnderARoundedPanel) {
    Quarn::GUIMenu* menu = BuildPlayScreen();
    menu->UpdateScore(128, 2048, true);
    f.world.Step();
    f.Render();
    // Read before the popup exists, at a point far below the panel, so the later reading of the
    // same pixel differs only by the dimming.
    const Rgba before = f.At(270, 60);

    auto* popup = Quarn::BasePopup::Create(f.world.scene, "PausePopup", {860, 640});
    engine::Node& contents = *popup->node().Find("Contents");
    engine::RectTransform* title =
        Quarn::UiFactory::MakeElement(f.world.scene, contents, "Title", {0.5f, 1}, {0, -100}, {700, 120});
    Quarn::UiFactory::AddLabel(*title, "Paused", 96);
    // The rows are 170 units apart, at y 40 and y -130. The first toggle is configured with true
    // and the second with false, so one picture shows both states.
    for (int i = 0; i < 2; ++i) {
        engine::RectTransform* caption = Quarn::UiFactory::MakeElement(f.world.scene, contents, "Caption", {0.5f, 0.5f},
                                                                       {-150, 40.0f - i * 170}, {320, 90});
        Quarn::UiFactory::AddLabel(*caption, i == 0 ? "Sound" : "Music", 60)->SetAlignment(engine::TextAlign::Left);
        Quarn::GUIToggle::Create(f.world.scene, contents, {130, 40.0f - i * 170})->Configure(i == 0);
    }
    popup->Configure();
    popup->Show();
    f.world.StepSeconds(0.25f);
    f.Render();
    Keep("screens-popup.png");

    const Rgba dimmed = f.At(270, 60);
    // A backdrop at 22 % stays under a third with room to spare: 300 would become 66, and 66 * 3 =
    // 198 is still below 300.
    EXPECT_LT(Brightness(dimmed) * 3, Brightness(before)) << "the backdrop dims to 22 %";
    const Rgba panel = f.At(270, 480);
    EXPECT_GT(panel.b, panel.r) << "the panel is the game's blue";
    EXPECT_GT(Brightness(panel), Brightness(dimmed) * 2);
}

// --- the end-of-match screens over the play screen ---

TEST_F(ScreensPicture, ContinueOffersTheVideoOverTheDimmedBoard) {
    BuildPlayScreen()->UpdateScore(1234, 2048, true);
    Quarn::GUIContinue* screen = Quarn::GUIContinue::Create(f.world.scene);
    screen->Configure();
    screen->Show(1234, nullptr);
    // This time and the count of 6 checked below belong together; a different step may leave
    // another number on the screen.
    f.world.StepSeconds(2.5f);
    f.Render();
    Keep("screens-continue.png");

    EXPECT_EQ(screen->m_TimeCountText->text(), "6");
    const Rgba corner = f.At(20, 20);
    EXPECT_LT(Brightness(corner), 200) << "the backdrop dims the play screen";
    // The offsets -20 and -330 add up to -350 canvas units, or -175 pixels, and 25 more lead below
    // the button's middle: the sample is at (150, 280).
    const Rgba button = f.At(270 - 120, 480 + (-20 - 330) / 2 - 25);  // the green button's lower body
    EXPECT_GT(button.g, button.r + 40);
    EXPECT_GT(button.g, button.b);
}

TEST_F(ScreensPicture, GameOverShowsTheFinalScoreAndTheButtons) {
    BuildPlayScreen()->UpdateScore(1234, 2048, true);
    Quarn::GUIGameOver* screen = Quarn::GUIGameOver::Create(f.world.scene);
    screen->Configure();
    screen->Show(1234, 2048);
    f.world.StepSeconds(2.5f);
    f.Render();
    Keep("screens-game-over.png");

    EXPECT_EQ(screen->m_CurrentScoreText->text(), "1234");
    // The replay sample is at (420, 265) and the rating sample at (270, 125), each 30 pixels below
    // its button's centre line.
    const Rgba replay = f.At(270 + 150, 480 - 370 / 2 - 30);
    EXPECT_GT(replay.g, replay.r + 40) << "the replay button is green";
    const Rgba rating = f.At(270, 480 - 650 / 2 - 30);
    EXPECT_GT(rating.r, rating.b + 60) << "the rating button is orange";
}

TEST_F(ScreensPicture, NewBestCelebrationHasTheTrophyTitleAndFireworks) {
    BuildPlayScreen()->UpdateScore(2048, 2048, true);
    Quarn::GUIHighscore* screen = Quarn::GUIHighscore::Create(f.world.scene);
    screen->Show(nullptr);
    f.world.StepSeconds(1.1f);
    f.Render();
    Keep("screens-new-best.png");

    const Rgba cup = f.At(270, 480 + 125 + 20);
    // Red alone would also be high on a white pixel; the second check, red well above blue, is
    // what tells gold from white.
    EXPECT_GT(cup.r, 180) << "the trophy is gold";
    EXPECT_GT(cup.r, cup.b + 60);
}

// --- the pause, rating and quit popups over the play screen ---

TEST_F(ScreensPicture, PausePopupLeadsWithResumeAndShowsTheSoundSwitchOff) {
    BuildPlayScreen()->UpdateScore(128, 2048, true);
    // The switch is stored as off before the popup is created, configured and shown, so the popup
    // has to take its sprite from the preference.
    Quarn::PrefsUtils::SetBool(Quarn::Consts::PREFS_SOUND_SWITCH, false);
    Quarn::GUIPausePopup* popup = Quarn::GUIPausePopup::Create(f.world.scene);
    popup->Configure();
    popup->Show();
    f.world.StepSeconds(0.3f);
    f.Render();
    Keep("screens-pause.png");

    EXPECT_EQ(popup->m_SoundImage->sprite(), popup->m_SoundOffSprite);
    // Resume is sampled at (420, 610) and replay at (420, 505), so the green button must stand
    // above the blue one.
    const Rgba resume = f.At(270 + 150, 480 + 320 / 2 - 30);
    EXPECT_GT(resume.g, resume.r + 40) << "the resume button is green";
    const Rgba replay = f.At(270 + 150, 480 + 100 / 2 - 25);
    EXPECT_GT(replay.b, replay.r + 60) << "the replay button is blue";
}

TEST_F(ScreensPicture, RatingPopupLightsTheChosenStarsOverTheGameOverScreen) {
    BuildPlayScreen()->UpdateScore(1234, 2048, true);
    Quarn::GUIGameOver* gameOver = Quarn::GUIGameOver::Create(f.world.scene);
    gameOver->Configure();
    gameOver->Show(1234, 2048);
    Quarn::GUIRating* popup = Quarn::GUIRating::Create(f.world.scene);
    popup->Configure();
    popup->Show(Quarn::GUIRating::Type::FromGameOver);
    f.world.StepSeconds(0.3f);
    // The index counts from zero, so pressing button 3 chooses four stars. The popup gets 0.3 s to
    // open before the press.
    popup->_starButtons[3]->OnPressed();
    f.world.StepSeconds(2.5f);
    f.Render();
    Keep("screens-rating.png");

    EXPECT_EQ(popup->currentSelectedStar(), 4);
    const int starY = 480 + 80 / 2;
    // Stars are 170 units, or 85 pixels, apart around x 270. The fourth is at 355 and the fifth at
    // 440, so the two samples sit on either side of the line between lit and unlit.
    const Rgba lit = f.At(270 + 170 / 2, starY), unlit = f.At(270 + 2 * 170 / 2, starY);
    EXPECT_GT(lit.r, 200) << "a lit star is gold";
    EXPECT_GT(unlit.b, unlit.r + 40) << "an unlit star is a dark hollow";
}

TEST_F(ScreensPicture, QuitPanelAsksWithItsTwoButtons) {
    BuildPlayScreen()->UpdateScore(128, 2048, true);
    Quarn::GUIQuit* quit = Quarn::GUIQuit::Create(f.world.scene);
    quit->Show();
    // The state and the pixels are both checked after this step, when the panel must have reached
    // SHOWING. The play-on button is then sampled at (370, 400).
    f.world.StepSeconds(1.2f);
    f.Render();
    Keep("screens-quit.png");

    EXPECT_EQ(quit->state(), Quarn::GUIQuit::State::SHOWING);
    const Rgba play = f.At(270 + 100, 480 - 120 / 2 - 20);
    EXPECT_GT(play.g, play.r + 40) << "the play-on button is green";
}

}  // namespace
