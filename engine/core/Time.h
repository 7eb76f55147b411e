// Time is the frame clock of one scene: scaled time (what game timers use), real time (what
// ignores pauses and time scale), the frame's deltas and the time scale. The scene owns it and
// advances it once at the start of each frame; headless runs step a fixed 1/60 s.
//
// The time scale is the newest live hold's (an ad on screen, the consent question), else the
// base scale SetTimeScale gives.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/HoldList.h"

namespace engine {

class Time {
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;

    // Scaled seconds since the current scene was loaded.
    float timeSinceLevelLoad() const { return float(sinceLoad_); }
    // Scaled seconds since the start of the run.
    float time() const { return float(time_); }
    // Real seconds since the start of the run; unaffected by time scale.
    float realtimeSinceStartup() const { return float(real_); }
    float deltaTime() const { return delta_; }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    float timeScale() const { return scaleHolds_.held() ? scaleHolds_.value() : timeScale_; }
    // The base scale, in force while nothing holds another.
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // Holds the scale at `scale` for `reason` until the token goes.
    [[nodiscard]] HoldToken HoldTimeScale(std::string reason, float scale) {
        return scaleHolds_.Take(std::move(reason), scale < 0 ? 0 : scale);
    }
    const HoldList<float>& timeScaleHolds() const { return scaleHolds_; }
    uint64_t frameCount() const { return frame_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Advances by one frame of `realDelta` real seconds.
    void Advance(float realDelta) {
        unscaledDelta_ = realDelta;
        delta_ = realDelta * timeScale();
        real_ += realDelta;
        time_ += delta_;
        sinceLoad_ += delta_;
        ++frame_;
    }
    void OnSceneLoaded() { sinceLoad_ = 0; }

private:
    // Doubles so long sessions keep sub-millisecond precision.
    double time_ = 0, real_ = 0, sinceLoad_ = 0;
    float delta_ = 0, unscaledDelta_ = 0, timeScale_ = 1;
    uint64_t frame_ = 0;
    int targetFrameRate_ = 60;
    HoldList<float> scaleHolds_{1.0f};
};

}  // namespace engine
