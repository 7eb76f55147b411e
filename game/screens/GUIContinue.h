// GUIContinue offers to go on after a dead end for a rewarded video. It is not in the game yet
// (no rewarded video ever loads, so it is never offered): Show answers no at once.
//
// One per scene, authored in the game scene; the game manager borrows it.
#pragma once

#include <functional>

#include "game/foundation/BaseBehaviour.h"

namespace Quarn {

class GUIContinue : public BaseBehaviour {
public:
    void Configure() { m_Configured = true; }
    void Show(int /*currentScore*/, const std::function<void(bool)>& answer) {
        if (answer) answer(false);
    }
    bool configured() const { return m_Configured; }

private:
    bool m_Configured = false;
};

}  // namespace Quarn
