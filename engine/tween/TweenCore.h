// TweenCore is the state of one tween behind its handles: timing (duration, delay, loops), ease,
// callbacks, and where it stands (waiting for its delay, running, done; loops completed and the
// position in the current loop). Subclasses say what a position means: a value between two ends
// (ValueTween), a path around a start (ShakeTween), a timeline of other tweens (SequenceCore).
//
// Ownership: the TweenManager owns cores that run on their own (roots), a sequence owns the cores
// nested in it, handles hold weak references. A root moves by Advance (the manager's update); a
// nested core moves by GotoLocal (its sequence's timeline).
//
// Callbacks may kill or complete any tween, this one included, at any point. Every move carries
// a serial number; after each callback the move checks it is still the latest and the core still
// alive, and stops otherwise, so a re-entrant Complete is never undone by the move it interrupted.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine::detail {

// Frame steps add up with rounding; a boundary due within this margin counts as reached.
constexpr float kTweenEpsilon = 1e-5f;

class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    TweenCore(float duration, Ease ease) : duration_(duration < 0 ? 0 : duration), ease_(ease) {}
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // --- options ---
    void SetEase(Ease ease) {
        ease_ = ease;
        customEase_ = nullptr;
    }
    void SetEase(EaseFunction ease) { customEase_ = std::move(ease); }
    void SetDelay(float seconds);
    void SetLoops(int loops, LoopType type);
    void SetId(std::string id) { id_ = std::move(id); }
    void SetTarget(const void* target) { target_ = target; }
    void SetIndependentOfTimeScale(bool independent) { independent_ = independent; }
    virtual void MakeRelative() {}
    virtual void MakeFrom() {}
    void SetOnStart(std::function<void()> fn) { onStart_ = std::move(fn); }
    void SetOnUpdate(std::function<void()> fn) { onUpdate_ = std::move(fn); }
    void SetOnStepComplete(std::function<void()> fn) { onStepComplete_ = std::move(fn); }
    void SetOnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); }

    // --- state ---
    bool finished() const { return killed_ || phase_ == Phase::Done; }
    // Not finished, and (when nested) its outermost sequence is not finished either.
    bool active() const;
    bool started() const { return phase_ != Phase::Waiting; }
    bool paused() const { return paused_; }
    bool nested() const { return nested_; }
    bool independentOfTimeScale() const { return independent_; }
    float duration() const { return duration_; }
    float delay() const { return delay_; }
    int loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    const std::string& id() const { return id_; }
    // Whether this tween, or one nested in it, carries the target / the id.
    virtual bool Involves(const void* target) const { return target != nullptr && target_ == target; }
    virtual bool Involves(std::string_view id) const { return !id.empty() && id_ == id; }

    // --- control of a root ---
    // Moves by dt seconds (the delay first); does nothing when finished or paused.
    void Advance(float dt);
    void Complete();
    void Kill(bool complete);
    void SetPaused(bool paused) { paused_ = paused; }

    // --- control by a sequence ---
    // Marks the core as nested in parent; false (and no change) when it cannot be nested: it has
    // started, is nested already, or has finished.
    bool AdoptInto(const std::shared_ptr<TweenCore>& parent);
    // Seconds the core spans inside its sequence, without the delay (endless counts once).
    float NestedSpan() const { return duration_ * float(loops_ < 0 ? 1 : loops_); }
    // Shows the state `t` seconds after its start; starts it on the first call.
    void GotoLocal(float t);
    // Back to the start of its first loop, shown, callbacks armed again (a sequence restarting).
    virtual void Rewind();
    // Lets OnComplete fire again (a sequence going round another loop).
    virtual void Rearm() { completeFired_ = false; }

protected:
    // Reads start values; called once, when the delay is over.
    virtual void Startup() {}
    // Shows the state `position` seconds into loop `loop` (0-based).
    virtual void Render(float position, int loop) = 0;
    // Eased progress at `position` in loop `loop`: Yoyo loops of odd index run backwards.
    float EasedProgress(float position, int loop) const;
    void SetDuration(float duration) { duration_ = duration; }
    // Whether a move that started with `serial` is still the latest one and neither this core
    // nor a sequence around it has been killed.
    bool Current(uint32_t serial) const { return serial_ == serial && !KilledHere(); }
    bool KilledHere() const;
    uint32_t serial() const { return serial_; }
    void ResetProgress() {
        completed_ = 0;
        position_ = 0;
        completeFired_ = false;
    }

private:
    enum class Phase { Waiting, Running, Done };
    void Begin();
    // Shows loop `completed` (loops completed so far) at `position`, then runs the callbacks due.
    void MoveTo(int completed, float position);
    bool Fire(const std::function<void()>& fn, uint32_t serial) {
        if (fn) fn();
        return Current(serial);
    }

    float duration_;
    float delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_;
    EaseFunction customEase_;  // overrides ease_ when set
    std::string id_;
    const void* target_ = nullptr;
    bool independent_ = false;
    std::function<void()> onStart_, onUpdate_, onStepComplete_, onComplete_;

    Phase phase_ = Phase::Waiting;
    bool killed_ = false;
    bool paused_ = false;
    bool nested_ = false;
    bool completeFired_ = false;  // nested only: OnComplete ran in this pass of the sequence
    std::weak_ptr<TweenCore> parent_;
    float delayElapsed_ = 0;
    float position_ = 0;  // seconds into the current loop
    int completed_ = 0;   // loops completed
    uint32_t serial_ = 0;
};

}  // namespace engine::detail
