// TutorialData is one tutorial step: the board and the tray it starts from, and the cells the
// player's piece must cover.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "game/rules/GridCoordinate.h"

namespace Quarn {

struct TutorialData {
    nlohmann::json boardData;  // a saved board record
    nlohmann::json blockData;  // a saved tray record
    std::vector<GridCoordinate> targetPositions;
};

}  // namespace Quarn
