// ShakeTween jolts a position around where it stood when the shake started and brings it back
// there exactly at the end: a path through random points (vibrato points per second), each in the
// strength box around the start, each turned away from the last by about half a turn (randomness
// says how far it may stray from exactly opposite), shrinking towards the end when it fades out.
// The path is drawn when the tween is made, from the random source it is given, so a seeded
// source gives the same shake every run. Owned like every TweenCore.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace engine {
class Random;
}

namespace engine::detail {

struct ShakeSettings {
    float duration = 0;
    Vec3 strength{};
    int vibrato = 10;       // points per second
    float randomness = 90;  // degrees, 0 to 180
    bool fadeOut = true;
};

class ShakeTween final : public TweenCore {
public:
    using Getter = std::function<Vec3()>;
    using Setter = std::function<void(Vec3)>;

    ShakeTween(Getter getter, Setter setter, const ShakeSettings& settings, Random& random);

    const std::vector<Vec3>& path() const { return offsets_; }

protected:
    void Startup() override { start_ = get_(); }
    void Render(float position, int loop) override;

private:
    Getter get_;
    Setter set_;
    Vec3 start_{};
    std::vector<Vec3> offsets_;  // from the start; first and last are zero
};

}  // namespace engine::detail
