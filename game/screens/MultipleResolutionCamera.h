// MultipleResolutionCamera zooms the game camera so the board fits any phone: on screens
// taller than 9:16 it keeps exactly 11.25 world units visible across (what 9:16 shows, so the
// board and the header keep their margin from the sides on a narrow phone too, and nothing
// jumps at the threshold); otherwise it shows 20 units from top to bottom. It zooms at creation and again whenever the
// screen changes shape (a resized window), so the outer columns never leave the view. It borrows the camera of its own
// object.
#pragma once

#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Camera;
}

namespace Quarn {

class MultipleResolutionCamera : public BaseBehaviour {
public:
    static constexpr float kReferenceAspect = 0.5625f;  // 9:16, width / height
    static constexpr float kVisibleWidth = 11.25f;
    static constexpr float kDefaultSize = 10;

    engine::Camera* m_Camera = nullptr;  // the own object's, when not wired

    void Awake() override;
    void OnScreenResize() override;

    // The orthographic size for a camera of `aspect` (width / height).
    static float OrthographicSizeFor(float aspect);

protected:
    void ReleaseMembers() override;

private:
    void Fit();
};

}  // namespace Quarn
