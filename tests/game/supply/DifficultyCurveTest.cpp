// Plays whole matches with the balance simulator's greedy bot against the shipped road maps, to
// keep the difficulty curve honest: a player lasts longer on easy (0) than on hard (2). Each
// match is played through the scene's spawner and board, and again on the rules alone
// (MatchModel, what the simulator plays): with one seed both must deal the same trays and end
// the same way, since both take every decision from the same rules.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <numeric>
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
#include "game/rules/MatchModel.h"
#include "game/rules/PlacementBot.h"
#include "game/services/RemoteConfigure.h"
#include "game/supply/BlockSpawner.h"
#include "game/supply/BlockSpawnDataOf.h"

namespace Quarn {
namespace {

constexpr int kTrayCap = 150;

// What both ways of playing are compared by: every tray as dealt (shape id and angle by slot),
// the trays survived and the score.
struct Played {
    std::vector<std::array<int, 6>> trays;
    int traysSurvived = 0;
    int score = 0;
};

class SceneMatch {
public:
    SceneMatch(int difficulty, uint64_t seed) : world(testing_support::TestWorldOptions{seed, &store}) {
        PrefsUtils::SetStore(&store);
        PrefsUtils::SetInt(Consts::PREFS_DIFFICULTY, difficulty);
        auto* gm = world.Create("GameManager")->AddComponent<GameManager>();
        gm->m_GridElementTypeConfigures = &ArtBook::Shared().Colours();
        board = Board::Create(world.scene);
        gm->m_Board = board;
        remote = world.Create("Remote")->AddComponent<RemoteConfigure>();
        remote->FetchBlockSpawningData();
        spawner = BlockSpawner::Create(world.scene);
        spawner->Configure(nullptr);
        board->Configure(nullptr);
        world.Step(12);
    }
    ~SceneMatch() { PrefsUtils::SetStore(nullptr); }

    Played Play() {
        Played played;
        int dealt = 0;
        for (;;) {
            if (!spawner->AnyBlockLeft()) {
                if (dealt == kTrayCap) break;
                spawner->SpawnAllBlocks();
                ++dealt;
                played.trays.push_back(TrayView());
            }
            std::array<ShapeMask, 3> shapes;
            TrayShapes tray{};
            for (int slot = 0; slot < 3; ++slot)
                if (Block* b = spawner->GetBlock(slot)) {
                    shapes[size_t(slot)] = ShapeMask(b->relativeGridCoordinates());
                    tray[size_t(slot)] = &shapes[size_t(slot)];
                }
            const Placement p = PlacementBot::Greedy(board->model(), tray);
            if (!p.found()) {
                played.traysSurvived = dealt - 1;
                return played;
            }
            played.score += Place(p);
        }
        played.traysSurvived = dealt;
        return played;
    }

    RemoteConfigure* remote = nullptr;

private:
    std::array<int, 6> TrayView() const {
        std::array<int, 6> view{};
        for (int slot = 0; slot < 3; ++slot) {
            const Block* b = spawner->GetBlock(slot);
            view[size_t(2 * slot)] = b ? b->Id() : -1;
            view[size_t(2 * slot + 1)] = b ? Degrees(b->blockAngle()) : -1;
        }
        return view;
    }
    // Fills the piece's cells and empties the lines they complete, as the placing does.
    int Place(const Placement& p) {
        Block* b = spawner->GetBlock(p.slot);
        const int cells = int(b->relativeGridCoordinates().size());
        for (auto o : b->relativeGridCoordinates())
            board->GetElement(p.x + o.x, p.y + o.y)->FillWithData(b->typeData(), false, false);
        spawner->RemoveBlock(p.slot);
        b->Reset();
        world.scene.pool().Despawn(&b->sceneObject());
        const LineSet lines = board->model().FullLines();
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y)
                if (lines.HasRow(y) || lines.HasColumn(x)) {
                    board->GetElement(x, y)->ClearData();
                    board->GetElement(x, y)->ResetRender();
                }
        return cells;
    }

    engine::MemoryPreferenceStore store;
    testing_support::TestWorld world;
    Board* board = nullptr;
    BlockSpawner* spawner = nullptr;
};

// The same match on the rules alone.
Played PlayOnRules(const RemoteConfigure& remote, uint64_t seed) {
    std::vector<int32_t> tooBig;
    const auto records = BlockSpawnDataListOf(BlockConfigures::Default().blocks, remote.canFitBlockIdArray,
                                              remote.uniqueBlockIdInOneSpawnArray, tooBig);
    MatchModel model(records, *remote.GetCurrentSpawnRules(), {seed, 0});
    Played played;
    for (;;) {
        if (model.TrayEmpty()) {
            if (model.traysDealt() == kTrayCap) break;
            model.DealTray();
            std::array<int, 6> view{};
            for (size_t slot = 0; slot < 3; ++slot) {
                const TrayPiece& piece = model.tray()[slot];
                view[2 * slot] = piece.shape ? model.records()[size_t(piece.record)].id : -1;
                view[2 * slot + 1] = piece.shape ? Degrees(piece.angle) : -1;
            }
            played.trays.push_back(view);
        }
        const Placement p = PlacementBot::Greedy(model.board(), model.trayShapes());
        if (!p.found()) {
            played.traysSurvived = model.traysDealt() - 1;
            played.score = model.score();
            return played;
        }
        model.Place(p);
    }
    played.traysSurvived = model.traysDealt();
    played.score = model.score();
    return played;
}

double MeanTrays(int difficulty) {
    std::vector<int> trays;
    for (uint64_t seed = 1; seed <= 6; ++seed) trays.push_back(SceneMatch(difficulty, seed).Play().traysSurvived);
    return std::accumulate(trays.begin(), trays.end(), 0.0) / double(trays.size());
}

TEST(DifficultyCurve, AGreedyPlayerLastsLongerOnEasyThanOnHard) {
    engine::Log::SetEcho(false);
    double easy = MeanTrays(0);
    double hard = MeanTrays(2);
    engine::Log::SetEcho(true);
    RecordProperty("easy", std::to_string(easy));
    RecordProperty("hard", std::to_string(hard));
    std::printf("greedy player: easy %.1f trays, hard %.1f trays (cap %d)\n", easy, hard, kTrayCap);
    EXPECT_GT(easy, hard) << "easy " << easy << " trays, hard " << hard << " trays";
}

TEST(DifficultyCurve, TheSceneAndTheRulesAlonePlayTheSameMatch) {
    engine::Log::SetEcho(false);
    for (int difficulty = 0; difficulty < 4; ++difficulty)
        for (uint64_t seed : {3ull, 11ull}) {
            SceneMatch scene(difficulty, seed);
            const Played inScene = scene.Play();
            const Played onRules = PlayOnRules(*scene.remote, seed);
            EXPECT_EQ(inScene.trays, onRules.trays) << "difficulty " << difficulty << " seed " << seed;
            EXPECT_EQ(inScene.traysSurvived, onRules.traysSurvived) << "difficulty " << difficulty << " seed " << seed;
            EXPECT_EQ(inScene.score, onRules.score) << "difficulty " << difficulty << " seed " << seed;
            EXPECT_GT(inScene.trays.size(), 5u);
        }
    engine::Log::SetEcho(true);
}

}  // namespace
}  // namespace Quarn
