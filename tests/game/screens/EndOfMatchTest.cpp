// The end of a match in the real game scene, on the fixed clock: the new-best celebration
// hands over to the game-over screen with the board kept dim throughout (no bright flash in
// between), and the back key's quit panel says truthfully what leaving keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "../scene/GamePlayWorld.h"
#include "../services/FakeServices.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/foundation/Consts.h"
#include "game/screens/GUIGameOver.h"
#include "game/screens/GUIHighscore.h"
#include "game/screens/GUIQuit.h"

namespace {

using Quarn::Consts;

class EndOfMatch : public testing::Test {
protected:
    void SetUp() override {
        // A returning player whose best is 0: losing at once ties it, which is a new best.
        store.SetInt(Consts::PREFS_SHOWN_TUTORIAL, 1);
        store.SetInt(Consts::PREFS_HIGH_SCORE, 0);
        world = std::make_unique<testing_support::GamePlayWorld>(store, 5);
        ASSERT_GT(world->StepUntilPlaying(), 0);
        celebration = world->w.scene.FindObjectOfType<Quarn::GUIHighscore>();
        gameOver = world->w.scene.FindObjectOfType<Quarn::GUIGameOver>();
        quit = world->w.scene.FindObjectOfType<Quarn::GUIQuit>();
        ASSERT_TRUE(celebration && gameOver && quit);
    }
    // How much of the board's light the end-of-match backdrops hold back, 0 to 1.
    float Dim() const {
        float through = 1;
        auto holdBack = [&](const engine::Canvas* canvas, const engine::Image* image) {
            if (canvas && canvas->enabled() && image && image->enabled()) through *= 1 - image->color().a;
        };
        holdBack(celebration->m_Canvas, celebration->m_ShadowImage);
        holdBack(gameOver->m_Canvas, gameOver->m_ShadowImage);
        return 1 - through;
    }
    bool GameOverShown() const { return gameOver->animatorState() == Quarn::GUIGameOver::kShowState; }
    std::string QuitHint() {
        engine::Node* hint = quit->node().Find("Contents");
        hint = hint ? hint->Find("Hint") : nullptr;
        return hint ? hint->sceneObject()->GetComponent<engine::Text>()->text() : "(no hint)";
    }

    testing_support::ScopedServices services;
    engine::MemoryPreferenceStore store;
    std::unique_ptr<testing_support::GamePlayWorld> world;
    Quarn::GUIHighscore* celebration = nullptr;
    Quarn::GUIGameOver* gameOver = nullptr;
    Quarn::GUIQuit* quit = nullptr;
};

TEST_F(EndOfMatch, TheCelebrationHandsOverToTheGameOverScreenWithoutAFlash) {
    world->gm()->Lose();
    int frame = 0;
    for (; frame < 60 * 15 && !celebration->isCelebrating(); ++frame) world->w.Step();
    ASSERT_TRUE(celebration->isCelebrating());

    // From the moment the board is dimmed as the game-over screen dims it, it stays so: through
    // the celebration, its exit, the handover and the game-over screen's entrance.
    const float rest = Quarn::GUIGameOver::kShadowAlpha;
    bool dimmed = false;
    float least = 1;
    int leastFrame = -1, shownFrames = 0;
    for (int i = 0; i < 60 * 8 && shownFrames < 40; ++i) {
        world->w.Step();
        const float dim = Dim();
        dimmed = dimmed || dim >= rest - 1e-3f;
        if (dimmed && dim < least) {
            least = dim;
            leastFrame = i;
        }
        if (GameOverShown()) ++shownFrames;
    }
    ASSERT_TRUE(GameOverShown());
    ASSERT_TRUE(dimmed);
    EXPECT_GE(least, rest - 1e-3f) << "the board brightened " << leastFrame << " frames into the celebration";
    EXPECT_FALSE(celebration->m_Canvas->enabled()) << "the celebration put itself away";
    EXPECT_NEAR(gameOver->m_ShadowImage->color().a, rest, 1e-4f);
}

TEST_F(EndOfMatch, TheQuitPanelSaysWhatLeavingKeeps) {
    world->w.input().PressBack();
    world->w.Step();
    ASSERT_EQ(quit->state(), Quarn::GUIQuit::State::HIDING);  // sliding in
    EXPECT_EQ(QuitHint(), Quarn::GUIQuit::kBoardKeptHint) << "a match in play is saved on the way out";
    world->w.StepSeconds(2);
    world->w.input().PressBack();  // away again
    world->w.StepSeconds(2);

    world->gm()->Lose();
    for (int i = 0; i < 60 * 15 && !GameOverShown(); ++i) world->w.Step();
    ASSERT_TRUE(GameOverShown());
    world->w.input().PressBack();
    world->w.Step();
    EXPECT_EQ(QuitHint(), Quarn::GUIQuit::kBestKeptHint) << "the lost board is gone";
    EXPECT_EQ(store.GetString(Consts::PREFS_BOARD_SAVED_DATA, "x"), "");
}

}  // namespace
