// GlyphCache owns the glyph atlases of every (font, pixel size, outline) in use. Text asks
// for the atlas matching its on-screen size; sizes are rounded up to a short ladder so that
// a text scaled by a tween reuses a few atlases instead of baking one per frame. Atlases not
// used for a while are dropped. The Renderer owns the cache (one per backend).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "engine/render/GlyphAtlas.h"

namespace engine {

class GlyphCache {
public:
    // The atlas for drawing `font` at about `pixelsPerEm` on screen (the atlas may be a
    // little larger; see QuantizePixelSize).
    GlyphAtlas& Atlas(const std::shared_ptr<const Font>& font, int pixelsPerEm, int outlinePixels);
    // The baked size for an on-screen em size: whole pixels up to 24, then steps of ~6 %.
    static int QuantizePixelSize(float pixelsPerEm);

    void EndFrame();
    int atlasCount() const { return int(atlases_.size()); }

    static constexpr int kMaxPixelsPerEm = 320;
    static constexpr uint64_t kEvictAfterFrames = 600;

private:
    struct Entry {
        std::unique_ptr<GlyphAtlas> atlas;
        uint64_t lastFrame = 0;
    };
    std::map<std::tuple<uint64_t, int, int>, Entry> atlases_;
    uint64_t frame_ = 0;
};

}  // namespace engine
