// SpawnerTestWorld is the fixture of the spawner tests: a headless scene on the fixed clock with
// an in-memory preference store, a game manager holding a built board and the shipped colours,
// the remote configuration (empty until UseRules), and a configured spawner over the shipped
// shape catalogue or a test's own. Log lines are captured instead of echoed.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/art/ArtBook.h"
#include "game/board/Block.h"
#include "game/board/BlockConfigures.h"
#include "game/board/Board.h"
#include "game/board/GridElement.h"
#include "game/foundation/Consts.h"
#include "game/foundation/PrefsUtils.h"
#include "game/match/GameManager.h"
#include "game/services/RemoteConfigure.h"
#include "game/supply/BlockSpawner.h"

namespace testing_support {

// One rule object of a road map; `groups` names the groups (each group k holds shape k) that
// all three slots draw from.
inline std::string Rule(int start, int end, const std::string& groups, int fit = 0, const std::string& limits = "",
                        int repeat = 0) {
    return "{\"Start\":" + std::to_string(start) + ",\"End\":" + std::to_string(end) +
           ",\"Repeat\":" + std::to_string(repeat) + ",\"Interval_spwan_turn\":" + std::to_string(fit) +
           ",\"Left\":\"" + groups + "\",\"Mid\":\"" + groups + "\",\"Right\":\"" + groups + "\",\"BlockNumber\":\"" +
           limits + "\"}";
}

// The first four shipped shapes (Block_1, Block_2_1, Block_3_1, Block_9), generated.
inline Quarn::BlockConfigures SmallCatalogue() {
    Quarn::BlockConfigures shipped = Quarn::ShippedShapeCatalogue();
    Quarn::BlockConfigures small;
    small.blocks.assign(shipped.blocks.begin(), shipped.blocks.begin() + 4);
    small.GenerateBlockData();
    return small;
}

// What one slot holds: shape id (-1 when empty), angle, colour and stars.
struct SlotView {
    int id = -1;
    int angle = 0;
    int type = -1;
    std::vector<Quarn::GridCoordinate> stars;
    bool operator==(const SlotView&) const = default;
};

class SpawnerTestWorld {
public:
    struct Options {
        uint64_t seed = 12345;
        const Quarn::BlockConfigures* catalogue = &Quarn::BlockConfigures::Default();
    };

    SpawnerTestWorld() : SpawnerTestWorld(Options{}) {}
    explicit SpawnerTestWorld(Options options) : w(TestWorldOptions{options.seed, &store}) {
        Quarn::PrefsUtils::SetStore(&store);
        sink = engine::Log::AddSink([this](engine::LogLevel, std::string_view m) { log.emplace_back(m); });
        engine::Log::SetEcho(false);
        gm = w.Create("GameManager")->AddComponent<Quarn::GameManager>();
        board = Quarn::Board::Create(w.scene, nullptr);
        gm->Wire({.m_Board = board, .m_GridElementTypeConfigures = &Quarn::ArtBook::Shared().Colours()});
        board->Configure(nullptr);
        w.Step(Quarn::Board::GRID_NUMBER);
        remote = w.Create("RemoteConfigure")->AddComponent<Quarn::RemoteConfigure>();
        tray = w.Create("Tray");
        spawner = Quarn::BlockSpawner::Create(w.scene, &tray->node());
        spawner->m_BlockConfigures = options.catalogue;
        spawner->m_Board = board;
        spawner->Configure(nullptr);
        w.Step(1);
    }
    ~SpawnerTestWorld() {
        engine::Log::SetEcho(true);
        engine::Log::RemoveSink(sink);
        Quarn::PrefsUtils::SetStore(nullptr);
    }
    SpawnerTestWorld(const SpawnerTestWorld&) = delete;
    SpawnerTestWorld& operator=(const SpawnerTestWorld&) = delete;

    // Installs one road map for difficulty 0 (groups 1..22 each hold the shape of their id) and
    // the two id lists, decodes them and rebuilds the spawner's records.
    void UseRules(const std::vector<std::string>& rules, const std::string& fit = "", const std::string& unique = "") {
        std::string groups = "[";
        for (int id = 1; id <= 22; ++id)
            groups.append(id > 1 ? "," : "")
                .append("{\"Id\":")
                .append(std::to_string(id))
                .append(",\"BlockIds\":\"")
                .append(std::to_string(id))
                .append("\"}");
        groups += "]";
        std::string roadMap = "{\"id\":1,\"roadmaps\":[{\"difficulty\":0,\"road_map\":[";
        for (size_t i = 0; i < rules.size(); ++i) roadMap += (i ? "," : "") + rules[i];
        roadMap += "]}]}";
        Quarn::PrefsUtils::SetString(Quarn::Consts::PREFS_SPAWN_BLOCK_GROUPS, groups);
        Quarn::PrefsUtils::SetString(Quarn::Consts::PREFS_SPAWN_ROADMAP, roadMap);
        Quarn::PrefsUtils::SetString(Quarn::Consts::PREFS_BLOCK_FOR_FIT_STRING, fit);
        Quarn::PrefsUtils::SetString(Quarn::Consts::PREFS_NOT_MORE_BLOCK_IN_ONE_SPAWN, unique);
        remote->FetchBlockSpawningData();
        spawner->ConfigureSpawnDataList();
    }

    SlotView Slot(int index) const {
        const Quarn::Block* block = spawner->GetBlock(index);
        if (!block) return {};
        return {block->Id(), Quarn::Degrees(block->blockAngle()), block->typeData() ? int(block->typeData()->type) : -1,
                block->starCoordinates()};
    }
    std::vector<SlotView> Tray() const { return {Slot(0), Slot(1), Slot(2)}; }
    std::vector<int> TrayIds() const { return {Slot(0).id, Slot(1).id, Slot(2).id}; }

    void Fill(int x, int y) {
        board->GetElement(x, y)->FillWithData(&Quarn::ArtBook::Shared().Cell(Quarn::GridElementType::Blue), false,
                                              false);
    }
    // Fills row y except the listed columns.
    void FillRow(int y, std::vector<int> except = {}) {
        for (int x = 0; x < 10; ++x)
            if (std::find(except.begin(), except.end(), x) == except.end()) Fill(x, y);
    }

    int CountLogged(const std::string& fragment) const {
        return int(std::count_if(log.begin(), log.end(),
                                 [&](const std::string& l) { return l.find(fragment) != std::string::npos; }));
    }
    std::string Saved() const { return Quarn::PrefsUtils::GetString(Quarn::Consts::PREFS_BLOCK_SAVED_DATA, "<none>"); }

    engine::MemoryPreferenceStore store;
    TestWorld w;
    std::vector<std::string> log;
    int sink = 0;
    Quarn::GameManager* gm = nullptr;
    Quarn::Board* board = nullptr;
    Quarn::RemoteConfigure* remote = nullptr;
    engine::SceneObject* tray = nullptr;
    Quarn::BlockSpawner* spawner = nullptr;
};

}  // namespace testing_support
