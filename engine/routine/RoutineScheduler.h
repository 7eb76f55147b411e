// RoutineScheduler runs the routines of one scene. Each running routine has an owner (usually
// the behaviour that started it) so that destroying the owner stops its routines. Routines are
// resumed once per frame in the routine phase, in the order they were started.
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

    const Time& time() const { return time_; }

private:
    struct Entry {
        uint64_t id;
        const void* owner;
        Routine::Handle root;
        bool stopRequested = false;
    };
    static Routine::Handle Leaf(Routine::Handle root);
    bool Ready(const RoutineWait& wait) const;
    void Resume(size_t index);
    void Compact();

    const Time& time_;
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    std::vector<uint64_t> running_;  // entries being resumed right now (nested starts stack up)
    bool IsExecuting(uint64_t id) const;
    bool needsCompact_ = false;
    int ticking_ = 0;
};

}  // namespace engine
