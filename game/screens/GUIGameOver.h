// GUIGameOver is the screen shown at the end of a match. It is not in the game yet: the match
// stops at a dead end and waits; only its set-up is called.
//
// One per scene, authored in the game scene; the game manager borrows it.
#pragma once

#include "game/foundation/BaseBehaviour.h"

namespace Quarn {

class GUIGameOver : public BaseBehaviour {
public:
    void Configure() { m_Configured = true; }
    bool configured() const { return m_Configured; }

private:
    bool m_Configured = false;
};

}  // namespace Quarn
