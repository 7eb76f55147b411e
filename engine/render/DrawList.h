// DrawList gathers one frame's triangles and hands them to the backend in as few calls as the
// drawing order allows: consecutive quads of the same texture level share one call. Its
// buffers are kept between frames, so a steady frame allocates nothing. The Renderer owns it.
//
// The sprite helpers below build the quads of simple, sliced and horizontally filled sprites
// from a rectangle in the graphic's local units and the matrix mapping those units to output
// pixels; they also pick the texture level closest to the on-screen size.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;
class Texture;

class DrawList {
public:
    explicit DrawList(RenderBackend& backend) : backend_(&backend) {}

    // Corners in output pixels, in the order bottom left, bottom right, top right, top left.
    void AddQuad(const Texture& texture, int level, const Vec2 (&corners)[4], const Vec2 (&uvs)[4], Color32 color);
    // An axis-aligned local rectangle with uv rectangle (u0, vTop)-(u1, vBottom), mapped by `m`.
    void AddRect(const Texture& texture, int level, const Affine2& m, Rect local, float u0, float vTop, float u1,
                 float vBottom, Color32 color);
    void Flush();
    void ResetStats() { drawCalls_ = triangles_ = 0; }

    int drawCalls() const { return drawCalls_; }
    int triangles() const { return triangles_; }

private:
    RenderBackend* backend_;
    const Texture* texture_ = nullptr;
    int level_ = 0;
    std::vector<RenderVertex> vertices_;
    std::vector<int> indices_;
    int drawCalls_ = 0;
    int triangles_ = 0;
};

// Output pixels per local unit of `m` (the geometric mean of its two axes).
float ScaleOf(const Affine2& m);
// The level of `texture` whose size is closest to drawing `texelsPerPixel` texels per pixel.
int ChooseLevel(const Texture& texture, float texelsPerPixel);

struct SpriteQuadOptions {
    bool flipX = false;
    bool flipY = false;
    // Horizontal fill: the part of the sprite drawn, from the left (or the right).
    float fill = 1;
    bool fillFromRight = false;
};

// The sprite stretched over `local`.
void AddSimpleSprite(DrawList& list, const Sprite& sprite, const Affine2& m, Rect local, Color32 color,
                     const SpriteQuadOptions& options = {});
// The sprite 9-sliced over `local`: its border keeps `unitsPerPixel` local units per sprite
// pixel (shrunk evenly when `local` is smaller than the borders); the middle stretches.
void AddSlicedSprite(DrawList& list, const Sprite& sprite, const Affine2& m, Rect local, float unitsPerPixel,
                     Color32 color, const SpriteQuadOptions& options = {});

}  // namespace engine
