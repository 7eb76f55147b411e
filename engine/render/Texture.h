// Texture is an image in CPU memory: width x height RGBA8 pixels, rows from the top, with
// STRAIGHT (not premultiplied) alpha, because SDL's blend mode and every backend we target
// blend straight alpha. Art drawn with PixelCanvas arrives here with its colours bled into
// transparent texels, so linear filtering shows no dark fringes.
//
// A texture carries a process-unique id and a version that grows on every change, so a render
// backend can keep one upload per texture and refresh it only when the version moved. It also
// builds (on first use, and again after a change) a chain of half-size levels so that a
// sprite drawn much smaller than its pixels samples a level close to its on-screen size.
// Sprites share a texture through std::shared_ptr.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// One level of a texture's chain: level 0 is the texture itself.
struct TextureLevel {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // RGBA8, straight alpha, rows from the top
};

class Texture {
public:
    // A transparent texture.
    Texture(int width, int height);
    // Takes `rgba` (width * height * 4 bytes, straight alpha, rows from the top).
    Texture(int width, int height, std::vector<uint8_t> rgba);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return base_.width; }
    int height() const { return base_.height; }
    uint64_t id() const { return id_; }
    uint32_t version() const { return version_; }

    const uint8_t* pixels() const { return base_.pixels.data(); }
    // Write access; call MarkChanged() when done so uploads and levels refresh.
    uint8_t* MutablePixels() { return base_.pixels.data(); }
    void MarkChanged();
    // Grows or shrinks the image, keeping the pixels at the top left (new ones transparent).
    void Resize(int width, int height);

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);

    // Whether smaller levels are built; glyph atlases, drawn near 1:1, switch this off.
    bool mipmaps() const { return mipmaps_; }
    void SetMipmaps(bool on);

    // Levels down to 1x1 (or just level 0 without mipmaps); built lazily, cached per version.
    int levelCount() const;
    const TextureLevel& level(int index) const;

private:
    void BuildLevels() const;

    TextureLevel base_;
    uint64_t id_;
    uint32_t version_ = 1;
    bool mipmaps_ = true;
    mutable std::vector<TextureLevel> levels_;  // 1.. (level 0 is base_)
    mutable uint32_t levelsVersion_ = 0;
};

// Fills fully transparent texels with the colour of their visible neighbours (a few texels
// deep), so bilinear filtering of straight-alpha images does not pull in black at edges.
void BleedTransparentColors(TextureLevel& image, int passes = 4);

}  // namespace engine
