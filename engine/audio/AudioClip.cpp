/*
 * Cleans a clip's samples once, at construction, and records running peaks from which PeakFrom
 * answers with a single lookup, so asking for it on each frame stays cheap.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kPeakBlock = AudioClip::kFrequency / 100;
}

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {
    for (float& s : samples_) {
        if (!std::isfinite(s)) s = 0;  // a broken recipe must not blow up the mixer
        s = std::clamp(s, -1.0f, 1.0f);
        peak_ = std::max(peak_, std::fabs(s));
    }
    // Rounds up so a partial last block counts: 1000 samples at 441 a block give 3 blocks, and
    // PeakFrom(0.015) reads block 1.
    tailPeaks_.assign((samples_.size() + kPeakBlock - 1) / kPeakBlock, 0.0f);
    float tail = 0;
    for (size_t i = samples_.size(); i-- > 0;) {
        tail = std::max(tail, std::fabs(samples_[i]));
        if (i % kPeakBlock == 0) tailPeaks_[i / kPeakBlock] = tail;
    }
}

float AudioClip::PeakFrom(float seconds) const {
    if (!(seconds > 0)) return peak_;
    const double block = double(seconds) * kFrequency / kPeakBlock;
    if (block >= double(tailPeaks_.size())) return 0;
    return tailPeaks_[size_t(block)];
}

}  // namespace engine
