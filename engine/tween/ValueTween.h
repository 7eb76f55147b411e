// ValueTween animates one value (float, Vec2, Vec3 or Color) from its start to its end through a
// getter and a setter. The start is read when the tween starts, after its delay, so a tween made
// now and delayed follows wherever the value has gone meanwhile. Owned like every TweenCore.
#pragma once

#include <functional>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace engine::detail {

// Component-wise arithmetic the tween needs, for the value types it supports.
template <class T>
struct ValueOps {
    static T Add(T a, T b) { return a + b; }
    static T Sub(T a, T b) { return a - b; }
    static T Scale(T a, float s) { return a * s; }
};
template <>
struct ValueOps<Color> {
    static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    static Color Scale(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
};

template <class T>
class ValueTween final : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;
    using Ops = ValueOps<T>;

    ValueTween(Getter getter, Setter setter, T end, float duration, Ease ease)
        : TweenCore(duration, ease), get_(std::move(getter)), set_(std::move(setter)), end_(end), given_(end) {}

    void MakeRelative() override {
        if (!started() && !fromApplied_) relative_ = true;
    }

    // The given value becomes the start, shown at once; the current value becomes the end.
    void MakeFrom() override {
        if (started() || fromApplied_) return;
        end_ = get_();
        start_ = relative_ ? Ops::Add(end_, given_) : given_;
        fromApplied_ = true;
        set_(start_);
    }

protected:
    void Startup() override {
        if (fromApplied_) return;
        start_ = get_();
        if (relative_) end_ = Ops::Add(start_, given_);
    }

    void Render(float position, int loop) override {
        const float e = EasedProgress(position, loop);
        T from = start_, to = end_;
        if (loopType() == LoopType::Incremental && loop > 0) {
            T shift = Ops::Scale(Ops::Sub(end_, start_), float(loop));
            from = Ops::Add(from, shift);
            to = Ops::Add(to, shift);
        }
        // The ends are set as they are, never through arithmetic that could miss them by a bit.
        set_(e == 1 ? to : e == 0 ? from : Lerp(from, to, e));
    }

private:
    Getter get_;
    Setter set_;
    T start_{};
    T end_;
    T given_;  // the end (or with From, the start) as passed in
    bool relative_ = false;
    bool fromApplied_ = false;
};

}  // namespace engine::detail
