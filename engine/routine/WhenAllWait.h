// WhenAllWait waits for every one of its branches: any awaitable the routine could wait for
// alone (NextFrame, Seconds, RealSeconds, Until, a Deadline, a Completion, a routine, another
// composed wait). Branches run side by side; a finished one stays finished.
//
//     co_await WhenAll(boardReady, trayReady);
//     co_await WhenAll(FadeOut(), Seconds(0.5f));   // both routines' worth of time, not the sum
//
// Like every wait it resumes on a later frame, the first on which all are over.
#pragma once

#include <utility>

#include "engine/routine/BranchSet.h"

namespace engine {

template <class... Operands>
class [[nodiscard]] WhenAllWait {
public:
    template <class... Args>
    explicit WhenAllWait(std::in_place_t, Args&&... args) : branches_(std::in_place, std::forward<Args>(args)...) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { BeginWait(*this, *h.promise().scheduler, h.promise().wait); }
    void await_resume() const noexcept {}

    // Records `this`: once begun, the wait stays where it is (in the awaiting frame).
    friend void BeginWait(WhenAllWait& wait, RoutineScheduler& scheduler, RoutineWait& record) {
        wait.branches_.Begin(scheduler);
        branches::BeginComposed(scheduler, record, &WhenAllWait::Poll, &wait);
    }

private:
    static bool Poll(void* self) { return static_cast<WhenAllWait*>(self)->branches_.PollAll(); }
    BranchSet<Operands...> branches_;
};

template <class... A>
WhenAllWait<BranchOperand<A&&>...> WhenAll(A&&... branches) {
    return WhenAllWait<BranchOperand<A&&>...>(std::in_place, std::forward<A>(branches)...);
}

}  // namespace engine
