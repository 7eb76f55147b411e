// SdlRenderBackend draws through SDL2's renderer: over a window (accelerated with vsync,
// falling back to SDL's software renderer; the software one from the start on a machine with
// no GPU render node, unless SDL_RENDER_DRIVER names a renderer) or headless, with the software renderer on an
// RGBA32 surface of its own, which needs no display at all (tests, --headless, screenshots).
//
// SDL state lives here and nowhere else: the renderer, the headless surface and one SDL
// texture per (texture, level) drawn, uploaded once and refreshed when the texture's version
// changes (headless: a surface, and a texture only for the draws that need one); uploads not
// drawn for a few seconds of frames are freed. The app owns the backend;
// the window stays the platform's.
//
// Filtering: every upload asks for linear filtering. SDL's software renderer honours it only
// for axis-aligned quads (it draws them as scaled blits) and samples rotated triangles
// nearest, so the headless backend fills rotated quads itself (SoftwareRaster, bilinear).
//
// Headless, axis-aligned quads are blitted straight onto the surface by the same SDL surface
// calls the software renderer makes for a copy: a scaled copy is a linear stretch to the
// destination size, then a blended blit of that. The stretch depends only on the picture and
// the two rectangles, so it is kept between frames (freed when undrawn for kEvictStretchAfterFrames
// or past kStretchBudgetBytes) instead of being made again on every frame; an opaque, untinted
// picture is copied without blending, as the blend would leave it. The pixels are the ones the
// renderer's own copy would give (HeadlessCopyTest compares them with it). A quad whose stretch
// would hold more pixels than the screen (the tutorial's veil reaches far past any view) is
// clipped to the screen first and only its visible part is stretched, with our own bilinear
// filter, so memory stays bounded by the screen's size whatever the quad's (the renderer's own
// copy would make the whole stretch and fails past SDL's sizes).
// The Renderer's choice of the texture level nearest the on-screen size keeps sprites drawn
// much smaller than their pixels smooth on every path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Vertex;

namespace engine {

struct TextureLevel;

class SdlRenderBackend : public RenderBackend {
public:
    // A renderer for the window; null (with an error logged) when SDL offers none.
    static std::unique_ptr<SdlRenderBackend> CreateForWindow(SDL_Window* window, bool vsync = true);
    // Whether the machine has a GPU the accelerated renderer could use: a DRM render node
    // (renderD*) in the folder. Without one an "accelerated" renderer is a CPU emulation that
    // only costs start-up time.
    static bool HasGpuRenderNode(const std::string& driFolder = "/dev/dri");
    // A software renderer on a width x height surface; works without a display.
    static std::unique_ptr<SdlRenderBackend> CreateHeadless(int width, int height);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    bool headless() const { return surface_ != nullptr; }
    // The SDL driver in use ("software", "opengl", ...).
    std::string driverName() const;
    // Headless only: a new surface of this size (the picture is cleared).
    void ResizeHeadless(int width, int height);

    int outputWidth() const override;
    int outputHeight() const override;
    void Clear(Color color) override;
    void DrawTriangles(const Texture& texture, int level, const RenderVertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    void EndFrame() override;
    void Present() override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

    // Statistics for tests and benchmarks.
    int uploadCount() const { return uploads_; }
    int cachedTextureCount() const { return int(cache_.size()); }

    // Frames an upload may go undrawn before it is freed.
    static constexpr uint64_t kEvictAfterFrames = 600;
    // Headless: frames a kept stretch may go undrawn, and the most memory the stretches keep.
    static constexpr uint64_t kEvictStretchAfterFrames = 30;
    static constexpr size_t kStretchBudgetBytes = size_t(64) << 20;
    int stretchCount() const { return int(stretches_.size()); }
    // Headless: the most pixels one kept stretch has held since the last reset, never more than
    // the screen's (a quad larger than the screen keeps only its visible part).
    size_t largestStretchPixels() const { return largestStretchPixels_; }

private:
    SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* surface);
    struct Upload {
        SDL_Texture* texture = nullptr;  // headless: only once a draw needs one
        SDL_Surface* pixels = nullptr;   // headless: the level as a surface, for direct blits
        uint32_t version = 0;
        uint32_t textureVersion = 0;  // the version `texture` holds
        bool opaque = false;          // headless: no texel of `pixels` lets anything through
        int width = 0, height = 0;
        uint64_t lastFrame = 0;
    };
    // A picture stretched to one size, kept for the frames that draw it again.
    struct StretchKey {
        uint64_t upload;
        uint32_t version;
        int srcX, srcY, srcW, srcH, dstW, dstH;
        // The part of the dstW x dstH stretch kept, from its top left; all 0: the whole.
        int partX = 0, partY = 0, partW = 0, partH = 0;
        bool operator==(const StretchKey&) const = default;
    };
    struct StretchHash {
        size_t operator()(const StretchKey& k) const;
    };
    struct Stretch {
        SDL_Surface* surface = nullptr;
        uint64_t lastFrame = 0;
        bool opaque = false;
    };
    Upload* Prepare(const Texture& texture, int level);
    // The upload's SDL texture, made or refreshed now if it is missing or old.
    SDL_Texture* TextureOf(Upload& up, const TextureLevel& level);
    // Headless: draws one axis-aligned, evenly tinted quad as the renderer's copy would; false
    // if it is not one.
    bool CopyQuad(Upload& upload, uint64_t uploadKey, const TextureLevel& level, const int* indices);
    const Stretch* Stretched(const StretchKey& key, SDL_Surface* source);
    // Headless: lets SDL's queued drawing land before pixels are written directly.
    void FlushQueue();
    void EvictStretches();
    void ReleaseAll();

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;                        // owned; headless only
    std::unordered_map<uint64_t, Upload> cache_;  // key: texture id * 64 + level
    std::unordered_map<StretchKey, Stretch, StretchHash> stretches_;
    size_t stretchBytes_ = 0;
    size_t largestStretchPixels_ = 0;
    bool queued_ = false;  // SDL drawing queued since the last flush
    std::vector<SDL_Vertex> scratch_;
    uint64_t frame_ = 0;
    int uploads_ = 0;
};

}  // namespace engine
