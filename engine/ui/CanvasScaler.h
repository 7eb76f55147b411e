// CanvasScaler sets the scale factor of the canvas on its object: a constant factor, or one
// that scales a layout authored for a reference resolution to the screen, matching its width
// (match 0), its height (match 1) or a blend in between taken in log space, so a match of 0.5
// on a screen twice as wide and equally tall scales by sqrt(2). A disabled scaler still
// scales (the canvas keeps its factor); only its canvas being disabled hides anything.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode scaleMode() const { return mode_; }
    void SetScaleMode(ScaleMode mode) { mode_ = mode; }
    Vec2 referenceResolution() const { return reference_; }
    void SetReferenceResolution(Vec2 r) { reference_ = r; }
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = Clamp01(m); }
    // ConstantPixelSize: screen pixels per canvas unit (2 draws everything twice as big).
    float constantScaleFactor() const { return constant_; }
    void SetConstantScaleFactor(float f) { constant_ = f > 0 ? f : 1; }

    // Screen pixels per canvas unit on a screen of `screenSize` pixels.
    float ScaleFactorFor(Vec2 screenSize) const;

private:
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    Vec2 reference_{1080, 1920};
    float match_ = 0;
    float constant_ = 1;
};

}  // namespace engine
