// CollectingStarCommand is one earned star that the bar has still to show. The star is already
// counted and stored when it is earned; this carries only what showing it must do: the kind of
// the chest it opened, when it was the sixth.
#pragma once

#include "game/rules/BoosterType.h"

namespace Quarn {

struct CollectingStarCommand {
    BoosterType openedChest = BoosterType::UNKNOWN;  // UNKNOWN: it opened none
};

}  // namespace Quarn
