/*
 * Passes handle calls on to the core behind a weak pointer, if that core still exists. Options
 * return the handle either way, so a chain goes on after the tween has gone, while queries then
 * answer false or 0. Limits on values and most rules for nested tweens are applied in TweenCore,
 * not here.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// Every option and control locks the core for the length of the call, so a callback that ends
// the tween (and lets the manager drop it) cannot free it under the call.

Tween::Tween(const Sequence& sequence) : TweenHandle(sequence.core_) {}

template <class Self>
Self& TweenHandle<Self>::SetEase(Ease ease) {
    if (auto c = Lock()) c->SetEase(ease);
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetEase(EaseFunction ease) {
    // An empty function is ignored and the current ease stays; passed on, it would wipe an earlier
    // custom ease.
    if (auto c = Lock(); c && ease) c->SetEase(std::move(ease));
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetDelay(float seconds) {
    if (auto c = Lock()) c->SetDelay(seconds);
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetLoops(int loops, LoopType type) {
    // Any negative count is stored as -1. Once the tween is nested the core ignores this call, as
    // it does SetDelay, because its place in the sequence is fixed.
    if (auto c = Lock()) c->SetLoops(loops, type);
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetId(std::string id) {
    // An empty id matches no lookup.
    if (auto c = Lock()) c->SetId(std::move(id));
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetTarget(const void* target) {
    if (auto c = Lock()) c->SetTarget(target);
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetUpdate(bool independentOfTimeScale) {
    if (auto c = Lock()) c->SetIndependentOfTimeScale(independentOfTimeScale);
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetRelative(bool relative) {
    // Passing false does not undo an earlier true; it leaves the tween as it is.
    if (auto c = Lock(); c && relative) c->MakeRelative();
    return self();
}

template <class Self>
Self& TweenHandle<Self>::From() {
    if (auto c = Lock()) c->MakeFrom();
    return self();
}

template <class Self>
Self& TweenHandle<Self>::OnStart(std::function<void()> callback) {
    // Replaces the callback set before; callbacks do not add up.
    if (auto c = Lock()) c->SetOnStart(std::move(callback));
    return self();
}

template <class Self>
Self& TweenHandle<Self>::OnUpdate(std::function<void()> callback) {
    if (auto c = Lock()) c->SetOnUpdate(std::move(callback));
    return self();
}

template <class Self>
Self& TweenHandle<Self>::OnStepComplete(std::function<void()> callback) {
    // A step that passes several loops fires this once per loop: 0.35 s over loops of 0.1 s gives
    // three calls.
    if (auto c = Lock()) c->SetOnStepComplete(std::move(callback));
    return self();
}

template <class Self>
Self& TweenHandle<Self>::OnComplete(std::function<void()> callback) {
    if (auto c = Lock()) c->SetOnComplete(std::move(callback));
    return self();
}

template <class Self>
void TweenHandle<Self>::Kill(bool complete) {
    if (auto c = Lock()) c->Kill(complete);
}

template <class Self>
void TweenHandle<Self>::Complete() {
    // A tween still waiting for its delay is started first, so it reads its start values and fires
    // OnStart before the jump.
    if (auto c = Lock()) c->Complete();
}

template <class Self>
void TweenHandle<Self>::Pause() {
    // SetPaused has no nested check of its own, unlike Kill and Complete. Without this one a
    // nested tween would go on moving, since GotoLocal does not look at the flag, while IsPlaying
    // reported false.
    if (auto c = Lock(); c && !c->nested()) c->SetPaused(true);
}

template <class Self>
void TweenHandle<Self>::Play() {
    if (auto c = Lock(); c && !c->nested()) c->SetPaused(false);
}

template <class Self>
bool TweenHandle<Self>::IsActive() const {
    // For a nested tween this asks the sequences around it, so it stays true after its own span
    // has passed, until the sequence ends.
    auto c = Lock();
    return c && c->active();
}

template <class Self>
bool TweenHandle<Self>::IsPlaying() const {
    auto c = Lock();
    return c && c->active() && !c->paused();
}

template <class Self>
float TweenHandle<Self>::Duration() const {
    auto c = Lock();
    return c ? c->duration() : 0.0f;
}

// The member bodies live in this file alone, so a new handle type needs its own line here to link.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

}  // namespace engine
