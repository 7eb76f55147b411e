// Plays whole matches with a simple greedy player against the shipped road maps, to keep the
// difficulty curve honest: a player lasts longer on easy (0) than on hard (2).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>

#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/art/ArtBook.h"
#include "game/board/Block.h"
#include "game/board/Board.h"
#include "game/board/GridElement.h"
#include "game/foundation/Consts.h"
#include "game/foundation/PrefsUtils.h"
#include "game/match/GameManager.h"
#include "game/services/RemoteConfigure.h"
#include "game/supply/BlockSpawner.h"

namespace Quarn {
namespace {

constexpr int kTurnCap = 150;

struct Placement {
    int slot = -1, x = 0, y = 0, score = -1;
};

class Match {
public:
    Match(int difficulty, uint64_t seed) : world(testing_support::TestWorldOptions{seed, &store}) {
        PrefsUtils::SetStore(&store);
        PrefsUtils::SetInt(Consts::PREFS_DIFFICULTY, difficulty);
        auto* gm = world.Create("GameManager")->AddComponent<GameManager>();
        gm->m_GridElementTypeConfigures = &ArtBook::Shared().Colours();
        board = Board::Create(world.scene);
        gm->m_Board = board;
        world.Create("Remote")->AddComponent<RemoteConfigure>()->FetchBlockSpawningData();
        spawner = BlockSpawner::Create(world.scene);
        spawner->Configure(nullptr);
        board->Configure(nullptr);
        world.Step(12);
    }
    ~Match() { PrefsUtils::SetStore(nullptr); }

    // Turns survived, capped.
    int Play() {
        while (spawner->spawnedCount() < kTurnCap) {
            if (!spawner->AnyBlockLeft()) spawner->SpawnAllBlocks();
            Placement best = Best();
            if (best.slot < 0) break;  // nothing fits: the match is lost
            Place(best);
        }
        return spawner->spawnedCount();
    }

private:
    bool Filled(int x, int y) const {
        GridElement* e = board->GetElement(x, y);
        return !e || e->IsFilled();
    }
    // Most lines first, then the snuggest spot (most filled or wall neighbours).
    Placement Best() {
        Placement best;
        for (int slot = 0; slot < 3; ++slot) {
            Block* b = spawner->GetBlock(slot);
            if (!b) continue;
            const auto& offsets = b->relativeGridCoordinates();
            for (int x = 0; x < 10; ++x)
                for (int y = 0; y < 10; ++y) {
                    int n = 0;
                    bool fits = true;
                    for (auto o : offsets) {
                        GridElement* e = board->GetElement(x + o.x, y + o.y);
                        if (!e || e->IsFilled()) {
                            fits = false;
                            break;
                        }
                        cells[size_t(n++)] = e;
                    }
                    if (!fits) continue;
                    int lines = 0;
                    board->CheckElementsCanBreak(std::span<GridElement* const>(cells.data(), size_t(n)), n, lines);
                    int snug = 0;
                    for (auto o : offsets)
                        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                            snug += Filled(x + o.x + dx, y + o.y + dy);
                    int score = lines * 100 + snug;
                    if (score > best.score) best = {slot, x, y, score};
                }
        }
        return best;
    }
    void Place(const Placement& p) {
        Block* b = spawner->GetBlock(p.slot);
        for (auto o : b->relativeGridCoordinates())
            board->GetElement(p.x + o.x, p.y + o.y)->FillWithData(b->typeData(), false, false);
        spawner->RemoveBlock(p.slot);
        b->Reset();
        world.scene.pool().Despawn(&b->sceneObject());
        std::array<bool, 10> fullRow{}, fullCol{};
        for (int i = 0; i < 10; ++i) {
            fullRow[size_t(i)] = fullCol[size_t(i)] = true;
            for (int j = 0; j < 10; ++j) {
                fullRow[size_t(i)] = fullRow[size_t(i)] && Filled(j, i);
                fullCol[size_t(i)] = fullCol[size_t(i)] && Filled(i, j);
            }
        }
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y)
                if (fullRow[size_t(y)] || fullCol[size_t(x)]) {
                    board->GetElement(x, y)->ClearData();
                    board->GetElement(x, y)->ResetRender();
                }
    }

    engine::MemoryPreferenceStore store;
    testing_support::TestWorld world;
    Board* board = nullptr;
    BlockSpawner* spawner = nullptr;
    std::array<GridElement*, 10> cells{};
};

double MeanTurns(int difficulty) {
    std::vector<int> turns;
    for (uint64_t seed = 1; seed <= 6; ++seed) turns.push_back(Match(difficulty, seed).Play());
    return std::accumulate(turns.begin(), turns.end(), 0.0) / double(turns.size());
}

TEST(DifficultyCurve, AGreedyPlayerLastsLongerOnEasyThanOnHard) {
    engine::Log::SetEcho(false);
    double easy = MeanTurns(0);
    double hard = MeanTurns(2);
    engine::Log::SetEcho(true);
    RecordProperty("easy", std::to_string(easy));
    RecordProperty("hard", std::to_string(hard));
    std::printf("greedy player: easy %.1f turns, hard %.1f turns (cap %d)\n", easy, hard, kTurnCap);
    EXPECT_GT(easy, hard) << "easy " << easy << " turns, hard " << hard << " turns";
}

}  // namespace
}  // namespace Quarn
