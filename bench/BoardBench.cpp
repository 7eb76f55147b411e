// The board's per-frame questions on a half-filled board: the preview line test that runs every
// frame while a piece is held (with the unhighlight the match flow does before it), and the fit
// test the tray check asks once per piece after every placement.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/scene/Scene.h"
#include "game/art/ArtBook.h"
#include "game/board/Board.h"
#include "game/board/GridElement.h"
#include "game/foundation/PrefsUtils.h"
#include "game/match/GameManager.h"

namespace {

using Quarn::GridCoordinate;
using Quarn::GridElementType;

// 50 filled cells: the bottom rows nearly complete, the top scattered, so a held L of three
// at (4..5, 1..2) completes rows 1 and 2 and the walks cross filled and empty cells.
struct HalfFilledBoard {
    engine::MemoryPreferenceStore store;
    engine::Scene scene{engine::SceneServices{.prefs = &store, .seed = 7}};
    Quarn::Board* board = nullptr;
    std::vector<Quarn::GridElement*> piece;

    HalfFilledBoard() {
        // The game manager's start-up would otherwise fill the benchmark's output.
        engine::Log::SetEcho(false);
        Quarn::PrefsUtils::SetStore(&store);
        auto* gm = scene.CreateObject("GameManager")->AddComponent<Quarn::GameManager>();
        gm->Wire({.m_GridElementTypeConfigures = &Quarn::ArtBook::Shared().Colours()});
        board = Quarn::Board::Create(scene, nullptr);
        board->Configure(nullptr);
        for (int i = 0; i < 11; ++i) scene.Step(engine::Time::kFixedStep);

        const auto& colours = Quarn::ArtBook::Shared().Colours();
        engine::Random random(3);
        auto fill = [&](int x, int y) {
            board->GetElement(x, y)->FillWithData(colours.GetRandomData(random), false, false);
        };
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 10; ++x)
                if (!(y == 1 && (x == 4 || x == 5)) && !(y == 2 && x == 4) && !(y == 0 && x == 7)) fill(x, y);
        int filled = 27;
        while (filled < 50) {
            int x = random.Range(0, 10), y = random.Range(3, 10);
            if (board->GetElement(x, y)->IsFilled()) continue;
            fill(x, y);
            ++filled;
        }
        piece = {board->GetElement(4, 1), board->GetElement(5, 1), board->GetElement(4, 2)};
    }
    ~HalfFilledBoard() {
        scene.Shutdown();
        Quarn::PrefsUtils::SetStore(nullptr);
        engine::Log::SetEcho(true);
    }
};

void BM_HandleBreakingElements(benchmark::State& state) {
    HalfFilledBoard b;
    const auto* red = &Quarn::ArtBook::Shared().Cell(GridElementType::Red);
    int lines = 0;
    for (auto _ : state) {
        b.board->UnhighlightAllElements();
        const auto& result = b.board->HandleBreakingElements(b.piece, red, lines);
        benchmark::DoNotOptimize(result.size());
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_HandleBreakingElements);

void BM_HandleBreakingElementsOnly(benchmark::State& state) {
    HalfFilledBoard b;
    const auto* red = &Quarn::ArtBook::Shared().Cell(GridElementType::Red);
    int lines = 0;
    for (auto _ : state) {
        const auto& result = b.board->HandleBreakingElements(b.piece, red, lines);
        benchmark::DoNotOptimize(result.size());
    }
}
BENCHMARK(BM_HandleBreakingElementsOnly);

void BM_CheckIfAvailableForBlock(benchmark::State& state) {
    HalfFilledBoard b;
    // 0: a single cell (found at once); 1: a 3x3 square (a long search); 2: a 1x5 line upright.
    static const std::vector<GridCoordinate> shapes[] = {
        {{0, 0}},
        {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}},
        {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}},
    };
    const auto& shape = shapes[state.range(0)];
    bool fits = false;
    for (auto _ : state) {
        fits = b.board->CheckIfAvailableForBlock(shape);
        benchmark::DoNotOptimize(fits);
    }
    state.counters["fits"] = fits ? 1 : 0;
}
BENCHMARK(BM_CheckIfAvailableForBlock)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
