/*
 * Draws the engine's triangles with SDL, either into a window or, headless, into a surface in
 * memory; a non-null surface_ marks the headless mode. Each draw first gets its texture level from
 * an upload cache, then turns the vertices into SDL's y-down space in scratch_. A window hands
 * them to SDL's geometry call, while headless drawing goes quad by quad, as a copy where possible
 * and by the software rasteriser otherwise. EndFrame counts frames and drops uploads that have
 * gone unused for long.
 */
#include "engine/render/SdlRenderBackend.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// Spaces the cache keys so that levels 0 to 63 of one texture do not run into the next id: id 3,
// level 2 gives 3 * 64 + 2 = 194.
constexpr uint64_t kLevelsPerKey = 64;
}

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer), surface_(surface) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateForWindow(SDL_Window* window, bool vsync) {
    if (!window) return nullptr;
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) {
        // Acceleration is preferred but not required: a software renderer is tried before creation
        // fails.
        Log::Warning(std::string("No accelerated renderer, using software: ") + SDL_GetError());
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        Log::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(r, nullptr));
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateHeadless(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                    SDL_PIXELFORMAT_RGBA32);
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
    // The backend takes over both the renderer and the surface; on the failure path above, the
    // surface is freed by hand because no backend owns it yet.
    return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(r, s));
}

SdlRenderBackend::~SdlRenderBackend() {
    // Order matters: textures belong to the renderer, and the headless renderer draws into the
    // surface, so each goes before what it depends on.
    ReleaseAll();
    SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlRenderBackend::ReleaseAll() {
    for (auto& [key, up] : cache_) SDL_DestroyTexture(up.texture);
    cache_.clear();
}

std::string SdlRenderBackend::driverName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return {};
    return info.name ? info.name : "";
}

// Does nothing on a window or when the size is unchanged. The new surface and renderer are both
// made before the old ones are let go, so a failure leaves the backend drawing at its old size.
void SdlRenderBackend::ResizeHeadless(int width, int height) {
    if (!surface_ || (width == surface_->w && height == surface_->h)) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                    SDL_PIXELFORMAT_RGBA32);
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
    // Blend mode is renderer state, so the new renderer needs it set again as the constructor did.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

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
}

