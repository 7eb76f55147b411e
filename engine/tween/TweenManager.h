// TweenManager runs the value tweens of one scene. The scene owns it (`scene.tweens()`) and calls
// Update once per frame, after routines; every tween callback runs from there, on the main thread.
// The manager owns every tween that runs on its own (a sequence owns those nested in it) and
// hands out Tween and Sequence handles that own nothing.
//
// Callbacks may start tweens and kill or complete any tween, their own included: tweens started
// during an update first move in the next one, and killed ones are dropped between updates, so
// the list is never changed while it is walked. A steady update allocates nothing.
//
// Kill and Complete by id or target act on tweens running on their own; a sequence counts as
// matching when it, or any tween nested in it, carries the id or target (its parts cannot run
// alone). The scene kills by target every node and component it destroys, silently.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace detail {
class TweenCore;
}

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // --- making tweens ---
    // Animates a value from what the getter gives when the tween starts to `end` over `duration`
    // seconds, writing it through the setter. Starts with the default ease.
    Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end, float duration);
    Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration);
    Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
    // Jolts a position around its start and returns it there (see ShakeTween); linear ease.
    Tween Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration, Vec3 strength,
                int vibrato = 10, float randomness = 90, bool fadeOut = true);
    // An empty sequence (linear ease) to place tweens and callbacks in.
    Sequence CreateSequence();
    // Calls `callback` after `delay` seconds.
    Tween DelayedCall(float delay, std::function<void()> callback);

    // --- the frame ---
    // Moves every playing tween: by deltaTime, or by unscaledDeltaTime for tweens set to ignore
    // the time scale. A call from inside a tween callback does nothing.
    void Update(float deltaTime, float unscaledDeltaTime);

    // --- control by id and target; each returns how many tweens it acted on ---
    int Kill(std::string_view id, bool complete = false);
    int KillTarget(const void* target, bool complete = false);
    void KillAll();
    int Complete(std::string_view id);
    int CompleteTarget(const void* target);
    int Pause(std::string_view id);
    int Play(std::string_view id);
    bool IsTweening(std::string_view id) const;
    bool IsTweeningTarget(const void* target) const;
    // Tweens running on their own (a sequence counts once), paused ones included.
    int activeCount() const;

    // --- settings ---
    // The ease new tweens start with (sequences and shakes excepted); out-quad unless changed.
    Ease defaultEase() const { return defaultEase_; }
    void SetDefaultEase(Ease ease) { defaultEase_ = ease; }
    // The source shakes draw their paths from; fixed-seeded, so shakes repeat run to run.
    Random& random() { return random_; }

private:
    template <class T>
    Tween MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration);
    Tween Add(std::shared_ptr<detail::TweenCore> core);
    // Calls fn on each root that is still running and passes the test; returns how many.
    template <class Test, class Fn>
    int ForEachRoot(Test&& test, Fn&& fn);
    void Compact();

    std::vector<std::shared_ptr<detail::TweenCore>> roots_;
    Ease defaultEase_ = Ease::OutQuad;
    Random random_{0x5eedC0FFEEull};
    int walking_ = 0;  // depth of walks over roots_ in progress; roots_ is compacted at 0 only
};

}  // namespace engine
