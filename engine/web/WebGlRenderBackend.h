// WebGlRenderBackend draws the engine's frames into the page's canvas through WebGL (the GLES2
// subset, so a WebGL 1 context serves as well as a 2): one shader that multiplies a texture by
// the vertex colour, straight-alpha blending as SDL's blend mode does it (colour: src * a +
// dst * (1 - a); alpha: src + dst * (1 - a)), linear filtering, clamped edges. The pictures are
// the SDL backend's: same triangles, same tints, same blend.
//
// It keeps one GL texture per (texture, level) drawn, uploaded once and refreshed when the
// texture's version changes; uploads not drawn for kEvictAfterFrames frames are freed. The
// vertices go through one stream buffer, the indices through a 16-bit one (a draw has far fewer
// than 65536 vertices; a larger one is split up by triangles).
//
// A lost context (a tab long in the background, a GPU reset) is asked to come back
// (webglcontextlost is cancelled); while it is gone nothing is drawn, and once restored the
// program and buffers are made again and every texture is uploaded afresh as it is next drawn.
//
// The web app owns it; the canvas and its size are the platform's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class WebGlRenderBackend : public RenderBackend {
public:
    // A WebGL context on the canvas of that CSS selector ("#canvas"); null (with an error
    // logged) when the browser gives none.
    static std::unique_ptr<WebGlRenderBackend> Create(const std::string& canvasSelector);
    ~WebGlRenderBackend() override;
    WebGlRenderBackend(const WebGlRenderBackend&) = delete;
    WebGlRenderBackend& operator=(const WebGlRenderBackend&) = delete;

    // "WebGL 2" or "WebGL 1".
    std::string driverName() const;

    int outputWidth() const override;
    int outputHeight() const override;
    void Clear(Color color) override;
    void DrawTriangles(const Texture& texture, int level, const RenderVertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    void EndFrame() override;
    void Present() override {}  // the browser shows the canvas when the frame's callback returns
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

    bool contextLost() const { return lost_; }
    // True once after the context came back: the picture on the canvas is gone.
    bool TakeRestored() { return std::exchange(restored_, false); }
    int restoreCount() const { return restores_; }

    static constexpr uint64_t kEvictAfterFrames = 600;

private:
    struct Upload {
        unsigned texture = 0;
        uint32_t version = 0;
        int width = 0, height = 0;
        uint64_t lastFrame = 0;
    };
    WebGlRenderBackend(intptr_t context, int version);
    bool Setup();
    Upload* Prepare(const Texture& texture, int level);
    void DrawRun(const RenderVertex* vertices, int vertexCount, const int* indices, int indexCount);
    void OnContextLost();
    void OnContextRestored();
    friend struct WebGlContextEvents;

    intptr_t context_;
    int version_;
    unsigned program_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    int sizeUniform_ = -1;
    std::unordered_map<uint64_t, Upload> cache_;  // key: texture id * 64 + level
    std::vector<uint16_t> indices16_;
    std::vector<RenderVertex> runVertices_;
    std::vector<int> runRemap_;
    uint64_t frame_ = 0;
    std::string canvas_;
    bool lost_ = false, restored_ = false;
    int restores_ = 0;
};

}  // namespace engine
