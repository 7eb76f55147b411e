// Kept sprites come back exactly as they were painted, and a kept file is outside input: one of
// another key is stale, a damaged, cut or out-of-range one is broken, and neither is used.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "TestFiles.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/Texture.h"

namespace {

using engine::SpriteCache;
using testing_support::ReadBytes;
using testing_support::ScratchDir;
using testing_support::WriteBytes;

// The list mixes what a file has to hold: a sprite with its own pivot and four different borders,
// an empty slot, and one with default settings and another size. The 40 pixel wide sprite must
// stay first, since the damage cases rewrite its width.
SpriteCache::Sprites Painted() {
    engine::PixelCanvas a(40, 24), b(9, 13);
    a.Fill(engine::Shape::RoundedRect({2, 2, 36, 20}, 6),
           engine::Paint::Linear({0, 0}, engine::Color(1, 0.5f, 0, 1), {0, 24}, engine::Color(0, 0.3f, 1, 0.7f)));
    b.Fill(engine::Shape::Circle({4.5f, 6.5f}, 4), engine::Color(0.2f, 0.9f, 0.4f, 0.8f));
    return {a.ToSprite(128, {0.25f, 0.75f}, {3, 4, 5, 6}), nullptr, b.ToSprite(100)};
}

// Floats are compared exactly because a kept value has to come back bit for bit. The size checks
// come first and stop the chain, so memcmp only runs on buffers of equal length, at 4 bytes a
// pixel.
bool SameSprite(const engine::Sprite& x, const engine::Sprite& y) {
    const engine::Texture &tx = *x.texture(), &ty = *y.texture();
    return tx.width() == ty.width() && tx.height() == ty.height() && x.rect().x == y.rect().x &&
           x.rect().width == y.rect().width && x.pivot().x == y.pivot().x && x.pivot().y == y.pivot().y &&
           x.pixelsPerUnit() == y.pixelsPerUnit() && x.border() == y.border() && tx.mipmaps() == ty.mipmaps() &&
           std::memcmp(tx.pixels(), ty.pixels(), size_t(tx.width()) * size_t(tx.height()) * 4) == 0;
}

TEST(SpriteCache, KeptSpritesComeBackExactlyAsPainted) {
    ScratchDir dir;
    const SpriteCache cache(dir.path() / "kept", 42);
    const SpriteCache::Sprites painted = Painted();
    EXPECT_FALSE(cache.Load("page").has_value());  // nothing kept yet
    cache.Store("page", painted);
    auto loaded = cache.Load("page");
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->size(), 3u);
    EXPECT_TRUE(SameSprite(*(*loaded)[0], *painted[0]));
    // An empty slot keeps its place, so the sprites after it do not shift.
    EXPECT_EQ((*loaded)[1], nullptr);
    EXPECT_TRUE(SameSprite(*(*loaded)[2], *painted[2]));
    const SpriteCache::Counts n = cache.counts();
    EXPECT_EQ(n.missing, 1);
    EXPECT_EQ(n.stored, 1);
    EXPECT_EQ(n.loaded, 1);
    // No half-written file may be left beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "kept" / "page.sprites.partial"));
}

TEST(SpriteCache, AFileOfAnotherKeyIsStale) {
    ScratchDir dir;
    // This cache is a temporary and gone after the call; only its file links it to the second
    // cache, which has the same folder and name but another key.
    SpriteCache(dir.path(), 1).Store("page", Painted());
    const SpriteCache other(dir.path(), 2);
    EXPECT_FALSE(other.Load("page").has_value());
    EXPECT_EQ(other.counts().stale, 1);
}

struct Damage {
    const char* name;
    // A plain function pointer, so the damage lambdas cannot capture anything.
    void (*apply)(std::string& bytes);
};

// googletest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }
class SpriteCacheDamage : public testing::TestWithParam<Damage> {};

TEST_P(SpriteCacheDamage, IsBrokenAndNotUsed) {
    ScratchDir dir;
    const SpriteCache cache(dir.path(), 7);
    // The damage is done to a file that was stored properly, so the change made by apply is the
    // only reason for Load to refuse it. A new folder and cache per case make the count exactly 1.
    cache.Store("page", Painted());
    const auto file = dir.path() / "page.sprites";
    std::string bytes = ReadBytes(file);
    GetParam().apply(bytes);
    WriteBytes(file, bytes);
    EXPECT_FALSE(cache.Load("page").has_value());
    EXPECT_EQ(cache.counts().broken, 1);
}

