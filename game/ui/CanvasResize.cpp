/*
 * Runs two passes over the canvas, scaling and then safe area, once on creation and again on a
 * screen change. The parts are looked up on creation only, and one that was already assigned is
 * kept. Both passes read the screen afresh and carry on without a part that was not found.
 */
#include "game/ui/CanvasResize.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace Quarn {

void CanvasResize::Awake() {
    FindParts();
    ApplyScaling();
    ApplySafeArea();
}

void CanvasResize::OnScreenResize() {
    ApplyScaling();
    ApplySafeArea();
}

void CanvasResize::FindParts() {
    engine::SceneObject& self = sceneObject();
    if (!m_canvas) m_canvas = self.GetComponent<engine::Canvas>();
    if (!m_scaler) m_scaler = self.GetComponent<engine::CanvasScaler>();
    if (!m_rectTransform) m_rectTransform = self.GetComponent<engine::RectTransform>();
    if (!m_safeAreaTransform) {
        if (engine::Node* child = node().Find("SafeArea"))
            m_safeAreaTransform = child->sceneObject()->GetComponent<engine::RectTransform>();
    }
}

void CanvasResize::ApplyScaling() {
    const engine::Screen& screen = scene().screen();
    // A 1080 x 1920 screen gives 1.78, above 1.5, so the match is 0 (width); 1536 x 2048 gives
    // 1.33, so it is 1 (height). A zero width counts as square.
    m_aspectRatio = screen.width > 0 ? float(screen.height) / float(screen.width) : 1.0f;
    if (m_scaler) m_scaler->SetMatchWidthOrHeight(m_aspectRatio <= kMatchHeightMaxAspect ? 1.0f : 0.0f);
    if (engine::Camera* camera = scene().mainCamera()) m_orthographicSize = camera->orthographicSize;
}

void CanvasResize::ApplySafeArea() {
    if (!m_safeAreaTransform || !m_canvas) return;
    const engine::Rect safe = scene().screen().safeArea;
    const engine::Rect pixels = m_canvas->pixelRect();
    // An empty canvas keeps its former anchors, as the fractions below divide by its size.
    if (pixels.width <= 0 || pixels.height <= 0) return;
    // An inset of 34 on a canvas 2000 pixels high puts the bottom anchor at (34 + 25) / 2000 =
    // 0.0295.
    const float y0 = safe.y > 0 ? safe.y + kBottomInsetLift : safe.y;
    m_safeAreaTransform->SetAnchors({safe.x / pixels.width, y0 / pixels.height},
                                    {(safe.x + safe.width) / pixels.width, (y0 + safe.height) / pixels.height});
}

void CanvasResize::ReleaseMembers() {
    m_canvas = nullptr;
    m_scaler = nullptr;
    m_rectTransform = nullptr;
    m_safeAreaTransform = nullptr;
    BaseBehaviour::ReleaseMembers();
}

}  // namespace Quarn
