/*
 * Keeps a sprite scaled to cover the camera's view. Start finds the camera and fits once;
 * LateUpdate compares the current view size with the one stored by the last fit and recomputes the
 * scale only when they differ.
 */
#include "game/screens/StretchSpriteRenderer.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace Quarn {

namespace {

engine::Vec2 ViewOf(const engine::Camera& camera) { return {camera.viewWidth(), camera.orthographicSize * 2}; }

}  // namespace

float StretchSpriteRenderer::CoverScale(const engine::SpriteRenderer& renderer, const engine::Camera& camera) {
    const auto& sprite = renderer.sprite();
    if (!sprite || sprite->rect().width <= 0 || sprite->rect().height <= 0) return 0;
    const float w = sprite->rect().width, h = sprite->rect().height, p = sprite->pixelsPerUnit();
    const float s = camera.orthographicSize, a = camera.aspect();
    // Fits the side that needs the larger scale. A 10 x 20 unit sprite under size 10 and aspect
    // 0.6 faces a 12 x 20 view: 0.6 >= 0.5, so the scale is 12 / 10 = 1.2, or 1.26 with the
    // margin.
    const float scale = a >= w / h ? (2 * s * a) / (w / p) : (2 * s) / (h / p);
    return scale * kMargin;
}

void StretchSpriteRenderer::Start() {
    if (!m_Camera) m_Camera = scene().mainCamera();
    Fit();
}

void StretchSpriteRenderer::LateUpdate() {
    if (m_Camera && ViewOf(*m_Camera) != m_FittedView) Fit();
}

void StretchSpriteRenderer::Fit() {
    auto* renderer = sceneObject().GetComponent<engine::SpriteRenderer>();
    if (!m_Camera || !renderer) return;
    m_FittedView = ViewOf(*m_Camera);
    const float scale = CoverScale(*renderer, *m_Camera);
    // Zero means there is no usable sprite, and the node then keeps the scale it had.
    if (scale > 0) node().SetLocalScale(scale);
}

void StretchSpriteRenderer::ReleaseMembers() {
    m_Camera = nullptr;
    BaseBehaviour::ReleaseMembers();
}

}  // namespace Quarn
