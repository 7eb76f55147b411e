// BoosterType names the three boosters; UNKNOWN marks none (and, stored as the next chest's
// kind, that no kind has been drawn yet).
#pragma once

namespace Quarn {

enum class BoosterType { UNKNOWN = -1, ROTATE = 0, SWITCH = 1, BOMB = 2 };

constexpr int kBoosterTypeCount = 3;

// The kind a stored integer names; anything out of range reads as UNKNOWN.
constexpr BoosterType BoosterTypeFromInt(int value) {
    return value >= 0 && value < kBoosterTypeCount ? BoosterType(value) : BoosterType::UNKNOWN;
}

}  // namespace Quarn
