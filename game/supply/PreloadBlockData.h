// PreloadBlockData is one entry of a preset tray: the piece template it deals (by name), the
// angle and the colour. The spawner keeps three lists of them, one per preset match kind, and
// deals them in order instead of drawing while such a match begins.
#pragma once

#include <string>

#include "game/rules/BlockAngle.h"
#include "game/rules/GridElementType.h"

namespace Quarn {

struct PreloadBlockData {
    std::string blockId;  // a piece template's name, e.g. "Block_11_1"
    BlockAngle blockAngle = BlockAngle::ANGLE_0;
    GridElementType blockElementType = GridElementType::Blue;
};

}  // namespace Quarn
