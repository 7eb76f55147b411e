// GlyphAtlas holds the glyphs of one font at one pixel size (and outline width) in one
// texture, baked on first use and packed in shelves; the texture grows when full. Atlas
// texels are white with the glyph's coverage as alpha, so a vertex colour tints them.
// The GlyphCache owns atlases; text components borrow them while drawing.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace engine {

class GlyphAtlas {
public:
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;  // texels in the atlas (y down)
        int offsetX = 0, offsetY = 0;             // bitmap top left from the pen (y down)
    };

    GlyphAtlas(std::shared_ptr<const Font> font, int pixelsPerEm, int outlinePixels);

    bool Contains(uint32_t codepoint) const { return glyphs_.count(codepoint) != 0; }
    // The glyph, baked now if new (the texture may grow: flush pending draws of this atlas
    // first). Empty glyphs (spaces) have zero size.
    const Glyph& Get(uint32_t codepoint);
    const Texture& texture() const { return *texture_; }
    int pixelsPerEm() const { return pixelsPerEm_; }
    int outlinePixels() const { return outlinePixels_; }
    int glyphCount() const { return int(glyphs_.size()); }

    static constexpr int kMaxSize = 2048;

private:
    bool Place(int w, int h, int& x, int& y);
    void Grow();

    std::shared_ptr<const Font> font_;
    int pixelsPerEm_;
    int outlinePixels_;
    std::unique_ptr<Texture> texture_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
};

}  // namespace engine
