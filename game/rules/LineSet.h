// LineSet is a set of board lines: a bit per row and a bit per column. It is what a line test
// answers (the lines a drop would complete) and what a clear empties. A plain value.
#pragma once

#include <bit>
#include <cstdint>

namespace Quarn {

struct LineSet {
    uint16_t rows = 0;     // bit y: row y
    uint16_t columns = 0;  // bit x: column x

    constexpr bool HasRow(int y) const { return (rows >> y) & 1u; }
    constexpr bool HasColumn(int x) const { return (columns >> x) & 1u; }
    constexpr int Count() const { return std::popcount(rows) + std::popcount(columns); }
    constexpr bool Empty() const { return rows == 0 && columns == 0; }
    constexpr bool operator==(const LineSet&) const = default;
};

}  // namespace Quarn
