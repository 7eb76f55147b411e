// A headless scene with a main camera, a software backend and a renderer, plus pixel reads
// in screen coordinates (origin bottom left), for the render and UI tests.
#pragma once

#include <memory>
#include <vector>

#include "TestWorld.h"
#include "engine/desktop/SdlRenderBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace testing_support {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

class RenderFixture {
public:
    explicit RenderFixture(int width = 200, int height = 200, float orthographicSize = 5) {
        world.scene.screen().Resize(width, height);
        backend = engine::SdlRenderBackend::CreateHeadless(width, height);
        renderer = std::make_unique<engine::Renderer>(*backend);
        engine::SceneObject* camObj = world.Create("Main Camera");
        camObj->SetTag("MainCamera");
        camera = camObj->AddComponent<engine::Camera>();
        camera->orthographicSize = orthographicSize;
        camera->backgroundColor = engine::Color::Black();
    }

    void Render() {
        renderer->Render(world.scene);
        renderer->ReadPixels(pixels, width, height);
    }

    // Pixel at screen coordinates (x right, y up from the bottom row).
    Rgba At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {};
        const uint8_t* p = &pixels[(size_t(height - 1 - y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    Rgba AtWorld(engine::Vec2 w) const {
        engine::Vec3 s = camera->WorldToScreenPoint({w.x, w.y, 0});
        return At(int(s.x), int(s.y));
    }

    TestWorld world;
    std::unique_ptr<engine::SdlRenderBackend> backend;
    std::unique_ptr<engine::Renderer> renderer;
    engine::Camera* camera = nullptr;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

inline bool Near(Rgba p, int r, int g, int b, int tolerance = 6) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

}  // namespace testing_support
