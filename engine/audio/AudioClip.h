// AudioClip is one finished sound: a name and mono float samples at a fixed 44.1 kHz, values in
// [-1, 1]. Clips are built in code (see Synth) and shared as `ClipPtr`: the game holds its clips,
// sources and backends hold references, so a clip outlives every voice that plays it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kFrequency = 44100;

    // Samples outside [-1, 1] are clamped: a clip never clips when played at full volume.
    AudioClip(std::string name, std::vector<float> samples);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int sampleCount() const { return int(samples_.size()); }
    int frequency() const { return kFrequency; }
    // Seconds.
    float length() const { return float(samples_.size()) / float(kFrequency); }
    // Largest absolute sample value.
    float peak() const { return peak_; }
    // The largest absolute sample value from `seconds` in to the end (of the 10 ms block that
    // holds that moment, so never less than the truth); 0 past the end.
    float PeakFrom(float seconds) const;

private:
    std::string name_;
    std::vector<float> samples_;
    float peak_ = 0;
    std::vector<float> tailPeaks_;  // per block: the peak from the block's start to the end
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
