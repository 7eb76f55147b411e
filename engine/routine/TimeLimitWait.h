// TimeLimitWait puts a time limit on any wait and tells whether the wait finished in time. The
// limit is scaled (Seconds), real (RealSeconds), or a Deadline shared with other waits. When
// both end on the same frame the wait counts as finished.
//
//     if (co_await WithTimeLimit(adLoaded, Seconds(10)) == WaitOutcome::TimedOut) Log::Info(...);
//
// A wait cut short is abandoned like a losing branch of WhenAny.
#pragma once

#include <concepts>
#include <utility>

#include "engine/routine/Deadline.h"
#include "engine/routine/WhenAnyWait.h"

namespace engine {

enum class WaitOutcome { Finished, TimedOut };

template <class L>
concept TimeLimit = std::same_as<L, Seconds> || std::same_as<L, RealSeconds> || std::same_as<L, Deadline>;

template <class Operand, TimeLimit Limit>
class [[nodiscard]] TimeLimitWait {
public:
    template <class Arg>
    TimeLimitWait(Arg&& wait, Limit limit) : any_(std::in_place, std::forward<Arg>(wait), limit) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { any_.await_suspend(h); }
    WaitOutcome await_resume() const noexcept {
        return any_.await_resume() == 0 ? WaitOutcome::Finished : WaitOutcome::TimedOut;
    }

    friend void BeginWait(TimeLimitWait& wait, RoutineScheduler& scheduler, RoutineWait& record) {
        BeginWait(wait.any_, scheduler, record);
    }

private:
    WhenAnyWait<Operand, Limit> any_;
};

template <class A, TimeLimit Limit>
TimeLimitWait<BranchOperand<A&&>, Limit> WithTimeLimit(A&& wait, Limit limit) {
    return TimeLimitWait<BranchOperand<A&&>, Limit>(std::forward<A>(wait), limit);
}

}  // namespace engine
