// Decoding road maps with long id lists, as a remote document may send them at start-up, when
// no time limit is left to stop a slow decode: 100,000 distinct ids merged from two groups,
// and one side naming 20,000 groups (the most a groups document within its size bound holds).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/scene/Scene.h"
#include "game/foundation/Consts.h"
#include "game/foundation/PrefsUtils.h"
#include "game/services/RemoteConfigure.h"

namespace {

std::string IdRange(int first, int last) {
    std::string text = std::to_string(first);
    for (int id = first + 1; id <= last; ++id) text.append(",").append(std::to_string(id));
    return text;
}

std::string RoadMapWithLeft(const std::string& left) {
    return R"({"id":1,"roadmaps":[{"difficulty":0,"road_map":[{"Start":1,"End":-1,"Left":")" + left +
           R"(","Mid":"1","Right":"1"}]}]})";
}

struct RemoteWithGroups {
    engine::MemoryPreferenceStore store;
    engine::Scene scene{engine::SceneServices{.prefs = &store, .seed = 1}};
    Quarn::RemoteConfigure* remote = nullptr;

    explicit RemoteWithGroups(const std::string& groups) {
        engine::Log::SetEcho(false);
        Quarn::PrefsUtils::SetStore(&store);
        Quarn::PrefsUtils::SetString(Quarn::Consts::PREFS_SPAWN_BLOCK_GROUPS, groups);
        remote = scene.CreateObject("Remote")->AddComponent<Quarn::RemoteConfigure>();
        remote->FetchBlockGroups();
    }
    ~RemoteWithGroups() {
        Quarn::PrefsUtils::SetStore(nullptr);
        engine::Log::SetEcho(true);
    }
};

// Groups 1 and 2 hold 1..60,000 and 40,001..100,000: merged, 100,000 distinct ids.
void BM_DecodeRoadMapMerging100000Ids(benchmark::State& state) {
    RemoteWithGroups world(R"([{"Id":1,"BlockIds":")" + IdRange(1, 60000) + R"("},{"Id":2,"BlockIds":")" +
                           IdRange(40001, 100000) + R"("}])");
    const std::string roadMap = RoadMapWithLeft("1,2");
    for (auto _ : state) benchmark::DoNotOptimize(world.remote->DecodeRules(roadMap));
    if (world.remote->rulesByDifficulty().at(0)->rules.at(0).leftBlockIds.size() != 100000)
        state.SkipWithError("the merged side is not 100,000 ids");
}
BENCHMARK(BM_DecodeRoadMapMerging100000Ids)->Unit(benchmark::kMillisecond);

// Groups 1..20,000 hold one id each; the left side names all of them.
void BM_DecodeRoadMapNaming20000Groups(benchmark::State& state) {
    std::string groups = "[";
    for (int id = 1; id <= 20000; ++id)
        groups.append(id > 1 ? "," : "")
            .append(R"({"Id":)" + std::to_string(id) + R"(,"BlockIds":")" + std::to_string(id) + R"("})");
    RemoteWithGroups world(groups + "]");
    const std::string roadMap = RoadMapWithLeft(IdRange(1, 20000));
    for (auto _ : state) benchmark::DoNotOptimize(world.remote->DecodeRules(roadMap));
    if (world.remote->rulesByDifficulty().at(0)->rules.at(0).leftBlockIds.size() != 20000)
        state.SkipWithError("the side is not 20,000 ids");
}
BENCHMARK(BM_DecodeRoadMapNaming20000Groups)->Unit(benchmark::kMillisecond);

}  // namespace
