/*
 * Turns a codepoint into a rectangle of one RGBA texture: a map lookup answers repeats, while a
 * miss rasterizes the glyph, places it and copies its coverage into alpha. Placement fills shelves
 * left to right and top to bottom through a cursor kept between calls, and doubles the texture's
 * height when a shelf would run past the bottom.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int kPadding = 2;  // keeps linear filtering from bleeding between glyphs

void MakeWhite(Texture& t, int fromRow) {
    uint8_t* p = t.MutablePixels();
    for (size_t i = size_t(fromRow) * t.width(); i < size_t(t.width()) * t.height(); ++i) {
        // Alpha is left alone here; Get writes the coverage there.
        p[i * 4] = p[i * 4 + 1] = p[i * 4 + 2] = 255;
    }
}
}  // namespace

GlyphAtlas::GlyphAtlas(std::shared_ptr<const Font> font, int pixelsPerEm, int outlinePixels)
    : font_(std::move(font)), pixelsPerEm_(pixelsPerEm), outlinePixels_(outlinePixels) {
    int width = pixelsPerEm_ > 48 ? 1024 : 512;
    texture_ = std::make_unique<Texture>(width, 128);
    texture_->SetMipmaps(false);
    MakeWhite(*texture_, 0);
    texture_->MarkChanged();
}

void GlyphAtlas::Grow() {
    int oldHeight = texture_->height();
    texture_->Resize(texture_->width(), std::min(kMaxSize, oldHeight * 2));
    MakeWhite(*texture_, oldHeight);
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (w + 2 * kPadding > texture_->width()) return false;
    // The width test above also covers a fresh shelf: w + 4 <= width gives 1 + w + 2 <= width.
    if (shelfX_ + w + kPadding > texture_->width()) {
        shelfY_ += shelfHeight_ + kPadding;
        shelfX_ = 1;
        shelfHeight_ = 0;
    }
    while (shelfY_ + h + kPadding > texture_->height()) {
        // Heights run 128, 256, 512, 1024, 2048; at the cap Get is left with a zero-size glyph.
        if (texture_->height() >= kMaxSize) return false;
        Grow();
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(uint32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    GlyphBitmap bmp = font_->Rasterize(codepoint, float(pixelsPerEm_), outlinePixels_);
    if (bmp.width > 0 && bmp.height > 0 && Place(bmp.width, bmp.height, g.x, g.y)) {
        g.width = bmp.width;
        g.height = bmp.height;
        g.offsetX = bmp.offsetX;
        g.offsetY = bmp.offsetY;
        uint8_t* p = texture_->MutablePixels();
        for (int row = 0; row < bmp.height; ++row)
            for (int col = 0; col < bmp.width; ++col)
                p[(size_t(g.y + row) * texture_->width() + g.x + col) * 4 + 3] =
                    bmp.coverage[size_t(row) * bmp.width + col];
        texture_->MarkChanged();
    }
    // Empty and unplaced glyphs are stored too, so they aren't rasterized again. References into
    // an unordered_map survive later insertions.
    return glyphs_.emplace(codepoint, g).first->second;
}

}  // namespace engine
