// The match scene at play: one frame of a held piece moving over a half-filled board (the piece
// following the finger, its shadow and the preview line test), and one whole headless frame of
// the match scene, update and render at the default 540x960.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/desktop/SdlRenderBackend.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/app/CommandLine.h"
#include "game/art/ArtBook.h"
#include "game/board/Block.h"
#include "game/board/Board.h"
#include "game/board/GridElement.h"
#include "game/foundation/Consts.h"
#include "game/foundation/PrefsUtils.h"
#include "game/match/GameManager.h"
#include "game/scene/Scenes.h"
#include "game/supply/BlockSpawner.h"
#include "game/ui/IdleDecorations.h"

namespace {

using engine::Vec3;
using Quarn::GameManager;

struct Match {
    engine::MemoryPreferenceStore store;
    engine::Scene scene{engine::SceneServices{nullptr, nullptr, &store, 5}};
    std::unique_ptr<engine::SdlRenderBackend> backend = engine::SdlRenderBackend::CreateHeadless(540, 960);
    engine::Renderer renderer{*backend};

    Match() {
        engine::Log::SetEcho(false);
        Quarn::PrefsUtils::SetStore(&store);
        store.SetInt(Quarn::Consts::PREFS_SHOWN_TUTORIAL, 1);
        scene.screen().Resize(540, 960);
        Quarn::StartGame(scene, Quarn::SceneOptions{});
        for (int i = 0; i < 60 * 5 && !Playing(); ++i) scene.Step(engine::Time::kFixedStep);
        // Half the board filled in a pattern with gaps in every line, so no line is complete
        // but the line test has work on every row and column.
        const auto& colours = Quarn::ArtBook::Shared().Colours();
        for (int x = 0; x < Quarn::Board::GRID_NUMBER; ++x)
            for (int y = 0; y < Quarn::Board::GRID_NUMBER; ++y)
                if ((x + y) % 2 == 0)
                    gm().board()->GetElement(x, y)->FillWithData(
                        colours.GetDataByType(Quarn::GridElementType(1 + (x + y) % 7)), false, false);
    }
    ~Match() {
        scene.Shutdown();
        Quarn::PrefsUtils::SetStore(nullptr);
        engine::Log::SetEcho(true);
    }
    bool Playing() const {
        return GameManager::s_InstanceExists() && GameManager::Instance()->pState() == Quarn::GameState::Playing;
    }
    GameManager& gm() { return *GameManager::Instance(); }
    // Picks up the first tray piece; returns the finger position holding it over cell (4, 4).
    Vec3 HoldFirstPiece() {
        gm().SelectBlock(0, gm().spawner()->spawningPositions()[0]->position());
        return gm().board()->GetWorldPositionByGridIndex(4, 4) - Vec3{0, Quarn::Block::kLift, 0};
    }
};

void BM_HeldPieceMoveFrame(benchmark::State& state) {
    Match m;
    GameManager& gm = m.gm();
    const Vec3 base = m.HoldFirstPiece();
    int frame = 0;
    for (auto _ : state) {
        // Sweep the finger across the board, a cell every few frames.
        const float dx = float((frame / 4) % 9) - 4;
        gm.MoveBlock(0, base + Vec3{dx, float((frame / 36) % 9) - 4, 0});
        m.scene.Step(engine::Time::kFixedStep);
        ++frame;
    }
}
BENCHMARK(BM_HeldPieceMoveFrame)->Unit(benchmark::kMicrosecond);

void BM_HeldPieceMoveOnly(benchmark::State& state) {
    Match m;
    GameManager& gm = m.gm();
    const Vec3 base = m.HoldFirstPiece();
    int frame = 0;
    for (auto _ : state) {
        gm.MoveBlock(0, base + Vec3{float((frame / 4) % 9) - 4, 0, 0});
        ++frame;
    }
}
BENCHMARK(BM_HeldPieceMoveOnly)->Unit(benchmark::kMicrosecond);

// Timed from a settled screen: the start-up transition, the tray's arrival and the decorations'
// rounds all end in the first seconds, and the first frames cost several times a steady one, so
// a figure taken from the first frame on would depend on how many frames were timed. Past the
// untouched time the decorations rest; a headless frame draws the whole screen all the same.
constexpr int kSettleFrames = 60 * (int(Quarn::IdleDecorations::kRestAfterSeconds) + 2);

void BM_MatchSceneFrame(benchmark::State& state) {
    Match m;
    for (int i = 0; i < kSettleFrames; ++i) {
        m.scene.Step(engine::Time::kFixedStep);
        m.renderer.Render(m.scene);
    }
    for (auto _ : state) {
        m.scene.Step(engine::Time::kFixedStep);
        m.renderer.Render(m.scene);
    }
}
BENCHMARK(BM_MatchSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
