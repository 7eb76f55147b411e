// ChildrenCoordinateByAngle is one shape's cell offsets at one angle, in cell order (cell 0 is
// (0, 0)), with the same cells as the masks the rules test fits and lines with. The shape
// catalogue keeps four of them per shape; the spawner and the best-fit search read them. Also
// home of the quarter-turn rule every piece layout follows.
#pragma once

#include <utility>
#include <vector>

#include "game/rules/BlockAngle.h"
#include "game/rules/GridCoordinate.h"
#include "game/rules/ShapeMask.h"

namespace Quarn {

struct ChildrenCoordinateByAngle {
    BlockAngle angle = BlockAngle::ANGLE_0;
    std::vector<GridCoordinate> childrenCoordinate;
    ShapeMask mask;  // built from childrenCoordinate, once

    ChildrenCoordinateByAngle() = default;
    ChildrenCoordinateByAngle(BlockAngle a, std::vector<GridCoordinate> offsets)
        : angle(a), childrenCoordinate(std::move(offsets)), mask(childrenCoordinate) {}
};

// The clockwise turn from one angle to another, in [0, 360): 270 -> 0 is 90, not -270.
constexpr int TurnDegrees(BlockAngle from, BlockAngle to) {
    int d = Degrees(to) - Degrees(from);
    return d < 0 ? d + 360 : d;
}

// (x, y) turned clockwise by d degrees about the origin (x right, y up). Any d other than
// 90, 180 or 270 leaves the point alone. Works for integer offsets and float positions alike.
template <class T>
constexpr void TurnClockwise(T& x, T& y, int d) {
    T ox = x, oy = y;
    switch (d) {
        case 90:
            x = oy;
            y = -ox;
            break;
        case 180:
            x = -ox;
            y = -oy;
            break;
        case 270:
            x = -oy;
            y = ox;
            break;
        default:
            break;
    }
}

}  // namespace Quarn
