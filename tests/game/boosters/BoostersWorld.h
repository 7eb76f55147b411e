// A headless world for the boosters' tests: the screens' world (fixed clock, in-memory store for
// PrefsUtils, main camera, error log, sounds played) with the booster controller and all its
// parts made where the play screen puts them, a fake ad network for the rewarded video, and the
// analytics facade reset so its queue holds exactly the events of this world. Init is left to
// the test, so it can seed the store first.
#pragma once

#include <string>
#include <vector>

#include "../screens/ScreensTestWorld.h"
#include "../services/FakeAdController.h"
#include "engine/scene/Node.h"
#include "game/boosters/BoosterController.h"
#include "game/boosters/ButtonBooster.h"
#include "game/boosters/StarProgress.h"
#include "game/services/AnalyticsHelper.h"

namespace testing_support {

class BoostersWorld {
public:
    BoostersWorld() {
        Vantor::Analytics::AnalyticsHelper::Reset();
        auto node = [this](const char* name, engine::Vec3 at) {
            engine::SceneObject* object = s.world.Create(name);
            object->node().SetLocalPosition(at);
            return &object->node();
        };
        Quarn::BoosterController::Parts parts{node("Star Progress Bar", {-0.76f, 6.43f, 0}),
                                              node("Chest", {3.8f, 6.25f, 0}), node("Bonus Group", {0, -5.87f, 0})};
        controller = Quarn::BoosterController::Create(s.world.scene, parts);
        ads = InstallFakeAds();
    }
    ~BoostersWorld() { Vantor::Analytics::AnalyticsHelper::Reset(); }

    void Init() { controller->Init(); }
    void Step(int frames = 1) { s.world.Step(frames); }
    void StepSeconds(float seconds) { s.world.StepSeconds(seconds); }

    Quarn::BoosterController& c() { return *controller; }
    Quarn::StarProgress& bar() { return *controller->_starProgress; }
    Quarn::ButtonBooster& button(Quarn::BoosterType type) { return *controller->ButtonOf(type); }
    engine::MemoryPreferenceStore& store() { return s.store; }

    // Names of the analytics events logged so far (queued: the backend is not ready in tests).
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& e : Vantor::Analytics::AnalyticsHelper::queuedEvents()) names.push_back(e.eventName);
        return names;
    }

    ScreensTestWorld s;
    Quarn::BoosterController* controller = nullptr;
    FakeAdController* ads = nullptr;
};

}  // namespace testing_support
