// RedrawFilter stands in front of a window's backend and passes a frame on only when it
// differs from the last one it passed: it records the frame's clear and draws, and at the
// end of the frame compares them (texture ids and versions, levels, every vertex and index)
// with the previous frame's. An unchanged frame is neither drawn nor presented, so a still
// screen costs no drawing at all; any change, however small, draws the whole frame as before,
// so the pictures shown are the same ones. Invalidate() makes the next frame draw regardless
// (the window was exposed or resized, its old contents may be gone).
//
// The app owns it and the backend behind it; the Renderer draws through it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class RedrawFilter : public RenderBackend {
public:
    explicit RedrawFilter(RenderBackend& inner) : inner_(&inner) {}

    int outputWidth() const override { return inner_->outputWidth(); }
    int outputHeight() const override { return inner_->outputHeight(); }
    void Clear(Color color) override;
    void DrawTriangles(const Texture& texture, int level, const RenderVertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    // Compares the recorded frame with the last one drawn and draws it when it differs.
    void EndFrame() override;
    // Presents only a frame that was drawn.
    void Present() override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

    void Invalidate() { invalid_ = true; }
    // Whether the last frame was drawn, and how many were passed over as unchanged.
    bool drewLastFrame() const { return drew_; }
    uint64_t skippedFrames() const { return skipped_; }

private:
    struct Draw {
        const Texture* texture;  // alive until the frame ends
        uint64_t textureId;
        uint32_t version;
        int level;
        size_t firstVertex, vertexCount, firstIndex, indexCount;
    };
    // One frame's calls, in order.
    struct Frame {
        bool cleared = false;
        Color clearColor;
        int width = 0, height = 0;
        std::vector<Draw> draws;
        std::vector<RenderVertex> vertices;
        std::vector<int> indices;
        void Reset();
        bool SameAs(const Frame& other) const;
    };
    void Replay();

    RenderBackend* inner_;
    Frame frame_, last_;
    bool invalid_ = true;
    bool drew_ = false;
    uint64_t skipped_ = 0;
};

}  // namespace engine
