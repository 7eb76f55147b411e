/*
 * Measures the clips of the shared sound book: length, peak, near silence at both ends, unique
 * names, and the rise in pitch or length along a family of clips. Pitch is estimated by counting
 * zero crossings over a short window, which is enough to order the star chimes.
 */
#include "game/sound/SoundBook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace Quarn {
namespace {

// Upward zero crossings per second over the first `seconds`: a rough pitch.
float Pitch(const engine::AudioClip& clip, float seconds) {
    // The window is cut to the clip so the index stays in range, but the division below still uses
    // the full window: a shorter clip reads too low.
    int n = std::min(clip.sampleCount(), int(seconds * float(engine::AudioClip::kFrequency)));
    int crossings = 0;
    for (int i = 1; i < n; ++i)
        if (clip.samples()[size_t(i - 1)] < 0 && clip.samples()[size_t(i)] >= 0) ++crossings;
    // With a 0.04 s window one crossing counts for 25 per second, the finest step between two
    // pitches.
    return float(crossings) / seconds;
}

TEST(SoundBookTest, EveryClipIsShortDistinctAndCleanAtBothEnds) {
    const SoundBook& book = SoundBook::Shared();
    std::set<std::string> names;
    for (const engine::ClipPtr& clip : book.All()) {
        ASSERT_TRUE(clip);
        SCOPED_TRACE(clip->name());
        EXPECT_TRUE(names.insert(clip->name()).second) << "names tell the clips apart";
        EXPECT_GT(clip->length(), 0.02f);
        EXPECT_LE(clip->length(), 7.0f);
        EXPECT_GT(clip->peak(), 0.2f) << "audible";
        EXPECT_LE(clip->peak(), 0.9f) << "headroom for overlapping sounds";
        // No jump at either edge: a clip starts and ends at (near) silence, so it never clicks.
        EXPECT_LT(std::fabs(clip->samples().front()), 0.01f);
        EXPECT_LT(std::fabs(clip->samples().back()), 0.01f);
    }
    EXPECT_EQ(&SoundBook::Shared(), &book);
}

TEST(SoundBookTest, TickLastsOneSecondSoTheLoopCountsSeconds) {
    EXPECT_NEAR(SoundBook::Shared().tickTimer->length(), 1.0f, 1e-4f);
}

TEST(SoundBookTest, StarChimesRiseInPitch) {
    const auto& stars = SoundBook::Shared().addStar;
    // Fewer than two clips would leave the loop below with nothing to compare.
    ASSERT_GE(stars.size(), 3u);
    for (size_t i = 1; i < stars.size(); ++i)
        EXPECT_GT(Pitch(*stars[i], 0.04f), Pitch(*stars[i - 1], 0.04f)) << "star clip " << i;
}

TEST(SoundBookTest, PraiseChimesGrowWithThePraise) {
    const SoundBook& book = SoundBook::Shared();
    EXPECT_LT(book.good->length(), book.great->length());
    EXPECT_LT(book.great->length(), book.perfect->length());
}

}  // namespace
}  // namespace Quarn
