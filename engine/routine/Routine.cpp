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
void Record(Routine::Handle h, RoutineWait::Kind kind, double deadline = 0) {
    auto& p = h.promise();
    const Time& t = p.scheduler->time();
    p.wait.kind = kind;
    p.wait.frame = t.frameCount();
    p.wait.deadline = deadline;
    p.wait.predicate = nullptr;
}
}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const noexcept { Record(h, RoutineWait::Kind::Frame); }

void Seconds::await_suspend(Routine::Handle h) const noexcept {
    Record(h, RoutineWait::Kind::Scaled, double(h.promise().scheduler->time().time()) + seconds);
}

void RealSeconds::await_suspend(Routine::Handle h) const noexcept {
    Record(h, RoutineWait::Kind::Real, double(h.promise().scheduler->time().realtimeSinceStartup()) + seconds);
}

void Until::await_suspend(Routine::Handle h) noexcept {
    Record(h, RoutineWait::Kind::Predicate);
    h.promise().wait.predicate = std::move(predicate);
}

}  // namespace engine
