/*
 * Draws a random zigzag of offsets once, in the constructor, and plays it back as straight lines
 * added to the start position. Render draws nothing new, so loops and rewinds repeat the same
 * path.
 */
#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace engine::detail {

ShakeTween::ShakeTween(Getter getter, Setter setter, const ShakeSettings& s, Random& random)
    : TweenCore(s.duration, Ease::Linear), get_(std::move(getter)), set_(std::move(setter)) {
    // At 10 per second for 0.5 s this is 5: four random points between the two zeros. The minimum
    // of 2 leaves one random point in even the shortest shake.
    const int points = std::max(2, int(float(s.vibrato) * s.duration));
    const float spread = std::clamp(s.randomness, 0.0f, 180.0f);
    offsets_.reserve(size_t(points) + 1);
    offsets_.push_back({});
    float angle = random.Range(0.0f, 360.0f);
    for (int i = 1; i < points; ++i) {
        if (i > 1) angle += 180.0f + random.Range(-spread, spread);
        // With 5 points the reach runs 1, 0.8, 0.6, 0.4.
        const float reach = s.fadeOut ? 1.0f - float(i - 1) / float(points) : 1.0f;
        const float rad = angle * kDeg2Rad;
        // Depth only moves when asked to; the view axis has no visible direction of its own.
        const float z = s.strength.z != 0 ? random.Range(-1.0f, 1.0f) : 0.0f;
        offsets_.push_back(Vec3{std::cos(rad) * s.strength.x, std::sin(rad) * s.strength.y, z * s.strength.z} * reach);
    }
    offsets_.push_back({});
}

void ShakeTween::Render(float position, int loop) {
    const float t = EasedProgress(position, loop);
    const int segments = int(offsets_.size()) - 1;
    // An ease that overshoots 0 or 1 also shows the plain start.
    if (t <= 0 || t >= 1) {
        set_(start_);
        return;
    }
    const float along = t * float(segments);
    // For t just under 1 the product can round up to segments; the limit keeps i + 1 inside the
    // path.
    const int i = std::min(int(along), segments - 1);
    set_(start_ + Lerp(offsets_[size_t(i)], offsets_[size_t(i) + 1], along - float(i)));
}

}  // namespace engine::detail
