// WebApp is the game as a browser page: the same set-up as the desktop run (settings, data
// directory, preference store, crash log, services, ads, audio, scene) over the browser's platform
// services, and the page's frame, which the browser calls once per display refresh: one step of the
// engine's FrameDriver, with the page's events, services and ads as its host. Player data
// lives in /data, the page's IndexedDB-backed folder; every flush of the store is copied out
// to IndexedDB by the page (web/pre.js).
//
// main() makes the one WebApp and keeps it for the page's life; the page's automation
// (window.quarn) reads the state document and the world-to-screen mapping through it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "apps/quarn-web/WebH5AdBridge.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Math.h"
#include "engine/io/BackgroundWorker.h"
#include "engine/platform/FrameDriver.h"
#include "engine/prefs/CrashLog.h"
#include "engine/prefs/JsonFilePreferenceStore.h"
#include "engine/prefs/OverlayPreferenceStore.h"
#include "engine/render/RedrawFilter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/web/WebGlRenderBackend.h"
#include "engine/web/WebPlatform.h"
#include "engine/web/WebSharer.h"
#include "engine/web/WebUrlOpener.h"
#include "game/ads/demo/DemoAdNetwork.h"
#include "game/ads/web/H5AdsService.h"
#include "game/app/RunServices.h"
#include "game/rules/Replay.h"

namespace Quarn {

class WebApp final : private engine::FrameHost {
public:
    static constexpr const char* kDataDir = "/data";

    WebApp();
    ~WebApp() override;
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    // False (with an error logged) when the page gave no WebGL.
    bool Start();
    // One frame: input, services, the scene's step, the picture. False once the game quit.
    bool Frame();

    // The state document, as --dump-state writes it.
    std::string StateDocument();
    // A world point in canvas pixels from the top left.
    engine::Vec2 WorldToCanvas(engine::Vec2 world);
    float cssPerPixel() const { return platform_.cssPerPixel(); }

private:
    // The page's part of a frame.
    bool PumpEvents(engine::Scene& scene) override;
    void PumpServices(engine::Scene& scene) override;
    float FrameDelta() override;
    void OnFirstFrame() override;
    void EndFrame(engine::Scene& scene) override;

    void Quit();
    // The page's ad script when it has one, else the demo network (made by the run's services).
    void StartAds(GameSettings settings);
    // The page's ad script did not load: before the game scene exists the demo network takes
    // its place; after, the H5 service stops waiting for the script.
    void AdScriptFailed();

    engine::BackgroundWorker logWriter_;
    std::unique_ptr<engine::CrashLog> crashLog_;
    std::unique_ptr<engine::JsonFilePreferenceStore> store_;
    // A page opened with a replay link watches it: the game plays on a store that keeps every
    // write in memory, so the player's own is never touched.
    std::optional<ReplayDocument> watched_;
    bool openDaily_ = false;  // the page was opened with kDailyFragment
    static constexpr const char* kDailyFragment = "#daily";
    std::unique_ptr<engine::OverlayPreferenceStore> watchStore_;
    engine::PreferenceStore& activeStore() {
        return watchStore_ ? static_cast<engine::PreferenceStore&>(*watchStore_) : *store_;
    }
    engine::WebUrlOpener urlOpener_;
    engine::WebSharer sharer_;
    std::unique_ptr<RunServices> services_;
    WebH5AdBridge h5Bridge_;
    std::unique_ptr<Vantor::Ads::H5AdsService> h5Ads_;
    std::unique_ptr<Vantor::Ads::DemoAdNetwork> fallbackAds_;
    std::unique_ptr<engine::AudioBackend> audio_;
    std::unique_ptr<engine::Scene> scene_;
    engine::WebPlatform platform_;
    std::unique_ptr<engine::WebGlRenderBackend> backend_;
    std::unique_ptr<engine::RedrawFilter> redraw_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<engine::FrameDriver> driver_;
    bool quit_ = false;
};

}  // namespace Quarn
