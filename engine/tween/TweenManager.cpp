/*
 * Owns the root tweens and runs them. The creating calls append a core to roots_ and give back a
 * weak handle, Update advances the cores by frame time, and the calls by id or target go through
 * ForEachRoot. Callbacks may call back into the manager during any such walk, so walking_ counts
 * the walks in progress and Compact removes finished or nested cores only when it is back at zero.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <utility>

#include "engine/tween/SequenceCore.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/ValueTween.h"

namespace engine {

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() {
    // Released from a local, so whatever the callbacks' captured state does as it is destroyed
    // finds an empty, valid manager.
    std::vector<std::shared_ptr<detail::TweenCore>> dropped;
    // The local dies before the manager's members do, so those are still usable while the cores
    // are released.
    dropped.swap(roots_);
}

Tween TweenManager::Add(std::shared_ptr<detail::TweenCore> core) {
    // The weak handle is taken before the move empties core; from then on roots_ holds the
    // reference that keeps the tween alive.
    std::weak_ptr<detail::TweenCore> handle = core;
    roots_.push_back(std::move(core));
    return Tween(std::move(handle));
}

template <class T>
Tween TweenManager::MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    // The default ease is read now, so changing it later leaves existing tweens as they are.
    return Add(
        std::make_shared<detail::ValueTween<T>>(std::move(getter), std::move(setter), end, duration, defaultEase_));
}

Tween TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    return MakeValueTween(std::move(getter), std::move(setter), end, duration);
}

Tween TweenManager::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end, float duration) {
    return MakeValueTween(std::move(getter), std::move(setter), end, duration);
}

Tween TweenManager::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration) {
    return MakeValueTween(std::move(getter), std::move(setter), end, duration);
}

Tween TweenManager::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
    return MakeValueTween(std::move(getter), std::move(setter), end, duration);
}

Tween TweenManager::Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration, Vec3 strength,
                          int vibrato, float randomness, bool fadeOut) {
    detail::ShakeSettings settings{duration, strength, vibrato, randomness, fadeOut};
    // The shake draws its path from random_ as it is made, so with a seeded source the order in
    // which shakes are created matters.
    return Add(std::make_shared<detail::ShakeTween>(std::move(getter), std::move(setter), settings, random_));
}

Sequence TweenManager::CreateSequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    std::weak_ptr<detail::TweenCore> handle = core;
    // A sequence starts out as a root like any tween. With no delay set, the next Update starts it
    // and closes it to new items, so fill it before then.
    roots_.push_back(std::move(core));
    return Sequence(std::move(handle));
}

Tween TweenManager::DelayedCall(float delay, std::function<void()> callback) {
    // With a delay of 2 the interval makes the timeline 2 seconds long, and the callback goes at
    // its end, at 2.
    return CreateSequence().AppendInterval(delay).AppendCallback(std::move(callback));
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    // An Update called from a callback is ignored; otherwise tweens would advance twice within one
    // step.
    if (walking_ > 0) return;
    ++walking_;
    // Tweens added by callbacks sit past `count` and wait for the next update. The vector may
    // grow meanwhile, so each core is reached by index; none is freed during the walk.
    const size_t count = roots_.size();
    for (size_t i = 0; i < count; ++i) {
        detail::TweenCore* t = roots_[i].get();
        // A core that was nested since the last Compact may still be listed here, but Advance
        // returns at once for it.
        t->Advance(t->independentOfTimeScale() ? unscaledDeltaTime : deltaTime);
    }
    --walking_;
    Compact();
}

// Tests and acts on one root at a time, so a tween ended by an earlier one's callback is neither
// acted on nor counted. Called from a callback in Update, it takes walking_ from 1 to 2 and back
// to 1, and its Compact leaves the removal to Update.
template <class Test, class Fn>
int TweenManager::ForEachRoot(Test&& test, Fn&& fn) {
    ++walking_;
    int acted = 0;
    const size_t count = roots_.size();
    for (size_t i = 0; i < count; ++i) {
        detail::TweenCore* t = roots_[i].get();
        if (t->finished() || t->nested() || !test(*t)) continue;
        fn(*t);
        ++acted;
    }
    --walking_;
    Compact();
    return acted;
}

int TweenManager::Kill(std::string_view id, bool complete) {
    // A sequence also matches through a tween nested in it, and is then killed whole and counted
    // once.
    return ForEachRoot([&](const detail::TweenCore& t) { return t.Involves(id); },
                       [&](detail::TweenCore& t) { t.Kill(complete); });
}

int TweenManager::KillTarget(const void* target, bool complete) {
    return ForEachRoot([&](const detail::TweenCore& t) { return t.Involves(target); },
                       [&](detail::TweenCore& t) { t.Kill(complete); });
}

void TweenManager::KillAll() {
    ForEachRoot([](const detail::TweenCore&) { return true; }, [](detail::TweenCore& t) { t.Kill(false); });
}

int TweenManager::Complete(std::string_view id) {
    return ForEachRoot([&](const detail::TweenCore& t) { return t.Involves(id); },
                       [](detail::TweenCore& t) { t.Complete(); });
}

int TweenManager::CompleteTarget(const void* target) {
    return ForEachRoot([&](const detail::TweenCore& t) { return t.Involves(target); },
                       [](detail::TweenCore& t) { t.Complete(); });
}

int TweenManager::Pause(std::string_view id) {
    // The count includes matching tweens that were already paused.
    return ForEachRoot([&](const detail::TweenCore& t) { return t.Involves(id); },
                       [](detail::TweenCore& t) { t.SetPaused(true); });
}

int TweenManager::Play(std::string_view id) {
    return ForEachRoot([&](const detail::TweenCore& t) { return t.Involves(id); },
                       [](detail::TweenCore& t) { t.SetPaused(false); });
}

bool TweenManager::IsTweening(std::string_view id) const {
    // Paused tweens and those waiting for their delay count as tweening.
    return std::any_of(roots_.begin(), roots_.end(),
                       [&](const auto& t) { return !t->finished() && !t->nested() && t->Involves(id); });
}

bool TweenManager::IsTweeningTarget(const void* target) const {
    return std::any_of(roots_.begin(), roots_.end(),
                       [&](const auto& t) { return !t->finished() && !t->nested() && t->Involves(target); });
}

int TweenManager::activeCount() const {
    return int(
        std::count_if(roots_.begin(), roots_.end(), [](const auto& t) { return !t->finished() && !t->nested(); }));
}

void TweenManager::Compact() {
    if (walking_ > 0) return;
    // A nested core can be dropped because its sequence holds its own reference.
    auto gone = [](const std::shared_ptr<detail::TweenCore>& t) { return t->finished() || t->nested(); };
    if (std::none_of(roots_.begin(), roots_.end(), gone)) return;  // the steady frame: no work
    // Dropped cores are released only after roots_ is whole again: their callbacks' captured
    // state may reach back into the manager as it is destroyed.
    std::vector<std::shared_ptr<detail::TweenCore>> dropped;
    size_t kept = 0;
    for (size_t i = 0; i < roots_.size(); ++i) {
        if (gone(roots_[i])) {
            dropped.push_back(std::move(roots_[i]));
        } else if (kept++ != i) {
            // Closes gaps while keeping the update order: from A, finished B, C, A stays put, B
            // goes to dropped, and C moves from index 2 to 1, leaving kept at 2.
            roots_[kept - 1] = std::move(roots_[i]);
        }
    }
    // The slots cut off here are already moved from, so no core is destroyed until dropped goes
    // out of scope.
    roots_.resize(kept);
}

}  // namespace engine
