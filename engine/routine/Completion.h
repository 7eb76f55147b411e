// Completion is a one-shot latch a routine waits on while something outside it (a tween, a
// popup, a service) finishes and says so through a callback:
//
//     Completion<> arrived;
//     block->PlaceBlock(target, arrived.callback());
//     co_await arrived;                        // the first later frame on which it is complete
//
//     Completion<bool> answer;
//     popup->Show(score, answer.callback());
//     const bool accepted = co_await answer;   // the value of the first call
//
// The routine's frame owns the Completion (neither copyable nor movable). The state is shared
// with the callbacks it hands out, never a pointer into the frame: a callback called after the
// routine has gone does nothing, and only the first call of any of them counts.
#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

template <class T = void>
class Completion {
    struct Nothing {};
    using Value = std::conditional_t<std::is_void_v<T>, Nothing, T>;
    struct State {
        bool done = false;
        Value value{};
        void Complete(Value v) {
            if (done) return;
            done = true;
            value = std::move(v);
        }
    };

public:
    // Completes the latch when called; holds the state weakly, so it may outlive the routine.
    class Callback {
    public:
        void operator()() const requires std::is_void_v<T> {
            if (auto s = state_.lock()) s->Complete({});
        }
        void operator()(Value value) const requires(!std::is_void_v<T>) {
            if (auto s = state_.lock()) s->Complete(std::move(value));
        }

    private:
        friend class Completion;
        explicit Callback(std::weak_ptr<State> state) : state_(std::move(state)) {}
        std::weak_ptr<State> state_;
    };

    Completion() : state_(std::make_shared<State>()) {}
    Completion(const Completion&) = delete;
    Completion& operator=(const Completion&) = delete;

    [[nodiscard]] Callback callback() const { return Callback(state_); }
    void Complete() requires std::is_void_v<T> { state_->Complete({}); }
    void Complete(Value value) requires(!std::is_void_v<T>) { state_->Complete(std::move(value)); }
    bool done() const { return state_->done; }
    // The value of the first call, once complete.
    std::optional<Value> value() const requires(!std::is_void_v<T>) {
        if (!state_->done) return std::nullopt;
        return state_->value;
    }

    // Awaiting it alone; also a branch of a composed wait (see BeginWait).
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { BeginWait(*this, *h.promise().scheduler, h.promise().wait); }
    auto await_resume() const {
        if constexpr (!std::is_void_v<T>) return state_->value;
    }

    friend void BeginWait(const Completion& completion, RoutineScheduler& scheduler, RoutineWait& record) {
        record.Begin(RoutineWait::Kind::Poll, scheduler.time().frameCount());
        record.poll = [](void* state) { return static_cast<State*>(state)->done; };
        record.context = completion.state_.get();
    }

private:
    std::shared_ptr<State> state_;
};

}  // namespace engine
