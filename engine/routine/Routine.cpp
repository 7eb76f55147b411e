/*
 * Translates each basic awaitable into a RoutineWait record that the scheduler checks on later
 * frames. The await_suspend methods fill the suspended routine's own record, while a composed wait
 * passes one record per branch to the same BeginWait overloads. The promise's scheduler pointer
 * must therefore be set before a routine first suspends.
 */
#include "engine/routine/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

// Rethrows the exception in flight to sort it by type. Once this returns the coroutine reaches its
// final suspend, so an awaiting parent continues as if the child had finished normally.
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
// A branch routine is polled through its own handle; its promise knows its scheduler.
bool AdvanceBranch(void* context) {
    Routine::Handle h = Routine::Handle::from_address(context);
    return h.promise().scheduler->AdvanceBranch(h);
}
}  // namespace

void BeginWait(const NextFrame&, RoutineScheduler& scheduler, RoutineWait& record) {
    record.Begin(RoutineWait::Kind::Frame, scheduler.time().frameCount());
}

void BeginWait(const Seconds& wait, RoutineScheduler& scheduler, RoutineWait& record) {
    const Time& t = scheduler.time();
    // The deadline is absolute: Seconds(0.5f) begun at time 12 is due at 12.5. A zero wait still
    // lasts until the next frame, because the frame number is checked first.
    record.Begin(RoutineWait::Kind::Scaled, t.frameCount(), double(t.time()) + wait.seconds);
}

void BeginWait(const RealSeconds& wait, RoutineScheduler& scheduler, RoutineWait& record) {
    const Time& t = scheduler.time();
    record.Begin(RoutineWait::Kind::Real, t.frameCount(), double(t.realtimeSinceStartup()) + wait.seconds);
}

void BeginWait(Until& wait, RoutineScheduler& scheduler, RoutineWait& record) {
    record.Begin(RoutineWait::Kind::Predicate, scheduler.time().frameCount());
    // Moved in after Begin, which clears the record's predicate. The Until gives its function
    // away, so it serves one wait.
    record.predicate = std::move(wait.predicate);
}

void BeginWait(Routine& routine, RoutineScheduler& scheduler, RoutineWait& record) {
    record.Begin(RoutineWait::Kind::Poll, scheduler.time().frameCount());
    if (!routine.valid()) return;  // nothing to run: over on the next frame
    Routine::Handle h = routine.handle();
    scheduler.BeginBranch(h);
    // Set even if the branch finished inside BeginBranch; the next poll then sees it done. The
    // context is the coroutine frame's address, so the Routine must outlive the polling.
    record.poll = &AdvanceBranch;
    record.context = h.address();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    BeginWait(*this, *h.promise().scheduler, h.promise().wait);
}

void Seconds::await_suspend(Routine::Handle h) const noexcept {
    BeginWait(*this, *h.promise().scheduler, h.promise().wait);
}

void RealSeconds::await_suspend(Routine::Handle h) const noexcept {
    BeginWait(*this, *h.promise().scheduler, h.promise().wait);
}

void Until::await_suspend(Routine::Handle h) noexcept { BeginWait(*this, *h.promise().scheduler, h.promise().wait); }

}  // namespace engine
