/*
 * Painting starts in a function-level static before any scene exists, and StartPainting moves that
 * work into the Preload behaviour. Update then polls PaintingDone and calls HandOver once, which
 * collects the results, drops the workers and asks for the game scene. Both the behaviour and the
 * loading screen are marked to survive that load, because the next Update is what destroys them.
 */
#include "game/scene/Preload.h"

#include <string>

#include "engine/render/Font.h"
#include "engine/render/SpriteCache.h"
#include "engine/scene/Scene.h"
#include "game/art/ArtBook.h"
#include "game/foundation/Logger.h"
#include "game/foundation/PlayerSettings.h"
#include "game/scene/GamePlayScene.h"
#include "game/screens/GUIHighscore.h"
#include "game/screens/GUILoading.h"
#include "game/sound/SoundBook.h"

namespace Quarn {

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The painting started before any scene, until the preload scene takes it over.
struct EarlyPainting {
    std::unique_ptr<engine::WorkerPool> workers;
    std::shared_ptr<const engine::SpriteCache> keptArt;
    std::shared_ptr<engine::WorkerPool::Task<bool>> sounds;
    std::chrono::steady_clock::time_point started;
};
// A function static is built on the first call, so it does not depend on the order in which other
// statics are set up.
EarlyPainting& Early() {
    static EarlyPainting early;
    return early;
}

}  // namespace

std::filesystem::path KeptArtFolder(const std::filesystem::path& dataDir) { return dataDir / "art-cache"; }

void StartPaintingAhead(int workerThreads, const std::filesystem::path& keptArt) {
    EarlyPainting& early = Early();
    // Workers present mean painting is already under way. Once StartPainting has moved them out,
    // this test no longer stops a new start.
    if (early.workers) return;
    early.started = std::chrono::steady_clock::now();
    // Loaded here, on the main thread, so a missing font is logged from here.
    engine::Font::Default(engine::FontWeight::Bold);
    if (!keptArt.empty()) {
        // Kept art is good for this very program, these fonts and this cell size only.
        const std::string fonts = engine::Font::DefaultDirectory();
        const uint64_t key = engine::SpriteCache::KeyFor(
            {"/proc/self/exe", fonts + "/DejaVuSans.ttf", fonts + "/DejaVuSans-Bold.ttf"}, ArtBook::kCellPixels);
        early.keptArt = std::make_shared<const engine::SpriteCache>(keptArt, key);
    }
    early.workers = std::make_unique<engine::WorkerPool>(workerThreads);
    ArtBook::Shared().PaintAhead(*early.workers, GUIHighscore::kTitle, early.keptArt);
    // Touching the shared book makes it on a worker; the returned true only marks the task as
    // finished.
    early.sounds = early.workers->Submit<bool>([] {
        SoundBook::Shared();
        return true;
    });
}

void Preload::StartPainting(int workerThreads) {
    // Does nothing if the app began earlier. If it starts the work here, no folder is passed, so
    // no art is kept.
    StartPaintingAhead(workerThreads);
    EarlyPainting& early = Early();
    m_Workers = std::move(early.workers);
    m_KeptArt = std::move(early.keptArt);
    m_Sounds = std::move(early.sounds);
    m_PaintingStarted = early.started;
    // The player's switches are readable from here on: glyphs for a player who shows them.
    if (m_Workers && PlayerSettings::Patterns()) ArtBook::Shared().PaintPatternsAhead(*m_Workers, m_KeptArt);
}

void Preload::Update() {
    // This runs on the first Update after HandOver, so it relies on both objects having outlived
    // the load.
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

// With worker threads this is true at once, and the waiting happens in HandOver. Without them,
// each call paints for about 12 ms.
bool Preload::PaintingDone() {
    if (!m_Workers || m_Workers->threadCount() > 0) return true;  // HandOver waits for the workers
    const ArtBook& art = ArtBook::Shared();
    const auto sliceStart = std::chrono::steady_clock::now();
    // The clock is read between pieces, so one long piece can overrun the slice. The sounds get
    // their turn only when no art is left to paint.
    while (MillisecondsSince(sliceStart) < kSliceSeconds * 1000.0) {
        if (art.PaintOneAhead()) continue;
        if (m_Sounds && !m_Sounds->Ready()) m_Workers->RunOne();
        break;
    }
    return art.PaintedAhead() && (!m_Sounds || m_Sounds->Ready());
}

void Preload::HandOver() {
    if (m_Workers) {
        // Both this and Take must come before the workers are dropped below, since the tasks run
        // on them.
        ArtBook::Shared().FinishPaintingAhead();
        m_Sounds->Take();
        Logger::d("[Preload] Art and sounds made in " + std::to_string(int(MillisecondsSince(m_PaintingStarted))) +
                  " ms on " + std::to_string(m_Workers->threadCount()) + " worker threads");
        if (m_KeptArt) {
            const engine::SpriteCache::Counts n = m_KeptArt->counts();
            auto count = [](int v) { return std::to_string(v); };
            Logger::d("[Preload] Kept art: " + count(n.loaded) + " loaded, " + count(n.missing + n.stale + n.broken) +
                      " painted (" + count(n.stale) + " stale, " + count(n.broken) + " broken), " + count(n.stored) +
                      " kept, " + count(n.unwritable) + " could not be written");
        }
        m_Sounds.reset();
        m_Workers.reset();
        m_KeptArt.reset();
    }
    // Marked before the load is asked for, or the load would take this object and the loading
    // screen away with the old scene.
    scene().DontDestroyOnLoad(&sceneObject());
    if (m_LoadingScreen) scene().DontDestroyOnLoad(m_LoadingScreen);
    scene().LoadScene(kGamePlaySceneName);
    m_HandedOver = true;
}

void Preload::ReleaseMembers() {
    m_LoadingScreen = nullptr;
    m_Sounds.reset();
    m_Workers.reset();
    m_KeptArt.reset();
    BaseBehaviour::ReleaseMembers();
}

void BuildPreloadScene(engine::Scene& scene, int workerThreads) {
    engine::Scene::BuildScope scope(scene);
    auto* preload = scene.CreateObject("Preload")->AddComponent<Preload>();
    // Painting is started first, so that it is already running while the loading screen is built.
    preload->StartPainting(workerThreads);
    GUILoading* loading = GUILoading::Create(scene, Preload::kSortingOrder);
    loading->Show();
    preload->m_LoadingScreen = &loading->sceneObject();
}

}  // namespace Quarn
