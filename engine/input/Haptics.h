// Haptics is the scene's way to ask the device for a vibration pulse: a strength (0 .. 1) and a
// length. The scene owns it and forwards each pulse to the platform's backend (a gamepad's
// rumble, the browser's vibration), when one is set; with none the pulse is only counted. The
// count and the last pulse stay readable, for the state document and tests. Whether the player
// wants pulses at all is the game's to decide before it asks.
#pragma once

#include <cstdint>

namespace engine {

struct HapticPulse {
    float strength = 0;  // 0 .. 1
    float seconds = 0;
    bool operator==(const HapticPulse&) const = default;
};

// What a platform offers: plays one pulse now, replacing any still running.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Pulse(const HapticPulse& pulse) = 0;
};

class Haptics {
public:
    static constexpr float kMaxSeconds = 1;

    // Borrowed; null drops the pulses (they are still counted).
    void SetBackend(HapticsBackend* backend) { backend_ = backend; }
    HapticsBackend* backend() const { return backend_; }
    // Clamped to 0 .. 1 and 0 .. kMaxSeconds; a pulse of no strength or length is not sent.
    void Pulse(HapticPulse pulse);

    uint64_t pulseCount() const { return count_; }
    const HapticPulse& lastPulse() const { return last_; }

private:
    HapticsBackend* backend_ = nullptr;
    uint64_t count_ = 0;
    HapticPulse last_;
};

}  // namespace engine
