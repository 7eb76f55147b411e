/*
 * Forwards the hide animation's end to the wired screen; with none wired, nothing happens.
 */
#include "game/screens/GUIGameOverEvent.h"

#include "game/screens/GUIGameOver.h"

namespace Quarn {

void GUIGameOverEvent::OnHided() {
    if (m_Manager) m_Manager->OnHided();
}

void GUIGameOverEvent::ReleaseMembers() {
    m_Manager = nullptr;
    BaseBehaviour::ReleaseMembers();
}

}  // namespace Quarn
