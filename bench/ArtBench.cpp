// What start-up pays for the art: painting the loading screen's pictures on one thread (the
// title words are the slowest), and loading them instead from the copies a previous run kept.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/render/SpriteCache.h"
#include "game/art/ArtPalette.h"
#include "game/art/BackdropPainter.h"
#include "game/art/CellPainter.h"
#include "game/art/UiPainter.h"

namespace {

using namespace Quarn;

// Times one title word's painting, the painting of nine loading-screen sprites (five listed, then
// four cell icons), and the loading of the same nine from a SpriteCache folder. PaintLoadingScreen
// supplies both the painted set and the stored one, so the last two figures cover the same
// pictures. Its CellPainter is built anew on each call, so that cost counts as painting.
engine::SpriteCache::Sprites PaintLoadingScreen() {
    CellPainter cells;
    engine::SpriteCache::Sprites out{UiPainter::PaintTitleWord("Quarn", ArtPalette::kLemon, ArtPalette::kAmber),
                                     UiPainter::PaintTitleWord("Blocks", ArtPalette::kPaleCyan, ArtPalette::kSkyBlue),
                                     BackdropPainter::PaintBackground(), UiPainter::PaintProgressTrack(),
                                     UiPainter::PaintProgressFill()};
    for (GridElementType t :
         {GridElementType::Yellow, GridElementType::Pink, GridElementType::Cyan, GridElementType::Green})
        out.push_back(cells.Paint(t).icon);
    return out;
}

void BM_PaintTitleWord(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(UiPainter::PaintTitleWord("Quarn", ArtPalette::kLemon, ArtPalette::kAmber));
}
BENCHMARK(BM_PaintTitleWord)->Unit(benchmark::kMillisecond);

void BM_PaintLoadingScreenArt(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(PaintLoadingScreen());
}
BENCHMARK(BM_PaintLoadingScreenArt)->Unit(benchmark::kMillisecond);

// Painting and storing come before the loop and stay untimed; an iteration covers only the load.
void BM_LoadKeptLoadingScreenArt(benchmark::State& state) {
    // The process id in the name keeps benchmark processes running at once out of each other's
    // folder, which is removed after the loop.
    const auto folder = std::filesystem::temp_directory_path() / ("quarn-bench-kept-" + std::to_string(::getpid()));
    const engine::SpriteCache cache(folder, 1);
    cache.Store("loading", PaintLoadingScreen());
    for (auto _ : state) benchmark::DoNotOptimize(cache.Load("loading"));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadKeptLoadingScreenArt)->Unit(benchmark::kMillisecond);

}  // namespace
