#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {
// Caps how many whole loops one step may jump, so a huge step on a tiny loop stays cheap.
constexpr float kMaxLoopsPerStep = 1e6f;
}  // namespace

void TweenCore::SetDelay(float seconds) {
    if (nested_) return;  // its place in the sequence is fixed
    delay_ = std::max(0.0f, seconds);
}

void TweenCore::SetLoops(int loops, LoopType type) {
    if (nested_) return;
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
}

bool TweenCore::active() const {
    if (finished()) return false;
    if (!nested_) return true;
    auto parent = parent_.lock();
    return parent && parent->active();
}

bool TweenCore::KilledHere() const {
    if (killed_) return true;
    if (!nested_) return false;
    auto parent = parent_.lock();
    return !parent || parent->KilledHere();
}

void TweenCore::Advance(float dt) {
    if (finished() || paused_ || nested_) return;
    if (phase_ == Phase::Waiting) {
        delayElapsed_ += dt;
        if (delayElapsed_ + kTweenEpsilon < delay_) return;
        dt = std::max(0.0f, delayElapsed_ - delay_);  // the rest of the step counts
        Begin();
        if (finished()) return;
    }
    if (duration_ <= 0) {
        MoveTo(loops_ < 0 ? completed_ + 1 : loops_, 0);
        return;
    }
    float position = position_ + dt;
    int completed = completed_;
    if (position + kTweenEpsilon >= duration_) {
        float whole = std::min(std::floor((position + kTweenEpsilon) / duration_), kMaxLoopsPerStep);
        completed += int(whole);
        position = std::max(0.0f, position - whole * duration_);
        if (loops_ >= 0 && completed >= loops_) {
            completed = loops_;
            position = 0;
        }
    }
    MoveTo(completed, position);
}

void TweenCore::Complete() {
    if (finished() || nested_) return;
    if (phase_ == Phase::Waiting) {
        Begin();
        if (finished()) return;
    }
    if (loops_ < 0) {
        // An endless tween has no last loop: it ends the current one and stops, no OnComplete.
        // Ended first, so a callback that completes it again does nothing.
        phase_ = Phase::Done;
        MoveTo(completed_, duration_);
        return;
    }
    MoveTo(loops_, 0);
}

void TweenCore::Kill(bool complete) {
    if (finished() || nested_) return;
    if (complete) Complete();
    killed_ = true;
}

bool TweenCore::AdoptInto(const std::shared_ptr<TweenCore>& parent) {
    if (started() || nested_ || finished() || parent.get() == this) return false;
    nested_ = true;
    parent_ = parent;
    if (loops_ < 0) loops_ = 1;
    return true;
}

void TweenCore::GotoLocal(float t) {
    if (phase_ == Phase::Waiting) {
        Begin();
        if (KilledHere()) return;  // its OnStart killed the sequence
    }
    const float span = NestedSpan();
    if (duration_ <= 0 || t + kTweenEpsilon >= span) {
        MoveTo(loops_, 0);
        return;
    }
    int completed = std::clamp(int(t / duration_), 0, loops_ - 1);
    MoveTo(completed, std::max(0.0f, t - float(completed) * duration_));
}

void TweenCore::Rewind() {
    ResetProgress();
    if (started()) Render(0, 0);
}

float TweenCore::EasedProgress(float position, int loop) const {
    float t = duration_ > 0 ? Clamp01(position / duration_) : 1.0f;
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
    return customEase_ ? customEase_(t) : Evaluate(ease_, t);
}

void TweenCore::Begin() {
    phase_ = Phase::Running;
    Startup();
    Fire(onStart_, serial_);
}

void TweenCore::MoveTo(int completed, float position) {
    const uint32_t serial = ++serial_;
    const int passed = completed - completed_;
    completed_ = completed;
    position_ = position;
    const bool atEnd = loops_ >= 0 && completed_ >= loops_;
    // Ended from here on, so a callback below that completes or kills it again does nothing.
    if (atEnd && !nested_) phase_ = Phase::Done;
    if (atEnd) {
        Render(duration_, loops_ - 1);
    } else {
        Render(position_, completed_);
    }
    if (!Current(serial) || !Fire(onUpdate_, serial)) return;
    for (int i = 0; i < passed; ++i)
        if (!Fire(onStepComplete_, serial)) return;
    if (!atEnd) return;
    if (nested_) {
        // The sequence goes on; OnComplete fires once per pass through it.
        if (!completeFired_) {
            completeFired_ = true;
            Fire(onComplete_, serial);
        }
        return;
    }
    Fire(onComplete_, serial);
}

}  // namespace engine::detail
