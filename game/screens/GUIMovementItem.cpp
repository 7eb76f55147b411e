/*
 * Stores two anchored positions for one RectTransform: the Set methods read the transform into a
 * field, and the Apply methods write the field back. Without a transform, all four do nothing.
 */
#include "game/screens/GUIMovementItem.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Quarn {

void GUIMovementItem::Awake() {
    if (!m_RectTransform) m_RectTransform = sceneObject().GetComponent<engine::RectTransform>();
}

void GUIMovementItem::SetOriginalAnchorFromCurrentAnchor() {
    if (m_RectTransform) m_OriginalAnchorPosition = m_RectTransform->anchoredPosition();
}

void GUIMovementItem::SetTargetAnchorFromCurrentAnchor() {
    if (m_RectTransform) m_TargetAnchorPosition = m_RectTransform->anchoredPosition();
}

// Despite its name, this reads the stored position and overwrites the current anchor, so capture
// first.
void GUIMovementItem::ApplyOriginalAnchorFromCurrentAnchor() {
    if (m_RectTransform) m_RectTransform->SetAnchoredPosition(m_OriginalAnchorPosition);
}

void GUIMovementItem::ApplyTargetAnchorFromCurrentAnchor() {
    if (m_RectTransform) m_RectTransform->SetAnchoredPosition(m_TargetAnchorPosition);
}

void GUIMovementItem::ReleaseMembers() {
    m_RectTransform = nullptr;
    BaseBehaviour::ReleaseMembers();
}

}  // namespace Quarn
