// StretchSpriteRenderer scales a background sprite so it covers the camera's whole view with
// a 5 % margin: the sprite's width fills the view's width on screens wider than the sprite, its
// height fills the view's height otherwise. It first fits at Start, after every creation hook,
// so the camera has its final zoom; after that it fits again whenever the view it covered
// changes size (a resized window re-zooms the camera), late in the frame so the camera has
// been fitted first. It borrows the sprite renderer of its own object and the camera (the
// main camera when not wired).
#pragma once

#include "engine/core/Math.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace Quarn {

class StretchSpriteRenderer : public BaseBehaviour {
public:
    static constexpr float kMargin = 1.05f;

    engine::Camera* m_Camera = nullptr;

    void Start() override;
    void LateUpdate() override;

    // The uniform scale that makes `renderer`'s sprite cover `camera`'s view (0 without a sprite).
    static float CoverScale(const engine::SpriteRenderer& renderer, const engine::Camera& camera);

protected:
    void ReleaseMembers() override;

private:
    void Fit();

    engine::Vec2 m_FittedView{};  // the camera's view size, in world units, at the last fit
};

}  // namespace Quarn
