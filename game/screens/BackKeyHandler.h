// BackKeyHandler answers the back key (Escape on the desktop, the back button on phones) the
// way players expect: it closes the popup on top, and with none open it asks whether to quit.
// A second press while the quit panel is up takes it away again.
//
// One per scene; it borrows the popups it closes.
#pragma once

#include "game/foundation/BaseBehaviour.h"

namespace Quarn {

class GUIPausePopup;
class GUIQuit;
class GUIRating;
class GUIRewardedVideoPopup;
class GUISettings;

class BackKeyHandler : public BaseBehaviour {
public:
    GUIRating* m_Rating = nullptr;
    GUIPausePopup* m_PausePopup = nullptr;
    GUISettings* m_Settings = nullptr;  // over the pause popup
    GUIQuit* m_Quit = nullptr;
    GUIRewardedVideoPopup* m_RewardedVideoPopup = nullptr;

    // After every Update: a held piece may have taken this frame's back press (KeyboardPlay).
    void LateUpdate() override;

protected:
    void ReleaseMembers() override;
};

}  // namespace Quarn
