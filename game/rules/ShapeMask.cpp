/*
 * Turns a list of cell offsets into row and column masks in two passes: the first finds the
 * bounding box, the second sets one bit per cell relative to the box's corner.
 */
#include "game/rules/ShapeMask.h"

#include <algorithm>

namespace Quarn {

ShapeMask::ShapeMask(std::span<const GridCoordinate> offsets) : m_CellCount(int(offsets.size())) {
    if (offsets.empty()) return;
    // Widened to 64 bits so that offsets far apart cannot overflow the subtractions below.
    int64_t minX = offsets[0].x, maxX = minX, minY = offsets[0].y, maxY = minY;
    for (GridCoordinate c : offsets) {
        minX = std::min<int64_t>(minX, c.x);
        maxX = std::max<int64_t>(maxX, c.x);
        minY = std::min<int64_t>(minY, c.y);
        maxY = std::max<int64_t>(maxY, c.y);
    }
    const int64_t width = maxX - minX + 1, height = maxY - minY + 1;
    m_Placeable = width <= kMaxSpan && height <= kMaxSpan;
    // An unplaceable shape keeps a non-zero box so that it never counts as empty.
    m_Width = int(std::min<int64_t>(width, kMaxSpan + 1));
    m_Height = int(std::min<int64_t>(height, kMaxSpan + 1));
    if (!m_Placeable) return;
    m_MinX = int(minX);
    m_MinY = int(minY);
    for (GridCoordinate c : offsets) {
        const int i = int(c.x - minX), j = int(c.y - minY);
        // Offsets (-1,0), (0,0), (0,1) give row masks 0b11, 0b10 and column masks 0b01, 0b11; a
        // repeated offset sets the same bit again.
        m_Rows[size_t(j)] |= uint16_t(1u << i);
        m_Columns[size_t(i)] |= uint16_t(1u << j);
    }
}

}  // namespace Quarn
