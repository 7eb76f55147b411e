/*
 * Computes the colour of a solid or gradient at a point: the point becomes a position t, which is
 * looked up among sorted, premultiplied stops. The factories sort and premultiply once, so that
 * sampling a pixel only has to search and interpolate.
 */
#include "engine/render/Paint.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
Color Premultiply(Color c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

std::vector<ColorStop> Prepare(std::vector<ColorStop> stops) {
    // Sample reads the first and last stop, so the list must not be empty.
    if (stops.empty()) stops.push_back({0, Color::Clear()});
    for (auto& s : stops) s.color = Premultiply(s.color);
    // Stability keeps stops at the same position in the given order, which makes a hard colour
    // change there.
    std::stable_sort(stops.begin(), stops.end(), [](auto& x, auto& y) { return x.position < y.position; });
    return stops;
}
}  // namespace

Paint::Paint(Color solid) : solid_(Premultiply(solid)) {}

Paint Paint::Linear(Vec2 from, Vec2 to, std::vector<ColorStop> stops) {
    Paint p;
    p.kind_ = Kind::Linear;
    p.a_ = from;
    p.b_ = to;
    p.stops_ = Prepare(std::move(stops));
    return p;
}

Paint Paint::Linear(Vec2 from, Color fromColor, Vec2 to, Color toColor) {
    return Linear(from, to, {{0, fromColor}, {1, toColor}});
}

Paint Paint::Radial(Vec2 centre, float radius, std::vector<ColorStop> stops) {
    Paint p;
    p.kind_ = Kind::Radial;
    p.a_ = centre;
    // PremultipliedAt divides by the radius.
    p.radius_ = radius > 0 ? radius : 1;
    p.stops_ = Prepare(std::move(stops));
    return p;
}

Paint Paint::Radial(Vec2 centre, float radius, Color inner, Color outer) {
    return Radial(centre, radius, {{0, inner}, {1, outer}});
}

Color Paint::Sample(float t) const {
    // Positions before the first stop or past the last take that stop's colour.
    if (t <= stops_.front().position) return stops_.front().color;
    for (size_t i = 1; i < stops_.size(); ++i) {
        const ColorStop& s = stops_[i];
        if (t <= s.position) {
            const ColorStop& prev = stops_[i - 1];
            float span = s.position - prev.position;
            return Lerp(prev.color, s.color, span > 0 ? (t - prev.position) / span : 1.0f);
        }
    }
    return stops_.back().color;
}

Color Paint::PremultipliedAt(Vec2 p) const {
    switch (kind_) {
        case Kind::Solid:
            return solid_;
        case Kind::Linear: {
            Vec2 d = b_ - a_;
            float len2 = d.SqrLength();
            // Projects the point on the line: from (0, 0) to (10, 0), the point (5, 3) gives 50 /
            // 100 = 0.5. Coinciding ends would divide by zero, so they use 0.
            float t = len2 > 0 ? ((p.x - a_.x) * d.x + (p.y - a_.y) * d.y) / len2 : 0.0f;
            return Sample(t);
        }
        case Kind::Radial:
            return Sample((p - a_).Length() / radius_);
    }
    return solid_;
}

}  // namespace engine
