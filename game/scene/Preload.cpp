#include "game/scene/Preload.h"

#include <string>

#include "engine/render/Font.h"
#include "engine/scene/Scene.h"
#include "game/art/ArtBook.h"
#include "game/foundation/Logger.h"
#include "game/scene/GamePlayScene.h"
#include "game/screens/GUIHighscore.h"
#include "game/screens/GUILoading.h"
#include "game/sound/SoundBook.h"

namespace Quarn {

namespace {
double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

void Preload::StartPainting(int workerThreads) {
    m_PaintingStarted = std::chrono::steady_clock::now();
    // Loaded here, on the main thread, so a missing font is logged from here.
    engine::Font::Default(engine::FontWeight::Bold);
    m_Workers = std::make_unique<engine::WorkerPool>(workerThreads);
    ArtBook::Shared().PaintAhead(*m_Workers, GUIHighscore::kTitle);
    m_Sounds = m_Workers->Submit<bool>([] {
        SoundBook::Shared();
        return true;
    });
}

void Preload::Update() {
    if (m_HandedOver) {
        // The game scene's own loading screen is up since its first Start.
        if (m_LoadingScreen) scene().Destroy(m_LoadingScreen);
        scene().Destroy(&sceneObject());
        return;
    }
    // The first frame shows the loading screen.
    if (++m_Frames < 2 || !PaintingDone()) return;
    HandOver();
}

bool Preload::PaintingDone() {
    if (!m_Workers || m_Workers->threadCount() > 0) return true;  // HandOver waits for the workers
    const auto sliceStart = std::chrono::steady_clock::now();
    while (MillisecondsSince(sliceStart) < kSliceSeconds * 1000.0 && m_Workers->RunOne()) {
    }
    return ArtBook::Shared().PaintedAhead() && m_Sounds->Ready();
}

void Preload::HandOver() {
    if (m_Workers) {
        ArtBook::Shared().FinishPaintingAhead();
        m_Sounds->Take();
        Logger::d({"[Preload] Art and sounds made in", int(MillisecondsSince(m_PaintingStarted)), "ms on",
                   m_Workers->threadCount(), "worker threads"});
        m_Sounds.reset();
        m_Workers.reset();
    }
    scene().DontDestroyOnLoad(&sceneObject());
    if (m_LoadingScreen) scene().DontDestroyOnLoad(m_LoadingScreen);
    scene().LoadScene(kGamePlaySceneName);
    m_HandedOver = true;
}

void Preload::ReleaseMembers() {
    m_LoadingScreen = nullptr;
    m_Sounds.reset();
    m_Workers.reset();
    BaseBehaviour::ReleaseMembers();
}

void BuildPreloadScene(engine::Scene& scene, int workerThreads) {
    engine::Scene::BuildScope scope(scene);
    auto* preload = scene.CreateObject("Preload")->AddComponent<Preload>();
    preload->StartPainting(workerThreads);
    GUILoading* loading = GUILoading::Create(scene, Preload::kSortingOrder);
    loading->Show();
    preload->m_LoadingScreen = &loading->sceneObject();
}

}  // namespace Quarn
