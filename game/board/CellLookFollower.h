// CellLookFollower keeps every cell on screen in the look the player's Patterns switch asks
// for: when the player's settings change, the colour catalogue takes the new sprites in place
// and each renderer or image that shows a cell sprite swaps it for the same colour and variant
// in the new look (star, highlight and grey overlay kept), so the board, the tray, a held
// piece, a breaking fragment and the screens' decorations all change in the same frame. One per
// scene, made by the scene builder; the frame it sees no change it only compares a number.
#pragma once

#include <cstdint>

#include "game/foundation/BaseBehaviour.h"

namespace Quarn {

class CellLookFollower : public BaseBehaviour {
public:
    void Update() override;

    // Swaps every cell sprite in the scene (active or pooled) to the current look.
    void Reskin();

private:
    uint64_t m_SettingsVersion = 0;  // the version last applied; 0: none yet
};

}  // namespace Quarn
