// Renderer draws a scene's frame through a RenderBackend: it clears to the main camera's
// background colour, draws the world's sprite renderers and texts as the main camera sees
// them (orthographic: orthographicSize world units above and below the camera's position,
// as wide as the screen's aspect), sorted by sortingOrder with ties in hierarchy order, then
// every enabled root canvas in canvas order. Screen space (the Scene's Screen, pixels from
// the bottom left) is stretched onto the backend's output if the two sizes differ.
//
// It owns the frame's draw list, the glyph atlases and a white texture; it borrows the
// backend. Its lists are reused from frame to frame, so a steady frame allocates nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"

namespace engine {

class Camera;
class Graphic;
class Node;
class RenderBackend;
class Scene;

class Renderer {
public:
    explicit Renderer(RenderBackend& backend);

    // Draws the frame (no present: call Present(), after any Screenshot on a window).
    void Render(Scene& scene);
    void Present();
    // Writes the frame last drawn as a PNG; false (with an error logged) on failure.
    bool Screenshot(const std::string& pngPath);
    // The frame last drawn, RGBA8 rows from the top.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

    RenderBackend& backend() { return *backend_; }
    GlyphCache& glyphs() { return glyphs_; }
    int drawCalls() const { return list_.drawCalls(); }
    int triangles() const { return list_.triangles(); }

private:
    struct WorldItem {
        int order;
        uint32_t sequence;  // hierarchy order, breaks ties
        Graphic* graphic;
    };
    struct CanvasEntry {
        Canvas* canvas;
        uint32_t sequence;
    };
    void Collect(Node& node, uint32_t& sequence);
    void DrawWorld(const Camera& camera, Affine2 screenToOutput);
    void DrawCanvases(Affine2 screenToOutput);

    RenderBackend* backend_;
    DrawList list_;
    GlyphCache glyphs_;
    Texture white_;
    std::vector<WorldItem> world_;
    std::vector<CanvasEntry> canvases_;
    std::vector<CanvasItem> items_;
    Camera* camera_ = nullptr;  // this frame's main camera
    bool cameraTagged_ = false;
};

}  // namespace engine
