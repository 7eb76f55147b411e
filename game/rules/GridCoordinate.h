// GridCoordinate is a board cell (x = column growing right, y = row growing up) or a cell
// offset within a piece.
#pragma once

#include <cstdint>
#include <functional>

namespace Quarn {

struct GridCoordinate {
    int32_t x = 0;
    int32_t y = 0;

    constexpr GridCoordinate() = default;
    constexpr GridCoordinate(int32_t x_, int32_t y_) : x(x_), y(y_) {}
    constexpr bool Compare(const GridCoordinate& other) const { return x == other.x && y == other.y; }
    constexpr bool operator==(const GridCoordinate&) const = default;
    constexpr GridCoordinate operator+(GridCoordinate o) const { return {x + o.x, y + o.y}; }
    constexpr GridCoordinate operator-(GridCoordinate o) const { return {x - o.x, y - o.y}; }
};

struct GridCoordinateHash {
    size_t operator()(const GridCoordinate& c) const noexcept {
        return std::hash<int64_t>()((int64_t(c.x) << 32) ^ uint32_t(c.y));
    }
};

}  // namespace Quarn
