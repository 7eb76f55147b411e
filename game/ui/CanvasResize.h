// CanvasResize fits a UI canvas to the screen's shape when it is created and again whenever
// the screen changes (a resized window): squat screens (tablets, height / width up to 1.5)
// scale the layout by height, taller ones by width; and the canvas's "SafeArea" child is
// anchored to the screen's safe area, lifted a further 25 pixels when the device has a bottom
// inset so the content clears the home indicator.
// It borrows the canvas, scaler and rectangles of its own object and child.
#pragma once

#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Canvas;
class CanvasScaler;
class RectTransform;
}  // namespace engine

namespace Quarn {

class CanvasResize : public BaseBehaviour {
public:
    static constexpr float kMatchHeightMaxAspect = 1.5f;
    static constexpr float kBottomInsetLift = 25;

    engine::Canvas* m_canvas = nullptr;
    engine::CanvasScaler* m_scaler = nullptr;
    engine::RectTransform* m_rectTransform = nullptr;
    engine::RectTransform* m_safeAreaTransform = nullptr;  // child "SafeArea", looked up when not set
    float m_aspectRatio = 0;                               // screen height / width
    float m_orthographicSize = 0;                          // the main camera's, remembered only
    float m_topOffsetY = 0;
    float m_bottomOffsetY = 0;

    void Awake() override;
    void OnScreenResize() override;

protected:
    void ReleaseMembers() override;

private:
    void FindParts();
    void ApplyScaling();
    void ApplySafeArea();
};

}  // namespace Quarn
