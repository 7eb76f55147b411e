// GUIPausePopup is the pause menu (sound and music switches, replay, leaderboard). It is not
// in the game yet: Show only counts the request, so the pause button does no harm meanwhile.
//
// One per scene, authored in the game scene; the game manager borrows it.
#pragma once

#include "game/foundation/BaseBehaviour.h"

namespace Quarn {

class GUIPausePopup : public BaseBehaviour {
public:
    void Configure() { m_Configured = true; }
    void Show() { ++m_ShowRequests; }
    bool configured() const { return m_Configured; }
    int showRequests() const { return m_ShowRequests; }

private:
    bool m_Configured = false;
    int m_ShowRequests = 0;
};

}  // namespace Quarn
