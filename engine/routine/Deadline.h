// Deadline is a moment on one of the scene's two clocks, fixed when it is made: the time limit
// several waits share, each getting what is left of it.
//
//     const Deadline limit = Deadline::After(time(), Seconds(10));
//     co_await WithTimeLimit(servicesReady, limit);
//     co_await WithTimeLimit(adLoaded, limit);      // the rest of the same ten seconds
//
// Awaiting it alone resumes on the first later frame at or past it. A small value; copy freely.
#pragma once

#include "engine/routine/Routine.h"

namespace engine {

class RoutineScheduler;
class Time;

class Deadline {
public:
    // Scaled time (stops under time scale 0) or real time.
    [[nodiscard]] static Deadline After(const Time& time, Seconds wait);
    [[nodiscard]] static Deadline After(const Time& time, RealSeconds wait);

    bool Passed(const Time& time) const;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

    friend void BeginWait(const Deadline& deadline, RoutineScheduler& scheduler, RoutineWait& record);

private:
    Deadline(RoutineWait::Kind clock, double at) : clock_(clock), at_(at) {}
    RoutineWait::Kind clock_;  // Scaled or Real
    double at_;
};

}  // namespace engine
