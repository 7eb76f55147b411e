// SequenceCore is a timeline of tweens and callbacks placed at times, played as one tween: it has
// its own delay, loops, ease (linear unless set), id and callbacks. It owns the tweens nested in
// it and drives them by its own clock; they never run on their own. Items may be added until the
// sequence starts; from then on its layout is fixed.
//
// Each step shows every tween whose span the step touched, in order of start time (ties in the
// order they were added), so a tween that takes over a value from an earlier one reads its start
// after the earlier one has landed. Callbacks fire once per loop, when the timeline moving forward
// reaches them. A Restart loop rewinds the tweens (latest first, so the earliest start value is
// what stays) before playing again; a Yoyo loop plays the timeline backwards; an Incremental
// loop plays as Restart (a timeline has no single change to add).
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine::detail {

class SequenceCore final : public TweenCore {
public:
    SequenceCore() : TweenCore(0, Ease::Linear) {}

    // Each returns false, and changes nothing, when the sequence has started or is nested, or
    // the tween cannot be nested (it has started, sits in another sequence, or has ended).
    bool Append(const std::shared_ptr<TweenCore>& tween);
    bool Join(const std::shared_ptr<TweenCore>& tween);
    bool Prepend(const std::shared_ptr<TweenCore>& tween);
    bool Insert(float atTime, const std::shared_ptr<TweenCore>& tween);
    bool AppendInterval(float seconds);
    bool PrependInterval(float seconds);
    bool InsertCallback(float atTime, std::function<void()> callback);
    bool AppendCallback(std::function<void()> callback) { return InsertCallback(duration(), std::move(callback)); }

    bool Involves(const void* target) const override;
    bool Involves(std::string_view id) const override;
    void Rewind() override;
    void Rearm() override;

protected:
    void Startup() override;
    void Render(float position, int loop) override;

private:
    struct Item {
        float start = 0;  // includes the tween's own delay
        float span = 0;
        std::shared_ptr<TweenCore> tween;  // or
        std::function<void()> callback;
        bool fired = false;
        float end() const { return start + span; }
    };
    bool Editable() const { return !started() && !nested() && !finished(); }
    bool Place(float atTime, const std::shared_ptr<TweenCore>& tween);
    void Shift(float seconds);
    // Moves the timeline from where it was shown last to `time`, showing what it passes.
    void RenderTimeline(float time);
    void RewindItems();
    void RearmItems();
    float LoopEndTime(int loop) const { return EasedProgress(duration(), loop) * duration(); }

    std::vector<Item> items_;
    float lastInsert_ = 0;  // where the last appended or inserted tween starts; Join starts there
    float shownTime_ = 0;
    int shownLoop_ = 0;
};

}  // namespace engine::detail
