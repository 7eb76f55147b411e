/*
 * Draws textured triangles through SDL, either into a window or into an offscreen surface in
 * memory. A draw first looks up the texture level in a cache of uploads, which is refreshed when
 * the texture's version changes. In window mode the triangles then go to SDL's geometry call. In
 * headless mode upright quads are blitted straight onto the surface, through a second cache of
 * stretched pictures, and other quads are filled in software. Because those direct writes bypass
 * SDL's command queue, a shared flag records queued drawing and the queue is flushed before pixels
 * are touched. EndFrame advances the frame counter that both caches use to age out idle entries.
 */
#include "engine/desktop/SdlRenderBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// Upload keys are the texture id times this plus the level, so levels must stay below 64 for two
// textures never to share a key. Id 3, level 2 gives 194.
constexpr uint64_t kLevelsPerKey = 64;
}

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer), surface_(surface) {
    // This covers SDL's own fills and lines; textures and surfaces carry their own blend mode, set
    // where they are made or copied.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Looks for a renderD* entry in the folder. The error_code overloads keep a missing or unreadable
// folder from throwing: it simply counts as no GPU.
bool SdlRenderBackend::HasGpuRenderNode(const std::string& driFolder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(driFolder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().starts_with("renderD")) return true;
    return false;
}

// Tries renderers in order of preference and returns null only when the last one tried fails too.
// A driver named by the hint skips the render node check, so an explicit choice is attempted even
// where no node is found.
std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateForWindow(SDL_Window* window, bool vsync) {
    if (!window) return nullptr;
    SDL_Renderer* r = nullptr;
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);  // the environment's SDL_RENDER_DRIVER too
    if ((!chosen || !*chosen) && !HasGpuRenderNode()) {
        Log::Info("No GPU render node in /dev/dri: the software renderer");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    } else {
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
        if (!r) {
            Log::Warning(std::string("No accelerated renderer, using software: ") + SDL_GetError());
            r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!r) {
        Log::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    // The null surface is what marks window mode; the drawing and reading methods branch on it.
    return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(r, nullptr));
}

// Builds the surface first, since the software renderer draws into it. The renderer does not own
// the surface, so the backend keeps both and frees the surface itself, also when creating the
// renderer fails. Sizes below 1 become 1.
std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateHeadless(int width, int height) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error(std::string("Cannot create the offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        Log::Error(std::string("Cannot create the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(r, s));
}

SdlRenderBackend::~SdlRenderBackend() {
    // Textures go before their renderer, because destroying a renderer also frees its textures and
    // the cached pointers would then dangle. The surface goes last, as the renderer draws into it.
    ReleaseAll();
    SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

// Empties both caches. An upload may hold a texture, a surface or both, and the byte count must
// return to zero along with the stretches it measures.
void SdlRenderBackend::ReleaseAll() {
    for (auto& [key, up] : cache_) {
        SDL_DestroyTexture(up.texture);
        SDL_FreeSurface(up.pixels);
    }
    cache_.clear();
    for (auto& [key, stretch] : stretches_) SDL_FreeSurface(stretch.surface);
    stretches_.clear();
    stretchBytes_ = 0;
}

// Mixes the upload, its version and each rectangle field. With the version in the key, a changed
// texture gets a new stretch, and the old one is no longer asked for and ages out.
size_t SdlRenderBackend::StretchHash::operator()(const StretchKey& k) const {
    size_t h = std::hash<uint64_t>()(k.upload) ^ (size_t(k.version) << 1);
    for (int v : {k.srcX, k.srcY, k.srcW, k.srcH, k.dstW, k.dstH, k.partX, k.partY, k.partW, k.partH})
        h = h * 1000003u ^ size_t(uint32_t(v));
    return h;
}

// SDL batches draw calls, so a direct write to the surface would otherwise land beneath drawing
// that was asked for earlier. The flag skips the flush when nothing has been queued since the last
// one.
void SdlRenderBackend::FlushQueue() {
    if (!queued_) return;
    SDL_RenderFlush(renderer_);
    queued_ = false;
}

std::string SdlRenderBackend::driverName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return {};
    return info.name ? info.name : "";
}

// Does nothing in window mode or at an unchanged size. The new surface and renderer are both made
// before the old ones are released, so a failure leaves the backend drawing at its old size.
void SdlRenderBackend::ResizeHeadless(int width, int height) {
    if (!surface_ || (width == surface_->w && height == surface_->h)) return;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        SDL_FreeSurface(s);
        return;
    }
    // Uploads belong to the old renderer.
    ReleaseAll();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    renderer_ = r;
    surface_ = s;
    // A new renderer starts with SDL's default blend mode, so the constructor's setting is
    // repeated.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// In pixels, not window points; 0 if SDL cannot tell.
int SdlRenderBackend::outputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderBackend::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlRenderBackend::Clear(Color color) {
    Color32 c = Color32::From(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
    // The clear is batched like a draw, so it too must be flushed before pixels are written
    // directly.
    queued_ = true;
}

namespace {

// The level's pixels as an SDL surface of the renderer's texture format, for direct blits.
SDL_Surface* SurfaceOf(const TextureLevel& img) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.width, img.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // Copied row by row because the surface's pitch may be wider than width * 4. The caller owns
    // the result.
    for (int y = 0; y < img.height; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch),
                    &img.pixels[size_t(y) * img.width * 4], size_t(img.width) * 4);
    return s;
}

// Whether every pixel of the surface is fully opaque.
bool Opaque(const SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
        // RGBA32 means the bytes R, G, B, A in memory order on any machine, so alpha is the fourth
        // byte.
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}

// SDL's blended blit of an opaque picture with no tint, without its per-pixel blending: the
// blend of an opaque texel is the texel itself, alpha included, so the rows are copied. The
// rectangles are clipped the way SDL_BlitSurface clips them.
void BlitOpaque(const SDL_Surface* from, const SDL_Rect* fromRect, SDL_Surface* to, SDL_Rect dst) {
    SDL_Rect src = fromRect ? *fromRect : SDL_Rect{0, 0, from->w, from->h};
    // Cutting the source on the left or top moves the destination by the same amount: src.x -2,
    // width 10, dst.x 5 becomes src.x 0, width 8, dst.x 7.
    if (src.x < 0) dst.x -= src.x, src.w += src.x, src.x = 0;
    if (src.y < 0) dst.y -= src.y, src.h += src.y, src.y = 0;
    src.w = std::min(src.w, from->w - src.x);
    src.h = std::min(src.h, from->h - src.y);
    // The reverse case: dst.x -3 with width 10 skips three source columns and leaves width 7 at
    // dst.x 0.
    if (dst.x < 0) src.x -= dst.x, src.w += dst.x, dst.x = 0;
    if (dst.y < 0) src.y -= dst.y, src.h += dst.y, dst.y = 0;
    src.w = std::min(src.w, to->w - dst.x);
    src.h = std::min(src.h, to->h - dst.y);
    // Rectangles that miss each other end up zero or negative here; a negative width cast to
    // size_t would be a huge copy.
    if (src.w <= 0 || src.h <= 0) return;
    for (int y = 0; y < src.h; ++y)
        std::memcpy(
            static_cast<uint8_t*>(to->pixels) + size_t(dst.y + y) * size_t(to->pitch) + size_t(dst.x) * 4,
            static_cast<const uint8_t*>(from->pixels) + size_t(src.y + y) * size_t(from->pitch) + size_t(src.x) * 4,
            size_t(src.w) * 4);
}

// What the software renderer sets on a texture's surface before each copy.
void PrepareForCopy(SDL_Surface* s, SDL_Color c) {
    // These settings stay on the surface between blits, and cached surfaces are shared by many
    // draws, so each blit sets all of them anew.
    SDL_SetSurfaceColorMod(s, c.r, c.g, c.b);
    SDL_SetSurfaceAlphaMod(s, c.a);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
}

}  // namespace

