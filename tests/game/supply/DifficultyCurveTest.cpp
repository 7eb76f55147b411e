// Plays whole matches with the balance simulator's greedy bot against the shipped road maps, to
// keep the difficulty curve honest: a player lasts longer on easy (0) than on hard (2). Those
// matches are played in the whole game by dragging pieces, and every drop is checked against the
// rules alone: the game's board and score must be the rules' board and score.
// Each dealing is also played through the scene's spawner and board, and again on the rules
// alone (MatchModel, what the simulator plays): with one seed both must deal the same trays and
// end the same way, since both take every decision from the same rules.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <numeric>
#include <vector>

#include "../scene/GamePlayWorld.h"
#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/art/ArtBook.h"
#include "game/board/Block.h"
#include "game/board/BlockConfigures.h"
#include "game/board/Board.h"
#include "game/board/GridElement.h"
#include "game/boosters/BoosterController.h"
#include "game/foundation/Consts.h"
#include "game/foundation/PrefsUtils.h"
#include "game/match/GameManager.h"
#include "game/match/ScoreController.h"
#include "game/rules/MatchModel.h"
#include "game/rules/PlacementBot.h"
#include "game/rules/PlacementScore.h"
#include "game/services/RemoteConfigure.h"
#include "game/supply/BlockSpawnDataOf.h"
#include "game/supply/BlockSpawner.h"

namespace Quarn {
namespace {

// Two players run the same loop: deal when the tray is empty, note the tray, ask PlacementBot for
// a move and apply it, until no move is found or the cap is reached. SceneMatch applies moves to
// Board and BlockSpawner, PlayOnRules to a MatchModel, and both return a Played. PlayOnRules takes
// its rules from a SceneMatch's remote configuration, so that match must be built first and stay
// alive. One test compares mean survival between difficulties, the other compares the two players
// tray by tray. The cap keeps a strong run finite.
constexpr int kTrayCap = 150;

// What both ways of playing are compared by: every tray as dealt (shape id and angle by slot),
// the trays survived and the score.
struct Played {
    // Slot s sits at 2s (id) and 2s+1 (angle), so slot 1 is at 2 and 3; an empty slot is -1 in
    // both.
    std::vector<std::array<int, 6>> trays;
    // Counts finished trays only: getting stuck on the 8th gives 7.
    int traysSurvived = 0;
    int score = 0;
};

// The spawner and the board of the scene on their own, the pieces placed by filling their cells:
// nothing but the deal draws from the scene's random source, as in MatchModel. (In the whole game
// the break effects, star flights and chest draw from it too, between deals.)
class SceneMatch {
public:
    SceneMatch(int difficulty, uint64_t seed) : world(testing_support::TestWorldOptions{seed, &store}) {
        PrefsUtils::SetStore(&store);
        PrefsUtils::SetInt(Consts::PREFS_DIFFICULTY, difficulty);
        auto* gm = world.Create("GameManager")->AddComponent<GameManager>();
        board = Board::Create(world.scene);
        gm->Wire({.m_Board = board, .m_GridElementTypeConfigures = &ArtBook::Shared().Colours()});
        remote = world.Create("Remote")->AddComponent<RemoteConfigure>();
        remote->FetchBlockSpawningData();
        spawner = BlockSpawner::Create(world.scene);
        spawner->m_Board = board;
        spawner->Configure(nullptr);
        board->Configure(nullptr);
        world.Step(12);
        matchSeed = spawner->dealRandom().seed();
    }
    ~SceneMatch() { PrefsUtils::SetStore(nullptr); }

