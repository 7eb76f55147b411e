// BombHighlightTargetHandler draws the frame over the cells an armed bomb would clear. The bomb
// booster is not in the game yet: the frame is set up and never shown.
//
// One per scene, authored in the game scene; the game manager borrows it.
#pragma once

#include "game/foundation/BaseBehaviour.h"

namespace Quarn {

class BombHighlightTargetHandler : public BaseBehaviour {
public:
    void Init() { m_Initialized = true; }
    bool initialized() const { return m_Initialized; }

private:
    bool m_Initialized = false;
};

}  // namespace Quarn
