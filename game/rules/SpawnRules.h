// SpawnRules are the spawner's decisions as plain functions: which road-map rule is in force on
// a turn (with its limits and the loop back), whether a turn offers the best fit, the order the
// slots are dealt in, the draw of a shape from a slot's id list under the rule's limits, the
// once-per-tray test, the colour that evens out the colours dealt, and the stars. DealTray
// makes every decision of one dealt tray, in the order the draws have always been taken from
// the random source, so a seeded source deals the same trays wherever it runs: in the scene's
// BlockSpawner, in the simulator, in a test.
//
// The functions read and update a SpawnModel, the spawner's state as the rules see it; nothing
// here logs (the simulator runs them on many threads) or allocates: outcomes the spawner logs
// come back as flags.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "game/rules/BlockAngle.h"
#include "game/rules/GridCoordinate.h"
#include "game/rules/GridElementType.h"

namespace engine {
class Random;
}

namespace Quarn {

class BitBoard;
struct BlockSpawnData;
struct SpawnByTurnRule;

// Cells dealt so far per colour, indexed by the GridElementType value.
using ColourCounts = std::array<int32_t, kGridElementTypeCount>;

// The spawner's state that its decisions read and write.
struct SpawnModel {
    std::span<BlockSpawnData> records;            // one per shape, in catalogue order; their counts change
    const SpawnByTurnRule* rule = nullptr;        // the rule in force; none before the first match
    int turn = 0;                                 // trays dealt in this match
    const BitBoard* board = nullptr;              // the best fit's board; no best fit without one
    ColourCounts colourCounts{};                  // dealt pieces add their cells
    int colourCount = kGridElementTypeCount - 1;  // colours 1 ... colourCount are dealt
    int opens = 0;                                // app starts so far: the star chance depends on it
};

struct ColourDraw {
    GridElementType type = GridElementType::Blue;
    bool balanced = true;  // false: no colour was below its share and a uniform one was drawn
};

// One shape drawn for a slot.
struct PieceDraw {
    int record = -1;  // index into the records; -1 only when there are none
    GridElementType colour = GridElementType::Blue;
    BlockAngle angle = BlockAngle::ANGLE_0;
    int unbalancedColours = 0;  // colour draws that fell back to a uniform colour
    bool bestFit = false;       // the best-fit search chose it
    bool noRule = false;        // no rule in force: ids 1 ... 9 were drawn
    bool noShape = false;       // every draw named an id without a record: the first record is dealt
};

// A preset tray entry, already looked up: dealt as it stands, without draws.
struct PresetPick {
    int record = -1;
    GridElementType colour = GridElementType::Blue;
    BlockAngle angle = BlockAngle::ANGLE_0;
};

struct DealtPiece : PieceDraw {
    int slot = 0;
    bool preset = false;
    bool uniqueFallback = false;  // three draws gave a second once-per-tray shape: shape 1 instead
    int bestFitId = -1;           // what the last best-fit search for this slot found
    BlockAngle bestFitAngle = BlockAngle::ANGLE_0;
    int cells = 0;        // added to the colour counts
    int stars = 0;        // 0 or 1
    GridCoordinate star;  // the starred offset, in the shape's frame at its angle
};

struct TrayDeal {
    std::array<DealtPiece, 3> pieces;  // in dealing order; a piece without a record deals nothing
    bool fitTurn = false;
};

class SpawnRules {
public:
    SpawnRules() = delete;

    static constexpr int kSlotCount = 3;
    static constexpr int kBlockDraws = 101;
    static constexpr int kUniqueDraws = 3;
    static constexpr int kFallbackBlockId = 1;
    static constexpr int kAnyBlockIdCount = 9;  // without ids a slot draws 1 ... 9

    // The rule in force on `turn`: a final looping rule first sends the turn back to its repeat
    // turn; then the first rule whose span holds the turn. It sets every record's limit and,
    // on the turn its span starts, clears their counts. Null when no rule holds the turn (the
    // records are then left alone).
    static const SpawnByTurnRule* UpdateRule(std::span<const SpawnByTurnRule> rules, int& turn,
                                             std::span<BlockSpawnData> records);
    static bool IsFitTurn(const SpawnByTurnRule* rule, int turn);

    // Fisher-Yates over the three slots.
    static std::array<int, kSlotCount> ShuffleSlots(engine::Random& random);
    // A colour below its fair share of the counted cells, in proportion to its shortfall.
    static ColourDraw DrawColour(const ColourCounts& counts, int colourCount, engine::Random& random);
    // The range the star draw is taken from: one star when the draw is 1.
    static int StarRange(int opens, int turn);
    static int DrawStarCount(int opens, int turn, engine::Random& random);
    // Shuffles the offsets and stars the first `stars` of them (at most one); the shuffle's
    // draws are taken whatever `stars` is.
    static int DrawStars(std::span<const GridCoordinate> offsets, int stars, engine::Random& random,
                         GridCoordinate& star);

    // The record of an id from the slot's list of the rule, under the limits; -1 when 101
    // draws named no record.
    static int DrawFromRule(const SpawnByTurnRule* rule, int slot, std::span<const BlockSpawnData> records,
                            engine::Random& random);
    // Colour first, then the best fit when asked for and found, else a draw from the rule.
    static PieceDraw DrawPiece(const SpawnModel& model, int slot, bool shouldSpawnFit, engine::Random& random);
    // The whole tray on the model's turn and rule; `presets` are dealt first. Updates the
    // records' counts and last angles and the model's colour counts.
    static TrayDeal DealTray(SpawnModel& model, std::span<const PresetPick> presets, engine::Random& random);

    // The index of the first record with that id; -1 when none has it.
    static int IndexOfId(std::span<const BlockSpawnData> records, int id);
};

}  // namespace Quarn
