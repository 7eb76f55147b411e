// Screen describes the output surface: its size in pixels, the safe area (the part not covered
// by notches or system bars) and the pixel density. The backend updates it; y grows upwards.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Screen {
    int width = 540;
    int height = 960;
    float dpi = 96;
    Rect safeArea{0, 0, 540, 960};
    // Rendering scale of high-DPI windows: drawable pixels per window point.
    float pixelRatio = 1;

    void Resize(int w, int h) {
        bool fullSafe = safeArea == Rect{0, 0, float(width), float(height)};
        width = w;
        height = h;
        if (fullSafe) safeArea = {0, 0, float(w), float(h)};
    }
    float aspect() const { return height == 0 ? 1.0f : float(width) / float(height); }
};

}  // namespace engine
