// BlockAngle is a piece's clockwise rotation in degrees.
#pragma once

namespace Quarn {

enum class BlockAngle : int { ANGLE_0 = 0, ANGLE_90 = 90, ANGLE_180 = 180, ANGLE_270 = 270 };

// The angle for a number of degrees, wrapped into [0, 360) and snapped down to a quarter turn.
constexpr BlockAngle ToBlockAngle(int degrees) {
    int d = ((degrees % 360) + 360) % 360;
    return BlockAngle(d - d % 90);
}
constexpr int Degrees(BlockAngle a) { return int(a); }

}  // namespace Quarn