    Played Play() {
        Played played;
        int dealt = 0;
        for (;;) {
            if (!spawner->AnyBlockLeft()) {
                // Tested only on an empty tray, so the 150th tray is played out and counts as
                // survived.
                if (dealt == kTrayCap) break;
                spawner->SpawnAllBlocks();
                ++dealt;
                played.trays.push_back(TrayView());
            }
            // The tray holds pointers into these masks, so they must live through the Greedy call.
            // Both are rebuilt after each move, and a used slot stays null.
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
    uint64_t matchSeed = 0;  // the seed the spawner's deal stream started from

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
        // The pointer is taken before RemoveBlock, because the piece is still needed for its reset
        // and its return to the pool.
        Block* b = spawner->GetBlock(p.slot);
        const int cells = int(b->relativeGridCoordinates().size());
        // Cells are offsets from the placement: a piece at (3, 4) with offset (1, 0) fills (4, 4).
        for (auto o : b->relativeGridCoordinates())
            board->GetElement(p.x + o.x, p.y + o.y)->FillWithData(b->typeData(), false, false);
        spawner->RemoveBlock(p.slot);
        b->Reset();
        world.scene.pool().Despawn(&b->sceneObject());
        // Full lines are collected before anything is cleared. Clearing while searching would
        // break a column crossing a full row; with one of each, 10 + 10 - 1 = 19 cells are
        // emptied.
        const LineSet lines = board->model().FullLines();
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y)
                if (lines.HasRow(y) || lines.HasColumn(x)) {
                    board->GetElement(x, y)->ClearData();
                    board->GetElement(x, y)->ResetRender();
                }
        // The score is one point per cell placed; cleared lines add nothing.
        return cells;
    }

    // Declared before world, whose constructor takes its address, and so destroyed after it.
    engine::MemoryPreferenceStore store;
    testing_support::TestWorld world;
    Board* board = nullptr;
    BlockSpawner* spawner = nullptr;
};

// A returning player's match on `difficulty` in the whole game, played by dragging pieces with
// the finger: the game deals, places, scores and clears as it does for a player. No switch or
// bomb is left and the continue offer is off, so the first dead end ends the match.
class GameMatch {
public:
    GameMatch(int difficulty, uint64_t seed) : settings_(store, difficulty), g(store, seed, 270, 480) {
        started_ = g.StepUntilPlaying() > 0;
    }

    // Plays until a dead end or the tray cap. Every drop is also made on the rules alone: the
    // game's board must hold what the rules' board holds after it, and the game's score must be
    // the rules' score of the placements so far.
    Played Play() {
        Played played;
        if (!started_) return played;
        played.trays.push_back(TrayView());
        int dealt = 1;
        BitBoard rules = gm().board()->model();
        int rulesScore = gm().scoreController()->currentScore();
        for (;;) {
            std::array<ShapeMask, 3> shapes;
            TrayShapes tray{};
            int held = 0;
            for (int slot = 0; slot < 3; ++slot)
                if (Block* b = gm().spawner()->GetBlock(slot)) {
                    shapes[size_t(slot)] = ShapeMask(b->relativeGridCoordinates());
                    tray[size_t(slot)] = &shapes[size_t(slot)];
                    ++held;
                }
            const Placement p = PlacementBot::Greedy(gm().board()->model(), tray);
            if (!p.found()) {
                played.traysSurvived = dealt - 1;
                break;
            }
            const ShapeMask& shape = shapes[size_t(p.slot)];
            if (!Drop(p)) break;
            rules.Place(shape, p.x, p.y);
            const LineSet lines = rules.FullLines();
            rules.Clear(lines);
            rulesScore += PlacementScore(shape.cellCount(), lines.Count());
            played.score = score_;
            EXPECT_EQ(score_, rulesScore) << "after drop at " << p.x << "," << p.y << " on tray " << dealt;
            EXPECT_EQ(gm().board()->model(), rules) << "after drop at " << p.x << "," << p.y << " on tray " << dealt;
            if (score_ != rulesScore || !(gm().board()->model() == rules)) break;
            if (held > 1) continue;
            // The last piece of the tray is down: the game has dealt the next one.
            if (dealt == kTrayCap) {
                played.traysSurvived = dealt;
                break;
            }
            ++dealt;
            played.trays.push_back(TrayView());
        }
        return played;
    }

private:
    // The store as the match should find it; a member placed between the store and the world.
    struct Settings {
        Settings(engine::PreferenceStore& s, int difficulty) {
            s.SetInt(Consts::PREFS_SHOWN_TUTORIAL, 1);
            s.SetInt(Consts::PREFS_DIFFICULTY, difficulty);
            s.SetInt(Consts::PREFS_ENABLE_CONTINUE_POPUP, 0);
            s.SetInt(BoosterController::PREFS_SWITCH_COUNT, 0);
            s.SetInt(BoosterController::PREFS_BOMB_COUNT, 0);
        }
    };

