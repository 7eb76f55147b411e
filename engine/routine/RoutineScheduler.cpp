#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

namespace {
// Float frame steps accumulate rounding; a wait due within this margin counts as due.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
    if (!routine.valid() || routine.done()) return {};
    Routine::Handle root = routine.release();
    root.promise().scheduler = this;
    uint64_t id = nextId_++;
    entries_.push_back({id, owner, root});
    Resume(entries_.size() - 1);
    if (!IsRunning({id})) return {};
    return {id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (auto& e : entries_) {
        if (e.id != handle.id || !e.root) continue;
        if (IsExecuting(e.id)) {
            e.stopRequested = true;  // destroyed once it suspends
        } else {
            e.root.destroy();
            e.root = {};
            needsCompact_ = true;
        }
    }
    Compact();
}

void RoutineScheduler::StopAll(const void* owner) {
    for (auto& e : entries_)
        if (e.root && e.owner == owner) Stop({e.id});
}

void RoutineScheduler::StopEverything() {
    for (auto& e : entries_)
        if (e.root && !IsExecuting(e.id)) {
            e.root.destroy();
            e.root = {};
        } else if (e.root) {
            e.stopRequested = true;
        }
    needsCompact_ = true;
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle) return false;
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.id == handle.id && e.root && !e.stopRequested; });
}

size_t RoutineScheduler::runningCount() const {
    return size_t(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.root && !e.stopRequested; }));
}

bool RoutineScheduler::IsExecuting(uint64_t id) const {
    return std::find(running_.begin(), running_.end(), id) != running_.end();
}

Routine::Handle RoutineScheduler::Leaf(Routine::Handle root) {
    Routine::Handle h = root;
    while (h.promise().child && !h.promise().child.promise().done) h = h.promise().child;
    return h;
}

bool RoutineScheduler::Ready(const RoutineWait& wait) const {
    if (time_.frameCount() <= wait.frame) return false;
    switch (wait.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::Frame: return true;
        case RoutineWait::Kind::Scaled: return double(time_.time()) + kTimeEpsilon >= wait.deadline;
        case RoutineWait::Kind::Real: return double(time_.realtimeSinceStartup()) + kTimeEpsilon >= wait.deadline;
        case RoutineWait::Kind::Predicate: return !wait.predicate || wait.predicate();
    }
    return true;
}

void RoutineScheduler::Resume(size_t index) {
    uint64_t id = entries_[index].id;
    running_.push_back(id);
    Leaf(entries_[index].root).resume();
    running_.pop_back();
    // Resuming may have started routines and grown the list; the index still names ours.
    Entry& e = entries_[index];
    if (e.root && (e.root.promise().done || e.stopRequested)) {
        e.root.destroy();
        e.root = {};
        needsCompact_ = true;
    }
    Compact();
}

void RoutineScheduler::Tick() {
    size_t count = entries_.size();
    ++ticking_;
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.root || e.stopRequested) continue;
        Routine::Handle leaf = Leaf(e.root);
        if (!Ready(leaf.promise().wait)) continue;
        Resume(i);
    }
    --ticking_;
    Compact();
}

void RoutineScheduler::Compact() {
    if (!needsCompact_ || ticking_ > 0 || !running_.empty()) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.root; });
    needsCompact_ = false;
}

}  // namespace engine
