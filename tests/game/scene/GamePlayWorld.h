// A headless world running the real game from its first scene: the preload scene loads
// "GamePlay", whose game manager starts up on the fixed clock. The preference store is
// passed in so that one store can outlive a world and be read by the next one, as a
// relaunch would. Each world is a fresh run: the analytics facade starts empty and unready.
// Helpers turn world points into touches and step until play starts. The art is the same in
// every world of a test run: the first paints it and keeps it in the build folder, the others
// load it from there, as a relaunched game does (see QuarnBinary.KeptArtShowsTheSamePicture...).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/resources/TextResources.h"
#include "game/app/CommandLine.h"
#include "game/app/TapTargets.h"
#include "game/boosters/BoosterController.h"
#include "game/foundation/Consts.h"
#include "game/foundation/PrefsUtils.h"
#include "game/match/GameManager.h"
#include "game/scene/Preload.h"
#include "game/scene/Scenes.h"
#include "game/services/AnalyticsHelper.h"

namespace testing_support {

// Marks `store` as a player's who has been through the tutorial: a launch goes straight to play.
// A fixture member placed between its store and its world.
struct ReturningPlayer {
    explicit ReturningPlayer(engine::PreferenceStore& store) { store.SetInt(Quarn::Consts::PREFS_SHOWN_TUTORIAL, 1); }
};

// Marks `store` as a player's with no switch and no bomb left: a dead end goes straight to the
// continue offer or the loss. A fixture member placed between its store and its world.
struct NoBoostersLeft {
    explicit NoBoostersLeft(engine::PreferenceStore& store) {
        store.SetInt(Quarn::BoosterController::PREFS_SWITCH_COUNT, 0);
        store.SetInt(Quarn::BoosterController::PREFS_BOMB_COUNT, 0);
    }
};

// The shipped resources without the tutorial's step files: a first launch with nothing to teach
// ends the tutorial at once and starts match 1.
class ResourcesWithoutTutorial {
public:
    ResourcesWithoutTutorial() {
        for (const auto& entry : std::filesystem::directory_iterator(engine::TextResources::DefaultFolder()))
            if (entry.path().filename().string().rfind("Board_Tutorial_", 0) != 0)
                std::filesystem::copy(entry.path(), dir_.path() / entry.path().filename(),
                                      std::filesystem::copy_options::recursive);
    }
    engine::TextResources* get() { return &resources_; }
    const std::filesystem::path& path() const { return dir_.path(); }

private:
    ScratchDir dir_;
    engine::TextResources resources_{dir_.path().string()};
};

class GamePlayWorld {
public:
    explicit GamePlayWorld(engine::PreferenceStore& store, uint64_t seed = 7, int width = 1080, int height = 1920,
                           Quarn::AppOptions options = {}, engine::TextResources* resources = nullptr)
        : w(TestWorldOptions{seed, &store, resources}) {
        Quarn::PrefsUtils::SetStore(&store);
        Vantor::Analytics::AnalyticsHelper::Reset();
        sink_ = engine::Log::AddSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
        engine::Log::SetEcho(false);
        w.scene.screen().Resize(width, height);
        Quarn::StartPaintingAhead(engine::WorkerPool::DefaultThreadCount(), QUARN_TEST_KEPT_ART);
        Quarn::StartGame(w.scene, options.sceneOptions());
    }
    ~GamePlayWorld() {
        w.scene.Shutdown();
        engine::Log::SetEcho(true);
        engine::Log::RemoveSink(sink_);
        Quarn::PrefsUtils::SetStore(nullptr);
        Vantor::Analytics::AnalyticsHelper::Reset();
    }
    GamePlayWorld(const GamePlayWorld&) = delete;
    GamePlayWorld& operator=(const GamePlayWorld&) = delete;

    Quarn::GameManager* gm() const {
        return Quarn::GameManager::s_InstanceExists() ? Quarn::GameManager::Instance() : nullptr;
    }
    bool Playing() const { return gm() && gm()->pState() == Quarn::GameState::Playing; }

    // Frames stepped until play starts (at most `maxFrames`); -1 when it never does.
    int StepUntilPlaying(int maxFrames = 60 * 15) {
        for (int i = 1; i <= maxFrames; ++i) {
            w.Step();
            if (Playing()) return i;
        }
        return -1;
    }

    engine::Vec2 Screen(engine::Vec3 world) const {
        engine::Vec3 s = w.scene.mainCamera()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    void Press(engine::Vec3 p) { w.input().PointerDown(0, Screen(p)); }
    void Move(engine::Vec3 p) { w.input().PointerMove(0, Screen(p)); }
    void Release(engine::Vec3 p) { w.input().PointerUp(0, Screen(p)); }
    // Presses on `from`, slides to `to` over 20 frames and holds there half a second, the
    // finger still down.
    void DragAndHold(engine::Vec3 from, engine::Vec3 to) {
        Press(from);
        w.Step();
        for (int i = 1; i <= 20; ++i) {
            Move(from + (to - from) * (float(i) / 20));
            w.Step();
        }
        w.Step(30);
    }

    // A finger's tap on the centre of the named target, which must take a tap now.
    void TapTarget(const std::string& name) {
        const std::vector<Quarn::TapTarget> targets = Quarn::FindTapTargets(w.scene);
        const Quarn::TapTarget* target = Quarn::ChooseTapTarget(targets, name);
        ASSERT_NE(target, nullptr) << name;
        ASSERT_TRUE(target->interactive) << name;
        w.input().PointerDown(0, target->screen);
        w.Step();
        w.input().PointerUp(0, target->screen);
        w.Step();
    }

    // Index of the first log line containing `text`, or -1.
    int LogIndex(const std::string& text) const {
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].find(text) != std::string::npos) return int(i);
        return -1;
    }

    TestWorld w;
    std::vector<std::string> log;

private:
    int sink_ = 0;
};

}  // namespace testing_support
