// MatchModel is a whole match on the rules alone: the board, the spawner's records and turn,
// the tray and the score, dealt by SpawnRules from one seeded random source and played by a
// PlacementBot. Dealt with the same seed, catalogue and road map, it deals the trays the
// scene's BlockSpawner deals, because both take the same decisions from the same functions.
// The balance simulator plays thousands of these; the tests play a few.
//
// Owns its copy of the records; borrows the road map's rules, which must outlive it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Random.h"
#include "game/rules/BitBoard.h"
#include "game/rules/BlockSpawnData.h"
#include "game/rules/PlacementBot.h"
#include "game/rules/SpawnByTurnRule.h"
#include "game/rules/SpawnRules.h"

namespace Quarn {

struct TrayPiece {
    int record = -1;  // -1: an empty slot
    BlockAngle angle = BlockAngle::ANGLE_0;
    const ShapeMask* shape = nullptr;
};

// How a played match went.
struct MatchOutcome {
    int traysSurvived = 0;  // trays whose every piece was placed
    int traysDealt = 0;
    int traysWithBestFit = 0;
    int score = 0;
    int lines = 0;
    bool capped = false;                            // stopped at the tray limit, still alive
    bool freshTrayDeadEnd = false;                  // nothing of a tray just dealt fitted
    std::array<int, 3> deadEndRecords{-1, -1, -1};  // the pieces left at the dead end
};

class MatchModel {
public:
    struct Options {
        uint64_t seed = 0;
        int opens = 0;  // app starts so far, for the star chance
        int colourCount = kGridElementTypeCount - 1;
    };

    // `records` are fresh spawn records, one per shape in catalogue order, with their flags set.
    MatchModel(std::span<const BlockSpawnData> records, std::span<const SpawnByTurnRule> rules, Options options);
    MatchModel(const MatchModel&) = delete;
    MatchModel& operator=(const MatchModel&) = delete;

    // The next tray: the turn moves on, the rule in force is updated and three pieces dealt.
    void DealTray();
    bool TrayEmpty() const;
    TrayShapes trayShapes() const;
    const std::array<TrayPiece, 3>& tray() const { return m_Tray; }
    // Places the tray piece as the placement says (it must fit), clears the lines it
    // completes and scores its cells. Returns the cleared lines.
    LineSet Place(const Placement& placement);

    // Plays on until a dead end or until `trayCap` trays are placed; the bot's own random
    // source is seeded with `botSeed`.
    MatchOutcome PlayOut(BotPolicy policy, int trayCap, uint64_t botSeed);

    const BitBoard& board() const { return m_Board; }
    const std::vector<BlockSpawnData>& records() const { return m_Records; }
    const SpawnModel& spawn() const { return m_Spawn; }
    int score() const { return m_Score; }
    int traysDealt() const { return m_TraysDealt; }

private:
    std::vector<BlockSpawnData> m_Records;
    std::span<const SpawnByTurnRule> m_Rules;
    SpawnModel m_Spawn;
    BitBoard m_Board;
    engine::Random m_Random;
    std::array<TrayPiece, 3> m_Tray{};
    int m_Score = 0;
    int m_Lines = 0;
    int m_TraysDealt = 0;
    int m_TraysWithBestFit = 0;
};

}  // namespace Quarn