// Finds or refreshes the cached upload of one level. Returns null, meaning there is nothing to
// draw, when the level is empty or SDL cannot make the picture.
SdlRenderBackend::Upload* SdlRenderBackend::Prepare(const Texture& texture, int level) {
    level = std::clamp(level, 0, texture.levelCount() - 1);
    uint64_t key = texture.id() * kLevelsPerKey + uint64_t(level);
    Upload& up = cache_[key];
    // Stamped on hits as well, so that a picture still being drawn is not evicted.
    up.lastFrame = frame_;
    if ((up.texture || up.pixels) && up.version == texture.version()) return &up;
    const TextureLevel& img = texture.level(level);
    if (img.width == 0 || img.height == 0) return nullptr;
    // Set before TextureOf runs, since that compares the texture's own version with this one to
    // decide whether to send pixels.
    up.version = texture.version();
    if (surface_) {
        // Headless draws from the surface; an SDL texture is made only if a draw needs one.
        SDL_FreeSurface(up.pixels);
        up.pixels = SurfaceOf(img);
        // Checked once per upload, so that CopyQuad can pick the plain row copy without scanning
        // the picture at each draw.
        up.opaque = up.pixels && Opaque(up.pixels);
        // The texture holds the old version's pixels; TextureOf makes a new one if a flipped quad
        // or leftover triangles need it.
        if (up.texture) SDL_DestroyTexture(up.texture);
        up.texture = nullptr;
        if (!up.pixels) {
            // The erase ends the life of the entry that up refers to, so nothing may use it
            // afterwards.
            cache_.erase(key);
            return nullptr;
        }
        ++uploads_;
        return &up;
    }
    if (!TextureOf(up, img)) {
        cache_.erase(key);
        return nullptr;
    }
    ++uploads_;
    return &up;
}

