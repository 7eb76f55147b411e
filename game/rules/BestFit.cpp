#include "game/rules/BestFit.h"

#include <bit>
#include <cstdint>
#include <limits>

#include "game/supply/BlockSpawnData.h"

namespace Quarn {

namespace {

// A candidate's place in the search order: anchor x, anchor y, record, angle.
uint64_t SearchOrder(int x, int y, size_t record, size_t angle) {
    return (uint64_t(x * BitBoard::kSize + y) << 48) | (uint64_t(record) << 24) | uint64_t(angle);
}

struct Best {
    BestFitResult result;
    int cells = 0;
    uint64_t order = std::numeric_limits<uint64_t>::max();

    // More lines; on equal lines fewer cells; on equal cells too the first in search order.
    bool BeatenBy(int lines, int cellCount, uint64_t candidateOrder) const {
        if (lines != result.lines) return lines > result.lines;
        if (cellCount != cells) return cellCount < cells;
        return candidateOrder < order;
    }
};

}  // namespace

BestFitResult BestFit::Find(const BitBoard& board, std::span<const BlockSpawnData> records) {
    Best best;
    for (size_t i = 0; i < records.size(); ++i) {
        const BlockSpawnData& record = records[i];
        if (!record.canUseForFit) continue;
        for (size_t j = 0; j < record.availableAngles.size(); ++j) {
            const BlockAngle angle = record.availableAngles[j];
            const ShapeMask& shape = record.GetShapeByAngle(angle);
            if (shape.empty() || shape.cellCount() > kMaxCells) continue;
            for (int y = 0; y < BitBoard::kSize; ++y) {
                for (uint16_t anchors = board.AnchorsInRow(shape, y); anchors; anchors &= uint16_t(anchors - 1)) {
                    const int x = std::countr_zero(anchors);
                    const int lines = board.LinesCompletedBy(shape, x, y).Count();
                    if (lines == 0) continue;
                    const uint64_t order = SearchOrder(x, y, i, j);
                    if (!best.BeatenBy(lines, shape.cellCount(), order)) continue;
                    best.result = {true, record.id, angle, x, y, lines};
                    best.cells = shape.cellCount();
                    best.order = order;
                }
            }
        }
    }
    return best.result;
}

}  // namespace Quarn
