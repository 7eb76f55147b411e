/*
 * Builds shapes as closures that measure signed distance, each paired with a bounding box and a
 * steepness bound. The factories capture their numbers in such a closure, and the modifiers and
 * combinations wrap copies of existing ones, so a distance query runs down through the nested
 * closures to the primitives. Boxes and bounds are worked out once, when a shape is built, and
 * distances only when asked for. No operation changes its operands.
 */
#include "engine/render/Shape.h"

#include <cmath>
#include <memory>
#include <utility>

namespace engine {

namespace {

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

Rect Expand(Rect r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

Rect UnionRect(const Rect& a, const Rect& b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

// Rectangles that don't meet give a zero size rather than a negative one: x ranges 0..10 and
// 20..30 start at 20 with width max(0, 10 - 20) = 0.
Rect IntersectRect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    return {x0, y0, std::max(0.0f, std::min(a.xMax(), b.xMax()) - x0),
            std::max(0.0f, std::min(a.yMax(), b.yMax()) - y0)};
}

Rect BoundsOf(const std::vector<Vec2>& pts) {
    // The first point seeds the minimum and maximum below, so an empty list has to leave here.
    if (pts.empty()) return {};
    float x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
    for (Vec2 p : pts) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Visual counter-clockwise rotation in y-down coordinates.
Vec2 RotateVec(Vec2 v, float degrees) {
    // Up is (0, -1) here; turned by 90 degrees (c = 0, s = 1) it becomes (-1, 0), which is left on
    // the image.
    float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c + v.y * s, -v.x * s + v.y * c};
}

// Exact signed distance to a simple polygon (winding-independent).
float PolygonDistance(const std::vector<Vec2>& v, Vec2 p) {
    size_t n = v.size();
    // Distances stay squared until the single square root at the end. The list must not be empty,
    // which Polygon ensures by turning away fewer than three points.
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    // j trails i by one and starts at the last point, so the closing edge is handled first.
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        Vec2 e = v[j] - v[i];
        Vec2 w = p - v[i];
        float ee = Dot(e, e);
        // Clamping keeps the nearest point on the edge itself, not on its endless line. Two equal
        // neighbouring points give ee = 0, and t = 0 then avoids dividing by zero.
        float t = ee > 0 ? std::clamp(Dot(w, e) / ee, 0.0f, 1.0f) : 0.0f;
        Vec2 b = w - e * t;
        d = std::min(d, Dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        // The sign flips each time a horizontal ray from p crosses an edge, so an odd count means
        // inside. Pairing >= with < makes a vertex level with p belong to one end of the height
        // range only, so it isn't counted twice.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Moves every edge inwards by `by`; the rounded polygon is this inset grown back by `by`.
std::vector<Vec2> InsetPolygon(const std::vector<Vec2>& pts, float by) {
    size_t n = pts.size();
    float area = 0;
    // Sums to twice the signed area. Only the sign is used, to turn the edge normals inwards for
    // either winding.
    for (size_t i = 0; i < n; ++i) area += Cross(pts[i], pts[(i + 1) % n]);
    float side = area > 0 ? 1.0f : -1.0f;
    auto inward = [&](size_t i) {
        Vec2 e = pts[(i + 1) % n] - pts[i];
        float len = e.Length();
        // A zero-length edge has no direction, so it isn't moved and the division by its length is
        // avoided.
        if (len == 0) return Vec2{};
        return Vec2{-e.y, e.x} * (side / len);
    };
    std::vector<Vec2> out(n);
    for (size_t i = 0; i < n; ++i) {
        size_t prev = (i + n - 1) % n;
        Vec2 a1 = pts[prev] + inward(prev) * by, e1 = pts[i] - pts[prev];
        Vec2 a2 = pts[i] + inward(i) * by, e2 = pts[(i + 1) % n] - pts[i];
        float den = Cross(e1, e2);
        // Each new corner is where the two shifted edge lines meet. For the square (0,0), (10,0),
        // (10,10), (0,10) and by = 2, corner 1 has a1 = (0,2), a2 = (8,0) and den = 100, so the
        // factor is 80 / 100 and the result (8,2). Nearly parallel edges have no usable crossing
        // and take the shifted corner a2.
        out[i] = std::abs(den) < 1e-6f ? a2 : a1 + e1 * (Cross(a2 - a1, e2) / den);
    }
    return out;
}

}  // namespace

namespace {
// The bound of exact distances (every primitive but the ellipse).
constexpr float kExact = 1;
// A combination is as steep as its steepest part, and unknown when a part is.
float Steepest(float a, float b) { return a > 0 && b > 0 ? std::max(a, b) : 0.0f; }
}  // namespace

Shape::Shape(DistanceFn distance, Rect bounds, float lipschitz)
    : distance_(std::move(distance)), bounds_(bounds), lipschitz_(lipschitz) {}

Shape Shape::RoundedRect(Rect r, float radius) {
    Vec2 c = r.center();
    Vec2 half{r.width * 0.5f, r.height * 0.5f};
    float rad = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    return Shape(
        [c, half, rad](Vec2 p) {
            // Folds the four quadrants into one and measures from the box left after taking `rad`
            // off each side.
            float qx = std::abs(p.x - c.x) - half.x + rad, qy = std::abs(p.y - c.y) - half.y + rad;
            float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            // The root counts outside that inner box, the min term inside it. For a 20 by 10
            // rectangle at the origin with radius 2, the point (23,5) has q = (5,-3) and gives 5 +
            // 0 - 2 = 3, while the centre has q = (-8,-3) and gives 0 - 3 - 2 = -5.
            return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - rad;
        },
        r, kExact);
}

Shape Shape::Circle(Vec2 centre, float radius) {
    return Shape([centre, radius](Vec2 p) { return (p - centre).Length() - radius; },
                 {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}, kExact);
}

Shape Shape::Ellipse(Vec2 centre, Vec2 radii) {
    // Equal radii take the exact circle, which also carries a known bound. The general formula
    // below is an approximation, so its bound stays at the default 0, unknown.
    if (radii.x == radii.y) return Circle(centre, radii.x);
    return Shape(
        [centre, radii](Vec2 p) {
            Vec2 q = p - centre;
            float k0 = Vec2{q.x / radii.x, q.y / radii.y}.Length();
            float k1 = Vec2{q.x / (radii.x * radii.x), q.y / (radii.y * radii.y)}.Length();
            // Zero on the edge, where k0 is 1. With radii (4,2) the offset (8,0) has k0 = 2 and k1
            // = 0.5, giving 4. At the centre the formula would be 0 / 0, so the depth to the
            // nearer edge is returned directly.
            return k1 == 0 ? -std::min(radii.x, radii.y) : k0 * (k0 - 1) / k1;
        },
        {centre.x - radii.x, centre.y - radii.y, 2 * radii.x, 2 * radii.y});
}

Shape Shape::Ring(Vec2 centre, float radius, float thickness) {
    float h = thickness * 0.5f, o = radius + h;
    return Shape([centre, radius, h](Vec2 p) { return std::abs((p - centre).Length() - radius) - h; },
                 {centre.x - o, centre.y - o, 2 * o, 2 * o}, kExact);
}

Shape Shape::Arc(Vec2 centre, float radius, float thickness, float fromDegrees, float toDegrees) {
    float h = thickness * 0.5f, o = radius + h;
    // Brings the sweep into 0..360: from 300 to 30 gives -270, then 90.
    float span = std::fmod(toDegrees - fromDegrees, 360.0f);
    if (span < 0) span += 360.0f;
    // A whole turn, such as 0 to 360, also leaves 0 and must become a full ring. Equal angles go
    // on with a span of 0 and give a single round dot.
    if (span == 0 && toDegrees != fromDegrees) return Ring(centre, radius, thickness);
    auto at = [&](float deg) { return centre + Vec2{std::cos(deg * kDeg2Rad), -std::sin(deg * kDeg2Rad)} * radius; };
    Vec2 capA = at(fromDegrees), capB = at(toDegrees);
    return Shape(
        [=](Vec2 p) {
            Vec2 q = p - centre;
            // The angle is measured from the arc's start and wrapped like `span`, so one
            // comparison tells whether p lies within the sweep. Negating y matches `at`, as y
            // grows downwards.
            float deg = std::atan2(-q.y, q.x) * kRad2Deg - fromDegrees;
            deg = std::fmod(deg, 360.0f);
            if (deg < 0) deg += 360.0f;
            if (deg <= span) return std::abs(q.Length() - radius) - h;
            // Beyond the sweep the nearest part is one of the two round caps.
            return std::min((p - capA).Length(), (p - capB).Length()) - h;
        },
        {centre.x - o, centre.y - o, 2 * o, 2 * o}, kExact);
}

Shape Shape::Capsule(Vec2 a, Vec2 b, float radius) {
    Rect box = Expand(BoundsOf({a, b}), radius);
    return Shape(
        [a, b, radius](Vec2 p) {
            Vec2 pa = p - a, ba = b - a;
            float bb = Dot(ba, ba);
            // Equal ends give bb = 0; t = 0 then leaves a circle around a.
            float t = bb > 0 ? std::clamp(Dot(pa, ba) / bb, 0.0f, 1.0f) : 0.0f;
            return (pa - ba * t).Length() - radius;
        },
        box, kExact);
}

Shape Shape::Polygon(std::vector<Vec2> points, float cornerRadius) {
    if (points.size() < 3) return Shape([](Vec2) { return 1e9f; }, {}, kExact);
    // The box must be taken before the inset: growing the inset polygon back by the radius reaches
    // the original edges again.
    Rect box = BoundsOf(points);
    if (cornerRadius > 0) points = InsetPolygon(points, cornerRadius);
    // Copying a distance function copies what it captured, so the points sit behind a shared
    // pointer and later shapes built on this one don't duplicate them.
    auto pts = std::make_shared<const std::vector<Vec2>>(std::move(points));
    return Shape([pts, cornerRadius](Vec2 p) { return PolygonDistance(*pts, p) - cornerRadius; }, box, kExact);
}

std::vector<Vec2> Shape::StarPoints(Vec2 centre, int points, float outerRadius, float innerRadius,
                                    float rotationDegrees) {
    std::vector<Vec2> pts;
    // Two tips at least give four corners, enough for Polygon's minimum of three.
    int n = std::max(2, points);
    for (int k = 0; k < 2 * n; ++k) {
        // Even steps are tips and odd steps the corners between. Five tips make ten steps of 36
        // degrees, with a tip every 72.
        float r = k % 2 == 0 ? outerRadius : innerRadius;
        float deg = rotationDegrees + float(k) * 180.0f / float(n);
        // Degree 0 is straight up; counter-clockwise as seen.
        pts.push_back(RotateVec({0, -r}, deg) + centre);
    }
    return pts;
}

Shape Shape::Star(Vec2 centre, int points, float outerRadius, float innerRadius, float rotationDegrees,
                  float cornerRadius) {
    return Polygon(StarPoints(centre, points, outerRadius, innerRadius, rotationDegrees), cornerRadius);
}

Shape Shape::Grow(float pixels) const {
    DistanceFn d = distance_;
    // Shrinking keeps the old box, which is larger than needed but still contains the shape.
    // Subtracting a constant leaves the steepness as it was.
    Rect b = pixels > 0 ? Expand(bounds_, pixels) : bounds_;
    return Shape([d, pixels](Vec2 p) { return d(p) - pixels; }, b, lipschitz_);
}

Shape Shape::Translate(Vec2 offset) const {
    DistanceFn d = distance_;
    return Shape([d, offset](Vec2 p) { return d(p - offset); },
                 {bounds_.x + offset.x, bounds_.y + offset.y, bounds_.width, bounds_.height}, lipschitz_);
}

Shape Shape::Rotate(float degrees, Vec2 pivot) const {
    DistanceFn d = distance_;
    Rect b = bounds_;
    std::vector<Vec2> corners{{b.x, b.y}, {b.xMax(), b.y}, {b.xMax(), b.yMax()}, {b.x, b.yMax()}};
    // The new box surrounds the turned old box, not the shape itself, so repeated turns loosen it:
    // a unit square's box has sides of about 1.41 after 45 degrees and 2 after another 45.
    for (Vec2& c : corners) c = RotateVec(c - pivot, degrees) + pivot;
    // The shape turns one way by turning the query point the other way.
    return Shape([d, degrees, pivot](Vec2 p) { return d(RotateVec(p - pivot, -degrees) + pivot); }, BoundsOf(corners),
                 lipschitz_);
}

Shape Shape::Scale(float factor, Vec2 pivot) const {
    DistanceFn d = distance_;
    float f = factor == 0 ? 1e-6f : factor;
    Rect b = bounds_;
    Rect scaled{pivot.x + (b.x - pivot.x) * f, pivot.y + (b.y - pivot.y) * f, b.width * f, b.height * f};
    // The query goes back to the unscaled shape and its distance is multiplied by f to be in
    // pixels again, which also leaves the bound unchanged. A circle of radius 5 doubled about its
    // centre, asked 20 away, gives (10 - 5) * 2 = 10.
    return Shape([d, f, pivot](Vec2 p) { return d((p - pivot) / f + pivot) * f; }, scaled, lipschitz_);
}

Shape Shape::Outline(float width) const {
    DistanceFn d = distance_;
    float h = width * 0.5f;
    // The absolute value makes the old edge the middle of the band, so a width of 4 reaches 2 to
    // either side.
    return Shape([d, h](Vec2 p) { return std::abs(d(p)) - h; }, Expand(bounds_, h), lipschitz_);
}

Shape Shape::Union(const Shape& other) const {
    DistanceFn a = distance_, b = other.distance_;
    return Shape([a, b](Vec2 p) { return std::min(a(p), b(p)); }, UnionRect(bounds_, other.bounds_),
                 Steepest(lipschitz_, other.lipschitz_));
}

Shape Shape::Intersect(const Shape& other) const {
    DistanceFn a = distance_, b = other.distance_;
    return Shape([a, b](Vec2 p) { return std::max(a(p), b(p)); }, IntersectRect(bounds_, other.bounds_),
                 Steepest(lipschitz_, other.lipschitz_));
}

Shape Shape::Subtract(const Shape& other) const {
    DistanceFn a = distance_, b = other.distance_;
    // Negating b swaps its inside and outside, so this intersects with everything but b. Cutting
    // away can't enlarge the shape, so its own box still holds.
    return Shape([a, b](Vec2 p) { return std::max(a(p), -b(p)); }, bounds_, Steepest(lipschitz_, other.lipschitz_));
}

}  // namespace engine
