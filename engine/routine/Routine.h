// Routine is a coroutine that suspends across frames, the way a long game step reads top to
// bottom with its waits visible:
//
//     Routine Fade() {
//         co_await Seconds(0.2f);          // scaled time: stops under time scale 0
//         co_await RealSeconds(1);         // real time
//         co_await NextFrame();
//         co_await Until([&] { return done; });
//         co_await Child();                // runs Child to completion, then continues
//     }
//
// Waits compose: co_await WhenAll(a, b), WhenAny(a, b) and WithTimeLimit(a, Seconds(10)) take
// any of the above, a Deadline, or a Completion that outside callbacks complete (see
// WhenAllWait.h, WhenAnyWait.h, TimeLimitWait.h, Completion.h). Every wait but a nested routine
// that finishes at once resumes on a later frame.
//
// A Routine value owns its coroutine frame (move-only; destroying it destroys the frame and
// every child it is awaiting). Hand it to a RoutineScheduler (usually Behaviour::StartRoutine),
// which runs it at once up to its first wait and resumes it in the routine phase of later
// frames. A routine never resumes in the frame it suspended in.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/routine/Coroutine.h"

namespace engine {

class RoutineScheduler;

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// What a suspended routine waits for; the scheduler checks it once per frame, from the frame
// after the one it was recorded in.
struct RoutineWait {
    enum class Kind { None, Frame, Scaled, Real, Predicate, Poll };
    // Float frame steps accumulate rounding; a deadline due within this margin counts as reached.
    static constexpr double kTimeEpsilon = 1e-5;

    Kind kind = Kind::None;
    uint64_t frame = 0;   // frame in which it was recorded
    double deadline = 0;  // for Scaled / Real
    std::function<bool()> predicate;
    // For Poll: a plain function over state that outlives the wait (a completion's shared
    // state, a composed wait in the routine's frame), so checking never allocates.
    bool (*poll)(void* context) = nullptr;
    void* context = nullptr;

    // Starts a new wait in place (a routine's wait is reused at every suspension).
    void Begin(Kind k, uint64_t atFrame, double until = 0) {
        kind = k;
        frame = atFrame;
        deadline = until;
        if (predicate) predicate = nullptr;
        poll = nullptr;
        context = nullptr;
    }
    // Game code runs when this wait is checked.
    bool RunsCode() const { return kind == Kind::Predicate || kind == Kind::Poll; }
    static bool Reached(double now, double deadline) { return now + kTimeEpsilon >= deadline; }
};

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        coro::coroutine_handle<promise_type> child;  // routine being awaited, if any
        coro::coroutine_handle<> parent;             // awaiting routine, if any
        RoutineWait wait;
        bool done = false;

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
                h.promise().done = true;
                if (auto p = h.promise().parent) return p;
                return coro::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})), awaiting_(std::exchange(o.awaiting_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
            awaiting_ = std::exchange(o.awaiting_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return bool(handle_); }
    bool done() const { return !handle_ || handle_.promise().done; }
    Handle release() { return std::exchange(handle_, {}); }
    // Borrowed: this value still owns the frame.
    Handle handle() const { return handle_; }

    // Awaiting a routine runs it inside the awaiting one.
    bool await_ready() const noexcept { return done(); }
    coro::coroutine_handle<> await_suspend(Handle parent) noexcept {
        awaiting_ = parent;
        handle_.promise().scheduler = parent.promise().scheduler;
        handle_.promise().parent = parent;
        parent.promise().child = handle_;
        return handle_;
    }
    void await_resume() noexcept {
        if (awaiting_) awaiting_.promise().child = {};
    }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
    Handle awaiting_;
};

// Awaitables. Each records the wait in the suspended routine's promise; the scheduler decides.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct Seconds {
    float seconds;
    explicit Seconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct RealSeconds {
    float seconds;
    explicit RealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes on the first later frame on which the predicate holds (checked once per frame).
// GCC 12 destroys a lambda with non-trivial captures twice when it is written inside the
// co_await expression (here or as a branch of a composed wait): name such a lambda first.
struct Until {
    std::function<bool()> predicate;
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Each awaitable begins its wait into `record` when it is waited for, alone (the record is the
// suspended routine's) or as one branch of a composed wait (WhenAll, WhenAny, WithTimeLimit).
// Waiting for a routine runs it at once up to its first wait; the caller's Routine value still
// owns it.
void BeginWait(const NextFrame& wait, RoutineScheduler& scheduler, RoutineWait& record);
void BeginWait(const Seconds& wait, RoutineScheduler& scheduler, RoutineWait& record);
void BeginWait(const RealSeconds& wait, RoutineScheduler& scheduler, RoutineWait& record);
void BeginWait(Until& wait, RoutineScheduler& scheduler, RoutineWait& record);  // takes the predicate
void BeginWait(Routine& routine, RoutineScheduler& scheduler, RoutineWait& record);

}  // namespace engine
