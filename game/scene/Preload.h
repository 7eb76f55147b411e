// Preload is the only behaviour of the scene a run starts in. It puts the loading screen up at
// once, has the art book and the sound book made on worker threads behind it, and then loads
// the "GamePlay" scene. With threads, the second frame waits for whatever painting is left, so
// every run hands over on the same frame; without them (a browser build) each frame paints a
// slice of the book on the main thread until it is done. The load is asked for from a frame,
// never from a creation hook, so it is queued to the end of that frame. The loading screen
// outlives the load by one frame: the new scene's first picture is drawn before its own
// loading screen (the same picture) is up, and this one covers it.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/platform/WorkerPool.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Scene;
class SceneObject;
class SpriteCache;
}  // namespace engine

namespace Quarn {

inline constexpr const char* kPreloadSceneName = "Preload";

class Preload : public BaseBehaviour {
public:
    // Above every canvas of the game scene, for the frame the two loading screens overlap.
    static constexpr int kSortingOrder = 1000;
    // Main-thread painting a frame may do when there are no worker threads.
    static constexpr double kSliceSeconds = 0.012;

    // Takes over the painting StartPaintingAhead began, or starts it; the builder calls it
    // before it builds the loading screen.
    void StartPainting(int workerThreads);
    void Update() override;

    engine::SceneObject* m_LoadingScreen = nullptr;  // the loading screen's canvas, kept with this

protected:
    void ReleaseMembers() override;

private:
    bool PaintingDone();
    void HandOver();

    std::unique_ptr<engine::WorkerPool> m_Workers;
    std::shared_ptr<engine::WorkerPool::Task<bool>> m_Sounds;
    std::chrono::steady_clock::time_point m_PaintingStarted;
    std::shared_ptr<const engine::SpriteCache> m_KeptArt;
    int m_Frames = 0;
    bool m_HandedOver = false;
};

// Starts making the art and sounds on worker threads now, before there is a scene (the app
// calls it first thing, so the painting runs while the window and the renderer are set up).
// With a `keptArt` folder, art painted by this same program and fonts in an earlier run is
// loaded from there, and what had to be painted is kept there. The preload scene takes the
// workers over; a second call does nothing.
void StartPaintingAhead(int workerThreads = engine::WorkerPool::DefaultThreadCount(),
                        const std::filesystem::path& keptArt = {});
// The art cache's folder in a data directory.
std::filesystem::path KeptArtFolder(const std::filesystem::path& dataDir);

// The preload scene: the loading screen and the object carrying Preload.
void BuildPreloadScene(engine::Scene& scene, int workerThreads = engine::WorkerPool::DefaultThreadCount());

}  // namespace Quarn
