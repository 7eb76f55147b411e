/*
 * Keeps straight-alpha RGBA pixels in memory and derives a chain of smaller levels from them when
 * one is asked for. version_ counts the changes and levelsVersion_ notes which of them the chain
 * was built from, so BuildLevels works only when the two differ. SetPixel does not touch version_:
 * after a batch of writes, MarkChanged is what lets levels() callers see them. Each smaller level
 * also has its transparent texels coloured from their neighbours.
 */
#include "engine/render/Texture.h"

#include <atomic>
#include <utility>

namespace engine {

namespace {

// Ids only ever grow, so a backend never mistakes a new texture for a freed one.
uint64_t NextTextureId() {
    // Atomic, so textures made on several threads at once still get different ids.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}

// Rounds to the nearest byte: 0.5 becomes 128. A NaN fails the comparison and gives 0.
uint8_t ToByte(float v) { return v > 0 ? uint8_t(std::min(v, 1.0f) * 255.0f + 0.5f) : uint8_t(0); }

// Halves an image with a 2x2 box filter in premultiplied space (so transparent texels do not
// darken their neighbours), then returns to straight alpha.
TextureLevel Downsample(const TextureLevel& src) {
    TextureLevel dst;
    // Odd sizes round up, so 5 becomes 3 and no side falls below 1.
    dst.width = std::max(1, (src.width + 1) / 2);
    dst.height = std::max(1, (src.height + 1) / 2);
    dst.pixels.assign(size_t(dst.width) * dst.height * 4, 0);
    for (int y = 0; y < dst.height; ++y) {
        for (int x = 0; x < dst.width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < 2; ++dy) {
                // Clamping repeats the last row or column of an odd size: at width 5, target
                // column 2 reads source column 4 twice.
                int sy = std::min(src.height - 1, y * 2 + dy);
                for (int dx = 0; dx < 2; ++dx) {
                    int sx = std::min(src.width - 1, x * 2 + dx);
                    const uint8_t* p = &src.pixels[(size_t(sy) * src.width + sx) * 4];
                    float pa = p[3] / 255.0f;
                    r += p[0] * pa;
                    g += p[1] * pa;
                    b += p[2] * pa;
                    a += pa;
                }
            }
            uint8_t* q = &dst.pixels[(size_t(y) * dst.width + x) * 4];
            // Dividing by the summed alpha undoes the weighting: one opaque red texel among three
            // clear ones stays 255 red, with alpha 64. Where all four are clear there is nothing
            // to divide by, and the colour stays black until the bleed below.
            if (a > 0) {
                q[0] = uint8_t(std::min(255.0f, r / a + 0.5f));
                q[1] = uint8_t(std::min(255.0f, g / a + 0.5f));
                q[2] = uint8_t(std::min(255.0f, b / a + 0.5f));
            }
            q[3] = ToByte(a / 4);
        }
    }
    BleedTransparentColors(dst);
    return dst;
}

}  // namespace

Texture::Texture(int width, int height) : id_(NextTextureId()) {
    base_.width = std::max(0, width);
    base_.height = std::max(0, height);
    base_.pixels.assign(size_t(base_.width) * base_.height * 4, 0);
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba) : id_(NextTextureId()) {
    base_.width = std::max(0, width);
    base_.height = std::max(0, height);
    base_.pixels = std::move(rgba);
    // Too short a buffer is filled up with transparent black and too long a one is cut, so the
    // pixel count matches the size.
    base_.pixels.resize(size_t(base_.width) * base_.height * 4, 0);
}

void Texture::MarkChanged() { ++version_; }

// Keeps the texels both sizes share, from (0, 0) on, and clears the rest. Rows are copied one by
// one because their lengths differ. The id stays the same; only the version tells of the change.
void Texture::Resize(int width, int height) {
    TextureLevel next;
    next.width = std::max(0, width);
    next.height = std::max(0, height);
    next.pixels.assign(size_t(next.width) * next.height * 4, 0);
    int w = std::min(next.width, base_.width), h = std::min(next.height, base_.height);
    for (int y = 0; y < h; ++y)
        std::copy_n(&base_.pixels[size_t(y) * base_.width * 4], size_t(w) * 4,
                    &next.pixels[size_t(y) * next.width * 4]);
    base_ = std::move(next);
    MarkChanged();
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return Color::Clear();
    const uint8_t* p = &base_.pixels[(size_t(y) * width() + x) * 4];
    return Color::RGBA8(p[0], p[1], p[2], p[3]);
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    uint8_t* p = &base_.pixels[(size_t(y) * width() + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Texture::SetMipmaps(bool on) {
    if (on == mipmaps_) return;
    mipmaps_ = on;
    levels_.clear();
    levelsVersion_ = 0;
}

// Halves until both sides are 1: a 5x3 base gives 3x2, 2x1 and 1x1.
void Texture::BuildLevels() const {
    if (levelsVersion_ == version_) return;
    levels_.clear();
    levelsVersion_ = version_;
    if (!mipmaps_) return;
    const TextureLevel* prev = &base_;
    while (prev->width > 1 || prev->height > 1) {
        // Downsample is done with prev before push_back may move the levels, and prev is then
        // taken anew, so it does not dangle.
        levels_.push_back(Downsample(*prev));
        prev = &levels_.back();
    }
}

int Texture::levelCount() const {
    BuildLevels();
    return 1 + int(levels_.size());
}

// Level 0 is the base and levels_[0] is level 1, hence the -1. An index past the end gives the
// smallest level, and without mipmaps the base. A reference to a smaller level holds only until
// the chain is rebuilt.
const TextureLevel& Texture::level(int index) const {
    if (index <= 0) return base_;
    BuildLevels();
    if (levels_.empty()) return base_;
    return levels_[size_t(std::min(index, int(levels_.size()))) - 1];
}

namespace {

// near[i]: whether texel i or one of its eight neighbours is known.
void Dilate(const std::vector<uint8_t>& known, std::vector<uint8_t>& rows, std::vector<uint8_t>& near, int w, int h) {
    // Spreading along rows and then along columns covers the 3x3 block with two runs of three
    // reads instead of nine reads per texel.
    for (int y = 0; y < h; ++y) {
        const uint8_t* k = &known[size_t(y) * w];
        uint8_t* r = &rows[size_t(y) * w];
        for (int x = 0; x < w; ++x) r[x] = k[x] | (x > 0 ? k[x - 1] : 0) | (x + 1 < w ? k[x + 1] : 0);
    }
    for (int y = 0; y < h; ++y) {
        const uint8_t* mid = &rows[size_t(y) * w];
        // The first and last rows stand in for their absent neighbour, which adds nothing to the
        // OR.
        const uint8_t* up = y > 0 ? mid - w : mid;
        const uint8_t* down = y + 1 < h ? mid + w : mid;
        uint8_t* n = &near[size_t(y) * w];
        for (int x = 0; x < w; ++x) n[x] = mid[x] | up[x] | down[x];
    }
}

}  // namespace

// Gives clear texels beside visible ones a neighbouring colour while their alpha stays 0, so that
// filtering across an edge does not mix in black. Each pass reaches one texel further, up to the
// given number.
void BleedTransparentColors(TextureLevel& image, int passes) {
    const int w = image.width, h = image.height;
    if (w == 0 || h == 0) return;
    // A texel is "known" when visible or filled by an earlier pass.
    std::vector<uint8_t> known(size_t(w) * h);
    for (size_t i = 0; i < known.size(); ++i) known[i] = image.pixels[i * 4 + 3] != 0;
    // Only texels beside a known one can be filled in a pass: found by a cheap dilation first.
    std::vector<uint8_t> rows(known.size()), near(known.size());
    std::vector<size_t> filled;
    for (int pass = 0; pass < passes; ++pass) {
        filled.clear();
        Dilate(known, rows, near, w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                size_t i = size_t(y) * w + x;
                if (known[i] || !near[i]) continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        size_t j = size_t(ny) * w + nx;
                        if (!known[j]) continue;
                        r += image.pixels[j * 4];
                        g += image.pixels[j * 4 + 1];
                        b += image.pixels[j * 4 + 2];
                        ++n;
                    }
                }
                if (n == 0) continue;
                // The plain average of the known neighbours, rounded down: 255 and 100 give 177.
                image.pixels[i * 4] = uint8_t(r / n);
                image.pixels[i * 4 + 1] = uint8_t(g / n);
                image.pixels[i * 4 + 2] = uint8_t(b / n);
                filled.push_back(i);
            }
        }
        // Nothing is left to fill, or the image is wholly transparent and has no colour to spread.
        if (filled.empty()) break;
        // Marked only after the whole pass, so a texel never takes its colour from one filled in
        // the same pass and the scan order does not show.
        for (size_t i : filled) known[i] = 1;
    }
}

}  // namespace engine
