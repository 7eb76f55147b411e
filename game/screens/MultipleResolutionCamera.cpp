/*
 * Derives the camera's orthographic size from its aspect ratio, at Awake and again on every
 * resize; without a camera nothing happens.
 */
#include "game/screens/MultipleResolutionCamera.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace Quarn {

float MultipleResolutionCamera::OrthographicSizeFor(float aspect) {
    // The size is half the view's height: at aspect 0.5 the view is 10.5 / 0.5 = 21 units high, so
    // the size is 10.5.
    if (aspect > 0 && aspect < kReferenceAspect) return kVisibleWidth / aspect * 0.5f;
    return kDefaultSize;
}

void MultipleResolutionCamera::Awake() {
    if (!m_Camera) m_Camera = sceneObject().GetComponent<engine::Camera>();
    Fit();
}

void MultipleResolutionCamera::OnScreenResize() { Fit(); }

void MultipleResolutionCamera::Fit() {
    if (m_Camera) m_Camera->orthographicSize = OrthographicSizeFor(m_Camera->aspect());
}

void MultipleResolutionCamera::ReleaseMembers() {
    m_Camera = nullptr;
    BaseBehaviour::ReleaseMembers();
}

}  // namespace Quarn
