// Eases map the plain progress t of a tween (0 at its start, 1 at its end) to the progress that
// drives its value. Each ease is a tiny pure function, grouped by family (sine, quad, cubic,
// quart, quint, expo, circ, back, elastic, bounce), each family as In, Out and InOut. Evaluate
// picks one by name and pins both ends, so every tween starts and lands exactly on its values
// however its curve overshoots in between (back and elastic do, on purpose).
#pragma once

#include <cmath>
#include <functional>

#include "engine/core/Math.h"

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// A curve of our own (an authored curve, say): progress in, eased progress out. Used as given,
// ends included. Called every frame a tween runs, so it should not allocate.
using EaseFunction = std::function<float(float)>;

namespace ease {

inline float Linear(float t) { return t; }

// Each Out is the In mirrored in time and value; each InOut runs the In on the first half and
// the Out on the second.
template <float (*In)(float)>
float MirrorOut(float t) {
    return 1 - In(1 - t);
}
template <float (*In)(float)>
float MirrorInOut(float t) {
    return t < 0.5f ? In(2 * t) / 2 : 1 - In(2 - 2 * t) / 2;
}

inline float InSine(float t) { return 1 - std::cos(t * kPi / 2); }
inline float OutSine(float t) { return std::sin(t * kPi / 2); }
inline float InOutSine(float t) { return (1 - std::cos(kPi * t)) / 2; }

inline float InQuad(float t) { return t * t; }
inline float OutQuad(float t) { return t * (2 - t); }
inline float InOutQuad(float t) { return MirrorInOut<InQuad>(t); }

inline float InCubic(float t) { return t * t * t; }
inline float OutCubic(float t) { return MirrorOut<InCubic>(t); }
inline float InOutCubic(float t) { return MirrorInOut<InCubic>(t); }

inline float InQuart(float t) { return t * t * t * t; }
inline float OutQuart(float t) { return MirrorOut<InQuart>(t); }
inline float InOutQuart(float t) { return MirrorInOut<InQuart>(t); }

inline float InQuint(float t) { return t * t * t * t * t; }
inline float OutQuint(float t) { return MirrorOut<InQuint>(t); }
inline float InOutQuint(float t) { return MirrorInOut<InQuint>(t); }

inline float InExpo(float t) { return t <= 0 ? 0 : std::exp2(10 * t - 10); }
inline float OutExpo(float t) { return MirrorOut<InExpo>(t); }
inline float InOutExpo(float t) { return MirrorInOut<InExpo>(t); }

inline float InCirc(float t) { return 1 - std::sqrt(std::fmax(0.0f, 1 - t * t)); }
inline float OutCirc(float t) { return MirrorOut<InCirc>(t); }
inline float InOutCirc(float t) { return MirrorInOut<InCirc>(t); }

// Back dips below 0 (In) or overshoots past 1 (Out) by about 10 %.
constexpr float kBackOvershoot = 1.70158f;
inline float InBack(float t) { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }
inline float OutBack(float t) { return MirrorOut<InBack>(t); }
inline float InOutBack(float t) {
    // The in-out form overshoots a little more, so each half still visibly swings.
    constexpr float s = kBackOvershoot * 1.525f;
    float u = 2 * t;
    if (u < 1) return u * u * ((s + 1) * u - s) / 2;
    u -= 2;
    return (u * u * ((s + 1) * u + s) + 2) / 2;
}

// Elastic rings around the end (Out) or the start (In) in a fading sine of period 0.3.
inline float InElastic(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}
inline float OutElastic(float t) { return MirrorOut<InElastic>(t); }
inline float InOutElastic(float t) { return MirrorInOut<InElastic>(t); }

inline float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
inline float InBounce(float t) { return 1 - OutBounce(1 - t); }
inline float InOutBounce(float t) { return MirrorInOut<InBounce>(t); }

}  // namespace ease

// The eased progress at plain progress t; t is clamped to [0, 1] and the ends are exact.
inline float Evaluate(Ease e, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (e) {
        case Ease::Linear:
            return ease::Linear(t);
        case Ease::InSine:
            return ease::InSine(t);
        case Ease::OutSine:
            return ease::OutSine(t);
        case Ease::InOutSine:
            return ease::InOutSine(t);
        case Ease::InQuad:
            return ease::InQuad(t);
        case Ease::OutQuad:
            return ease::OutQuad(t);
        case Ease::InOutQuad:
            return ease::InOutQuad(t);
        case Ease::InCubic:
            return ease::InCubic(t);
        case Ease::OutCubic:
            return ease::OutCubic(t);
        case Ease::InOutCubic:
            return ease::InOutCubic(t);
        case Ease::InQuart:
            return ease::InQuart(t);
        case Ease::OutQuart:
            return ease::OutQuart(t);
        case Ease::InOutQuart:
            return ease::InOutQuart(t);
        case Ease::InQuint:
            return ease::InQuint(t);
        case Ease::OutQuint:
            return ease::OutQuint(t);
        case Ease::InOutQuint:
            return ease::InOutQuint(t);
        case Ease::InExpo:
            return ease::InExpo(t);
        case Ease::OutExpo:
            return ease::OutExpo(t);
        case Ease::InOutExpo:
            return ease::InOutExpo(t);
        case Ease::InCirc:
            return ease::InCirc(t);
        case Ease::OutCirc:
            return ease::OutCirc(t);
        case Ease::InOutCirc:
            return ease::InOutCirc(t);
        case Ease::InBack:
            return ease::InBack(t);
        case Ease::OutBack:
            return ease::OutBack(t);
        case Ease::InOutBack:
            return ease::InOutBack(t);
        case Ease::InElastic:
            return ease::InElastic(t);
        case Ease::OutElastic:
            return ease::OutElastic(t);
        case Ease::InOutElastic:
            return ease::InOutElastic(t);
        case Ease::InBounce:
            return ease::InBounce(t);
        case Ease::OutBounce:
            return ease::OutBounce(t);
        case Ease::InOutBounce:
            return ease::InOutBounce(t);
    }
    return t;
}

}  // namespace engine
