// ShapeMask is a piece's shape at one angle as bit masks: the cells' offsets from cell 0 packed
// into one mask per row and one per column of the shape's bounding box. The board's fit and
// line tests shift these masks into place instead of visiting cells one by one.
//
// A plain value built from an offset list; it keeps no reference to the list.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "game/rules/GridCoordinate.h"

namespace Quarn {

class ShapeMask {
public:
    static constexpr int kMaxSpan = 10;  // a bounding box wider or taller than the board fits nowhere

    ShapeMask() = default;
    explicit ShapeMask(std::span<const GridCoordinate> offsets);
    ShapeMask(std::initializer_list<GridCoordinate> offsets)
        : ShapeMask(std::span<const GridCoordinate>(offsets.begin(), offsets.size())) {}

    // The offsets it was built from, repeats included: what a placement of it scores.
    int cellCount() const { return m_CellCount; }
    bool empty() const { return m_Width == 0; }
    // Whether the bounding box fits on the board at all.
    bool placeable() const { return m_Placeable; }

    // The bounding box, relative to cell 0.
    int minX() const { return m_MinX; }
    int minY() const { return m_MinY; }
    int width() const { return m_Width; }
    int height() const { return m_Height; }

    // Row r (0 = the box's bottom row) as a mask: bit i is the cell at column minX + i.
    uint16_t RowBits(int r) const { return m_Rows[size_t(r)]; }
    // Column c (0 = the box's left column): bit j is the cell at row minY + j.
    uint16_t ColumnBits(int c) const { return m_Columns[size_t(c)]; }

    bool operator==(const ShapeMask&) const = default;

private:
    int m_CellCount = 0;
    int m_MinX = 0, m_MinY = 0, m_Width = 0, m_Height = 0;
    bool m_Placeable = false;
    std::array<uint16_t, kMaxSpan> m_Rows{};
    std::array<uint16_t, kMaxSpan> m_Columns{};
};

}  // namespace Quarn
