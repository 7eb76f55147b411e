// PlacementBot chooses where a player puts the next piece of the tray, for the balance
// simulator and the tests that play whole matches. Two policies:
//
// - Greedy: the placement that clears the most lines; among those, the one that leaves the
//   fewest isolated holes (empty cells whose four neighbours are all filled or beyond the
//   board's edge), counted after the lines are cleared; among those, the lowest position (the
//   piece's bottom row, then its left column), then the leftmost tray slot.
// - Random: every legal placement of every tray piece equally likely, for contrast.
//
// Both see every legal placement, so "no placement" means that no piece of the tray fits: the
// match's dead end. Plain functions over the rules' board; no state, no allocation.
#pragma once

#include <array>

#include "game/rules/BitBoard.h"

namespace engine {
class Random;
}

namespace Quarn {

// A tray piece's cell 0 at board cell (x, y).
struct Placement {
    int slot = -1;
    int x = 0, y = 0;
    bool found() const { return slot >= 0; }
};

// The shapes in the tray's slots; null for an empty slot.
using TrayShapes = std::array<const ShapeMask*, 3>;

enum class BotPolicy { Greedy, Random };

class PlacementBot {
public:
    PlacementBot() = delete;

    static Placement Greedy(const BitBoard& board, const TrayShapes& tray);
    static Placement Random(const BitBoard& board, const TrayShapes& tray, engine::Random& random);
    // The random source is used by the random policy only.
    static Placement Choose(BotPolicy policy, const BitBoard& board, const TrayShapes& tray, engine::Random& random);

    static int IsolatedHoles(const BitBoard& board);
};

}  // namespace Quarn
