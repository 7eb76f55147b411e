/*
 * Checks the records of a composed wait's branches through the scheduler, and fills the composed
 * wait's own record so that it is polled in turn.
 */
#include "engine/routine/BranchSet.h"

namespace engine::branches {

bool PollAll(RoutineScheduler& scheduler, std::span<const RoutineWait> waits, std::span<bool> over) {
    bool all = true;
    for (size_t i = 0; i < waits.size(); ++i) {
        // A branch once over is not checked again, so a predicate that later turns false cannot
        // undo it.
        if (!over[i]) over[i] = scheduler.IsOver(waits[i]);
        // No early exit: the later branches still have to advance this frame.
        all = all && over[i];
    }
    return all;
}

size_t PollAny(RoutineScheduler& scheduler, std::span<const RoutineWait> waits) {
    for (size_t i = 0; i < waits.size(); ++i)
        if (scheduler.IsOver(waits[i])) return i;
    return waits.size();
}

void BeginComposed(RoutineScheduler& scheduler, RoutineWait& record, bool (*poll)(void*), void* self) {
    record.Begin(RoutineWait::Kind::Poll, scheduler.time().frameCount());
    record.poll = poll;
    record.context = self;
}

}  // namespace engine::branches
