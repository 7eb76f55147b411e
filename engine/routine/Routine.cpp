#include "engine/routine/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends there; the frame goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine ended by exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine ended by an unknown exception");
    }
}

namespace {
RoutineWait Timed(RoutineWait::Kind kind, const Time& time, double deadline) {
    RoutineWait w;
    w.kind = kind;
    w.frame = time.frameCount();
    w.deadline = deadline;
    return w;
}

// A branch routine is polled through its own handle; its promise knows its scheduler.
bool AdvanceBranch(void* context) {
    Routine::Handle h = Routine::Handle::from_address(context);
    return h.promise().scheduler->AdvanceBranch(h);
}
}  // namespace

RoutineWait BeginWait(const NextFrame&, RoutineScheduler& scheduler) {
    return Timed(RoutineWait::Kind::Frame, scheduler.time(), 0);
}

RoutineWait BeginWait(const Seconds& wait, RoutineScheduler& scheduler) {
    const Time& t = scheduler.time();
    return Timed(RoutineWait::Kind::Scaled, t, double(t.time()) + wait.seconds);
}

RoutineWait BeginWait(const RealSeconds& wait, RoutineScheduler& scheduler) {
    const Time& t = scheduler.time();
    return Timed(RoutineWait::Kind::Real, t, double(t.realtimeSinceStartup()) + wait.seconds);
}

RoutineWait BeginWait(Until& wait, RoutineScheduler& scheduler) {
    RoutineWait w = Timed(RoutineWait::Kind::Predicate, scheduler.time(), 0);
    w.predicate = std::move(wait.predicate);
    return w;
}

RoutineWait BeginWait(Routine& routine, RoutineScheduler& scheduler) {
    RoutineWait w = Timed(RoutineWait::Kind::Poll, scheduler.time(), 0);
    if (!routine.valid()) return w;  // nothing to run: over on the next frame
    Routine::Handle h = routine.handle();
    scheduler.BeginBranch(h);
    w.poll = &AdvanceBranch;
    w.context = h.address();
    return w;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept { h.promise().wait = BeginWait(*this, *h.promise().scheduler); }

void Seconds::await_suspend(Routine::Handle h) const noexcept { h.promise().wait = BeginWait(*this, *h.promise().scheduler); }

void RealSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = BeginWait(*this, *h.promise().scheduler);
}

void Until::await_suspend(Routine::Handle h) noexcept { h.promise().wait = BeginWait(*this, *h.promise().scheduler); }

}  // namespace engine
