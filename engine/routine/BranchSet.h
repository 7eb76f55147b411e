// BranchSet holds the operands of a composed wait (WhenAll, WhenAny, WithTimeLimit) and the
// record of each one's wait. The composed wait lives in the awaiting routine's frame, so its
// branches go when that frame goes: stopping a routine stops every routine it was waiting for.
//
// An operand given as a temporary is held by value; an lvalue that cannot be copied (a
// Completion, a Routine variable, a composed wait in a variable) is borrowed and must outlive
// the wait, as a local of the same routine does.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

template <class A>
using BranchOperand =
    std::conditional_t<std::is_lvalue_reference_v<A> && !std::is_copy_constructible_v<std::remove_cvref_t<A>>, A,
                       std::remove_cvref_t<A>>;

namespace branches {
// Checks the branches not yet over, in order, and notes those that are; true once all are.
bool PollAll(RoutineScheduler& scheduler, std::span<const RoutineWait> waits, std::span<bool> over);
// Checks the branches in order; the index of the first that is over, or waits.size().
size_t PollAny(RoutineScheduler& scheduler, std::span<const RoutineWait> waits);
// Begins the wait of a composed wait itself: polled through `poll(self)` from the next frame on.
void BeginComposed(RoutineScheduler& scheduler, RoutineWait& record, bool (*poll)(void*), void* self);
}  // namespace branches

template <class... Operands>
class BranchSet {
public:
    static constexpr size_t kCount = sizeof...(Operands);
    static_assert(kCount > 0, "a composed wait needs at least one branch");

    template <class... Args>
    explicit BranchSet(std::in_place_t, Args&&... args) : operands_(std::forward<Args>(args)...) {}

    // Begins every branch, left to right; routines among them run at once to their first wait.
    void Begin(RoutineScheduler& scheduler) {
        scheduler_ = &scheduler;
        std::apply(
            [&](auto&... operand) {
                size_t i = 0;
                (BeginWait(operand, scheduler, waits_[i++]), ...);
            },
            operands_);
    }
    bool PollAll() { return branches::PollAll(*scheduler_, waits_, over_); }
    size_t PollAny() { return branches::PollAny(*scheduler_, waits_); }
    RoutineScheduler& scheduler() const { return *scheduler_; }

private:
    std::tuple<Operands...> operands_;
    std::array<RoutineWait, kCount> waits_{};
    std::array<bool, kCount> over_{};
    RoutineScheduler* scheduler_ = nullptr;
};

}  // namespace engine
