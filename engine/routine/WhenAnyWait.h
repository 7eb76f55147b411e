// WhenAnyWait waits for the first of its branches to be over and tells which one (its index;
// the lowest when several end on the same frame). The others are abandoned: their routines are
// destroyed with the wait, right after it resumes the awaiting routine.
//
//     const size_t first = co_await WhenAny(answered, Seconds(5));
//
// Branches are the same awaitables as for WhenAll. Resumes on a later frame.
#pragma once

#include <cstddef>
#include <utility>

#include "engine/routine/BranchSet.h"

namespace engine {

template <class... Operands>
class [[nodiscard]] WhenAnyWait {
public:
    template <class... Args>
    explicit WhenAnyWait(std::in_place_t, Args&&... args) : branches_(std::in_place, std::forward<Args>(args)...) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = BeginWait(*this, *h.promise().scheduler); }
    size_t await_resume() const noexcept { return first_; }

    // Records `this`: once begun, the wait stays where it is (in the awaiting frame).
    friend RoutineWait BeginWait(WhenAnyWait& wait, RoutineScheduler& scheduler) {
        wait.branches_.Begin(scheduler);
        return branches::ComposedRecord(scheduler, &WhenAnyWait::Poll, &wait);
    }

private:
    static bool Poll(void* self) {
        auto* wait = static_cast<WhenAnyWait*>(self);
        wait->first_ = wait->branches_.PollAny();
        return wait->first_ < BranchSet<Operands...>::kCount;
    }
    BranchSet<Operands...> branches_;
    size_t first_ = BranchSet<Operands...>::kCount;
};

template <class... A>
WhenAnyWait<BranchOperand<A&&>...> WhenAny(A&&... branches) {
    return WhenAnyWait<BranchOperand<A&&>...>(std::in_place, std::forward<A>(branches)...);
}

}  // namespace engine
