/*
 * Records a frame's clear and draws in frame_ and settles at EndFrame whether to replay them into
 * the inner backend, by comparing them with last_, the frame last replayed. Until then no drawing
 * reaches that backend. Present follows the verdict EndFrame left in drew_, so it must come after
 * it.
 */
#include "engine/render/RedrawFilter.h"

#include <cstring>
#include <utility>

#include "engine/render/Texture.h"

namespace engine {

// Leaves clearColor and the size as they are: SameAs skips the colour of an uncleared frame, and
// EndFrame sets the size anew.
void RedrawFilter::Frame::Reset() {
    cleared = false;
    draws.clear();
    vertices.clear();
    indices.clear();
}

bool RedrawFilter::Frame::SameAs(const Frame& o) const {
    // Equal counts also keep the loop and the byte comparisons below within the other frame's
    // arrays.
    if (cleared != o.cleared || width != o.width || height != o.height || draws.size() != o.draws.size() ||
        vertices.size() != o.vertices.size() || indices.size() != o.indices.size())
        return false;
    if (cleared && std::memcmp(&clearColor, &o.clearColor, sizeof clearColor) != 0) return false;
    for (size_t i = 0; i < draws.size(); ++i) {
        const Draw &a = draws[i], &b = o.draws[i];
        if (a.textureId != b.textureId || a.version != b.version || a.level != b.level ||
            a.vertexCount != b.vertexCount || a.indexCount != b.indexCount)
            return false;
    }
    // RenderVertex has no padding: its bytes are its value.
    return std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(RenderVertex)) == 0 &&
           std::memcmp(indices.data(), o.indices.data(), indices.size() * sizeof(int)) == 0;
}

void RedrawFilter::Clear(Color color) {
    frame_.cleared = true;
    frame_.clearColor = color;
}

void RedrawFilter::DrawTriangles(const Texture& texture, int level, const RenderVertex* vertices, int vertexCount,
                                 const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    // Stores offsets, not pointers, since the vectors may move as they grow. The indices stay
    // relative to the draw's own first vertex, as Replay passes them.
    frame_.draws.push_back({&texture, texture.id(), texture.version(), level, frame_.vertices.size(),
                            size_t(vertexCount), frame_.indices.size(), size_t(indexCount)});
    frame_.vertices.insert(frame_.vertices.end(), vertices, vertices + vertexCount);
    frame_.indices.insert(frame_.indices.end(), indices, indices + indexCount);
}

void RedrawFilter::EndFrame() {
    // A changed output size alone makes the frames differ.
    frame_.width = inner_->outputWidth();
    frame_.height = inner_->outputHeight();
    drew_ = invalid_ || !frame_.SameAs(last_);
    if (drew_) {
        Replay();
        inner_->EndFrame();
        invalid_ = false;
        // Swapping keeps the memory of both frames for reuse; the older one is emptied below.
        std::swap(frame_, last_);
    } else {
        ++skipped_;
    }
    frame_.Reset();
}

void RedrawFilter::Replay() {
    if (frame_.cleared) inner_->Clear(frame_.clearColor);
    for (const Draw& d : frame_.draws)
        inner_->DrawTriangles(*d.texture, d.level, &frame_.vertices[d.firstVertex], int(d.vertexCount),
                              &frame_.indices[d.firstIndex], int(d.indexCount));
}

void RedrawFilter::Present() {
    if (drew_) inner_->Present();
}

bool RedrawFilter::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    return inner_->ReadPixels(rgba, width, height);
}

}  // namespace engine
