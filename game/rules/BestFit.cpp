#include "game/rules/BestFit.h"

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

#include "game/rules/BlockSpawnData.h"
#include "game/rules/HardwareBits.h"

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

// The board's lines by the cells they miss: a placement completes a line exactly when its
// cells on that line are the line's missing cells, so only those placements need a look.
struct Gaps {
    std::array<uint16_t, BitBoard::kSize + 1> rowsMissing{}, columnsMissing{};  // [k]: lines missing k cells
    std::array<uint16_t, BitBoard::kSize> rowGap{}, columnGap{};                // the missing cells

    explicit Gaps(const BitBoard& board) {
        for (int i = 0; i < BitBoard::kSize; ++i) {
            rowGap[size_t(i)] = uint16_t(~board.Row(i) & BitBoard::kFullLine);
            columnGap[size_t(i)] = uint16_t(~board.Column(i) & BitBoard::kFullLine);
            rowsMissing[size_t(std::popcount(rowGap[size_t(i)]))] |= uint16_t(1u << i);
            columnsMissing[size_t(std::popcount(columnGap[size_t(i)]))] |= uint16_t(1u << i);
        }
    }
};

// Where `bits`, shifted, covers exactly `gap`: the shift, or -1.
int ShiftOnto(uint16_t bits, uint16_t gap) {
    const int shift = std::countr_zero(gap) - std::countr_zero(bits);
    return shift >= 0 && (int(bits) << shift) == int(gap) ? shift : -1;
}

}  // namespace

QUARN_POPCNT_CLONES BestFitResult BestFit::Find(const BitBoard& board, std::span<const BlockSpawnData> records) {
    const Gaps gaps(board);
    Best best;
    for (size_t i = 0; i < records.size(); ++i) {
        const BlockSpawnData& record = records[i];
        if (!record.canUseForFit) continue;
        for (size_t j = 0; j < record.availableAngles.size(); ++j) {
            const BlockAngle angle = record.availableAngles[j];
            const ShapeMask& shape = record.GetShapeByAngle(angle);
            if (shape.empty() || !shape.placeable() || shape.cellCount() > kMaxCells) continue;
            std::array<uint16_t, BitBoard::kSize> tried{};
            auto consider = [&](int x, int y) {
                if (!BitBoard::Inside(x, y) || ((tried[size_t(y)] >> x) & 1u)) return;
                tried[size_t(y)] |= uint16_t(1u << x);
                // The anchor cell itself must be empty, as the search's anchors always are.
                if (!board.IsFree(x, y) || !board.Fits(shape, x, y)) return;
                const int lines = board.LinesCompletedBy(shape, x, y).Count();
                const uint64_t order = SearchOrder(x, y, i, j);
                if (!best.BeatenBy(lines, shape.cellCount(), order)) return;
                best.result = {true, record.id, angle, x, y, lines};
                best.cells = shape.cellCount();
                best.order = order;
            };
            for (int r = 0; r < shape.height(); ++r) {
                const uint16_t bits = shape.RowBits(r);
                for (uint16_t rows = gaps.rowsMissing[size_t(std::popcount(bits))]; rows; rows &= uint16_t(rows - 1)) {
                    const int row = std::countr_zero(rows);
                    const int x0 = ShiftOnto(bits, gaps.rowGap[size_t(row)]);
                    if (x0 >= 0) consider(x0 - shape.minX(), row - r - shape.minY());
                }
            }
            for (int c = 0; c < shape.width(); ++c) {
                const uint16_t bits = shape.ColumnBits(c);
                for (uint16_t columns = gaps.columnsMissing[size_t(std::popcount(bits))]; columns;
                     columns &= uint16_t(columns - 1)) {
                    const int column = std::countr_zero(columns);
                    const int y0 = ShiftOnto(bits, gaps.columnGap[size_t(column)]);
                    if (y0 >= 0) consider(column - c - shape.minX(), y0 - shape.minY());
                }
            }
        }
    }
    return best.result;
}

}  // namespace Quarn