    GameManager& gm() const { return *g.gm(); }

    std::array<int, 6> TrayView() const {
        std::array<int, 6> view{};
        for (int slot = 0; slot < 3; ++slot) {
            const Block* b = gm().spawner()->GetBlock(slot);
            view[size_t(2 * slot)] = b ? b->Id() : -1;
            view[size_t(2 * slot + 1)] = b ? Degrees(b->blockAngle()) : -1;
        }
        return view;
    }

    // Drags the piece of the placement's slot over its cells, lets go, and steps until the game
    // has placed it and may be touched again. False when the game did not take the drop.
    bool Drop(const Placement& p) {
        Block* b = gm().spawner()->GetBlock(p.slot);
        const engine::Vec3 from = gm().spawner()->spawningPositions()[size_t(p.slot)]->position();
        const GridCoordinate first = b->relativeGridCoordinates().front();
        const engine::Vec3 cell = gm().board()->GetWorldPositionByGridIndex(p.x + first.x, p.y + first.y);
        engine::Vec3 finger = cell - engine::Vec3{0, Block::kLift, 0};
        g.DragAndHold(from, finger);
        // The finger's last nudge: the piece's first cell over the centre of its board cell.
        finger = finger + (cell - b->elementTransforms().front()->position());
        g.Move(finger);
        g.w.Step(10);
        if (!gm().canPlaceBlock() || int(gm().checkingElements().size()) != int(b->relativeGridCoordinates().size())) {
            ADD_FAILURE() << "slot " << p.slot << " does not fit at " << p.x << "," << p.y;
            return false;
        }
        g.Release(finger);
        g.w.Step();
        score_ = gm().scoreController()->currentScore();
        for (int frame = 0; frame < 600 && gm().placingBlock() && g.Playing(); ++frame) g.w.Step();
        return true;
    }

    engine::MemoryPreferenceStore store;
    Settings settings_;
    testing_support::GamePlayWorld g;
    bool started_ = false;
    int score_ = 0;  // as the game showed it on the last drop's frame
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
    for (uint64_t seed = 1; seed <= 6; ++seed) trays.push_back(GameMatch(difficulty, seed).Play().traysSurvived);
    return std::accumulate(trays.begin(), trays.end(), 0.0) / double(trays.size());
}

TEST(DifficultyCurve, AGreedyPlayerLastsLongerOnEasyThanOnHard) {
    // Echo is a global switch, so it is turned back on once the matches are played.
    engine::Log::SetEcho(false);
    double easy = MeanTrays(0);
    double hard = MeanTrays(2);
    engine::Log::SetEcho(true);
    RecordProperty("easy", std::to_string(easy));
    RecordProperty("hard", std::to_string(hard));
    std::printf("greedy player: easy %.1f trays, hard %.1f trays (cap %d)\n", easy, hard, kTrayCap);
    // Only the order is required, not a margin. If both means reached the cap they would be equal
    // and this would fail.
    EXPECT_GT(easy, hard) << "easy " << easy << " trays, hard " << hard << " trays";
}

TEST(DifficultyCurve, TheSceneAndTheRulesAlonePlayTheSameMatch) {
    engine::Log::SetEcho(false);
    for (int difficulty = 0; difficulty < 4; ++difficulty)
        for (uint64_t seed : {3ull, 11ull}) {
            SceneMatch scene(difficulty, seed);
            const Played inScene = scene.Play();
            // The scene draws each match's deal seed from its own source; the rules deal from that seed.
            const Played onRules = PlayOnRules(*scene.remote, scene.matchSeed);
            EXPECT_EQ(inScene.trays, onRules.trays) << "difficulty " << difficulty << " seed " << seed;
            EXPECT_EQ(inScene.traysSurvived, onRules.traysSurvived) << "difficulty " << difficulty << " seed " << seed;
            EXPECT_EQ(inScene.score, onRules.score) << "difficulty " << difficulty << " seed " << seed;
            EXPECT_GT(inScene.trays.size(), 5u);
        }
    engine::Log::SetEcho(true);
}

}  // namespace
}  // namespace Quarn
