/*
 * Computes a canvas scale factor, either constant or blended from the screen's width and height
 * ratios.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactorFor(Vec2 screen) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return constant_;
    if (reference_.x <= 0 || reference_.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // On a 2160 x 960 screen with the default reference the logs are 1 and -1, so a match of 0.5
    // gives 1; averaging the plain ratios would give 1.25.
    float logWidth = std::log2(screen.x / reference_.x);
    float logHeight = std::log2(screen.y / reference_.y);
    return std::exp2(Lerp(logWidth, logHeight, match_));
}

}  // namespace engine
