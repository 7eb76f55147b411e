// The spawner's two heavy calls on a half-filled board: the best-fit search over the shipped
// fit list (100 anchors x the fit shapes x their angles, a line count per fitting candidate),
// and a whole tray deal, on a fit turn (with the search) and on a plain turn.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/scene/Scene.h"
#include "game/art/ArtBook.h"
#include "game/board/Board.h"
#include "game/board/GridElement.h"
#include "game/foundation/Consts.h"
#include "game/foundation/PrefsUtils.h"
#include "game/match/GameManager.h"
#include "game/services/RemoteConfigure.h"
#include "game/supply/BlockSpawner.h"

namespace {

// Groups 1..22 each hold the shape of their id; every slot draws from the whole catalogue.
// `fit` is the rule's fit interval: 1 makes every turn a fit turn, 0 none.
std::string RoadMap(int fit) {
    std::string side = "\"1";
    for (int id = 2; id <= 22; ++id) side.append(",").append(std::to_string(id));
    side.append("\"");
    std::string text =
        R"({"id":1,"roadmaps":[{"difficulty":0,"road_map":[{"Start":1,"End":1000000,"Interval_spwan_turn":)";
    text.append(std::to_string(fit));
    for (const char* key : {",\"Left\":", ",\"Mid\":", ",\"Right\":"}) text.append(key).append(side);
    return text.append("}]}]}");
}

std::string Groups() {
    std::string text = "[";
    for (int id = 1; id <= 22; ++id) {
        const std::string n = std::to_string(id);
        if (id > 1) text.append(",");
        text.append(R"({"Id":)").append(n).append(R"(,"BlockIds":")").append(n).append(R"("})");
    }
    return text.append("]");
}

// 50 filled cells: rows 0..2 nearly complete, the rest scattered, so many candidates complete a
// line and the search exercises its tie rules.
struct SpawnerOnHalfFilledBoard {
    engine::MemoryPreferenceStore store;
    engine::Scene scene{engine::SceneServices{.prefs = &store, .seed = 7}};
    Quarn::Board* board = nullptr;
    Quarn::BlockSpawner* spawner = nullptr;

    explicit SpawnerOnHalfFilledBoard(int fitInterval) {
        engine::Log::SetEcho(false);
        Quarn::PrefsUtils::SetStore(&store);
        Quarn::PrefsUtils::SetString(Quarn::Consts::PREFS_SPAWN_BLOCK_GROUPS, Groups());
        Quarn::PrefsUtils::SetString(Quarn::Consts::PREFS_SPAWN_ROADMAP, RoadMap(fitInterval));
        auto* gm = scene.CreateObject("GameManager")->AddComponent<Quarn::GameManager>();
        board = Quarn::Board::Create(scene, nullptr);
        gm->Wire({.m_Board = board, .m_GridElementTypeConfigures = &Quarn::ArtBook::Shared().Colours()});
        board->Configure(nullptr);
        for (int i = 0; i < 11; ++i) scene.Step(engine::Time::kFixedStep);
        scene.CreateObject("RemoteConfigure")->AddComponent<Quarn::RemoteConfigure>()->FetchBlockSpawningData();
        spawner = Quarn::BlockSpawner::Create(scene, nullptr);
        spawner->m_Board = board;
        spawner->Configure(nullptr);
        scene.Step(engine::Time::kFixedStep);

        const auto& colours = Quarn::ArtBook::Shared().Colours();
        engine::Random random(3);
        auto fill = [&](int x, int y) {
            board->GetElement(x, y)->FillWithData(colours.GetRandomData(random), false, false);
        };
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 10; ++x)
                if (!(y == 1 && (x == 4 || x == 5)) && !(y == 2 && x == 4) && !(y == 0 && x == 7)) fill(x, y);
        for (int filled = 27; filled < 50;) {
            int x = random.Range(0, 10), y = random.Range(3, 10);
            if (board->GetElement(x, y)->IsFilled()) continue;
            fill(x, y);
            ++filled;
        }
    }
    ~SpawnerOnHalfFilledBoard() {
        Quarn::PrefsUtils::SetStore(nullptr);
        engine::Log::SetEcho(true);
    }
};

void BM_FindBlockForBestMatching(benchmark::State& state) {
    SpawnerOnHalfFilledBoard s(1);
    int id = 0, x = 0, y = 0, lines = 0;
    Quarn::BlockAngle angle{};
    for (auto _ : state) {
        bool found = s.spawner->FindBlockForBestMatching(id, angle, x, y, lines);
        benchmark::DoNotOptimize(found);
    }
    state.counters["id"] = id;
    state.counters["lines"] = lines;
}
BENCHMARK(BM_FindBlockForBestMatching);

// Arg 1: a fit turn (the search runs for the first slot); arg 0: a plain turn.
void BM_SpawnAllBlocks(benchmark::State& state) {
    SpawnerOnHalfFilledBoard s(int(state.range(0)));
    for (auto _ : state) {
        s.spawner->SetSpawnedCount(0);
        s.spawner->SpawnAllBlocks();  // hands the previous tray back to the pool first
        benchmark::DoNotOptimize(s.spawner->GetBlock(0));
    }
}
BENCHMARK(BM_SpawnAllBlocks)->Arg(1)->Arg(0);

}  // namespace
