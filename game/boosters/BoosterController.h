// BoosterController keeps the player's boosters (rotate, switch, bomb) and the stars that open
// the chest. Boosters and stars are not in the game yet: no booster is ever in use, and stars
// collected from cleared lines are counted but open nothing. The operations the match calls
// are here so that the match runs the same road it will run with them.
//
// One per scene, authored in the game scene; the game manager borrows it.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/board/BlockAngle.h"
#include "game/foundation/BaseBehaviour.h"

namespace Quarn {

class BoosterController : public BaseBehaviour {
public:
    void Init() { m_Initialized = true; }
    bool initialized() const { return m_Initialized; }

    bool enabledRotate() const { return m_EnabledRotate; }
    bool enabledBomb() const { return m_EnabledBomb; }

    // Switch the three booster buttons off and on.
    void DisableAllRotate() { m_ButtonsEnabled = false; }
    void EnableAllRotate() { m_ButtonsEnabled = true; }
    bool buttonsEnabled() const { return m_ButtonsEnabled; }

    // A placed piece may have been turned with the rotate booster; nothing to confirm without it.
    void ConfirmPlacedRotatedBlock(int /*index*/, BlockAngle /*angle*/) {}
    engine::Vec3 GetButtonRotatePosition() const { return {}; }

    // Stars from cleared lines fly to the star bar.
    engine::Routine YieldCollectStars(std::vector<engine::Vec3> starPositions);
    int collectedStars() const { return m_CollectedStars; }

private:
    bool m_Initialized = false;
    bool m_EnabledRotate = false;
    bool m_EnabledBomb = false;
    bool m_ButtonsEnabled = true;
    int m_CollectedStars = 0;
};

}  // namespace Quarn
