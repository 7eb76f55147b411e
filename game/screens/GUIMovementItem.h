// GUIMovementItem is a UI element that remembers two anchored positions, an original one and
// a target one, so the screens that slide it (the end-of-match screens) can capture and
// restore them. It borrows the RectTransform of its own object.
#pragma once

#include "engine/core/Math.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class RectTransform;
}

namespace Quarn {

class GUIMovementItem : public BaseBehaviour {
public:
    engine::RectTransform* m_RectTransform = nullptr;  // the own object's, when not wired
    engine::Vec2 m_OriginalAnchorPosition{};
    engine::Vec2 m_TargetAnchorPosition{};

    void Awake() override;

    void SetOriginalAnchorFromCurrentAnchor();
    void SetTargetAnchorFromCurrentAnchor();
    void ApplyOriginalAnchorFromCurrentAnchor();
    void ApplyTargetAnchorFromCurrentAnchor();

    engine::RectTransform* rectTrans() const { return m_RectTransform; }
    engine::Vec2 originalAnchorPosition() const { return m_OriginalAnchorPosition; }
    engine::Vec2 targetAnchorPosition() const { return m_TargetAnchorPosition; }

protected:
    void ReleaseMembers() override;
};

}  // namespace Quarn
