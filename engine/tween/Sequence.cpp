/*
 * Forwards each placement call to the shared SequenceCore and returns the handle for chaining. A
 * call locks the core first and holds it until it returns; Check then turns a refusal by a living
 * core into a warning.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"
#include "engine/tween/SequenceCore.h"

namespace engine {

std::shared_ptr<detail::SequenceCore> Sequence::Core() const {
    // The cast is unchecked: it relies on the handle being built over a SequenceCore. An empty
    // pointer stays empty.
    return std::static_pointer_cast<detail::SequenceCore>(Lock());
}

Sequence& Sequence::Check(bool placed) {
    // A sequence that is gone makes the call a silent no-op; only a living one that refuses logs.
    if (!placed && Core())
        Log::Warning("Tween: sequence refused an item (it has started, or the tween has started or is nested)");
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
    auto core = Core();
    return Check(core && core->Append(tween.Lock()));
}

Sequence& Sequence::Join(const Tween& tween) {
    auto core = Core();
    return Check(core && core->Join(tween.Lock()));
}

Sequence& Sequence::Prepend(const Tween& tween) {
    auto core = Core();
    return Check(core && core->Prepend(tween.Lock()));
}

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
    auto core = Core();
    return Check(core && core->Insert(atTime, tween.Lock()));
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto core = Core();
    return Check(core && core->AppendInterval(seconds));
}

Sequence& Sequence::PrependInterval(float seconds) {
    auto core = Core();
    return Check(core && core->PrependInterval(seconds));
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    auto core = Core();
    return Check(core && core->AppendCallback(std::move(callback)));
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    auto core = Core();
    return Check(core && core->InsertCallback(atTime, std::move(callback)));
}

}  // namespace engine
