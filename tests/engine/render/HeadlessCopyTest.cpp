// The headless backend blits axis-aligned quads itself, keeping each stretched picture between
// frames; for every quad no larger than the target the pixels must be exactly those of SDL's own
// software-renderer copy. Every case draws one quad through the backend (twice: the second frame
// uses the kept stretch) and through a plain SDL renderer, and compares the two surfaces.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CaseName.h"
#include "engine/desktop/SdlRenderBackend.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/Texture.h"

namespace {

using namespace engine;

// Both paths draw on a target of this size, and the case rectangles are chosen against it. A quad
// starting at x = 130, for example, lies wholly off the 120 wide target.
constexpr int kW = 120, kH = 90;
// Half transparent, so a copy that keeps or replaces the target's alpha shows which it did.
const Color kClear(0.1f, 0.2f, 0.3f, 0.5f);

struct CopyCase {
    std::string name;
    SDL_Rect src, dst;  // texels, and target pixels from the top left
    SDL_Color tint;
    bool opaque = false;  // a picture with no transparent texel
    friend void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }
};

// The rounded body leaves the canvas corners untouched, so without the clear they stay
// transparent. With it, they keep the opaque green base.
std::shared_ptr<Texture> Picture(bool opaque) {
    PixelCanvas c(37, 23);
    if (opaque) c.Clear(Color(0.3f, 0.9f, 0.5f, 1));
    c.Fill(Shape::RoundedRect({1, 1, 35, 21}, 7),
           Paint::Linear({0, 0}, Color(1, 0.6f, 0.1f, 1), {37, 23}, Color(0.2f, 0.4f, 1, 0.5f)));
    c.Fill(Shape::Circle({12, 11}, 5), Color(1, 1, 1, 0.7f));
    return c.ToTexture();
}

// The quad the renderer would send for `dst`, in output pixels with y up.
std::vector<RenderVertex> QuadFor(const CopyCase& k, const Texture& t) {
    const float x0 = float(k.dst.x), x1 = float(k.dst.x + k.dst.w);
    const float yTop = float(kH - k.dst.y), yBottom = float(kH - k.dst.y - k.dst.h);
    const float u0 = float(k.src.x) / float(t.width()), u1 = float(k.src.x + k.src.w) / float(t.width());
    const float vTop = float(k.src.y) / float(t.height()), vBottom = float(k.src.y + k.src.h) / float(t.height());
    const Color32 c{k.tint.r, k.tint.g, k.tint.b, k.tint.a};
    return {{{x0, yBottom}, c, {u0, vBottom}},
            {{x1, yBottom}, c, {u1, vBottom}},
            {{x1, yTop}, c, {u1, vTop}},
            {{x0, yTop}, c, {u0, vTop}}};
}

std::vector<uint8_t> ThroughBackend(const CopyCase& k, const Texture& t, size_t* largestStretch = nullptr) {
    auto backend = SdlRenderBackend::CreateHeadless(kW, kH);
    const std::vector<RenderVertex> quad = QuadFor(k, t);
    const int indices[] = {0, 1, 2, 0, 2, 3};
    std::vector<uint8_t> rgba;
    for (int frame = 0; frame < 2; ++frame) {
        backend->Clear(kClear);
        backend->DrawTriangles(t, 0, quad.data(), 4, indices, 6);
        backend->EndFrame();
        int w = 0, h = 0;
        EXPECT_TRUE(backend->ReadPixels(rgba, w, h));
    }
    if (largestStretch) *largestStretch = backend->largestStretchPixels();
    return rgba;
}

