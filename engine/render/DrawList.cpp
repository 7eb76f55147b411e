/*
 * Turns sprites into textured triangles and batches them for the backend. The sprite helpers
 * choose a texture level and work out local rectangles with their uv spans, AddRect maps those
 * through the matrix, and AddQuad appends them to the pending batch. Flush sends that batch,
 * either when the texture or level changes or when the caller asks, so the last batch of a frame
 * needs an explicit Flush. The batch holds only the texture's address, so the texture must live
 * until then.
 */
#include "engine/render/DrawList.h"

#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

void DrawList::AddQuad(const Texture& texture, int level, const Vec2 (&corners)[4], const Vec2 (&uvs)[4],
                       Color32 color) {
    // One draw call carries one texture and level, so a change sends the pending quads first.
    // Flush resets texture_, which is why the new values are set after it.
    if (texture_ != &texture || level_ != level) {
        Flush();
        texture_ = &texture;
        level_ = level;
    }
    // Indices count from the start of the batch: the second quad has base 4 and adds 4, 5, 6 and
    // 4, 6, 7.
    int base = int(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], color, uvs[i]});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void DrawList::AddRect(const Texture& texture, int level, const Affine2& m, Rect r, float u0, float vTop, float u1,
                       float vBottom, Color32 color) {
    if (r.width == 0 || r.height == 0) return;
    const Vec2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.xMax(), r.y}), m.Apply({r.xMax(), r.yMax()}),
                             m.Apply({r.x, r.yMax()})};
    // v grows downward in the texture, so the two lower corners take vBottom.
    const Vec2 uvs[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    AddQuad(texture, level, corners, uvs, color);
}

void DrawList::Flush() {
    if (texture_ && !indices_.empty()) {
        backend_->DrawTriangles(*texture_, level_, vertices_.data(), int(vertices_.size()), indices_.data(),
                                int(indices_.size()));
        ++drawCalls_;
        triangles_ += int(indices_.size()) / 3;
    }
    // Clearing keeps the vectors' capacity for the next batch, and the null texture makes the next
    // AddQuad start a new one.
    vertices_.clear();
    indices_.clear();
    texture_ = nullptr;
}

// The square root of the determinant's size; abs keeps it real for mirrored matrices. Axes scaled
// by 2 and 8 give sqrt(16) = 4.
float ScaleOf(const Affine2& m) { return std::sqrt(std::abs(m.a * m.d - m.b * m.c)); }

int ChooseLevel(const Texture& texture, float texelsPerPixel) {
    // 1.41 is about the square root of 2, where the rounding below first reaches level 1. The
    // negated test also sends NaN to level 0.
    if (!texture.mipmaps() || !(texelsPerPixel > 1.41f)) return 0;
    // A node scaled to nothing (a button popping in from 0) draws nothing: any level will do.
    if (!std::isfinite(texelsPerPixel)) return texture.levelCount() - 1;
    // Rounds to the nearest power of two: 3 texels per pixel give log2 1.58, plus 0.5 is 2.08, so
    // level 2.
    int level = int(std::floor(std::log2(texelsPerPixel) + 0.5f));
    return std::clamp(level, 0, texture.levelCount() - 1);
}

namespace {

struct UvRect {
    float u0, vTop, u1, vBottom;
};

UvRect UvOf(const Sprite& s, const SpriteQuadOptions& o) {
    UvRect uv{s.u0(), s.vTop(), s.u1(), s.vBottom()};
    if (o.flipX) std::swap(uv.u0, uv.u1);
    if (o.flipY) std::swap(uv.vTop, uv.vBottom);
    return uv;
}

// Cuts a local rect and its uv span to the filled part.
void ApplyFill(Rect& r, UvRect& uv, const SpriteQuadOptions& o) {
    float f = Clamp01(o.fill);
    if (f >= 1) return;
    float w = r.width * f, du = (uv.u1 - uv.u0) * f;
    if (o.fillFromRight) {
        // Needs the full width still in r, so r.width is set last: x 0, width 8 and fill 0.25 give
        // w 2 and x 6.
        r.x = r.xMax() - w;
        uv.u0 = uv.u1 - du;
    } else {
        uv.u1 = uv.u0 + du;
    }
    r.width = w;
}

}  // namespace

