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
    void await_suspend(Routine::Handle h) { BeginWait(*this, *h.promise().scheduler, h.promise().wait); }
    size_t await_resume() const noexcept { return first_; }

    // Records `this`: once begun, the wait stays where it is (in the awaiting frame).
    friend void BeginWait(WhenAnyWait& wait, RoutineScheduler& scheduler, RoutineWait& record) {
        wait.branches_.Begin(scheduler);
        branches::BeginComposed(scheduler, record, &WhenAnyWait::Poll, &wait);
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
