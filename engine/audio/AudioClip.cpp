#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {
    for (float& s : samples_) {
        if (!std::isfinite(s)) s = 0;  // a broken recipe must not blow up the mixer
        s = std::clamp(s, -1.0f, 1.0f);
        peak_ = std::max(peak_, std::fabs(s));
    }
}

}  // namespace engine
