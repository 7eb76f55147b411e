// One TweenManager::Update with 1000 position tweens running on 1000 nodes: the cost of the
// tween phase of a busy frame. The tweens loop without end, so every iteration is a steady frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/scene/Scene.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"

namespace {

void BM_TweenUpdate1000Moves(benchmark::State& state) {
    engine::Scene scene(engine::SceneServices{nullptr, nullptr, nullptr, 1});
    engine::TweenManager& tweens = scene.tweens();
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::Node& node = scene.CreateObject("n")->node();
        engine::DOMove(tweens, node, {float(i % 10), float(i / 10), 0}, 1.0f + float(i % 7) * 0.1f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    tweens.Update(0, 0);  // starts them all: start values read, nothing left to set up
    for (auto _ : state) {
        tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenUpdate1000Moves)->Arg(1000);

}  // namespace
