/*
 * Owns the root coroutine frames of started routines and resumes those whose waits have ended.
 * Resumed code may start or stop routines, so entries are addressed by index and a destroyed one
 * leaves an empty slot until no walk is in progress. A frame whose code is running is only marked
 * for stopping and destroyed once control returns. Nested routines are not entries: they are
 * reached through the child links from their root.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <utility>

#include "engine/core/Time.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
    if (!routine.valid() || routine.done()) return {};
    Routine::Handle root = routine.release();
    // Set before the first resume, since the routine's first wait reads the scheduler from its
    // promise.
    root.promise().scheduler = this;
    uint64_t id = nextId_++;
    entries_.push_back({id, owner, root});
    Resume(entries_.size() - 1);
    // Looks the routine up by id, because Resume may have compacted the list and shifted indices.
    if (!IsRunning({id})) return {};
    return {id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    StopWhere([&](const Entry& e) { return e.id == handle.id; });
}

void RoutineScheduler::StopAll(const void* owner) {
    StopWhere([&](const Entry& e) { return e.owner == owner; });
}

void RoutineScheduler::StopEverything() {
    StopWhere([](const Entry&) { return true; });
}

template <class Match>
void RoutineScheduler::StopWhere(const Match& match) {
    ++walking_;
    // The size is read again each step: a frame's destructors may start routines, which are
    // stopped too when they match.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].root && match(entries_[i])) StopAt(i);
    --walking_;
    Compact();
}

void RoutineScheduler::StopAt(size_t index) {
    // Destroying a frame whose code is on the call stack would pull it from under itself; Resume
    // or WaitIsOver destroys it afterwards.
    if (entries_[index].executing) {
        entries_[index].stopRequested = true;
        return;
    }
    DestroyAt(index);
}

void RoutineScheduler::DestroyAt(size_t index) {
    // Taken out of the list before the frame goes: its destructors may start or stop routines.
    Routine::Handle root = std::exchange(entries_[index].root, {});
    needsCompact_ = true;
    // Keeps a Stop called from the frame's destructors from compacting the list while callers
    // still hold indices.
    ++walking_;
    root.destroy();
    --walking_;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle) return false;
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.id == handle.id && e.root && !e.stopRequested; });
}

size_t RoutineScheduler::runningCount() const {
    return size_t(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.root && !e.stopRequested; }));
}

// If the root awaits A and A awaits B, B's wait is the one to check. When B ends, its final
// suspend passes control straight to A, so one resume can carry on up the chain.
Routine::Handle RoutineScheduler::Leaf(Routine::Handle root) {
    Routine::Handle h = root;
    while (h.promise().child && !h.promise().child.promise().done) h = h.promise().child;
    return h;
}

inline bool RoutineScheduler::Due(const RoutineWait& wait) const {
    // A wait recorded in frame 7 is first examined in frame 8, so its predicate or poll is not
    // called in frame 7.
    if (time_.frameCount() <= wait.frame) return false;
    switch (wait.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::Frame:
            return true;
        case RoutineWait::Kind::Scaled:
            // With the 1e-5 margin, a deadline of 3.0 is already reached at 2.999995.
            return RoutineWait::Reached(double(time_.time()), wait.deadline);
        case RoutineWait::Kind::Real:
            return RoutineWait::Reached(double(time_.realtimeSinceStartup()), wait.deadline);
        case RoutineWait::Kind::Predicate:
            return !wait.predicate || wait.predicate();
        case RoutineWait::Kind::Poll:
            // A null poll counts as over, which is how waiting for an empty Routine ends.
            return !wait.poll || wait.poll(wait.context);
    }
    return true;
}

bool RoutineScheduler::IsOver(const RoutineWait& wait) const { return Due(wait); }

void RoutineScheduler::BeginBranch(Routine::Handle branch) {
    // Resuming a coroutine at its final suspend is undefined behaviour, so a finished branch is
    // left alone.
    if (!branch || branch.promise().done) return;
    branch.promise().scheduler = this;
    branch.resume();
}

bool RoutineScheduler::AdvanceBranch(Routine::Handle branch) {
    if (branch.promise().done) return true;
    Routine::Handle leaf = Leaf(branch);
    // Takes at most one step per poll; a branch that finishes in this step is reported done in the
    // same frame.
    if (IsOver(leaf.promise().wait)) leaf.resume();
    return branch.promise().done;
}

bool RoutineScheduler::WaitIsOver(size_t index) {
    // The reference points into the coroutine frame, not into entries_, so it stays valid if the
    // check starts routines and the list reallocates.
    const RoutineWait& wait = Leaf(entries_[index].root).promise().wait;
    if (!wait.RunsCode()) return Due(wait);
    // The check runs game code, which may stop this very routine: it counts as running
    // meanwhile, so its frame (holding the predicate being called) outlives the check.
    entries_[index].executing = true;
    ++walking_;
    const bool over = Due(wait);
    --walking_;
    entries_[index].executing = false;
    // Stopped during its own check: the frame goes now, and false keeps Tick from resuming it.
    if (entries_[index].stopRequested) {
        DestroyAt(index);
        return false;
    }
    return over;
}

void RoutineScheduler::Resume(size_t index) {
    entries_[index].executing = true;
    ++walking_;
    Leaf(entries_[index].root).resume();
    --walking_;
    entries_[index].executing = false;
    // Resuming may have started routines and grown the list; the index still names ours.
    Entry& e = entries_[index];
    // The root's done flag decides, not the leaf's: a finished child leaves the entry in place
    // while its parent still waits.
    if (e.root && (e.root.promise().done || e.stopRequested)) DestroyAt(index);
    Compact();
}

void RoutineScheduler::Tick() {
    ++walking_;
    // Routines started during the walk ran up to their first wait already.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (!entries_[i].root || entries_[i].stopRequested) continue;
        if (WaitIsOver(i)) Resume(i);
    }
    --walking_;
    Compact();
}

void RoutineScheduler::Compact() {
    // Nested calls return here with needsCompact_ still set, leaving the removal to the call made
    // after the outermost walk ends.
    if (!needsCompact_ || walking_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.root; });
    needsCompact_ = false;
}

}  // namespace engine
