/*
 * Builds sounds sample by sample as floats. The sources size their buffer through SampleCount and
 * fill it; the shapers then walk that buffer and rewrite it, so the order of a chain matters: a
 * Gain after Normalise moves the peak again, and a Mix after Fade can bring back a hard edge.
 * Oscillator phase, noise state and filter memory are locals, so nothing carries over from one
 * call to the next.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Smooths the jump of a square or saw wave over one sample, so high notes do not alias into
// harsh whistles (the polynomial band-limited step).
float PolyBlep(float t, float dt) {
    if (t < dt) {
        // The correction climbs from -1 to 0 just after the wrap, and from 0 to 1 just before it.
        // With dt = 0.1, t = 0.05 becomes 0.5 and gives -0.25.
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// One sample of `wave` at phase t in [0, 1), advancing dt per sample.
float WaveSample(Wave wave, float t, float dt) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * t);
        case Wave::Triangle: {
            // Starts at 0 rising, like the sine, so a tone begins without a jump.
            float u = t + 0.25f;
            u -= std::floor(u);
            // At t = 0, u is 0.25 and the result 0; t = 0.25 gives the top, 1; at t = 0.75 u wraps
            // to 0 and gives -1.
            return 1 - 4 * std::fabs(u - 0.5f);
        }
        case Wave::Square: {
            float half = t + 0.5f;
            half -= std::floor(half);
            // The wave rises at t = 0 and falls at t = 0.5. `half` is the phase shifted so the
            // fall sits at its wrap, where PolyBlep smooths it with the opposite sign.
            return (t < 0.5f ? 1.0f : -1.0f) + PolyBlep(t, dt) - PolyBlep(half, dt);
        }
        case Wave::Saw:
            return 2 * t - 1 - PolyBlep(t, dt);
    }
    return 0;
}

// Exponential interpolation from a to b (both positive) at fraction f.
float ExpLerp(float a, float b, float f) { return a * std::pow(b / a, f); }

float OnePoleCoefficient(float cutoffHz) {
    // Held above zero and below half the sample rate, so the coefficient stays between 0 and 1.
    float hz = std::clamp(cutoffHz, 1.0f, Synth::kFrequency * 0.49f);
    return 1 - std::exp(-kTwoPi * hz / Synth::kFrequency);
}

}  // namespace

// Rounds to the nearest sample; a zero, negative or NaN length gives 0 and so an empty buffer.
int Synth::SampleCount(float seconds) { return seconds > 0 ? int(std::lround(double(seconds) * kFrequency)) : 0; }

Synth Synth::Silence(float seconds) { return Synth(std::vector<float>(size_t(SampleCount(seconds)), 0.0f)); }

Synth Synth::Tone(Wave wave, float hz, float seconds, float amplitude) {
    return Sweep(wave, hz, hz, seconds, amplitude);
}

Synth Synth::Sweep(Wave wave, float fromHz, float toHz, float seconds, float amplitude) {
    int n = SampleCount(seconds);
    std::vector<float> out(static_cast<size_t>(n));
    // ExpLerp divides by the start and takes a power of the ratio, so both ends must be positive.
    fromHz = std::max(fromHz, 1.0f);
    toHz = std::max(toHz, 1.0f);
    float phase = 0;
    for (int i = 0; i < n; ++i) {
        // Dividing by n - 1 puts the last sample on toHz, and a single sample avoids dividing by
        // zero. A sweep from 200 to 800 Hz passes 400 halfway, not 500.
        float dt = ExpLerp(fromHz, toHz, n > 1 ? float(i) / float(n - 1) : 0) / kFrequency;
        out[size_t(i)] = amplitude * WaveSample(wave, phase, dt);
        // Summing the phase, instead of computing it from i, keeps the wave unbroken while the
        // pitch moves. Dropping whole cycles keeps it in the range WaveSample expects.
        phase += dt;
        phase -= std::floor(phase);
    }
    return Synth(std::move(out));
}

Synth Synth::Noise(float seconds, uint32_t seed, float amplitude) {
    int n = SampleCount(seconds);
    std::vector<float> out(static_cast<size_t>(n));
    uint32_t state = seed != 0 ? seed : 0x9E3779B9u;  // xorshift must not start at 0
    for (float& s : out) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        s = amplitude * (float(state) / float(UINT32_MAX) * 2 - 1);
    }
    return Synth(std::move(out));
}

Synth& Synth::Envelope(const Adsr& adsr) {
    int n = int(samples_.size());
    float releaseStart = std::max(0.0f, length() - adsr.release);
    for (int i = 0; i < n; ++i) {
        float t = float(i) / kFrequency;
        float level;
        // The strict comparisons skip a stage whose time is 0, so neither division below can be by
        // zero.
        if (t < adsr.attack)
            level = t / adsr.attack;
        else if (t < adsr.attack + adsr.decay)
            level = 1 - (1 - adsr.sustain) * (t - adsr.attack) / adsr.decay;
        else
            level = adsr.sustain;
        // Release scales whatever level the other stages give. With the default Adsr on a 0.2 s
        // sound it starts at 0.15 s, and at 0.175 s the level is 0.7 * 0.5 = 0.35.
        if (t >= releaseStart && adsr.release > 0) level *= std::max(0.0f, 1 - (t - releaseStart) / adsr.release);
        samples_[size_t(i)] *= level;
    }
    return *this;
}

Synth& Synth::Decay(float attack, float timeConstant) {
    float tau = std::max(timeConstant, 1e-4f);
    for (size_t i = 0; i < samples_.size(); ++i) {
        float t = float(i) / kFrequency;
        samples_[i] *= t < attack ? t / attack : std::exp(-(t - attack) / tau);
    }
    return *this;
}

Synth& Synth::Fade(float inSeconds, float outSeconds) {
    int n = int(samples_.size());
    int in = std::min(SampleCount(inSeconds), n);
    int out = std::min(SampleCount(outSeconds), n);
    // The first sample, and in the next loop the last, becomes exactly 0. Where the two fades
    // overlap, both factors apply.
    for (int i = 0; i < in; ++i) samples_[size_t(i)] *= float(i) / float(in);
    for (int i = 0; i < out; ++i) samples_[size_t(n - 1 - i)] *= float(i) / float(out);
    return *this;
}

Synth& Synth::LowPass(float cutoffHz) { return LowPass(cutoffHz, cutoffHz); }

Synth& Synth::LowPass(float fromHz, float toHz) {
    size_t n = samples_.size();
    fromHz = std::max(fromHz, 1.0f);
    toHz = std::max(toHz, 1.0f);
    float y = 0;
    for (size_t i = 0; i < n; ++i) {
        float f = n > 1 ? float(i) / float(n - 1) : 0;
        // y moves part of the way to each input sample; the fraction is worked out anew each time
        // because the cutoff may glide.
        y += OnePoleCoefficient(ExpLerp(fromHz, toHz, f)) * (samples_[i] - y);
        samples_[i] = y;
    }
    return *this;
}

Synth& Synth::HighPass(float cutoffHz) {
    float a = OnePoleCoefficient(cutoffHz);
    float low = 0;
    for (float& s : samples_) {
        low += a * (s - low);
        // Taking away what a low-pass would keep leaves the fast changes.
        s -= low;
    }
    return *this;
}

Synth& Synth::Gain(float gain) {
    for (float& s : samples_) s *= gain;
    return *this;
}

Synth& Synth::Normalise(float target) {
    float p = peak();
    return p > 0 ? Gain(target / p) : *this;
}

Synth& Synth::Mix(const Synth& layer, float gain, float atSeconds) {
    if (&layer == this) return Mix(Synth(layer), gain, atSeconds);  // the resize below would move it
    // A negative time counts as 0. A layer that ends inside the sound leaves its length as it was.
    size_t offset = size_t(SampleCount(atSeconds));
    if (samples_.size() < offset + layer.samples_.size()) samples_.resize(offset + layer.samples_.size(), 0.0f);
    for (size_t i = 0; i < layer.samples_.size(); ++i) samples_[offset + i] += gain * layer.samples_[i];
    return *this;
}

float Synth::peak() const {
    float p = 0;
    for (float s : samples_) p = std::max(p, std::fabs(s));
    return p;
}

ClipPtr Synth::ToClip(std::string name) const { return std::make_shared<const AudioClip>(std::move(name), samples_); }

}  // namespace engine