void AddSimpleSprite(DrawList& list, const Sprite& sprite, const Affine2& m, Rect local, Color32 color,
                     const SpriteQuadOptions& options) {
    const Texture* tex = sprite.texture().get();
    if (!tex || local.width == 0 || local.height == 0 || sprite.rect().width <= 0 || sprite.rect().height <= 0) return;
    // Measured before the fill cuts the rectangle, so a bar keeps its level while it fills. A 64
    // by 64 sprite on 16 by 16 pixels gives 64 / 16 = 4 texels per pixel.
    float pixels = ScaleOf(m) * std::sqrt(std::abs(local.width * local.height));
    float texels = std::sqrt(sprite.rect().width * sprite.rect().height);
    int level = ChooseLevel(*tex, pixels > 0 ? texels / pixels : 1.0f);
    // Flipping comes before filling, so the fill side is the side of the drawn rectangle, not of
    // the texture; du simply turns negative for a flipped sprite.
    UvRect uv = UvOf(sprite, options);
    ApplyFill(local, uv, options);
    list.AddRect(*tex, level, m, local, uv.u0, uv.vTop, uv.u1, uv.vBottom, color);
}

void AddSlicedSprite(DrawList& list, const Sprite& sprite, const Affine2& m, Rect local, float unitsPerPixel,
                     Color32 color, const SpriteQuadOptions& options) {
    const Texture* tex = sprite.texture().get();
    if (!tex || !sprite.hasBorder()) {
        AddSimpleSprite(list, sprite, m, local, color, options);
        return;
    }
    if (local.width <= 0 || local.height <= 0) return;
    const SpriteBorder& b = sprite.border();
    // Horizontal fill of a sliced sprite narrows it, keeping both rounded ends.
    float fill = Clamp01(options.fill);
    if (fill <= 0) return;
    if (fill < 1) {
        float w = local.width * fill;
        if (options.fillFromRight) local.x = local.xMax() - w;
        local.width = w;
    }
    float left = b.left * unitsPerPixel, right = b.right * unitsPerPixel;
    float bottom = b.bottom * unitsPerPixel, top = b.top * unitsPerPixel;
    // Runs after the fill has narrowed the rectangle, so short bars squeeze their ends. Borders 6
    // and 2 in width 4 give k 0.5, hence 3 and 1, with nothing left for the middle.
    if (left + right > local.width) {
        float k = local.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > local.height) {
        float k = local.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    // A sprite pixel covers unitsPerPixel * ScaleOf(m) output pixels, and the inverse is the texel
    // density. The borders' density decides for all nine cells, so they share one level and can
    // share a batch.
    float texelsPerPixel = unitsPerPixel > 0 ? 1.0f / (unitsPerPixel * ScaleOf(m)) : 1.0f;
    int level = ChooseLevel(*tex, texelsPerPixel);

    float tw = float(tex->width()), th = float(tex->height());
    const Rect& pr = sprite.rect();
    float xs[4] = {local.x, local.x + left, local.xMax() - right, local.xMax()};
    float ys[4] = {local.y, local.y + bottom, local.yMax() - top, local.yMax()};
    float us[4] = {pr.x / tw, (pr.x + b.left) / tw, (pr.xMax() - b.right) / tw, pr.xMax() / tw};
    // v runs down: the local bottom is the rect's last row.
    float vs[4] = {pr.yMax() / th, (pr.yMax() - b.bottom) / th, (pr.y + b.top) / th, pr.y / th};
    if (options.flipX) {
        for (int i = 0; i < 2; ++i) std::swap(us[i], us[3 - i]);
    }
    if (options.flipY) {
        for (int i = 0; i < 2; ++i) std::swap(vs[i], vs[3 - i]);
    }
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect cell{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // Drops the cells of absent borders and of a middle squeezed to nothing, including
            // widths that rounding made slightly negative.
            if (cell.width <= 0 || cell.height <= 0) continue;
            list.AddRect(*tex, level, m, cell, us[col], vs[row + 1], us[col + 1], vs[row], color);
        }
    }
}

}  // namespace engine
