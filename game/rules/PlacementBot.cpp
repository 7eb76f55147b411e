/*
 * Tries the tray's pieces on the board and picks one placement. BitBoard says where a shape fits
 * and which lines it completes; Greedy then builds the resulting board as one word and counts its
 * isolated holes with a few shifts, while Random only counts anchors and draws one. Both return a
 * Placement with slot -1 when nothing fits. No state is kept between calls.
 */
#include "game/rules/PlacementBot.h"

#include <bit>
#include <climits>
#include <cstdint>

#include "engine/core/Random.h"
#include "game/rules/HardwareBits.h"

namespace Quarn {

namespace {

// The whole board in one 128-bit word, a row every 11 bits: bit 11y + x is cell (x, y), and the
// eleventh bit of each row and everything above row 9 stand for the walls. Then a cell's four
// neighbours are four shifts of the word, and the holes of a trial placement take a dozen
// operations.
__extension__ typedef unsigned __int128 Bits;
// The extra bit per row is a wall, so a shift by one from column 9 or column 0 meets it instead of
// a cell of the neighbouring row.
constexpr int kStride = BitBoard::kSize + 1;
constexpr int kCellBits = kStride * BitBoard::kSize;

constexpr Bits RowBits(int y) { return Bits(BitBoard::kFullLine) << (y * kStride); }

constexpr Bits ColumnBits(int x) {
    Bits bits = 0;
    for (int y = 0; y < BitBoard::kSize; ++y) bits |= Bits(1) << (y * kStride + x);
    return bits;
}

constexpr Bits AllCells() {
    Bits bits = 0;
    for (int y = 0; y < BitBoard::kSize; ++y) bits |= RowBits(y);
    return bits;
}

constexpr Bits kCells = AllCells();
constexpr Bits kWalls = ~((Bits(1) << kCellBits) - 1) | ColumnBits(BitBoard::kSize);
constexpr Bits kBelowRowZero = (Bits(1) << kStride) - 1;  // what row 0 sees below it

Bits Pack(const BitBoard& board) {
    Bits bits = 0;
    for (int y = 0; y < BitBoard::kSize; ++y) bits |= Bits(board.Row(y)) << (y * kStride);
    return bits;
}

// The shape's lowest row and left column land at bit 0, so Greedy can shift it by the board
// position of that corner.
Bits Pack(const ShapeMask& shape) {
    Bits bits = 0;
    for (int r = 0; r < shape.height(); ++r) bits |= Bits(shape.RowBits(r)) << (r * kStride);
    return bits;
}

Bits Lines(LineSet lines) {
    Bits bits = 0;
    for (int i = 0; i < BitBoard::kSize; ++i) {
        if (lines.HasRow(i)) bits |= RowBits(i);
        if (lines.HasColumn(i)) bits |= ColumnBits(i);
    }
    return bits;
}

int Holes(Bits filled) {
    const Bits walls = filled | kWalls;
    // A hole is an empty cell whose four shifted neighbours are all set. The | 1 stands for the
    // wall left of cell (0, 0) and kBelowRowZero for the floor, since a left shift brings in zeros
    // there.
    const Bits isolated =
        ~walls & kCells & ((walls << 1) | 1) & (walls >> 1) & (walls >> kStride) & ((walls << kStride) | kBelowRowZero);
    return std::popcount(uint64_t(isolated)) + std::popcount(uint64_t(isolated >> 64));
}

bool Usable(const ShapeMask* shape) { return shape && shape->placeable(); }

// An earlier slot holds the same shape: it takes every tie, so this one need not be tried.
bool RepeatsEarlierSlot(const TrayShapes& tray, size_t slot) {
    for (size_t earlier = 0; earlier < slot; ++earlier)
        if (tray[earlier] && *tray[earlier] == *tray[slot]) return true;
    return false;
}

// The starting values lose to every real placement, which completes at least 0 lines.
struct GreedyKey {
    int lines = -1, holes = INT_MAX, bottom = INT_MAX, left = INT_MAX;

    bool BeatenBy(const GreedyKey& o) const {
        if (o.lines != lines) return o.lines > lines;
        if (o.holes != holes) return o.holes < holes;
        if (o.bottom != bottom) return o.bottom < bottom;
        // Strictly less: an equal key does not win, so the earlier slot keeps a tie.
        return o.left < left;
    }
};

}  // namespace

QUARN_POPCNT_CLONES int PlacementBot::IsolatedHoles(const BitBoard& board) { return Holes(Pack(board)); }

QUARN_POPCNT_CLONES Placement PlacementBot::Greedy(const BitBoard& board, const TrayShapes& tray) {
    const Bits packed = Pack(board);
    Placement best;
    GreedyKey bestKey;
    for (size_t slot = 0; slot < tray.size(); ++slot) {
        if (!Usable(tray[slot]) || RepeatsEarlierSlot(tray, slot)) continue;
        const ShapeMask& shape = *tray[slot];
        const Bits cells = Pack(shape);
        for (int y = 0; y < BitBoard::kSize; ++y) {
            // Each step takes the lowest set bit and then drops it: 0110 gives x = 1 and leaves
            // 0100.
            for (uint16_t anchors = board.AnchorsInRow(shape, y); anchors; anchors &= uint16_t(anchors - 1)) {
                const int x = std::countr_zero(anchors);
                const LineSet lines = board.LinesCompletedBy(shape, x, y);
                // (x, y) is where cell 0 goes; adding the shape's minimum offsets gives its
                // bottom-left corner: x 4 with minX -1 starts in column 3.
                GreedyKey key{lines.Count(), 0, y + shape.minY(), x + shape.minX()};
                // Fewer lines has already lost, so the hole count is skipped.
                if (key.lines < bestKey.lines) continue;
                Bits after = packed | (cells << (key.bottom * kStride + key.left));
                if (!lines.Empty()) after &= ~Lines(lines);
                key.holes = Holes(after);
                if (!bestKey.BeatenBy(key)) continue;
                bestKey = key;
                best = {int(slot), x, y};
            }
        }
    }
    return best;
}

QUARN_POPCNT_CLONES Placement PlacementBot::Random(const BitBoard& board, const TrayShapes& tray,
                                                   engine::Random& random) {
    std::array<std::array<uint16_t, BitBoard::kSize>, 3> anchors{};
    int total = 0;
    // Repeated shapes are not skipped here, as the placements of each slot have an equal chance.
    for (size_t slot = 0; slot < tray.size(); ++slot) {
        if (!Usable(tray[slot])) continue;
        for (int y = 0; y < BitBoard::kSize; ++y) {
            anchors[slot][size_t(y)] = board.AnchorsInRow(*tray[slot], y);
            total += std::popcount(anchors[slot][size_t(y)]);
        }
    }
    if (total == 0) return {};
    // pick counts down through the anchors in slot, row, column order. With 2, 0 and 3 anchors in
    // the slots, pick 3 passes slot 0's two and one of slot 2's, and lands on slot 2's second.
    int pick = random.Range(0, total);
    for (size_t slot = 0; slot < tray.size(); ++slot)
        for (int y = 0; y < BitBoard::kSize; ++y)
            for (uint16_t a = anchors[slot][size_t(y)]; a; a &= uint16_t(a - 1))
                if (pick-- == 0) return {int(slot), std::countr_zero(a), y};
    return {};
}

Placement PlacementBot::Choose(BotPolicy policy, const BitBoard& board, const TrayShapes& tray,
                               engine::Random& random) {
    return policy == BotPolicy::Greedy ? Greedy(board, tray) : Random(board, tray, random);
}

}  // namespace Quarn