// Returns the entry's texture, doing the least work needed: nothing when size and version match, a
// pixel update when only the version changed, a new texture when the size changed or none exists.
// Null if SDL cannot create it.
SDL_Texture* SdlRenderBackend::TextureOf(Upload& up, const TextureLevel& img) {
    if (up.texture && up.width == img.width && up.height == img.height && up.textureVersion == up.version)
        return up.texture;
    if (!up.texture || up.width != img.width || up.height != img.height) {
        if (up.texture) SDL_DestroyTexture(up.texture);
        up.texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
        if (!up.texture) {
            Log::Error(std::string("Cannot create a texture: ") + SDL_GetError());
            return nullptr;
        }
        up.width = img.width;
        up.height = img.height;
        SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(up.texture, SDL_ScaleModeLinear);
    }
    // The level's rows are tightly packed, hence a pitch of width * 4.
    SDL_UpdateTexture(up.texture, nullptr, img.pixels.data(), img.width * 4);
    up.textureVersion = up.version;
    return up.texture;
}

namespace {

// One tolerance serves both positions in pixels and uvs in 0..1.
bool Same(float a, float b) { return std::abs(a - b) < 1e-3f; }

// Whether indices[0..5] make the quad (a, b, c, a, c, d) with axis-aligned edges and uvs:
// the shape SDL's software renderer turns into a linearly filtered blit.
bool IsAxisAlignedQuad(const RenderVertex* v, const int* i) {
    // Indices such as 0,1,2,0,2,3: two triangles sharing the diagonal a-c, with d as the sixth
    // index.
    if (i[3] != i[0] || i[4] != i[2]) return false;
    const RenderVertex &a = v[i[0]], &b = v[i[1]], &c = v[i[2]], &d = v[i[5]];
    auto aligned = [&](auto get) {
        Vec2 pa = get(a), pb = get(b), pc = get(c), pd = get(d);
        bool horizontalFirst = Same(pa.y, pb.y) && Same(pb.x, pc.x) && Same(pc.y, pd.y) && Same(pd.x, pa.x);
        bool verticalFirst = Same(pa.x, pb.x) && Same(pb.y, pc.y) && Same(pc.x, pd.x) && Same(pd.y, pa.y);
        return std::pair{horizontalFirst, verticalFirst};
    };
    auto [ph, pv] = aligned([](const RenderVertex& r) { return r.position; });
    auto [uh, uv] = aligned([](const RenderVertex& r) { return r.uv; });
    // Positions and uvs must go round the corners in the same direction. If they differ, u changes
    // along y, a picture turned by 90 degrees, which a plain blit cannot draw.
    return (ph && uh) || (pv && uv);
}

}  // namespace

