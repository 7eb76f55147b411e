// SoftwareRaster fills textured, tinted triangles into an RGBA8 image with bilinear sampling
// and straight-alpha blending (as SDL's blend mode does). The headless backend uses it for
// the quads SDL's software renderer would sample nearest (rotated ones), so headless frames
// look like a GPU's. Triangles sharing an edge cover each pixel of that edge once.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"

namespace engine {

struct TextureLevel;

struct RasterTarget {
    uint8_t* pixels;  // RGBA8 rows from the top
    int width, height, pitch;
};

// A vertex in target pixels (y down) with normalised uv.
struct RasterVertex {
    Vec2 position;
    Color32 color;
    Vec2 uv;
};

void RasterTriangle(const RasterTarget& target, const TextureLevel& texture, const RasterVertex& a,
                    const RasterVertex& b, const RasterVertex& c);

}  // namespace engine
