// Paint says how PixelCanvas colours a shape: one solid colour, a linear gradient between two
// points or a radial gradient around a centre, each with any number of colour stops. Points
// are canvas pixels (y down). Colours are given with straight alpha and interpolated
// premultiplied, so a fade to transparent never turns grey.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct ColorStop {
    float position;  // 0..1 along the gradient
    Color color;
};

class Paint {
public:
    Paint(Color solid);  // implicit: a colour may be passed wherever a paint is expected
    static Paint Solid(Color c) { return Paint(c); }
    static Paint Linear(Vec2 from, Vec2 to, std::vector<ColorStop> stops);
    static Paint Linear(Vec2 from, Color fromColor, Vec2 to, Color toColor);
    static Paint Radial(Vec2 centre, float radius, std::vector<ColorStop> stops);
    static Paint Radial(Vec2 centre, float radius, Color inner, Color outer);

    // Premultiplied colour at a canvas point.
    Color PremultipliedAt(Vec2 p) const;
    bool isSolid() const { return kind_ == Kind::Solid; }

private:
    enum class Kind { Solid, Linear, Radial };
    Paint() = default;
    Color Sample(float t) const;

    Kind kind_ = Kind::Solid;
    Vec2 a_, b_;
    float radius_ = 1;
    std::vector<ColorStop> stops_;  // premultiplied, sorted
    Color solid_;                   // premultiplied
};

}  // namespace engine