std::vector<uint8_t> ThroughSdl(const CopyCase& k, const Texture& t) {
    // RGBA32 names a byte order, not a packed integer, so the bytes in memory are R, G, B, A on
    // any machine, as the comparison needs.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t.width(), t.height());
    // A texture copy uses the texture's own blend and scale modes; the renderer's draw blend mode
    // does not affect it.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    SDL_UpdateTexture(tex, nullptr, t.pixels(), t.width() * 4);
    const Color32 clear = Color32::From(kClear);
    SDL_SetRenderDrawColor(r, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(r);
    // The tint goes in as colour and alpha modulation here, where the backend gets it as the
    // colour of all four vertices.
    SDL_SetTextureColorMod(tex, k.tint.r, k.tint.g, k.tint.b);
    SDL_SetTextureAlphaMod(tex, k.tint.a);
    SDL_RenderCopy(r, tex, &k.src, &k.dst);
    // SDL may queue draw commands. The flush makes them reach the surface before its pixels are
    // read directly.
    SDL_RenderFlush(r);
    std::vector<uint8_t> rgba(size_t(kW) * kH * 4);
    // Copies row by row because a surface's pitch may exceed its 480 bytes of pixels; the result
    // is tightly packed, 43200 bytes in all.
    for (int y = 0; y < kH; ++y)
        std::memcpy(&rgba[size_t(y) * kW * 4], static_cast<uint8_t*>(target->pixels) + size_t(y) * target->pitch,
                    size_t(kW) * 4);
    // The renderer draws into the surface and owns the texture, so the texture goes first and the
    // surface last.
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
    return rgba;
}

class HeadlessCopy : public testing::TestWithParam<CopyCase> {};

TEST_P(HeadlessCopy, IsExactlySdlsOwnCopy) {
    const auto picture = Picture(GetParam().opaque);
    const std::vector<uint8_t> want = ThroughSdl(GetParam(), *picture);
    const std::vector<uint8_t> got = ThroughBackend(GetParam(), *picture);
    // Must stop the test on a mismatch, since the loop below indexes `want` by the size of `got`.
    ASSERT_EQ(got.size(), want.size());
    // Counting gives one failure with a total instead of one for every differing byte.
    int differing = 0;
    for (size_t i = 0; i < got.size(); ++i) differing += got[i] != want[i];
    EXPECT_EQ(differing, 0);
}

constexpr SDL_Color kWhite{255, 255, 255, 255};

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfCopy, HeadlessCopy,
    testing::Values(CopyCase{"SameSize", {0, 0, 37, 23}, {10, 20, 37, 23}, kWhite},
                    CopyCase{"Enlarged", {0, 0, 37, 23}, {5, 8, 90, 61}, kWhite},
                    CopyCase{"Shrunk", {0, 0, 37, 23}, {30, 30, 15, 9}, kWhite},
                    CopyCase{"PartOfThePicture", {9, 4, 17, 12}, {40, 10, 51, 36}, kWhite},
                    CopyCase{"Tinted", {0, 0, 37, 23}, {5, 8, 90, 61}, {200, 120, 255, 180}},
                    CopyCase{"OverTheLeftAndTop", {0, 0, 37, 23}, {-20, -15, 80, 50}, kWhite},
                    CopyCase{"OverTheRightAndBottom", {0, 0, 37, 23}, {70, 60, 80, 50}, {255, 255, 255, 128}},
                    CopyCase{"OffTheTarget", {0, 0, 37, 23}, {130, 10, 40, 40}, kWhite},
                    CopyCase{"OpaqueSameSize", {0, 0, 37, 23}, {10, 20, 37, 23}, kWhite, true},
                    CopyCase{"OpaqueEnlarged", {0, 0, 37, 23}, {5, 8, 90, 61}, kWhite, true},
                    CopyCase{"OpaqueTinted", {0, 0, 37, 23}, {5, 8, 90, 61}, {200, 120, 255, 255}, true},
                    CopyCase{"OpaqueFaded", {0, 0, 37, 23}, {5, 8, 90, 61}, {255, 255, 255, 140}, true},
                    CopyCase{"OpaqueOverTheRightAndBottom", {0, 0, 37, 23}, {70, 60, 80, 50}, kWhite, true}),
    testing_support::CaseName());

// A quad whose stretch would hold more pixels than the target (the tutorial's veil reaches far
// past the screen) is clipped first: only its visible part is ever stretched, so what a frame
// keeps is bounded by the screen's size, and it looks like SDL's copy to within rounding.
class HeadlessCopyOfAHugeQuad : public testing::TestWithParam<CopyCase> {};

TEST_P(HeadlessCopyOfAHugeQuad, StretchesOnlyWhatTheTargetShows) {
    const auto picture = Picture(GetParam().opaque);
    const std::vector<uint8_t> want = ThroughSdl(GetParam(), *picture);
    size_t largest = 0;
    const std::vector<uint8_t> got = ThroughBackend(GetParam(), *picture, &largest);
    EXPECT_GT(largest, 0u);
    EXPECT_LE(largest, size_t(kW) * kH) << "no kept stretch is larger than the target";
    ASSERT_EQ(got.size(), want.size());
    int worst = 0, differing = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        const int d = std::abs(int(got[i]) - int(want[i]));
        worst = std::max(worst, d);
        differing += d > 2;
    }
    EXPECT_LE(worst, 4);
    EXPECT_LE(differing, int(got.size() / 100)) << "the same picture but for rounding";
}

INSTANTIATE_TEST_SUITE_P(
    LargerThanTheTarget, HeadlessCopyOfAHugeQuad,
    testing::Values(CopyCase{"JustBiggerThanTheTarget", {0, 0, 37, 23}, {-14, -24, 148, 138}, kWhite},
                    CopyCase{"OpaqueJustBiggerThanTheTarget", {2, 1, 33, 20}, {-14, -24, 148, 138}, kWhite, true},
                    CopyCase{"PastEveryEdge", {0, 0, 37, 23}, {-700, -500, 1500, 1100}, kWhite},
                    CopyCase{"TallStripOverTheTop", {4, 2, 20, 18}, {30, -1900, 50, 2000}, kWhite},
                    CopyCase{"TintedPastTheLeft", {0, 0, 37, 23}, {-2400, 10, 2500, 60}, {90, 110, 200, 170}},
                    CopyCase{"OpaquePastEveryEdge", {0, 0, 37, 23}, {-900, -800, 1900, 1700}, kWhite, true}),
    testing_support::CaseName());

}  // namespace
