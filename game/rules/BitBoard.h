// BitBoard is the rules' model of the 10 by 10 board: which cells are filled, kept twice, as a
// mask per row (bit x is column x) and as a mask per column (bit y is row y), so that a line
// test is one comparison per line and a fit test a few shifts per row. It answers the board's
// rule questions (does a shape fit, at which anchors, which lines a drop completes) and
// applies placements and clears. Colours, stars and looks are the scene's business.
//
// A plain value. The scene's Board keeps one in step with its cells; the simulator and the
// tests build their own.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "game/rules/LineSet.h"
#include "game/rules/ShapeMask.h"

namespace Quarn {

class BitBoard {
public:
    static constexpr int kSize = 10;
    static constexpr uint16_t kFullLine = (1u << kSize) - 1;

    static constexpr bool Inside(int x, int y) { return x >= 0 && x < kSize && y >= 0 && y < kSize; }

    // False outside the board.
    bool IsFilled(int x, int y) const { return Inside(x, y) && ((m_Rows[size_t(y)] >> x) & 1u); }
    // Inside the board and empty.
    bool IsFree(int x, int y) const { return Inside(x, y) && !((m_Rows[size_t(y)] >> x) & 1u); }
    // Both ignore cells outside the board.
    void Fill(int x, int y);
    void Empty(int x, int y);
    void Set(int x, int y, bool filled) { filled ? Fill(x, y) : Empty(x, y); }
    void EmptyAll();
    void FillAll();

    uint16_t Row(int y) const { return m_Rows[size_t(y)]; }
    uint16_t Column(int x) const { return m_Columns[size_t(x)]; }
    int FilledCount() const;

    // --- fit ---
    // Every cell of the shape, placed with cell 0 at (x, y), inside the board and empty.
    bool Fits(const ShapeMask& shape, int x, int y) const {
        if (!shape.placeable()) return false;
        // Wide: a slot may lie anywhere, and a shape's box anywhere around its cell 0.
        const int64_t x0 = int64_t(x) + shape.minX(), y0 = int64_t(y) + shape.minY();
        if (x0 < 0 || y0 < 0 || x0 + shape.width() > kSize || y0 + shape.height() > kSize) return false;
        for (int r = 0; r < shape.height(); ++r)
            if (m_Rows[size_t(y0 + r)] & uint16_t(shape.RowBits(r) << x0)) return false;
        return true;
    }
    // The anchors of row y at which the shape fits on an empty anchor cell: bit x for (x, y).
    // Inline, as the fit and line tests below: the searches call them in their inner loops.
    uint16_t AnchorsInRow(const ShapeMask& shape, int y) const {
        if (y < 0 || y >= kSize || (!shape.placeable() && !shape.empty())) return 0;
        uint16_t anchors = uint16_t(~m_Rows[size_t(y)] & kFullLine);
        for (int r = 0; r < shape.height() && anchors; ++r) {
            const int64_t target = int64_t(y) + shape.minY() + r;
            if (target < 0 || target >= kSize) return 0;
            const uint16_t free = uint16_t(~m_Rows[size_t(target)] & kFullLine);
            for (uint16_t bits = shape.RowBits(r); bits; bits &= uint16_t(bits - 1))
                anchors &= AnchorsFreeAt(free, int64_t(shape.minX()) + std::countr_zero(bits));
        }
        return anchors;
    }
    // Some empty anchor cell at which the shape fits. An empty shape fits at any empty cell.
    bool FitsAnywhere(const ShapeMask& shape) const;

    // --- lines ---
    LineSet FullLines() const;
    // The lines full once the shape, which fits at (x, y), is placed there.
    LineSet LinesCompletedBy(const ShapeMask& shape, int x, int y) const {
        LineSet lines;
        const int x0 = x + shape.minX(), y0 = y + shape.minY();
        for (int r = 0; r < shape.height(); ++r)
            if ((m_Rows[size_t(y0 + r)] | uint16_t(shape.RowBits(r) << x0)) == kFullLine)
                lines.rows |= uint16_t(1u << (y0 + r));
        for (int c = 0; c < shape.width(); ++c)
            if ((m_Columns[size_t(x0 + c)] | uint16_t(shape.ColumnBits(c) << y0)) == kFullLine)
                lines.columns |= uint16_t(1u << (x0 + c));
        return lines;
    }
    // The lines through some cell of `cells` that are full once those cells are filled too.
    LineSet LinesCompletedBy(const BitBoard& cells) const;

    // --- placing and clearing ---
    // Fills the shape's cells with cell 0 at (x, y); the caller has checked that it fits.
    void Place(const ShapeMask& shape, int x, int y);
    // Empties every cell of the given rows and columns.
    void Clear(LineSet lines);

    bool operator==(const BitBoard&) const = default;

private:
    // Bit x of the result is bit x + shift of `free`: the anchors whose cell at column x + shift
    // is free. Columns outside the board drop out on both sides.
    static uint16_t AnchorsFreeAt(uint16_t free, int64_t shift) {
        if (shift >= kSize || shift <= -kSize) return 0;
        return uint16_t(shift >= 0 ? free >> shift : (free << -shift) & kFullLine);
    }
    // The full lines of `board`; with `cells`, of the board with them filled too, counting only
    // lines through one of them.
    static LineSet FullLinesTouching(const BitBoard& board, const BitBoard* cells);

    std::array<uint16_t, kSize> m_Rows{};
    std::array<uint16_t, kSize> m_Columns{};
};

}  // namespace Quarn
