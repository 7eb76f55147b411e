/*
 * Checks the Synth builder by measuring its output instead of comparing stored samples: zero
 * crossings stand for pitch, RMS for loudness, and the largest sample in a short window for the
 * level at a moment. Generators make a sound, chained shapers change it, and ToClip turns the
 * result into an AudioClip. Example recipes run that whole chain, while later tests take single
 * generators and shapers. A Synth may exceed full scale while being built, and the clip does the
 * clamping.
 */
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "CaseName.h"

namespace engine {
namespace {

// The length of one sample, used as the tolerance for durations because they round to whole
// samples.
constexpr float kSampleTime = 1.0f / Synth::kFrequency;

// Counts sign changes in the range [from, to), with zero counted as positive. An end past the last
// sample is clamped, so the default means to the end, and an empty input gives 0.
int ZeroCrossings(const std::vector<float>& s, size_t from = 0, size_t to = std::numeric_limits<size_t>::max()) {
    to = std::min(to, s.size());
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n;
}

float Rms(const std::vector<float>& s) {
    // Summed in double so that tens of thousands of small squares do not lose precision. Empty
    // input returns 0 to avoid dividing by zero.
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0.0f : float(std::sqrt(sum / double(s.size())));
}

// Largest |sample| in a short window centred on `seconds`.
float LevelAt(const Synth& synth, float seconds, float window = 0.002f) {
    const auto& s = synth.samples();
    long centre = std::lround(seconds * Synth::kFrequency);
    // At 44100 samples a second the default 2 ms window reaches 44 samples to each side. It must
    // span a crest of the wave, or the level reads too low.
    long half = std::lround(window * Synth::kFrequency / 2);
    float p = 0;
    // Clamped to the sound at both ends, so times near an edge use a shorter window.
    for (long i = std::max(0L, centre - half); i <= std::min(long(s.size()) - 1, centre + half); ++i)
        p = std::max(p, std::fabs(s[size_t(i)]));
    return p;
}

// --- example recipes: the kind of effects the game builds at start-up ---

Synth Click() {
    // The order matters: filters and decay change the peak, so Normalise comes last, and the fade
    // brings the tail to zero after the filters have run.
    return Synth::Tone(Wave::Square, 1800, 0.04f, 0.6f)
        .Mix(Synth::Noise(0.01f, 7, 0.5f))
        .HighPass(400)
        .LowPass(7000)
        .Decay(0.0008f, 0.008f)
        .Fade(0, 0.004f)
        .Normalise(0.8f);
}

Synth Pop() {
    return Synth::Sweep(Wave::Sine, 880, 220, 0.12f).Decay(0.002f, 0.03f).Fade(0.001f, 0.01f).Normalise(0.9f);
}

Synth Whoosh() {
    // The two cutoffs make the filter open from 300 to 4000 Hz. Attack, decay and release add up
    // to 0.15 + 0.1 + 0.2 = 0.45 s, the whole sound, so the 0.6 sustain level is only passed
    // through and not held.
    return Synth::Noise(0.45f, 42).LowPass(300, 4000).Envelope({0.15f, 0.1f, 0.6f, 0.2f}).Normalise(0.7f);
}

// C major arpeggio, each note a bright triangle with a soft octave partial.
Synth ChimeArpeggio() {
    Synth chime;
    const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
    for (int i = 0; i < 4; ++i) {
        Synth note = Synth::Tone(Wave::Triangle, notes[i], 0.5f)
                         .Mix(Synth::Tone(Wave::Sine, notes[i] * 2, 0.5f), 0.3f)
                         .Decay(0.003f, 0.12f)
                         .Fade(0, 0.02f);
        // Notes start 0.07 s apart and overlap. The last begins at 0.21 s and lasts 0.5 s, so the
        // empty chime grows to 0.71 s, the length its case expects.
        chime.Mix(note, 0.5f, 0.07f * float(i));
    }
    return chime.Normalise(0.85f);
}

struct Recipe {
    const char* name;
    std::function<Synth()> build;
    float length;
    float peak;
    friend void PrintTo(const Recipe& r, std::ostream* os) { *os << r.name; }
};

class SynthRecipeTest : public testing::TestWithParam<Recipe> {};

TEST_P(SynthRecipeTest, HasAskedLengthAndPeakAndQuietEdges) {
    const Recipe& r = GetParam();
    ClipPtr clip = r.build().ToClip(r.name);
    EXPECT_EQ(clip->name(), r.name);
    EXPECT_NEAR(clip->length(), r.length, kSampleTime);
    EXPECT_NEAR(clip->peak(), r.peak, 1e-4f);
    for (float s : clip->samples()) ASSERT_LE(std::fabs(s), 1.0f);
    // Edges near zero: a clip that starts or stops on a jump clicks audibly.
    EXPECT_LT(std::fabs(clip->samples().front()), 0.02f);
    EXPECT_LT(std::fabs(clip->samples().back()), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Recipes, SynthRecipeTest,
                         testing::Values(Recipe{"click", Click, 0.04f, 0.8f}, Recipe{"pop", Pop, 0.12f, 0.9f},
                                         Recipe{"whoosh", Whoosh, 0.45f, 0.7f},
                                         Recipe{"chime", ChimeArpeggio, 0.21f + 0.5f, 0.85f}),
                         testing_support::CaseName());

TEST(SynthTest, SameRecipeGivesSameSamples) {
    // The recipe's noise has a fixed seed, so two builds must match sample for sample, while
    // different seeds must differ.
    EXPECT_EQ(Whoosh().samples(), Whoosh().samples());
    EXPECT_NE(Synth::Noise(0.1f, 1).samples(), Synth::Noise(0.1f, 2).samples());
}

// --- oscillators ---

struct WaveCase {
    const char* name;
    Wave wave;
    friend void PrintTo(const WaveCase& c, std::ostream* os) { *os << c.name; }
};

class SynthWaveTest : public testing::TestWithParam<WaveCase> {};

TEST_P(SynthWaveTest, ToneHasItsPitchAmplitudeAndNoOffset) {
    Synth tone = Synth::Tone(GetParam().wave, 441, 1.0f, 0.5f);
    ASSERT_EQ(tone.samples().size(), size_t(Synth::kFrequency));
    // One second at 441 Hz has 441 periods and so 882 crossings. The margin of 2 covers the ends
    // of the sound.
    EXPECT_NEAR(ZeroCrossings(tone.samples()), 882, 2);  // two per period
    EXPECT_LE(tone.peak(), 0.5f + 1e-5f);
    EXPECT_GT(tone.peak(), 0.45f);
    double sum = 0;
    for (float s : tone.samples()) sum += s;
    // An average away from zero would mean the wave sits off centre.
    EXPECT_NEAR(sum / double(tone.samples().size()), 0.0, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Waves, SynthWaveTest,
                         testing::Values(WaveCase{"Sine", Wave::Sine}, WaveCase{"Triangle", Wave::Triangle},
                                         WaveCase{"Square", Wave::Square}, WaveCase{"Saw", Wave::Saw}),
                         testing_support::CaseName());

TEST(SynthTest, SweepGlidesBetweenItsPitches) {
    Synth up = Synth::Sweep(Wave::Sine, 200, 1600, 1.0f);
    size_t quarter = up.samples().size() / 4;
    // The first and last quarters are compared by crossings, so pitch must clearly rise across the
    // sound.
    int first = ZeroCrossings(up.samples(), 0, quarter);
    int last = ZeroCrossings(up.samples(), 3 * quarter);
    EXPECT_GT(last, 3 * first);
    // Ends near 1600 Hz: 0.05 s holds about 160 crossings.
    size_t n = up.samples().size();
    // 2205 samples are 0.05 s. The margin of 8 allows for the pitch still rising inside that
    // stretch.
    EXPECT_NEAR(ZeroCrossings(up.samples(), n - 2205), 160, 8);
}

TEST(SynthTest, NoiseStaysInRangeAroundZero) {
    Synth noise = Synth::Noise(0.5f, 99, 0.3f);
    EXPECT_LE(noise.peak(), 0.3f);
    EXPECT_GT(noise.peak(), 0.29f);
    // Uniform values within ±0.3 have an RMS of 0.3 / 1.732, about 0.173. A peak check alone would
    // not tell them from other spreads.
    EXPECT_NEAR(Rms(noise.samples()), 0.3f / std::sqrt(3.0f), 0.01f);  // uniform noise
}

// --- shapers ---

struct FilterCase {
    const char* name;
    float toneHz;
    std::function<void(Synth&)> filter;
    float minKept, maxKept;  // RMS after / before
    friend void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }
};

class SynthFilterTest : public testing::TestWithParam<FilterCase> {};

TEST_P(SynthFilterTest, PassesOrCutsTone) {
    const FilterCase& c = GetParam();
    Synth tone = Synth::Tone(Wave::Sine, c.toneHz, 0.5f);
    float before = Rms(tone.samples());
    c.filter(tone);
    // Taken as a ratio, so the limits in the cases do not depend on the tone's own loudness.
    float kept = Rms(tone.samples()) / before;
    EXPECT_GE(kept, c.minKept);
    EXPECT_LE(kept, c.maxKept);
}

// The fixed filters get tones well to one side of the cutoff, such as 8000 Hz against 500. The
// swept one starts below its 3000 Hz tone and ends above it, so only part of the tone survives and
// its limits are wide.
INSTANTIATE_TEST_SUITE_P(
    Filters, SynthFilterTest,
    testing::Values(FilterCase{"LowPassKeepsLow", 200, [](Synth& s) { s.LowPass(500); }, 0.85f, 1.0f},
                    FilterCase{"LowPassCutsHigh", 8000, [](Synth& s) { s.LowPass(500); }, 0.0f, 0.15f},
                    FilterCase{"HighPassKeepsHigh", 8000, [](Synth& s) { s.HighPass(500); }, 0.85f, 1.05f},
                    FilterCase{"HighPassCutsLow", 100, [](Synth& s) { s.HighPass(2000); }, 0.0f, 0.15f},
                    FilterCase{"SweptLowPassOpensUp", 3000, [](Synth& s) { s.LowPass(100, 20000); }, 0.2f, 0.9f}),
    testing_support::CaseName());

struct LevelCase {
    float seconds;
    float level;
};

// The attack reaches 1.0 at 0.1 s, so 0.05 s reads 0.5. Decay falls to the 0.5 sustain by 0.2 s,
// passing 0.75 halfway. Release fills the last 0.1 s, so 0.45 s reads 0.25.
TEST(SynthTest, EnvelopeFollowsAttackDecaySustainRelease) {
    Synth s = Synth::Tone(Wave::Sine, 2205, 0.5f).Envelope({0.1f, 0.1f, 0.5f, 0.1f});
    for (LevelCase c : {LevelCase{0.05f, 0.5f}, {0.1f, 1.0f}, {0.15f, 0.75f}, {0.3f, 0.5f}, {0.45f, 0.25f}})
        EXPECT_NEAR(LevelAt(s, c.seconds), c.level, 0.03f) << "at " << c.seconds << " s";
    EXPECT_NEAR(s.samples().back(), 0.0f, 1e-3f);
}

// After the 0.02 s rise the level falls by a factor of e every 0.1 s: about 0.37 at 0.12 s and
// 0.14 at 0.22 s. The window is narrow because during the rise 1 ms already changes the level by
// 0.05, more than the tolerance.
TEST(SynthTest, DecayRisesThenFallsExponentially) {
    Synth s = Synth::Tone(Wave::Sine, 2205, 0.5f).Decay(0.02f, 0.1f);
    for (LevelCase c : {LevelCase{0.01f, 0.5f}, {0.02f, 1.0f}, {0.12f, std::exp(-1.0f)}, {0.22f, std::exp(-2.0f)}})
        EXPECT_NEAR(LevelAt(s, c.seconds, 0.0005f), c.level, 0.03f) << "at " << c.seconds << " s";
}

TEST(SynthTest, MixLaysLayerAtOffsetAndGrowsToFit) {
    Synth s = Synth::Silence(0.1f);
    s.Mix(Synth::Tone(Wave::Sine, 441, 0.2f), 0.5f, 0.3f);
    EXPECT_NEAR(s.length(), 0.5f, kSampleTime);
    // Centred on 0.15 s, this window covers 0.005 to 0.295 s, just short of where the layer starts
    // at 0.3 s.
    EXPECT_EQ(LevelAt(s, 0.15f, 0.29f), 0.0f);  // nothing before the offset
    EXPECT_NEAR(s.peak(), 0.5f, 1e-3f);

    Synth twice = Synth::Tone(Wave::Sine, 441, 0.1f);
    // Here the layer and the target are the same object, so Mix must not read samples it has
    // already changed. The peak of 2 also shows that a Synth does not clamp.
    twice.Mix(twice);  // mixing a sound with itself doubles it
    EXPECT_NEAR(twice.peak(), 2.0f, 1e-3f);
    EXPECT_NEAR(twice.length(), 0.1f, kSampleTime);
}

TEST(SynthTest, NormaliseScalesToPeakAndLeavesSilenceAlone) {
    EXPECT_NEAR(Synth::Tone(Wave::Saw, 300, 0.1f, 3.0f).Normalise(0.5f).peak(), 0.5f, 1e-5f);
    // Silence has a peak of 0, so no factor can scale it to the target. It must stay at zero and
    // not turn into NaN.
    Synth quiet = Synth::Silence(0.1f).Normalise();
    for (float s : quiet.samples()) ASSERT_EQ(s, 0.0f);
}

TEST(AudioClipTest, ClampsLoudAndBrokenSamples) {
    // Covers both limits and NaN, which fails every comparison and so needs its own handling: it
    // becomes 0, while samples already in range are kept exactly.
    AudioClip clip("loud", {0.5f, 1.7f, -3.0f, std::numeric_limits<float>::quiet_NaN(), -0.25f});
    EXPECT_EQ(clip.samples(), (std::vector<float>{0.5f, 1.0f, -1.0f, 0.0f, -0.25f}));
    EXPECT_EQ(clip.peak(), 1.0f);
    EXPECT_FLOAT_EQ(clip.length(), 5.0f / AudioClip::kFrequency);
}

}  // namespace
}  // namespace engine
