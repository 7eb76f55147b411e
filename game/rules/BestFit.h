// BestFit is the search behind the best-fit offer: among the spawn records the best fit may
// deal, the shape, angle and anchor cell that would complete the most rows and columns on the
// board. Fewer cells win a tie on lines, and the first met after that, in the order anchor x,
// anchor y, record, angle. A candidate that completes no line is never chosen.
//
// Plain functions over the rules' board and the spawner's records; no state, no allocation.
#pragma once

#include <span>

#include "game/rules/BitBoard.h"
#include "game/rules/BlockAngle.h"

namespace Quarn {

struct BlockSpawnData;

struct BestFitResult {
    bool found = false;
    int id = -1;
    BlockAngle angle = BlockAngle::ANGLE_0;
    int x = -1, y = -1;  // the board cell under the winner's cell 0
    int lines = 0;
};

class BestFit {
public:
    BestFit() = delete;

    static constexpr int kMaxCells = 10;  // a bigger candidate is never offered

    static BestFitResult Find(const BitBoard& board, std::span<const BlockSpawnData> records);
};

}  // namespace Quarn
