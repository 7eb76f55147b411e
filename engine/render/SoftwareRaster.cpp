#include "engine/render/SoftwareRaster.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace engine {

namespace {

// An edge function evaluated from a canonical end, so the two triangles of a shared edge get
// exactly opposite values and the tie rule gives each pixel to one of them.
struct EdgeFn {
    Vec2 a, b;
    float sign;
    bool owns;  // tie rule for pixels exactly on the edge, consistent for opposite directions
    EdgeFn(Vec2 from, Vec2 to) : a(from), b(to), sign(1), owns(to.y > from.y || (to.y == from.y && to.x < from.x)) {
        if (a.x > b.x || (a.x == b.x && a.y > b.y)) {
            std::swap(a, b);
            sign = -1;
        }
    }
    float operator()(Vec2 p) const { return sign * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)); }
    bool Inside(float w) const { return w > 0 || (w == 0 && owns); }
    // The x range of a row (at height y) where this edge's value is not negative, widened a
    // little: the exact test decides at the ends.
    void Clip(float y, float& lo, float& hi) const {
        // value(x) = k * x + m
        float k = -sign * (b.y - a.y), m = sign * ((b.x - a.x) * (y - a.y) + (b.y - a.y) * a.x);
        if (k > 0)
            lo = std::max(lo, -m / k - 1);
        else if (k < 0)
            hi = std::min(hi, -m / k + 1);
        else if (m < 0)
            hi = lo - 1;  // parallel and outside
    }
};

// floor() without the library call baseline x86-64 makes of std::floor.
int FastFloor(float v) {
    int i = int(v);
    return i - (float(i) > v ? 1 : 0);
}

// Bilinear sample in 8-bit fixed point, channels 0..255.
void Sample(const TextureLevel& t, float u, float v, int out[4]) {
    float x = u * float(t.width) - 0.5f, y = v * float(t.height) - 0.5f;
    int x0 = FastFloor(x), y0 = FastFloor(y);
    int fx = int((x - float(x0)) * 256.0f), fy = int((y - float(y0)) * 256.0f);
    int xa = std::clamp(x0, 0, t.width - 1), xb = std::clamp(x0 + 1, 0, t.width - 1);
    int ya = std::clamp(y0, 0, t.height - 1), yb = std::clamp(y0 + 1, 0, t.height - 1);
    const uint8_t* rowA = &t.pixels[size_t(ya) * size_t(t.width) * 4];
    const uint8_t* rowB = &t.pixels[size_t(yb) * size_t(t.width) * 4];
    const uint8_t *p00 = rowA + xa * 4, *p10 = rowA + xb * 4, *p01 = rowB + xa * 4, *p11 = rowB + xb * 4;
    for (int k = 0; k < 4; ++k) {
        int top = p00[k] * (256 - fx) + p10[k] * fx;
        int bottom = p01[k] * (256 - fx) + p11[k] * fx;
        out[k] = (top * (256 - fy) + bottom * fy + (1 << 15)) >> 16;
    }
}

}  // namespace

void RasterTriangle(const RasterTarget& target, const TextureLevel& tex, const RasterVertex& first,
                    const RasterVertex& second, const RasterVertex& third) {
    if (tex.width == 0 || tex.height == 0) return;
    const RasterVertex* v[3] = {&first, &second, &third};
    float area = EdgeFn(v[0]->position, v[1]->position)(v[2]->position);
    if (area == 0) return;
    if (area < 0) {
        std::swap(v[1], v[2]);
        area = -area;
    }
    Vec2 p0 = v[0]->position, p1 = v[1]->position, p2 = v[2]->position;
    const EdgeFn e0(p1, p2), e1(p2, p0), e2(p0, p1);
    int x0 = std::max(0, int(std::floor(std::min({p0.x, p1.x, p2.x}))));
    int y0 = std::max(0, int(std::floor(std::min({p0.y, p1.y, p2.y}))));
    int x1 = std::min(target.width - 1, int(std::ceil(std::max({p0.x, p1.x, p2.x}))));
    int y1 = std::min(target.height - 1, int(std::ceil(std::max({p0.y, p1.y, p2.y}))));
    float inv = 1.0f / area;
    // Tints 0..255; most quads are evenly tinted.
    int tint[3][4];
    for (int i = 0; i < 3; ++i) {
        const Color32& c = v[i]->color;
        tint[i][0] = c.r;
        tint[i][1] = c.g;
        tint[i][2] = c.b;
        tint[i][3] = c.a;
    }
    bool even = std::equal(tint[0], tint[0] + 4, tint[1]) && std::equal(tint[0], tint[0] + 4, tint[2]);
    for (int y = y0; y <= y1; ++y) {
        float py = float(y) + 0.5f;
        float lo = float(x0), hi = float(x1) + 1;
        e0.Clip(py, lo, hi);
        e1.Clip(py, lo, hi);
        e2.Clip(py, lo, hi);
        int sx0 = std::max(x0, int(std::floor(lo))), sx1 = std::min(x1, int(std::ceil(hi)));
        uint8_t* row = target.pixels + size_t(y) * size_t(target.pitch);
        for (int x = sx0; x <= sx1; ++x) {
            Vec2 p{float(x) + 0.5f, py};
            float w0 = e0(p), w1 = e1(p), w2 = e2(p);
            if (!e0.Inside(w0) || !e1.Inside(w1) || !e2.Inside(w2)) continue;
            float b0 = w0 * inv, b1 = w1 * inv, b2 = w2 * inv;
            int s[4];
            Sample(tex, v[0]->uv.x * b0 + v[1]->uv.x * b1 + v[2]->uv.x * b2,
                   v[0]->uv.y * b0 + v[1]->uv.y * b1 + v[2]->uv.y * b2, s);
            if (s[3] == 0) continue;
            int t[4];
            for (int k = 0; k < 4; ++k)
                t[k] =
                    even ? tint[0][k] : int(float(tint[0][k]) * b0 + float(tint[1][k]) * b1 + float(tint[2][k]) * b2);
            // Straight-alpha blend, as SDL's: dst = src * a + dst * (1 - a).
            int a = (s[3] * t[3] + 127) / 255;
            if (a == 0) continue;
            uint8_t* d = row + size_t(x) * 4;
            for (int k = 0; k < 3; ++k) {
                int src = (s[k] * t[k] + 127) / 255;
                d[k] = uint8_t((src * a + d[k] * (255 - a) + 127) / 255);
            }
            d[3] = uint8_t(a + (d[3] * (255 - a) + 127) / 255);
        }
    }
}

}  // namespace engine
