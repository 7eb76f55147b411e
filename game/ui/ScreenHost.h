// What a screen asks of the game it is shown in: to hold why the app may lose focus next (a
// store page, the privacy policy) and to switch touches on the board off while it covers the
// board. The game manager is the host (GameManagerScreenHost.cpp); the scene builder hands it to
// each screen. A screen with no host holds nothing and leaves the board's touches alone.
#pragma once

#include <string>

#include "engine/core/HoldList.h"
#include "game/foundation/ScreenType.h"

namespace Quarn {

class ScreenHost {
public:
    // Holds the screen type at `type` for `reason` until the token goes.
    [[nodiscard]] virtual engine::HoldToken ScreenHostHoldScreenType(ScreenType type, std::string reason) = 0;
    // Touches on the board on or off (a popup over it).
    virtual void ScreenHostEnableBoardTouch(bool enable) = 0;

protected:
    ~ScreenHost() = default;
};

}  // namespace Quarn
