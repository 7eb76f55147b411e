/*
 * Checks the popups in a fixed order once a frame and passes a back press to the first one that is
 * up, so one press never closes two. The quit panel comes last and toggles. A popup left null is
 * skipped.
 */
#include "game/screens/BackKeyHandler.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "game/boosters/GUIRewardedVideoPopup.h"
#include "game/screens/GUIPausePopup.h"
#include "game/screens/GUIQuit.h"
#include "game/screens/GUIRating.h"
#include "game/screens/GUISettings.h"

namespace Quarn {

namespace {

// A popup still animating in counts as up, so a press during its opening already closes it. One
// that is on its way out does not.
bool IsUp(const BasePopup* popup) {
    return popup &&
           (popup->pStatus() == BasePopup::StatusEnums::Shown || popup->pStatus() == BasePopup::StatusEnums::Showing);
}

}  // namespace

void BackKeyHandler::LateUpdate() {
    if (!scene().input().backPressed()) return;
    if (IsUp(m_Rating)) {
        m_Rating->RemindLaterPressed();
    } else if (IsUp(m_RewardedVideoPopup)) {
        m_RewardedVideoPopup->Close();
    } else if (IsUp(m_Settings)) {
        m_Settings->Close();
    } else if (IsUp(m_PausePopup)) {
        m_PausePopup->Resume();
    } else if (m_Quit) {
        if (m_Quit->state() == GUIQuit::State::SHOWING)
            m_Quit->Resume();
        else
            m_Quit->Show();
    }
}

void BackKeyHandler::ReleaseMembers() {
    m_Rating = nullptr;
    m_PausePopup = nullptr;
    m_Settings = nullptr;
    m_Quit = nullptr;
    m_RewardedVideoPopup = nullptr;
    BaseBehaviour::ReleaseMembers();
}

}  // namespace Quarn
