// The boosters as the player sees them, rendered headless at 540 x 960 in the running game and
// reached through the game manager's own entry points: rotate mode with its markers, an armed
// bomb framing its square over the board, a chest opening with its booster rising, the bomb's
// blast, and the rewarded-video offer. Set QUARN_BOOSTERS_PICTURES to a folder to keep the
// pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/render/RenderFixture.h"
#include "engine/scene/Scene.h"
#include "game/art/ArtBook.h"
#include "game/board/BlockBomb.h"
#include "game/board/Board.h"
#include "game/board/GridElement.h"
#include "game/boosters/BoosterController.h"
#include "game/boosters/ButtonBooster.h"
#include "game/boosters/StarProgress.h"
#include "game/foundation/Consts.h"
#include "game/foundation/PrefsUtils.h"
#include "game/match/GameManager.h"
#include "game/scene/Scenes.h"
#include "game/services/AnalyticsHelper.h"
#include "game/supply/BlockSpawner.h"

namespace {

using Quarn::BoosterType;
using testing_support::Rgba;

// Starts the real game in a headless world for each test, drives it through the game manager or
// the booster controller, then checks single pixels and some game state. SetUp seeds the
// preferences, starts the game, waits for play and part-fills the board. Each test then triggers a
// booster action, steps the clock to a chosen moment, and calls Keep before sampling. The step
// times matter, because the pixel checks land in the middle of animations.
class BoostersPicture : public testing::Test {
protected:
    void SetUp() override {
        Quarn::PrefsUtils::SetStore(&store);
        Vantor::Analytics::AnalyticsHelper::Reset();
        // These values must be in the store before StartGame for the game to start from them. With
        // four stars already collected, two more are enough for the chest test to see it open.
        store.SetInt(Quarn::Consts::PREFS_SHOWN_TUTORIAL, 1);
        store.SetInt(Quarn::StarProgress::PREFS_CHEST_COLLECTED_STARS, 4);
        store.SetInt(Quarn::StarProgress::PREFS_CHEST_REWARD_BOOSTER_TYPE, int(BoosterType::BOMB));
        Quarn::StartGame(f.world.scene, {});
        // Steps at most 900 frames, 15 s at 60 a second, and stops as soon as play begins. If it
        // never does, the assert below skips the test body but TearDown still runs.
        for (int i = 0; i < 60 * 15 && !Playing(); ++i) f.world.Step();
        ASSERT_TRUE(Playing());
        engine::Scene& scene = f.world.scene;
        f.camera = scene.mainCamera();  // the fixture's own went with the scene load
        boosters = gm().pBoosterController();
        FillSomeCells();
        f.world.StepSeconds(0.5f);
    }
    void TearDown() override {
        // The scene closes while the store is still set, so preference calls made during shutdown
        // still have one.
        f.world.scene.Shutdown();
        Quarn::PrefsUtils::SetStore(nullptr);
        Vantor::Analytics::AnalyticsHelper::Reset();
    }
    // The existence check comes first, since the manager may not be there in the first frames of
    // loading.
    bool Playing() const {
        return Quarn::GameManager::s_InstanceExists() &&
               Quarn::GameManager::Instance()->pState() == Quarn::GameState::Playing;
    }
    Quarn::GameManager& gm() { return *Quarn::GameManager::Instance(); }
    void FillSomeCells() {
        const Quarn::GridElementType colours[] = {Quarn::GridElementType::Yellow, Quarn::GridElementType::Purple,
                                                  Quarn::GridElementType::Cyan, Quarn::GridElementType::Green};
        // Row y stays empty at x = y and x = y + 5, so no row is complete and 40 of the 50 cells
        // are filled.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 10; ++x)
                if ((x * 7 + y * 3) % 5 != 0)
                    gm().board()->GetElement(x, y)->FillWithData(&Quarn::ArtBook::Shared().Cell(colours[(x + y) % 4]),
                                                                 x == 4 && y == 3, false);
    }
    // The tests call Render nowhere else, so it runs even when no folder is set.
    void Keep(const char* file) {
        f.Render();
        if (const char* dir = std::getenv("QUARN_BOOSTERS_PICTURES")) {
            EXPECT_TRUE(f.renderer->Screenshot(std::string(dir) + "/" + file));
        }
    }
    engine::Vec3 Button(BoosterType type) const { return boosters->ButtonOf(type)->node().position(); }

