/*
 * Fixes a moment as a clock reading plus a length, then compares it directly or copies it into a
 * wait record.
 */
#include "engine/routine/Deadline.h"

#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

Deadline Deadline::After(const Time& time, Seconds wait) {
    // Made at time 3 with Seconds(10), the moment is 13; a wait begun at 9 gets the remaining 4.
    return Deadline(RoutineWait::Kind::Scaled, double(time.time()) + wait.seconds);
}

Deadline Deadline::After(const Time& time, RealSeconds wait) {
    return Deadline(RoutineWait::Kind::Real, double(time.realtimeSinceStartup()) + wait.seconds);
}

bool Deadline::Passed(const Time& time) const {
    const double now = clock_ == RoutineWait::Kind::Scaled ? double(time.time()) : double(time.realtimeSinceStartup());
    return RoutineWait::Reached(now, at_);
}

void Deadline::await_suspend(Routine::Handle h) const { BeginWait(*this, *h.promise().scheduler, h.promise().wait); }

void BeginWait(const Deadline& deadline, RoutineScheduler& scheduler, RoutineWait& record) {
    // A moment already past still waits for the next frame, because the scheduler compares frames
    // first.
    record.Begin(deadline.clock_, scheduler.time().frameCount(), deadline.at_);
}

}  // namespace engine
