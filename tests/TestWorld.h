// TestWorld is the fixture most tests drive the real classes through: a headless scene on the
// fixed 1/60 s clock, with an in-memory preference store and a seeded random source.
#pragma once

#include <memory>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"

namespace testing_support {

struct TestWorldOptions {
    uint64_t seed = 12345;
    engine::PreferenceStore* prefs = nullptr;
    engine::TextResources* resources = nullptr;  // the shipped resources when null
};

class TestWorld {
public:
    explicit TestWorld(TestWorldOptions options = {})
        : scene(engine::SceneServices{nullptr, options.resources, options.prefs, options.seed}) {}

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.Step(engine::Time::kFixedStep);
    }
    // Steps whole frames until at least `seconds` of real time have passed.
    void StepSeconds(float seconds) {
        int frames = int(seconds * 60.0f + 0.5f);
        Step(frames);
    }
    engine::SceneObject* Create(const char* name, engine::Node* parent = nullptr) {
        return scene.CreateObject(name, parent);
    }
    engine::Input& input() { return scene.input(); }

    engine::Scene scene;
};

}  // namespace testing_support