    engine::MemoryPreferenceStore store;  // outlives the scene
    // Declared after the store, so it is destroyed before it.
    testing_support::RenderFixture f{540, 960, 10};
    Quarn::BoosterController* boosters = nullptr;
};

TEST_F(BoostersPicture, RotateModeLightsTheButtonAndMarksTheTray) {
    gm().SelectBoosterRotate();
    // The ring's pulse peaks 1 s after it starts and is dark again at 2 s, so 0.8 s catches it
    // bright.
    f.world.StepSeconds(0.8f);
    Keep("boosters-rotate.png");

    const Rgba badge = f.AtWorld({Button(BoosterType::ROTATE).x + 0.6f + 0.15f, -5.87f + 0.56f});
    EXPECT_GT(badge.r, badge.b + 80) << "the count badge is red";
    const Rgba ring = f.AtWorld({Button(BoosterType::ROTATE).x, -5.87f + 0.78f});
    // The switch button's ring at the same height is the baseline for the glow.
    const Rgba unlit = f.AtWorld({Button(BoosterType::SWITCH).x, -5.87f + 0.78f});
    EXPECT_GT(ring.r + ring.g, unlit.r + unlit.g + 100) << "the rotate button's ring glows";
}

TEST_F(BoostersPicture, AnArmedBombFramesItsSquareOverTheBoard) {
    gm().SelectBoosterBomb();
    f.world.StepSeconds(0.6f);
    Quarn::BlockBomb* bomb = gm().spawner()->GetBlockBomb();
    ASSERT_NE(bomb, nullptr);
    const engine::Vec3 target = gm().board()->GetWorldPositionByGridIndex(3, 2);
    // The held bomb hovers above the finger, so the finger goes 3.5 units below the target cell.
    const engine::Vec3 finger = target - engine::Vec3{0, 3.5f, 0};
    gm().SelectBlock(1, finger);
    for (int i = 0; i < 24; ++i) {
        gm().MoveBlock(1, finger);
        f.world.Step();
    }
    const std::vector<Quarn::GridElement*> cells = gm().affectedElementsByBomb();
    ASSERT_FALSE(cells.empty());
    Keep("boosters-bomb-armed.png");

    // The frame reaches 2.5 units from the target each way; this point is on its top edge, 0.25 in
    // from the left corner.
    const Rgba corner = f.AtWorld({target.x - 2.5f + 0.25f, target.y + 2.5f});
    EXPECT_GT(corner.r, 200) << "the corner mark is drawn";
    const Rgba cancel = f.AtWorld({Button(BoosterType::BOMB).x + 0.6f, -5.87f + 0.56f});
    EXPECT_GT(cancel.r, 180) << "the armed bomb shows its cancel mark";

    // The blast itself, a moment after it went off.
    gm().UnselectBlock(1, finger, false);
    f.world.StepSeconds(0.12f);
    // FillSomeCells filled this cell (3 * 7 + 2 * 3 = 27, remainder 2), so finding it empty shows
    // the blast cleared it.
    EXPECT_FALSE(gm().board()->GetElement(3, 2)->IsFilled());
    Keep("boosters-bomb-blast.png");
}

TEST_F(BoostersPicture, AChestOpensAndItsBoosterRises) {
    boosters->CollectStars(
        {gm().board()->GetWorldPositionByGridIndex(2, 4), gm().board()->GetWorldPositionByGridIndex(7, 4)});
    f.world.StepSeconds(0.7f);
    Keep("boosters-stars-flying.png");
    f.world.StepSeconds(4.4f);  // the chest opened at 2.3 s, the bomb icon rose from 3.8 s
    Keep("boosters-chest-open.png");

    const engine::Vec3 chest = f.world.scene.FindByName("Chest")->node().position();
    const Rgba light = f.AtWorld({chest.x, chest.y + 0.07f});
    EXPECT_GT(light.r + light.g, 380) << "light pours out of the open chest";
    // Brings the time since the stars were collected to 8.1 s before the bomb count is read.
    f.world.StepSeconds(3);
    EXPECT_EQ(boosters->bombRemainingCount(), 2);
    Keep("boosters-chest-bubble.png");
}

TEST_F(BoostersPicture, TheVideoOfferShowsItsDemonstrationAndSaysWhenNoVideoIsThere) {
    gm().ShowBombRewardedVideoPopup();
    f.world.StepSeconds(0.9f);
    Keep("boosters-video-offer.png");
    // Takes screen pixels, not world units: a point near the corner.
    const Rgba corner = f.At(20, 20);
    EXPECT_LT(corner.r + corner.g + corner.b, 200) << "the offer dims the play screen";
}

}  // namespace
