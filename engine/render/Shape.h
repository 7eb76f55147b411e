// Shape is a region of a PixelCanvas described by its signed distance: for any point (canvas
// pixels, origin top left, y DOWN as images are stored) the distance in pixels to the edge,
// negative inside. Distances give exact anti-aliasing, soft shadows and glows for free, and
// let shapes grow, shrink, round their corners and combine. Shapes are small immutable
// values (they share their evaluators); build them, combine them, hand them to PixelCanvas.
//
// A shape also knows how fast its distance can change: its Lipschitz bound, 1 for an exact
// distance, 0 when unknown (a hand-made distance). PixelCanvas uses a known bound to settle
// whole tiles of pixels (all outside, all inside) from one evaluation at the tile's centre.
//
// Angles are degrees and counter-clockwise as seen on the image, like the engine's rotations.
// Star(...) with rotation 0 points straight up.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Shape {
public:
    using DistanceFn = std::function<float(Vec2)>;
    // `bounds` must contain every point with a negative distance. `lipschitz` > 0 promises that
    // the distance never changes faster than that many pixels per pixel moved.
    Shape(DistanceFn distance, Rect bounds, float lipschitz = 0);

    static Shape Rectangle(Rect r) { return RoundedRect(r, 0); }
    // `radius` is clamped to half the shorter side.
    static Shape RoundedRect(Rect r, float radius);
    static Shape Circle(Vec2 centre, float radius);
    static Shape Ellipse(Vec2 centre, Vec2 radii);
    // A band of `thickness` centred on the circle of `radius`.
    static Shape Ring(Vec2 centre, float radius, float thickness);
    // Part of a ring from `fromDegrees` to `toDegrees` (counter-clockwise from the +x axis),
    // with round caps.
    static Shape Arc(Vec2 centre, float radius, float thickness, float fromDegrees, float toDegrees);
    // A line from a to b with round ends of `radius`.
    static Shape Capsule(Vec2 a, Vec2 b, float radius);
    // A simple polygon (either winding); `cornerRadius` rounds its convex corners.
    static Shape Polygon(std::vector<Vec2> points, float cornerRadius = 0);
    // A star of `points` tips; `cornerRadius` rounds the tips.
    static Shape Star(Vec2 centre, int points, float outerRadius, float innerRadius, float rotationDegrees = 0,
                      float cornerRadius = 0);
    // The corner points of Star, for callers that build on them.
    static std::vector<Vec2> StarPoints(Vec2 centre, int points, float outerRadius, float innerRadius,
                                        float rotationDegrees = 0);

    float Distance(Vec2 p) const { return distance_(p); }
    const Rect& bounds() const { return bounds_; }
    float lipschitz() const { return lipschitz_; }

    // Positive grows the shape outwards (rounding convex corners), negative shrinks it.
    Shape Grow(float pixels) const;
    Shape Translate(Vec2 offset) const;
    Shape Rotate(float degrees, Vec2 pivot) const;
    Shape Scale(float factor, Vec2 pivot) const;
    // A band of `width` centred on this shape's edge.
    Shape Outline(float width) const;
    Shape Union(const Shape& other) const;
    Shape Intersect(const Shape& other) const;
    Shape Subtract(const Shape& other) const;

private:
    DistanceFn distance_;
    Rect bounds_;
    float lipschitz_ = 0;
};

}  // namespace engine
