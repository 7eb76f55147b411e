// RenderBackend is the narrow interface every frame is drawn through: clear, textured tinted
// triangles, present, read back. Coordinates are output pixels with the origin at the bottom
// left and y up (the engine's screen space); texture coordinates are normalised with v = 0 at
// the texture's top row. Textures are straight alpha and blended as such; the backend keeps
// its own uploads, keyed by Texture::id() and refreshed when Texture::version() changes.
// The app owns the backend; the Renderer borrows it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    static Color32 From(Color c) {
        // NaN (a tween gone wrong) reads as 0 rather than an undefined conversion.
        auto q = [](float v) { return v > 0 ? uint8_t(std::min(v, 1.0f) * 255.0f + 0.5f) : uint8_t(0); };
        return {q(c.r), q(c.g), q(c.b), q(c.a)};
    }
};

struct RenderVertex {
    Vec2 position;  // output pixels, y up
    Color32 color;  // multiplies the texture
    Vec2 uv;        // normalised, v down
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual int outputWidth() const = 0;
    virtual int outputHeight() const = 0;

    virtual void Clear(Color color) = 0;
    // Draws indexed triangles of one texture level (clamped to the levels it has), filtered
    // linearly where the backend can.
    virtual void DrawTriangles(const Texture& texture, int level, const RenderVertex* vertices, int vertexCount,
                               const int* indices, int indexCount) = 0;
    // Called by the Renderer after the last draw of a frame; backends free stale uploads here.
    virtual void EndFrame() {}
    virtual void Present() = 0;
    // The frame drawn so far, RGBA8, rows from the top. On a window, read before Present.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
};

}  // namespace engine
