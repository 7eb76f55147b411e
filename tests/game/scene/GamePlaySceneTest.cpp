// The "GamePlay" scene as the builder lays it out: every part present, wired and placed, and a
// picture of the first playable frame for the eye.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "GamePlayWorld.h"
#include "engine/desktop/SdlRenderBackend.h"
#include "engine/input/Collider2D.h"
#include "engine/input/Physics2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "game/board/Block.h"
#include "game/board/Board.h"
#include "game/foundation/Consts.h"
#include "game/match/DebugReadouts.h"
#include "game/match/PlayerInput.h"
#include "game/screens/GUIMenu.h"
#include "game/supply/BlockSpawner.h"

namespace {

using testing_support::GamePlayWorld;

// The store is declared before the world here and in the other tests, so it is destroyed after the
// world that uses it. Two steps are enough for the preload scene to hand over. The scene name and
// the manager are asserted, since the lines after them would dereference a null manager.
TEST(GamePlayScene, PreloadHandsOverToTheGameSceneWithEveryReferenceWired) {
    engine::MemoryPreferenceStore store;
    GamePlayWorld g(store);
    g.w.Step(2);
    ASSERT_EQ(g.w.scene.sceneName(), "GamePlay");
    Quarn::GameManager* gm = g.gm();
    ASSERT_NE(gm, nullptr);
    EXPECT_NE(gm->board(), nullptr);
    EXPECT_NE(gm->spawner(), nullptr);
    EXPECT_NE(gm->input(), nullptr);
    EXPECT_NE(gm->scoreController(), nullptr);
    EXPECT_NE(gm->header(), nullptr);
    EXPECT_NE(gm->breakingEffectPrefab(), nullptr);
    EXPECT_EQ(gm->blockTypeCount(), 8);
    ASSERT_NE(g.w.scene.mainCamera(), nullptr);
    EXPECT_EQ(g.w.scene.mainCamera()->sceneObject().tag(), "MainCamera");
}

TEST(GamePlayScene, BoardTrayAndHeaderSitWhereTheLayoutPutsThem) {
    engine::MemoryPreferenceStore store;
    GamePlayWorld g(store);
    ASSERT_GT(g.StepUntilPlaying(), 0);
    Quarn::GameManager* gm = g.gm();
    // Cells are one unit wide and the board is ten across, centred on x = 0 and y = 1.05, so the
    // centre of the first cell lies 4.5 left of and below that point, at (-4.5, -3.45).
    engine::Vec3 c00 = gm->board()->GetWorldPositionByGridIndex(0, 0);
    EXPECT_NEAR(c00.x, -4.5f, 1e-4f);
    EXPECT_NEAR(c00.y, 1.05f - 4.5f, 1e-4f);
    EXPECT_NEAR(gm->header()->node().position().y, 7.75f, 1e-4f);
    for (int slot = 0; slot < Quarn::BlockSpawner::kSlotCount; ++slot) {
        engine::Vec3 at = gm->spawner()->spawningPositions()[size_t(slot)]->position();
        EXPECT_NEAR(at.y, -7.69f, 1e-4f);
        // The slot's own touch area, with room for the finger around a wide piece.
        engine::PointHit hit = g.w.scene.physics().OverlapPoint({at.x + 1.5f, at.y - 1.4f});
        // The probe is 1.5 right of and 1.4 below the slot's centre, so an area covering little
        // more than the centre fails. Slots count from 0 and tags from 1: slot 0 answers as
        // "Selection Area 1".
        ASSERT_TRUE(hit) << slot;
        EXPECT_EQ(hit.tag(), "Selection Area " + std::to_string(slot + 1));
    }
    engine::PointHit pause = g.w.scene.physics().OverlapPoint({4.45f, 7.75f});
    ASSERT_TRUE(pause);
    EXPECT_EQ(pause.tag(), "Pause Button");
}

// The world and the backend are given the same 540 by 960 size. No pixels are compared: the test
// passes once the picture is written, and judging it is left to whoever opens it.
TEST(GamePlayScene, PictureOfTheFirstPlayableFrame) {
    engine::MemoryPreferenceStore store;
    GamePlayWorld g(store, 7, 540, 960);
    ASSERT_GT(g.StepUntilPlaying(), 0);
    g.w.StepSeconds(0.5f);  // the tray has grown in and the transition has faded
    auto backend = engine::SdlRenderBackend::CreateHeadless(540, 960);
    engine::Renderer renderer(*backend);
    renderer.Render(g.w.scene);
    EXPECT_TRUE(renderer.Screenshot("/tmp/gameplay.png"));
}

TEST(GamePlayScene, DebugReadOutsExistOnlyInADebugRunAndFollowTheDeal) {
    {
        engine::MemoryPreferenceStore store;
        GamePlayWorld plain(store);
        ASSERT_GT(plain.StepUntilPlaying(), 0);
        EXPECT_EQ(plain.gm()->wiring().m_DebugReadouts, nullptr);
    }
    engine::MemoryPreferenceStore store;
    // Set before the world is built, so the scene starts with the tutorial already recorded as
    // shown.
    store.SetInt(Quarn::Consts::PREFS_SHOWN_TUTORIAL, 1);
    Quarn::AppOptions options;
    options.debug = true;
    GamePlayWorld g(store, 7, 1080, 1920, options);
    ASSERT_GT(g.StepUntilPlaying(), 0);
    Quarn::GameManager* gm = g.gm();
    ASSERT_NE(gm->wiring().m_DebugReadouts, nullptr);
    ASSERT_NE(gm->wiring().m_DebugReadouts->m_SpawnedCountText, nullptr);
    // rfind with position 0 looks only at the start of the text, so this is a starts-with test.
    // The count must be 1 after the first deal, while the difficulty after it is left open.
    EXPECT_EQ(gm->wiring().m_DebugReadouts->m_SpawnedCountText->text().rfind("Spawned: 1\nDifficulty: ", 0), 0u)
        << gm->wiring().m_DebugReadouts->m_SpawnedCountText->text();
    for (int slot = 0; slot < 3; ++slot) {
        const std::string& text = gm->wiring().m_DebugReadouts->m_GroupIdTextInBottomBlocks[size_t(slot)]->text();
        // The id is read from the block now in the slot, so the check holds whatever the seed
        // deals; the angle and group values are not checked.
        const int id = gm->spawner()->GetBlock(slot)->Id();
        EXPECT_EQ(text.rfind("Block " + std::to_string(id) + " angle ", 0), 0u) << text;
        EXPECT_NE(text.find(" \nIn Group "), std::string::npos) << text;
    }
    gm->UpdateDebugFitBlockDataText(12, 90);
    EXPECT_EQ(gm->wiring().m_DebugReadouts->m_BlockFitDataText->text(), "Fit Block Id: 12 | Angle: 90");
    gm->SelectBlock(0, gm->spawner()->spawningPositions()[0]->position());  // a pick-up clears it
    EXPECT_EQ(gm->wiring().m_DebugReadouts->m_BlockFitDataText->text(), "");
}

// Every way the spawner sets its count refreshes the read-out: a restored tray, a reset and
// the continue's three single pieces, as well as a deal.
TEST(GamePlayScene, TheSpawnedCountReadOutFollowsEveryChangeOfTheCount) {
    // Both launches share this store, which is how the second world finds the tray saved by the
    // first.
    engine::MemoryPreferenceStore store;
    store.SetInt(Quarn::Consts::PREFS_SHOWN_TUTORIAL, 1);
    Quarn::AppOptions options;
    options.debug = true;
    auto launch = [&] {
        auto g = std::make_unique<GamePlayWorld>(store, 7, 1080, 1920, options);
        // EXPECT rather than ASSERT, because a failed ASSERT returns without a value and this
        // lambda must return the world.
        EXPECT_GT(g->StepUntilPlaying(), 0);
        return g;
    };
    auto shown = [](GamePlayWorld& g) {
        // "Spawned: 6" and its line break make 11 characters. Keeping the break shows that the
        // number ends there: a count of 60 would give "Spawned: 60" and fail. It suits one-digit
        // counts only.
        return g.gm()->wiring().m_DebugReadouts->m_SpawnedCountText->text().substr(0, 11);
    };

    auto first = launch();
    first->w.scene.Focus(false);  // saves the tray with its count
    // The first world is gone before the saved text is edited, so nothing it writes on the way out
    // can replace the edit.
    first.reset();
    auto saved = nlohmann::json::parse(store.GetString(Quarn::Consts::PREFS_BLOCK_SAVED_DATA, ""));
    // A fresh deal shows 1, so a 6 on the read-out can only come from the restored tray.
    saved["spawnedCount"] = 6;
    store.SetString(Quarn::Consts::PREFS_BLOCK_SAVED_DATA, saved.dump());

    auto g = launch();
    EXPECT_EQ(g->gm()->spawner()->spawnedCount(), 6);
    EXPECT_EQ(shown(*g), "Spawned: 6\n") << "restored";
    // The three single pieces count as one spawn, taking the count from 6 to 7.
    g->gm()->spawner()->SpawnAndShow3SingleBlocksWithStar();
    EXPECT_EQ(shown(*g), "Spawned: 7\n") << "the continue's single pieces";
    g->gm()->spawner()->Reset(Quarn::PreloadGameType::CLASSIC);
    EXPECT_EQ(shown(*g), "Spawned: 0\n") << "reset";
}

}  // namespace
