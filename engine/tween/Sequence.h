// Sequence is a handle to a timeline of tweens and callbacks that plays as one tween (see
// SequenceCore for how it plays). Make one with TweenManager::CreateSequence, then place items:
//
//     Sequence s = tweens.CreateSequence();
//     s.Append(DOScale(tweens, node, 1.2f, 1.0f).SetEase(Ease::OutBack))  // 0 .. 1
//      .Join(DOMoveY(tweens, node, y + 0.5f, 1.0f))                      // 0 .. 1, with it
//      .AppendInterval(0.5f)                                              // 1 .. 1.5
//      .Append(DOMove(tweens, node, target, 1.5f))                        // 1.5 .. 3
//      .Insert(1.5f, DOScale(tweens, node, 1.0f, 1.0f))                   // 1.5 .. 2.5
//      .InsertCallback(1.5f, [&] { trail.Show(); })
//      .OnComplete([&] { arrived = true; });
//
// Items may be added until the sequence first updates; a tween added must not have started nor
// sit in another sequence (a refused add logs a warning and changes nothing). A sequence may be
// added to another one like any tween. Like Tween, the handle owns nothing and outliving the
// sequence is harmless.
#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Tween.h"

namespace engine {

namespace detail {
class SequenceCore;
}

class Sequence : public TweenHandle<Sequence> {
public:
    Sequence() = default;

    // At the end of the sequence so far.
    Sequence& Append(const Tween& tween);
    // With the last appended or inserted tween (at the same start).
    Sequence& Join(const Tween& tween);
    // At the start, pushing everything placed so far later by its length.
    Sequence& Prepend(const Tween& tween);
    // At `atTime` seconds from the start of the sequence.
    Sequence& Insert(float atTime, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);

private:
    friend class TweenManager;
    friend class Tween;
    explicit Sequence(std::weak_ptr<detail::TweenCore> core) : TweenHandle(std::move(core)) {}
    // The sequence's core, or null once it is gone.
    std::shared_ptr<detail::SequenceCore> Core() const;
    Sequence& Check(bool placed);
};

extern template class TweenHandle<Sequence>;

}  // namespace engine
