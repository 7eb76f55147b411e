// What the ad layer asks of the game it runs in: whether it is starting up, whether the
// tutorial was shown, and the screen type it holds. The game manager is the host; the scene
// builder hands it in. With no host (no match, or its manager gone) the answers are "no game".
#pragma once

#include <string>

#include "engine/core/HoldList.h"
#include "game/foundation/ScreenType.h"

namespace Vantor::Ads {

class AdHost {
public:
    virtual bool AdHostStartingUp() const = 0;
    virtual bool AdHostDidShowTutorial() const = 0;
    virtual Quarn::ScreenType AdHostScreenType() const = 0;
    [[nodiscard]] virtual engine::HoldToken AdHostHoldScreenType(Quarn::ScreenType type, std::string reason) = 0;
    // Every screen-type hold ends (focus came back).
    virtual void AdHostEndScreenTypeHolds() = 0;
    // The "showing" and "clicked" ads holds end (an ad drawn inside the game closed).
    virtual void AdHostEndAdScreenTypeHolds() = 0;
    // False once the host is being destroyed: it answers no more.
    virtual bool AdHostLive() const = 0;

protected:
    ~AdHost();
};

// One host per run; the scene builder sets it, a host's destruction clears it.
void SetAdHost(AdHost* host);
AdHost* CurrentAdHost();

}  // namespace Vantor::Ads
