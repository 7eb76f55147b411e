/*
 * Plays a list of timed tweens and callbacks as one tween. The placing methods fill the list and
 * stretch the duration while the sequence is editable; Startup then sorts it by start time. Render
 * turns loop and position into a time on that line, and RenderTimeline moves the items between the
 * time last shown and the new one. Callbacks can change the sequence while it plays, so both
 * compare a serial taken on entry and stop once it is no longer current.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>

namespace engine::detail {

// AdoptInto comes last in the test, so a sequence that is no longer editable refuses without
// having claimed the tween. The tween's delay moves its start: placed at 1 with delay 0.5, it
// starts at 1.5.
bool SequenceCore::Place(float atTime, const std::shared_ptr<TweenCore>& tween) {
    if (!Editable() || !tween || !tween->AdoptInto(shared_from_this())) return false;
    Item item;
    item.start = std::max(0.0f, atTime) + tween->delay();
    item.span = tween->NestedSpan();
    item.tween = tween;
    items_.push_back(std::move(item));
    SetDuration(std::max(duration(), items_.back().end()));
    return true;
}

bool SequenceCore::Append(const std::shared_ptr<TweenCore>& tween) {
    // Read before Place, which lengthens the duration. It excludes the tween's delay, so a
    // following Join counts from the same point and adds only its own delay.
    const float at = duration();
    if (!Place(at, tween)) return false;
    lastInsert_ = at;
    return true;
}

bool SequenceCore::Join(const std::shared_ptr<TweenCore>& tween) { return Place(lastInsert_, tween); }

bool SequenceCore::Insert(float atTime, const std::shared_ptr<TweenCore>& tween) {
    if (!Place(atTime, tween)) return false;
    lastInsert_ = std::max(0.0f, atTime);
    return true;
}

bool SequenceCore::Prepend(const std::shared_ptr<TweenCore>& tween) {
    if (!Editable() || !tween || !tween->AdoptInto(shared_from_this())) return false;
    // Shifts before the new item is added, so only the older ones move. With delay 0.5 and span 1,
    // an item at 0 goes to 1.5 and the new one starts at 0.5.
    Shift(tween->delay() + tween->NestedSpan());
    Item item;
    item.start = tween->delay();
    item.span = tween->NestedSpan();
    item.tween = tween;
    items_.push_back(std::move(item));
    lastInsert_ = 0;
    return true;
}

bool SequenceCore::AppendInterval(float seconds) {
    if (!Editable()) return false;
    // An interval is only extra duration, with no item; a Join right after it lands where the
    // interval begins.
    lastInsert_ = duration();
    SetDuration(duration() + std::max(0.0f, seconds));
    return true;
}

bool SequenceCore::PrependInterval(float seconds) {
    if (!Editable()) return false;
    Shift(std::max(0.0f, seconds));
    return true;
}

// Leaves lastInsert_ alone, so a Join after a callback still goes with the last tween.
bool SequenceCore::InsertCallback(float atTime, std::function<void()> callback) {
    if (!Editable() || !callback) return false;
    Item item;
    item.start = std::max(0.0f, atTime);
    item.callback = std::move(callback);
    items_.push_back(std::move(item));
    SetDuration(std::max(duration(), items_.back().start));
    return true;
}

void SequenceCore::Shift(float seconds) {
    for (Item& item : items_) item.start += seconds;
    lastInsert_ += seconds;
    SetDuration(duration() + seconds);
}

bool SequenceCore::Involves(const void* target) const {
    return TweenCore::Involves(target) || std::any_of(items_.begin(), items_.end(), [&](const Item& i) {
               return i.tween && i.tween->Involves(target);
           });
}

bool SequenceCore::Involves(std::string_view id) const {
    return TweenCore::Involves(id) ||
           std::any_of(items_.begin(), items_.end(), [&](const Item& i) { return i.tween && i.tween->Involves(id); });
}

void SequenceCore::Startup() {
    // RenderTimeline stops at the first item that lies ahead, which needs this order. Being
    // stable, the sort keeps items with equal starts in the order they were added.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
    shownTime_ = 0;
    shownLoop_ = 0;
}

void SequenceCore::Render(float position, int loop) {
    const uint32_t serial = this->serial();
    if (loop < shownLoop_) shownLoop_ = loop;          // driven backwards by an outer sequence
    if (loop > shownLoop_ + 1) shownLoop_ = loop - 1;  // a long step skipped whole loops
    // Finishes the previous loop before showing the new one, so its tweens reach their ends and
    // its remaining callbacks fire. A jump from loop 0 to loop 5 finishes only loop 4.
    while (shownLoop_ < loop) {
        RenderTimeline(LoopEndTime(shownLoop_));
        if (!Current(serial)) return;
        ++shownLoop_;
        RearmItems();
        // A yoyo loop plays back from where the items stand; other loop types start over from the
        // beginning.
        if (loopType() != LoopType::Yoyo) RewindItems();
    }
    RenderTimeline(EasedProgress(position, loop) * duration());
}

void SequenceCore::RenderTimeline(float time) {
    const uint32_t serial = this->serial();
    const bool forward = time >= shownTime_;
    // The window spans the whole step, so an item crossed within it still gets its final value.
    // Going from 0.9 to 1.2, a tween over 0 to 1 is shown at local time 1, and one over 1 to 2 at
    // 0.2.
    const float lo = std::min(time, shownTime_) - kTweenEpsilon;
    const float hi = std::max(time, shownTime_) + kTweenEpsilon;
    auto show = [&](Item& item) {
        item.tween->GotoLocal(std::clamp(time - item.start, 0.0f, item.span));
        return Current(serial);
    };
    if (forward) {
        for (Item& item : items_) {
            if (item.start > hi) break;  // sorted by start: the rest lie ahead
            if (item.callback) {
                // Callbacks have no lower time limit, so this flag alone stops them from firing
                // again on each later step.
                if (item.fired) continue;
                item.fired = true;
                item.callback();
                if (!Current(serial)) return;
            } else if (item.end() >= lo && !show(item)) {
                return;
            }
        }
    } else {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            // Going back, callbacks stay silent and tweens that never started have nothing to
            // undo.
            if (!it->tween || !it->tween->started() || it->start > hi || it->end() < lo) continue;
            if (!show(*it)) return;
        }
    }
    // Set last: a callback that re-entered (completing this sequence) has already moved it on.
    shownTime_ = time;
}

void SequenceCore::RewindItems() {
    // Last to first, so where several tweens drive one value, the earliest one writes its start
    // value last.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->tween && it->tween->started()) it->tween->Rewind();
    shownTime_ = 0;
}

void SequenceCore::Rewind() {
    ResetProgress();
    if (!started()) return;
    RearmItems();
    RewindItems();
    shownLoop_ = 0;
}

void SequenceCore::Rearm() {
    TweenCore::Rearm();
    RearmItems();
}

// Lets each callback fire once more in the next pass.
void SequenceCore::RearmItems() {
    for (Item& item : items_) {
        item.fired = false;
        if (item.tween) item.tween->Rearm();
    }
}

}  // namespace engine::detail
