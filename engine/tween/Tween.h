// Tween is a handle that names one running value tween (or a sequence, see Sequence.h). It owns
// nothing: the TweenManager owns every tween that runs on its own, a sequence owns the tweens
// nested in it. A handle may be copied, stored and used long after its tween has ended or been
// killed; it then reports inactive and every call on it does nothing.
//
// Options chain like a sentence and are meant to be set right after the tween is made, before
// its first update:
//
//     DOMove(tweens, node, target, 0.5f).SetEase(Ease::InBack).SetDelay(0.2f)
//         .SetLoops(3, LoopType::Yoyo).SetId("hand").OnComplete([&] { done = true; });
//
// A tween nested in a sequence is driven by that sequence: its delay and loops are read when it
// is added (a delay shifts it later inside the sequence, endless loops count as one), and Kill,
// Complete, Pause and Play on it do nothing (act on the sequence).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/tween/Ease.h"

namespace engine {

class Sequence;
class TweenManager;
namespace detail {
class TweenCore;
}

// What a tween does at the end of each loop but the last: start over, play backwards, or start
// over from where it ended (each loop adds the change again).
enum class LoopType { Restart, Yoyo, Incremental };

// The options and controls shared by Tween and Sequence; Self is the handle type, so chained
// calls keep it.
template <class Self>
class TweenHandle {
public:
    TweenHandle() = default;

    Self& SetEase(Ease ease);
    Self& SetEase(EaseFunction ease);
    // Seconds to wait before starting; start values are read when the wait is over.
    Self& SetDelay(float seconds);
    // loops < 0: endless (OnComplete never fires); 0 counts as 1.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    Self& SetId(std::string id);
    Self& SetTarget(const void* target);
    // true: runs on real time, unaffected by the time scale (menus while the game is paused).
    Self& SetUpdate(bool independentOfTimeScale);
    // The end value is read as an offset from the start value.
    Self& SetRelative(bool relative = true);
    // Plays from the given value to the current one; jumps to the given value at once.
    Self& From();

    Self& OnStart(std::function<void()> callback);         // once, when the delay is over
    Self& OnUpdate(std::function<void()> callback);        // after every step of the value
    Self& OnStepComplete(std::function<void()> callback);  // at the end of every loop
    Self& OnComplete(std::function<void()> callback);      // once, at the very end

    // Stops the tween; with complete it first jumps to the end and fires OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end and fires OnComplete (an endless tween ends its current loop and stops).
    void Complete();
    void Pause();
    void Play();

    // Neither ended nor killed (a tween waiting for its delay is active).
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    // One loop, without the delay; 0 once the tween is gone.
    float Duration() const;

    friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
        return !a.core_.owner_before(b.core_) && !b.core_.owner_before(a.core_);
    }

protected:
    explicit TweenHandle(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    std::shared_ptr<detail::TweenCore> Lock() const { return core_.lock(); }

private:
    template <class>
    friend class TweenHandle;
    friend class Tween;
    friend class Sequence;
    friend class TweenManager;
    Self& self() { return static_cast<Self&>(*this); }
    std::weak_ptr<detail::TweenCore> core_;
};

class Tween : public TweenHandle<Tween> {
public:
    Tween() = default;
    Tween(const Sequence& sequence);  // NOLINT: a sequence is a tween (it can nest in another)

private:
    friend class TweenManager;
    friend class Sequence;
    explicit Tween(std::weak_ptr<detail::TweenCore> core) : TweenHandle(std::move(core)) {}
};

extern template class TweenHandle<Tween>;

}  // namespace engine
