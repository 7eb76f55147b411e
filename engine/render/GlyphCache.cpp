/*
 * Rounds a requested size up a ladder, hands out one atlas per key and stamps it with the current
 * frame, so that a periodic sweep can drop the stale ones.
 */
#include "engine/render/GlyphCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

int GlyphCache::QuantizePixelSize(float px) {
    if (!(px > 4)) return 4;
    if (px <= 24) return int(std::ceil(px - 0.01f));
    // Twelve steps double the size: 30 px gives step 4, 24 * 2^(4/12) = 30.24, baked at 31.
    float step = std::ceil(12.0f * std::log2(px / 24.0f) - 0.01f);
    return std::min(kMaxPixelsPerEm, int(std::ceil(24.0f * std::exp2(step / 12.0f) - 0.01f)));
}

GlyphAtlas& GlyphCache::Atlas(const std::shared_ptr<const Font>& font, int pixelsPerEm, int outlinePixels) {
    Entry& e = atlases_[{font->id(), pixelsPerEm, outlinePixels}];
    if (!e.atlas) e.atlas = std::make_unique<GlyphAtlas>(font, pixelsPerEm, outlinePixels);
    e.lastFrame = frame_;
    return *e.atlas;
}

void GlyphCache::EndFrame() {
    ++frame_;
    // An atlas last stamped at frame 5 survives the sweep at 600 and goes at 660.
    if (frame_ % 60 != 0) return;
    for (auto it = atlases_.begin(); it != atlases_.end();) {
        if (frame_ - it->second.lastFrame > kEvictAfterFrames)
            it = atlases_.erase(it);
        else
            ++it;
    }
}

}  // namespace engine
