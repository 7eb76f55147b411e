// RoutineScheduler runs the routines of one scene. Each running routine has an owner (usually
// the behaviour that started it) so that destroying the owner stops its routines. Routines are
// resumed once per frame in the routine phase, in the order they were started.
//
// Stopping is total: Stop, StopAll and StopEverything destroy every matching frame, including
// routines that a dying frame's destructors start or stop meanwhile. A routine that is running
// when it is stopped finishes its current step and is destroyed as it suspends, never resumed.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

class Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. Returns an empty handle when it finished
    // without waiting.
    RoutineHandle Start(Routine routine, const void* owner = nullptr);
    void Stop(RoutineHandle handle);
    void StopAll(const void* owner);
    void StopEverything();
    bool IsRunning(RoutineHandle handle) const;
    size_t runningCount() const;

    // Resumes every routine whose wait is over.
    void Tick();

    // True from the frame after the wait was recorded on, once what it waits for has happened.
    bool IsOver(const RoutineWait& wait) const;

    // A branch of a composed wait: a routine run by its awaiter, not listed here. Begin runs it
    // at once up to its first wait; Advance resumes it when that wait is over and tells whether
    // it has finished.
    void BeginBranch(Routine::Handle branch);
    bool AdvanceBranch(Routine::Handle branch);

    const Time& time() const { return time_; }

private:
    struct Entry {
        uint64_t id;
        const void* owner;
        Routine::Handle root;
        bool executing = false;      // being resumed or having its wait checked right now
        bool stopRequested = false;  // stopped while executing: destroyed as it suspends
    };
    static Routine::Handle Leaf(Routine::Handle root);
    bool Due(const RoutineWait& wait) const;
    bool WaitIsOver(size_t index);
    void Resume(size_t index);
    template <class Match>
    void StopWhere(const Match& match);
    void StopAt(size_t index);
    void DestroyAt(size_t index);
    void Compact();

    const Time& time_;
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    // Walks over entries_ and executing routines in progress: indices must stay put, so removal
    // waits until the last is over.
    int walking_ = 0;
    bool needsCompact_ = false;
};

}  // namespace engine
