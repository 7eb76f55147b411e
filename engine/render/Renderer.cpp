/*
 * Walks the scene once per frame to gather world graphics, root canvases and the main camera, then
 * draws the world and the canvases over it. Everything goes through one draw list, flushed before
 * the backend's frame ends. The gathered lists and the camera choice hold for a single Render call
 * and are rebuilt by the next.
 */
#include "engine/render/Renderer.h"

#include <stb/stb_image_write.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphic.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// The white texture is 4 x 4 texels of 4 bytes, hence 64 bytes of 255.
Renderer::Renderer(RenderBackend& backend)
    : backend_(&backend), list_(backend), white_(4, 4, std::vector<uint8_t>(64, 255)) {
    white_.SetMipmaps(false);
}

// Visits parents before children and siblings in order, so sequence rises in hierarchy order. An
// inactive object hides its whole subtree.
void Renderer::Collect(Node& node, uint32_t& sequence) {
    SceneObject* obj = node.sceneObject();
    if (!obj->activeSelf()) return;
    const auto& comps = obj->components();
    // Canvases are looked for before anything is gathered, so a graphic listed ahead of the canvas
    // on the same object does not slip into the world pass.
    for (const auto& c : comps) {
        // A canvas's subtree is UI: drawn by the canvas pass, never by the camera.
        if (auto* canvas = dynamic_cast<Canvas*>(c.get())) {
            // A disabled canvas still ends the walk here, so its subtree is not drawn at all.
            if (canvas->enabled()) canvases_.push_back({canvas, sequence++});
            return;
        }
    }
    for (const auto& c : comps) {
        if (auto* g = dynamic_cast<Graphic*>(c.get())) {
            if (g->enabled() && g->drawsInWorld()) world_.push_back({g->sortingOrder(), sequence++, g});
        } else if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->enabled()) {
            // Scene::mainCamera()'s rule, found on this walk so the frame allocates nothing.
            bool tagged = obj->CompareTag("MainCamera");
            // The first enabled camera holds the place until a tagged one is met; after that no
            // later camera replaces it.
            if (!camera_ || (tagged && !cameraTagged_)) {
                camera_ = cam;
                cameraTagged_ = tagged;
            }
        }
    }
    for (Node* child : node.children()) Collect(*child, sequence);
}

void Renderer::Render(Scene& scene) {
    list_.ResetStats();
    world_.clear();
    canvases_.clear();
    const Screen& screen = scene.screen();
    // A 540 pixel wide screen on a 1080 pixel output gives a scale of 2. A screen without size
    // falls back to 1 rather than dividing by zero.
    float sx = screen.width > 0 ? float(backend_->outputWidth()) / float(screen.width) : 1.0f;
    float sy = screen.height > 0 ? float(backend_->outputHeight()) / float(screen.height) : 1.0f;
    Affine2 screenToOutput{sx, 0, 0, sy, 0, 0};

    camera_ = nullptr;
    cameraTagged_ = false;
    uint32_t sequence = 0;
    for (SceneObject* root : scene.roots()) Collect(root->node(), sequence);
    backend_->Clear(camera_ ? camera_->backgroundColor : Color::Black());
    if (camera_) DrawWorld(*camera_, screenToOutput);
    DrawCanvases(screenToOutput);
    list_.Flush();
    backend_->EndFrame();
    glyphs_.EndFrame();
}

void Renderer::DrawWorld(const Camera& camera, Affine2 screenToOutput) {
    // std::sort does not keep the order of equals, so the unique sequence decides ties and
    // overlapping graphics do not swap from frame to frame.
    std::sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    const Screen& screen = const_cast<Camera&>(camera).scene().screen();
    float ppu = camera.pixelsPerUnit();
    Vec3 c = camera.node().position();
    // Puts the camera's position at the screen's centre: with width 540, 100 pixels per unit and
    // the camera at x = 1, the offset is 270 - 100 = 170, and world x = 1 lands on 100 + 170 =
    // 270.
    Affine2 worldToScreen{
        ppu, 0, 0, ppu, float(screen.width) * 0.5f - c.x * ppu, float(screen.height) * 0.5f - c.y * ppu};
    Affine2 worldToOutput = screenToOutput * worldToScreen;
    for (const WorldItem& item : world_) {
        DrawContext ctx{list_, glyphs_, white_, worldToOutput * item.graphic->node().worldMatrix(), Color::White()};
        item.graphic->Draw(ctx);
    }
}

void Renderer::DrawCanvases(Affine2 screenToOutput) {
    std::sort(canvases_.begin(), canvases_.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        int oa = a.canvas->sortingOrder(), ob = b.canvas->sortingOrder();
        return oa != ob ? oa < ob : a.sequence < b.sequence;
    });
    for (const CanvasEntry& entry : canvases_) {
        // Layout runs before the items are collected and their matrices read, so they are drawn
        // where this frame's layout put them.
        entry.canvas->Layout();
        items_.clear();
        entry.canvas->CollectItems(items_);
        for (const CanvasItem& item : items_) {
            DrawContext ctx{list_, glyphs_, white_, screenToOutput * item.graphic->node().worldMatrix(), item.tint};
            item.graphic->Draw(ctx);
        }
    }
}

void Renderer::Present() { backend_->Present(); }

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    return backend_->ReadPixels(rgba, width, height);
}

bool Renderer::Screenshot(const std::string& pngPath) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!backend_->ReadPixels(rgba, w, h) || w <= 0 || h <= 0) {
        Log::Error("Screenshot failed: cannot read the frame");
        return false;
    }
    // The picture is opaque even where the clear colour was not.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    if (!stbi_write_png(pngPath.c_str(), w, h, 4, rgba.data(), w * 4)) {
        Log::Error("Screenshot failed: cannot write " + pngPath);
        return false;
    }
    return true;
}

}  // namespace engine