// Returns the SDL texture for one level, uploading pixels when there is no upload yet or the
// texture's version has moved on. Null means there is nothing to draw with: the level is empty or
// SDL could not create the texture. The cache keeps ownership of what is returned.
SDL_Texture* SdlRenderBackend::Prepare(const Texture& texture, int level) {
    level = std::clamp(level, 0, texture.levelCount() - 1);
    uint64_t key = texture.id() * kLevelsPerKey + uint64_t(level);
    Upload& up = cache_[key];
    // Marked on hits as well as uploads, so a texture still in use is not evicted by EndFrame.
    up.lastFrame = frame_;
    if (up.texture && up.version == texture.version()) return up.texture;
    const TextureLevel& img = texture.level(level);
    if (img.width == 0 || img.height == 0) return nullptr;
    // New pixels of the same size go into the existing SDL texture; a changed size needs a new
    // one, since an SDL texture's size is fixed.
    if (!up.texture || up.width != img.width || up.height != img.height) {
        if (up.texture) SDL_DestroyTexture(up.texture);
        up.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
        if (!up.texture) {
            Log::Error(std::string("Cannot create a texture: ") + SDL_GetError());
            // Dropping the entry leaves no half-made upload behind, and the next draw tries again.
            cache_.erase(key);
            return nullptr;
        }
        up.width = img.width;
        up.height = img.height;
        SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(up.texture, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(up.texture, nullptr, img.pixels.data(), img.width * 4);
    up.version = texture.version();
    ++uploads_;
    return up.texture;
}

namespace {

// The tolerance absorbs float rounding left by the transforms; it serves for pixel positions and
// normalised uvs alike.
bool Same(float a, float b) { return std::abs(a - b) < 1e-3f; }

// Whether indices[0..5] make the quad (a, b, c, a, c, d) with axis-aligned edges and uvs:
// the shape SDL's software renderer turns into a linearly filtered blit.
bool IsAxisAlignedQuad(const RenderVertex* v, const int* i) {
    // Both triangles must share the diagonal a to c, as in the indices 0, 1, 2, 0, 2, 3.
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
    // Position and uv must start along the same axis. Otherwise the picture is turned by a quarter
    // within the quad, which a plain or flipped copy cannot show.
    return (ph && uh) || (pv && uv);
}

}  // namespace

void SdlRenderBackend::DrawTriangles(const Texture& texture, int level, const RenderVertex* vertices, int vertexCount,
                                     const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    SDL_Texture* tex = Prepare(texture, level);
    if (!tex) return;
    // Turns y up into SDL's y down: on an output 960 high, y = 100 becomes 860. Texture
    // coordinates already have v = 0 at the top and pass unchanged.
    float h = float(outputHeight());
    scratch_.resize(size_t(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const RenderVertex& v = vertices[i];
        scratch_[size_t(i)] = SDL_Vertex{{v.position.x, h - v.position.y},
                                         {v.color.r, v.color.g, v.color.b, v.color.a},
                                         {v.uv.x, v.uv.y}};
    }
    if (!surface_) {
        SDL_RenderGeometry(renderer_, tex, scratch_.data(), vertexCount, indices, indexCount);
        return;
    }
    // Headless: axis-aligned quads go to SDL as copies (linear and fast; its geometry path is
    // several times slower), the rest (rotated) we fill ourselves, in order.
    const TextureLevel& img = texture.level(std::clamp(level, 0, texture.levelCount() - 1));
    int q = 0;
    // Takes six indices, two triangles, at a time. When the six are no aligned quad, or CopyQuad
    // declines them, both triangles are rasterised straight into the surface.
    for (; q + 6 <= indexCount; q += 6) {
        if (IsAxisAlignedQuad(vertices, indices + q) && CopyQuad(tex, img, indices + q)) continue;
        SDL_RenderFlush(renderer_);  // queued copies land before the pixels we write
        RasterTarget target{static_cast<uint8_t*>(surface_->pixels), surface_->w, surface_->h, surface_->pitch};
        for (int t = 0; t < 6; t += 3) {
            auto rv = [&](int k) {
                const SDL_Vertex& sv = scratch_[size_t(indices[q + t + k])];
                return RasterVertex{{sv.position.x, sv.position.y}, {sv.color.r, sv.color.g, sv.color.b, sv.color.a},
                                    {sv.tex_coord.x, sv.tex_coord.y}};
            };
            RasterTriangle(target, img, rv(0), rv(1), rv(2));
        }
    }
    // Indices short of a full group of six go to SDL: of 15, two groups cover 12 and the last 3
    // are drawn here.
    if (q < indexCount)
        SDL_RenderGeometry(renderer_, tex, scratch_.data(), vertexCount, indices + q, indexCount - q);
}

// Draws an axis-aligned quad as one SDL copy, reading the converted corners in scratch_, which
// DrawTriangles must have filled. True means the quad is dealt with, even if it covers no pixel;
// false leaves it to the rasteriser.
bool SdlRenderBackend::CopyQuad(SDL_Texture* tex, const TextureLevel& img, const int* idx) {
    const SDL_Vertex* corner[4] = {&scratch_[size_t(idx[0])], &scratch_[size_t(idx[1])], &scratch_[size_t(idx[2])],
                                   &scratch_[size_t(idx[5])]};
    // A copy has one tint for the whole rectangle, so corners of differing colours, such as a
    // gradient, cannot be drawn this way.
    const SDL_Color c = corner[0]->color;
    for (const SDL_Vertex* v : corner)
        if (v->color.r != c.r || v->color.g != c.g || v->color.b != c.b || v->color.a != c.a) return false;
    // In SDL's y-down space u depends only on x and v only on y: read them at two opposite corners.
    const SDL_Vertex *minV = corner[0], *maxV = corner[0];
    // Finds the top left and bottom right corners whatever corner the quad starts from and
    // whichever way it winds.
    for (const SDL_Vertex* v : corner) {
        if (v->position.x <= minV->position.x && v->position.y <= minV->position.y) minV = v;
        if (v->position.x >= maxV->position.x && v->position.y >= maxV->position.y) maxV = v;
    }
    // Round each edge, not the origin and the size apart: quads that meet (the pieces of a
    // 9-slice, neighbouring cells) then share their pixel edge, with no gap or overlap.
    const int x0 = int(std::lround(minV->position.x)), y0 = int(std::lround(minV->position.y));
    // Edges at 10.4 and 20.6 become 10 and 21, a width of 11, and a neighbour starting at 20.6
    // also starts at 21.
    const int x1 = int(std::lround(maxV->position.x)), y1 = int(std::lround(maxV->position.y));
    SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
    // The quad rounded away to nothing, so it counts as drawn.
    if (dst.w <= 0 || dst.h <= 0) return true;
    float uLeft = minV->tex_coord.x, uRight = maxV->tex_coord.x;
    float vTop = minV->tex_coord.y, vBottom = maxV->tex_coord.y;
    int flip = SDL_FLIP_NONE;
    // A source rectangle needs a positive size, so mirrored uvs are put in rising order and the
    // mirroring is passed on as a flip.
    if (uLeft > uRight) {
        std::swap(uLeft, uRight);
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (vTop > vBottom) {
        std::swap(vTop, vBottom);
        flip |= SDL_FLIP_VERTICAL;
    }
    auto texel = [](float t, int size) { return int(std::lround(t * float(size))); };
    // Edges are rounded to whole texels here too: u from 0.25 to 0.75 on a 64 texel wide image
    // gives x = 16 and a width of 32.
    SDL_Rect src{texel(uLeft, img.width), texel(vTop, img.height), 0, 0};
    src.w = texel(uRight, img.width) - src.x;
    src.h = texel(vBottom, img.height) - src.y;
    // A uv range under about a texel can round to an empty source though the quad covers pixels;
    // the rasteriser draws it instead.
    if (src.w <= 0 || src.h <= 0) return false;
    // The tint stays on the texture, which other quads share, so every copy sets both colour and
    // alpha.
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    if (flip == SDL_FLIP_NONE)
        SDL_RenderCopy(renderer_, tex, &src, &dst);
    else
        SDL_RenderCopyEx(renderer_, tex, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
    return true;
}

void SdlRenderBackend::EndFrame() {
    ++frame_;
    // The cache is swept once in 60 frames rather than on each, so an unused upload can outlive
    // its limit by up to 59 frames.
    if (frame_ % 60 != 0) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastFrame > kEvictAfterFrames) {
            SDL_DestroyTexture(it->second.texture);
            // Erasing invalidates the iterator, so the walk goes on from the one erase returns.
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderBackend::Present() { SDL_RenderPresent(renderer_); }

bool SdlRenderBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    width = outputWidth();
    height = outputHeight();
    rgba.resize(size_t(width) * height * 4);
    if (surface_) {
        // The software renderer draws straight into the surface; flush its queue first.
        SDL_RenderFlush(renderer_);
        if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
        // Copied row by row because the surface's pitch may be wider than width * 4, while the
        // result is tightly packed.
        for (int y = 0; y < height; ++y)
            std::memcpy(&rgba[size_t(y) * width * 4], static_cast<uint8_t*>(surface_->pixels) + size_t(y) * surface_->pitch,
                        size_t(width) * 4);
        if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
        return true;
    }
    // SDL reports success as 0.
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

}  // namespace engine
