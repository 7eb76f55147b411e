// GUIRating asks the player to rate the game. It is not in the game yet: Show only counts the
// request.
//
// One per scene, authored in the game scene; the game manager borrows it.
#pragma once

#include "game/foundation/BaseBehaviour.h"

namespace Quarn {

class GUIRating : public BaseBehaviour {
public:
    enum class Type { Normal = 0, FromGameOver = 1, FromPause = 2 };

    void Configure() { m_Configured = true; }
    void Show(Type /*type*/) { ++m_ShowRequests; }
    bool configured() const { return m_Configured; }
    int showRequests() const { return m_ShowRequests; }

private:
    bool m_Configured = false;
    int m_ShowRequests = 0;
};

}  // namespace Quarn