// The width field of the first record: after the header (4 + 4 + 8 + 4) and its present flag.
constexpr size_t kFirstWidth = 21;

// Numbers out of range under a good checksum are refused too.
void Reseal(std::string& bytes) {
    // The checksum fills the last 8 bytes and covers all bytes before them. The input must be at
    // least that long, or the unsigned subtraction wraps around.
    const uint64_t sum =
        SpriteCache::Checksum(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() - sizeof(uint64_t));
    std::memcpy(&bytes[bytes.size() - sizeof sum], &sum, sizeof sum);
}
void ResealWithWidth(std::string& bytes, uint32_t width) {
    // Copied with memcpy because offset 21 is not aligned for a 32-bit number.
    std::memcpy(&bytes[kFirstWidth], &width, sizeof width);
    Reseal(bytes);
}
void ResealWithFloat(std::string& bytes, size_t at, float value) {
    std::memcpy(&bytes[at], &value, sizeof value);
    Reseal(bytes);
}

// The cases that go through Reseal carry a matching checksum, so they reach the checks on the
// numbers themselves; the others leave the old sum in place or cut it off. A width of 1 << 30 at 4
// bytes a pixel is already 2^32 bytes for one row, and 41 is one more than the 40 painted. NaN
// needs its own case because comparisons such as x < 0 or x > width are both false for it.
INSTANTIATE_TEST_SUITE_P(
    EveryKindOfDamage, SpriteCacheDamage,
    testing::Values(Damage{"OneFlippedPixel", [](std::string& b) { b[b.size() / 2] ^= 0x40; }},
                    Damage{"CutShort", [](std::string& b) { b.resize(b.size() - 100); }},
                    Damage{"CutToTheHeader", [](std::string& b) { b.resize(12); }},
                    Damage{"Empty", [](std::string& b) { b.clear(); }},
                    Damage{"HugeWidth", [](std::string& b) { ResealWithWidth(b, 1u << 30); }},
                    Damage{"ZeroWidth", [](std::string& b) { ResealWithWidth(b, 0); }},
                    Damage{"OneTexelWider", [](std::string& b) { ResealWithWidth(b, 41); }},
                    // rect.x, after width, height and the mipmaps flag
                    Damage{"RectOffThePicture", [](std::string& b) { ResealWithFloat(b, kFirstWidth + 12, 30); }},
                    Damage{"NotANumber", [](std::string& b) { ResealWithFloat(b, kFirstWidth + 12, std::nanf("")); }},
                    Damage{"TooManySprites",
                           [](std::string& b) {
                               const uint32_t many = 1000;
                               // The sprite count follows 4 + 4 + 8 bytes of header, so it starts
                               // at 16. The file still holds only three records.
                               std::memcpy(&b[16], &many, sizeof many);
                               Reseal(b);
                           }},
                    Damage{"NotOurs", [](std::string& b) { b.replace(0, 4, "PNG!"); }}),
    [](const testing::TestParamInfo<Damage>& param) { return std::string(param.param.name); });

// A path that runs through a regular file fails whatever the user's permissions are, which makes
// the failure repeatable. Store reports it only through the counter, and a later Load simply finds
// nothing.
TEST(SpriteCache, AFolderThatCannotBeWrittenIsCountedNotFatal) {
    ScratchDir dir;
    WriteBytes(dir.path() / "file", "x");  // a file where the folder should be
    const SpriteCache cache(dir.path() / "file" / "kept", 3);
    cache.Store("page", Painted());
    EXPECT_EQ(cache.counts().unwritable, 1);
    EXPECT_FALSE(cache.Load("page").has_value());
}

TEST(SpriteCache, TheKeyFollowsTheFilesAndTheScale) {
    ScratchDir dir;
    const auto font = dir.path() / "font.ttf";
    WriteBytes(font, "glyphs");
    const uint64_t key = SpriteCache::KeyFor({font}, 128);
    EXPECT_EQ(key, SpriteCache::KeyFor({font}, 128));
    EXPECT_NE(key, SpriteCache::KeyFor({font}, 64));
    // Same path, new content: the key must depend on the bytes in the file, not just on its name.
    WriteBytes(font, "other glyphs");
    EXPECT_NE(key, SpriteCache::KeyFor({font}, 128));
    // A file that does not exist still yields a key, but a different one.
    EXPECT_NE(key, SpriteCache::KeyFor({dir.path() / "missing.ttf"}, 128));
}

}  // namespace