void SdlRenderBackend::DrawTriangles(const Texture& texture, int level, const RenderVertex* vertices, int vertexCount,
                                     const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    Upload* up = Prepare(texture, level);
    if (!up) return;
    float h = float(outputHeight());
    scratch_.resize(size_t(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const RenderVertex& v = vertices[i];
        // Vertices come with y up and SDL wants y down: with a height of 960, y 100 becomes 860.
        // Everything after this, CopyQuad and the triangle fill included, works on these flipped
        // copies.
        scratch_[size_t(i)] = SDL_Vertex{
            {v.position.x, h - v.position.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.uv.x, v.uv.y}};
    }
    if (!surface_) {
        SDL_RenderGeometry(renderer_, up->texture, scratch_.data(), vertexCount, indices, indexCount);
        return;
    }
    // Headless: axis-aligned quads are blitted as SDL's copies would be (linear and fast; its
    // geometry path is several times slower), the rest (rotated) we fill ourselves, in order.
    const int clamped = std::clamp(level, 0, texture.levelCount() - 1);
    // Prepare clamps only its own copy of the level, so it is clamped again here; the picture and
    // key must belong to the entry it returned.
    const TextureLevel& img = texture.level(clamped);
    const uint64_t uploadKey = texture.id() * kLevelsPerKey + uint64_t(clamped);
    int q = 0;
    for (; q + 6 <= indexCount; q += 6) {
        // CopyQuad returning true means the quad is dealt with, even if nothing was visible; false
        // sends both of its triangles to the fill below.
        if (IsAxisAlignedQuad(vertices, indices + q) && CopyQuad(*up, uploadKey, img, indices + q)) continue;
        FlushQueue();  // queued drawing lands before the pixels we write
        RasterTarget target{static_cast<uint8_t*>(surface_->pixels), surface_->w, surface_->h, surface_->pitch};
        for (int t = 0; t < 6; t += 3) {
            auto rv = [&](int k) {
                const SDL_Vertex& sv = scratch_[size_t(indices[q + t + k])];
                return RasterVertex{{sv.position.x, sv.position.y},
                                    {sv.color.r, sv.color.g, sv.color.b, sv.color.a},
                                    {sv.tex_coord.x, sv.tex_coord.y}};
            };
            RasterTriangle(target, img, rv(0), rv(1), rv(2));
        }
    }
    // Fewer than six indices remain, such as the last 3 of 9; they go to SDL's geometry call and
    // are queued.
    if (q < indexCount) {
        SDL_RenderGeometry(renderer_, TextureOf(*up, img), scratch_.data(), vertexCount, indices + q, indexCount - q);
        queued_ = true;
    }
}

// Draws one upright quad as a blit. Returns true when the quad needs no more work, which includes
// quads that are empty, off the surface or lacking memory for their stretch, and false when the
// caller must fill it as triangles.
bool SdlRenderBackend::CopyQuad(Upload& up, uint64_t uploadKey, const TextureLevel& img, const int* idx) {
    const SDL_Vertex* corner[4] = {&scratch_[size_t(idx[0])], &scratch_[size_t(idx[1])], &scratch_[size_t(idx[2])],
                                   &scratch_[size_t(idx[5])]};
    // A blit has one tint for the whole picture, so corners of different colours are left to the
    // triangle fill.
    const SDL_Color c = corner[0]->color;
    for (const SDL_Vertex* v : corner)
        if (v->color.r != c.r || v->color.g != c.g || v->color.b != c.b || v->color.a != c.a) return false;
    // In SDL's y-down space u depends only on x and v only on y: read them at two opposite corners.
    const SDL_Vertex *minV = corner[0], *maxV = corner[0];
    for (const SDL_Vertex* v : corner) {
        if (v->position.x <= minV->position.x && v->position.y <= minV->position.y) minV = v;
        if (v->position.x >= maxV->position.x && v->position.y >= maxV->position.y) maxV = v;
    }
    // Round each edge, not the origin and the size apart: quads that meet (the pieces of a
    // 9-slice, neighbouring cells) then share their pixel edge, with no gap or overlap.
    const int x0 = int(std::lround(minV->position.x)), y0 = int(std::lround(minV->position.y));
    const int x1 = int(std::lround(maxV->position.x)), y1 = int(std::lround(maxV->position.y));
    // A quad from 10.4 to 20.6 covers 10 to 21, and a neighbour starting at 20.6 starts at 21.
    SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
    if (dst.w <= 0 || dst.h <= 0) return true;
    float uLeft = minV->tex_coord.x, uRight = maxV->tex_coord.x;
    float vTop = minV->tex_coord.y, vBottom = maxV->tex_coord.y;
    int flip = SDL_FLIP_NONE;
    // A source rectangle needs a positive size, so a mirrored quad has its uvs swapped and the
    // mirroring kept as a flag.
    if (uLeft > uRight) {
        std::swap(uLeft, uRight);
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (vTop > vBottom) {
        std::swap(vTop, vBottom);
        flip |= SDL_FLIP_VERTICAL;
    }
    auto texel = [](float t, int size) { return int(std::lround(t * float(size))); };
    SDL_Rect src{texel(uLeft, img.width), texel(vTop, img.height), 0, 0};
    src.w = texel(uRight, img.width) - src.x;
    src.h = texel(vBottom, img.height) - src.y;
    // A span of under a texel can round to nothing: u 0.5 to 0.502 on 64 texels gives 32 and 32.
    // The triangle fill can still sample it.
    if (src.w <= 0 || src.h <= 0) return false;
    if (flip != SDL_FLIP_NONE) {
        // The renderer's flipped copy stretches the whole quad first: a huge one is filled instead.
        if (int64_t(dst.w) * int64_t(dst.h) > int64_t(surface_->w) * int64_t(surface_->h)) return false;
        SDL_Texture* tex = TextureOf(up, img);
        if (!tex) return true;
        // The texture keeps its last tint, so each flipped copy sets its own.
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        SDL_RenderCopyEx(renderer_, tex, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
        // This copy goes through SDL's queue, in order with other queued drawing, so no flush is
        // needed before it, only before the next direct write.
        queued_ = true;
        return true;
    }
    // The software renderer's copy, step by step: the source clipped to the picture, nothing
    // for a quad off the surface, a plain blit at the same size, else a linear stretch to the
    // destination size blitted with the tint.
    const SDL_Rect whole{0, 0, img.width, img.height};
    // Only the source shrinks; the destination keeps its size. A source from -16 to 48 becomes 0
    // to 48, and those 48 texels then stretch over the whole quad.
    if (!SDL_IntersectRect(&src, &whole, &src)) return true;
    if (dst.x >= surface_->w || dst.y >= surface_->h || dst.x + dst.w <= 0 || dst.y + dst.h <= 0) return true;
    FlushQueue();
    SDL_Surface* from = up.pixels;
    SDL_Rect* fromRect = &src;
    bool opaque = up.opaque;
    if (src.w != dst.w || src.h != dst.h) {
        // The part fields are left at zero, which Stretched reads as the whole picture.
        StretchKey key{uploadKey, up.version, src.x, src.y, src.w, src.h, dst.w, dst.h};
        if (int64_t(dst.w) * int64_t(dst.h) > int64_t(surface_->w) * int64_t(surface_->h)) {
            // Larger than the screen: only what the screen shows of it.
            const SDL_Rect screen{0, 0, surface_->w, surface_->h};
            SDL_Rect part;
            if (!SDL_IntersectRect(&dst, &screen, &part)) return true;
            // The part is relative to the stretched picture. On a 540 x 960 surface, a 1000 x 1200
            // quad at x -100, y 0 keeps a 540 x 960 part starting at 100, 0. A moving quad this
            // large therefore needs a new stretch for each new offset.
            key.partX = part.x - dst.x;
            key.partY = part.y - dst.y;
            key.partW = part.w;
            key.partH = part.h;
            dst = part;
        }
        const Stretch* stretch = Stretched(key, up.pixels);
        if (!stretch) return true;
        from = stretch->surface;
        opaque = stretch->opaque;
        // The stretch already holds just the wanted pixels, so all of it is blitted.
        fromRect = nullptr;
    }
    const bool untinted = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
    if (opaque && untinted) {
        BlitOpaque(from, fromRect, surface_, dst);
        return true;
    }
    PrepareForCopy(from, c);
    SDL_BlitSurface(from, fromRect, surface_, &dst);
    return true;
}

namespace {

// Where each pixel of a part of a stretch to `dstSize` samples the source span [srcStart,
// srcStart + srcSize): the lower texel and the weight (0..256) of the one after it, pixel
// centres mapped onto texel centres and clamped to the span, as a linear stretch does.
void SampleSpan(int srcStart, int srcSize, int dstSize, int partStart, int partSize, std::vector<int>& texel,
                std::vector<int>& weight) {
    texel.resize(size_t(partSize));
    weight.resize(size_t(partSize));
    const double step = double(srcSize) / double(dstSize);
    for (int i = 0; i < partSize; ++i) {
        // Stretching 4 texels to 8 pixels has step 0.5: pixel 1 maps to 0.25, so texel 0 with
        // weight 64; pixel 7 maps to 3.25 and is clamped to 3. Using partStart + i gives a part
        // the same samples as the whole stretch would have there.
        const double at = std::clamp((double(partStart + i) + 0.5) * step - 0.5, 0.0, double(srcSize - 1));
        const int lower = std::min(int(at), srcSize - 1);
        texel[size_t(i)] = srcStart + lower;
        // The last texel of the span gets weight 0, which tells StretchPart not to read the one
        // after it.
        weight[size_t(i)] = lower + 1 < srcSize ? int((at - double(lower)) * 256.0) : 0;
    }
}

// The part (partX, partY, partW, partH) of `src` stretched bilinearly to dstW x dstH, into `out`
// (partW x partH, RGBA32), without making the whole stretch.
void StretchPart(const SDL_Surface* source, const SDL_Rect& src, int dstW, int dstH, const SDL_Rect& part,
                 SDL_Surface* out) {
    std::vector<int> xs, wx, ys, wy;
    // Columns and rows are worked out once each, so the pixel loop only looks them up.
    SampleSpan(src.x, src.w, dstW, part.x, part.w, xs, wx);
    SampleSpan(src.y, src.h, dstH, part.y, part.h, ys, wy);
    const auto* pixels = static_cast<const uint8_t*>(source->pixels);
    for (int y = 0; y < part.h; ++y) {
        const uint8_t* rowA = pixels + size_t(ys[size_t(y)]) * size_t(source->pitch);
        // With no weight on the next row, the same row is used twice, so the source is never read
        // past its last row; columns do likewise below.
        const uint8_t* rowB = wy[size_t(y)] ? rowA + source->pitch : rowA;
        const int fy = wy[size_t(y)];
        uint8_t* to = static_cast<uint8_t*>(out->pixels) + size_t(y) * size_t(out->pitch);
        for (int x = 0; x < part.w; ++x) {
            const size_t a = size_t(xs[size_t(x)]) * 4, b = wx[size_t(x)] ? a + 4 : a;
            const int fx = wx[size_t(x)];
            for (int k = 0; k < 4; ++k) {
                const int top = rowA[a + size_t(k)] * (256 - fx) + rowA[b + size_t(k)] * fx;
                const int bottom = rowB[a + size_t(k)] * (256 - fx) + rowB[b + size_t(k)] * fx;
                // The two weights multiply to 65536, hence the shift by 16, with half of that
                // added to round. Values 100 above and 200 below at fy 128 give 150.
                to[size_t(x) * 4 + size_t(k)] = uint8_t((top * (256 - fy) + bottom * fy + (1 << 15)) >> 16);
            }
        }
    }
}

}  // namespace

// Returns the stretch for this key, making it on first use. The source is only read then, and the
// result has its own surface, so it outlives the eviction of the upload it came from.
const SdlRenderBackend::Stretch* SdlRenderBackend::Stretched(const StretchKey& key, SDL_Surface* source) {
    Stretch& kept = stretches_[key];
    kept.lastFrame = frame_;
    if (kept.surface) return &kept;
    const bool whole = key.partW == 0;
    const int w = whole ? key.dstW : key.partW, h = whole ? key.dstH : key.partH;
    kept.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 0, source->format->format);
    if (!kept.surface) {
        // An entry without a surface must not stay in the map, because EvictStretches reads each
        // surface's pitch.
        stretches_.erase(key);
        return nullptr;
    }
    SDL_Rect src{key.srcX, key.srcY, key.srcW, key.srcH};
    if (whole)
        SDL_SoftStretchLinear(source, &src, kept.surface, nullptr);
    else
        StretchPart(source, src, key.dstW, key.dstH, {key.partX, key.partY, key.partW, key.partH}, kept.surface);
    // Judged on the stretched pixels, once, for the row copy in CopyQuad.
    kept.opaque = Opaque(kept.surface);
    // Must match what EvictStretches subtracts, pitch times height, or the budget drifts.
    stretchBytes_ += size_t(kept.surface->pitch) * size_t(h);
    largestStretchPixels_ = std::max(largestStretchPixels_, size_t(w) * size_t(h));
    return &kept;
}

void SdlRenderBackend::EvictStretches() {
    // Old ones first; when over budget, everything not drawn this frame goes too.
    const bool over = stretchBytes_ > kStretchBudgetBytes;
    for (auto it = stretches_.begin(); it != stretches_.end();) {
        const uint64_t idle = frame_ - it->second.lastFrame;
        if (idle > kEvictStretchAfterFrames || (over && idle > 0)) {
            stretchBytes_ -= size_t(it->second.surface->pitch) * size_t(it->second.surface->h);
            SDL_FreeSurface(it->second.surface);
            it = stretches_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderBackend::EndFrame() {
    // Runs before the counter moves on, so stretches drawn in this frame have idle 0. Counted
    // afterwards, they would look idle and an over-budget sweep would throw them out just before
    // the next frame needs them.
    if (stretchBytes_ > kStretchBudgetBytes || frame_ % 30 == 0) EvictStretches();
    ++frame_;
    // Uploads are swept only every 60 frames, so one can outstay its limit by up to a sweep's
    // interval.
    if (frame_ % 60 != 0) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastFrame > kEvictAfterFrames) {
            SDL_DestroyTexture(it->second.texture);
            SDL_FreeSurface(it->second.pixels);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderBackend::Present() { SDL_RenderPresent(renderer_); }

// Fills rgba with tightly packed rows, top row first, and sets the size. In window mode call it
// before Present, since the back buffer's contents are not dependable after that. False if SDL
// cannot read the pixels.
bool SdlRenderBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    width = outputWidth();
    height = outputHeight();
    rgba.resize(size_t(width) * height * 4);
    if (surface_) {
        // The software renderer draws straight into the surface; flush its queue first.
        SDL_RenderFlush(renderer_);
        queued_ = false;
        if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
        // Row by row, to leave out any padding in the surface's pitch.
        for (int y = 0; y < height; ++y)
            std::memcpy(&rgba[size_t(y) * width * 4],
                        static_cast<uint8_t*>(surface_->pixels) + size_t(y) * surface_->pitch, size_t(width) * 4);
        if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
        return true;
    }
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

}  // namespace engine
