// A headless world for the screens' tests: the fixed-clock TestWorld with an in-memory
// preference store installed for PrefsUtils (removed again at the end), a main camera on a
// screen of the given size, and reads of the error log and of the sounds played.
#pragma once

#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/foundation/PrefsUtils.h"

namespace testing_support {

class ScreensTestWorld {
public:
    explicit ScreensTestWorld(int width = 1080, int height = 1920) {
        Quarn::PrefsUtils::SetStore(&store);
        world.scene.screen().Resize(width, height);
        engine::SceneObject* cam = world.Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<engine::Camera>();
        sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
    }
    ~ScreensTestWorld() {
        engine::Log::RemoveSink(sink_);
        world.scene.Shutdown();
        Quarn::PrefsUtils::SetStore(nullptr);
    }

    // Clip names played so far.
    std::vector<std::string> Played() {
        std::vector<std::string> names;
        if (auto* silent = dynamic_cast<engine::SilentAudioBackend*>(&world.scene.audio()))
            for (const auto& record : silent->played()) names.push_back(record.clip);
        return names;
    }

    engine::MemoryPreferenceStore store;  // outlives the scene
    TestWorld world{{.prefs = &store}};
    engine::Camera* camera = nullptr;
    std::vector<std::string> errors;

private:
    int sink_ = 0;
};

}  // namespace testing_support
