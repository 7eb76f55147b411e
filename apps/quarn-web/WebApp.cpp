#include "apps/quarn-web/WebApp.h"

#include <emscripten/emscripten.h>

#include <filesystem>
#include <utility>

#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Haptics.h"
#include "engine/platform/WorkerPool.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/ads/AdManager.h"
#include "game/app/CommandLine.h"
#include "game/app/StateDump.h"
#include "game/foundation/Consts.h"
#include "game/foundation/Logger.h"
#include "game/foundation/PlayerSettings.h"
#include "game/foundation/PrefsUtils.h"
#include "game/rules/DailyChallenge.h"
#include "game/rules/ReplayLink.h"
#include "game/scene/Preload.h"
#include "game/scene/Scenes.h"
#include "game/services/PlatformServices.h"

namespace fs = std::filesystem;

namespace Quarn {

namespace {

// The page copies the new file system out to IndexedDB (and keeps the document for a reload
// that comes before that copy is done).
// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(void, PersistPreferences, (const char* document), {
    if (Module['quarnPersist']) Module['quarnPersist'](UTF8ToString(document));
});
// clang-format on

// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(void, MarkFirstFrame, (), {
    if (Module['quarnFirstFrame']) Module['quarnFirstFrame']();
});
// clang-format on

// The page counts the WebGL contexts given back, for automation.
// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(void, NoteContextRestored, (int restores), {
    if (Module['quarnContextRestored']) Module['quarnContextRestored'](restores);
});
// clang-format on

// A player's quit leaves the page the way the back navigation would.
// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(void, LeavePage, (), {
    if (Module['quarnLeave']) Module['quarnLeave']();
});
// clang-format on

// The page address's "date" parameter (?date=YYYY-MM-DD), the browser's --date for tests: the
// first one, copied only when it has the exact form; "" when absent, "bad" when malformed.
// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(void, ReadDateParameter, (char* out, int outSize), {
    let value = "";
    try {
        const given = new URLSearchParams(location.search).get('date');
        if (given !== null) value = /^[0-9]{4}-[0-9]{2}-[0-9]{2}$/.test(given) ? given : 'bad';
    } catch (e) {
        value = 'bad';
    }
    stringToUTF8(value, out, outSize);
});
// clang-format on

// Whether the browser asks pages for less motion (the system's accessibility setting).
// clang-format off
EM_JS(int, BrowserAsksReducedMotion, (), {
    try {
        return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// The browser's wish is the reduced-motion switch's default; a player's own choice wins.
void TellReducedMotionDefault() {
    PlayerSettings::DeviceDefaults defaults = PlayerSettings::deviceDefaults();
    defaults.reducedMotion = BrowserAsksReducedMotion() != 0;
    PlayerSettings::SetDeviceDefaults(defaults);
    if (defaults.reducedMotion) engine::Log::Info("The browser asks for reduced motion");
}

// Today for the daily challenge from the page's address, if it names a real day.
std::optional<CalendarDay> DateFromPage() {
    char text[16] = {};
    ReadDateParameter(text, int(sizeof text));
    const std::string given = text;
    if (given.empty()) return std::nullopt;
    std::optional<CalendarDay> day = DailyChallenge::ParseDate(given);
    if (!day)
        engine::Log::Error("Bad day in the page's date parameter (YYYY-MM-DD); the clock's day is used");
    else
        engine::Log::Info("Daily challenge day from the page: " + given);
    return day;
}

}  // namespace

WebApp::WebApp() {
    const fs::path dataDir = kDataDir;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    // No threads here: the art is painted a slice per frame behind the loading screen. No kept
    // art either: the page's packed files get new times on every load, so a kept copy would
    // never match them, and IndexedDB would take megabytes it could not use.
    StartPaintingAhead(engine::WorkerPool::DefaultThreadCount(), {});
    crashLog_ = std::make_unique<engine::CrashLog>(dataDir, engine::CrashLog::kDefaultMaxBytes, &logWriter_);
    store_ = std::make_unique<engine::JsonFilePreferenceStore>(
        dataDir / "prefs.json", [](const std::string& document) { PersistPreferences(document.c_str()); });
    // A replay link ("#replay=..."): anyone's typing, bounded and checked by its unpacking.
    const std::string hash = engine::WebPlatform::LocationHash(ReplayLink::kMaxFragmentChars + 1);
    if (hash == kDailyFragment) {
        // "#daily": a link straight to today's challenge, followed once.
        openDaily_ = true;
        engine::WebPlatform::ClearLocationHash();
    } else if (hash.starts_with("#" + std::string(ReplayLink::kPrefix))) {
        ReplayLink::Unpacked link = ReplayLink::Unpack(hash);
        if (link.replay) {
            watched_ = std::move(link.replay);
            watchStore_ = std::make_unique<engine::OverlayPreferenceStore>(*store_);
            watchStore_->SetInt(Consts::PREFS_SHOWN_TUTORIAL, 1);  // a watcher needs no tutorial first
            engine::Log::Info("[Replay] watching the link's " + watched_->challenge);
        } else {
            engine::Log::Error("[Replay] the link's replay is refused: " + link.error);
        }
    }
    Logger::SetCrashLog(crashLog_.get());
    PrefsUtils::SetStore(&activeStore());
}

WebApp::~WebApp() {
    driver_.reset();
    renderer_.reset();
    redraw_.reset();
    backend_.reset();
    scene_.reset();
    audio_.reset();
    h5Ads_.reset();
    if (fallbackAds_ && Vantor::Ads::DemoAdNetwork::Installed() == fallbackAds_.get())
        Vantor::Ads::DemoAdNetwork::Install(nullptr);
    fallbackAds_.reset();
    services_.reset();
    PrefsUtils::SetStore(nullptr);
    Logger::SetCrashLog(nullptr);
}

bool WebApp::Start() {
    AppOptions options;
    options.canQuit = false;  // a page cannot close its tab
    options.date = DateFromPage();
    options.replayDocument = watched_;
    options.openDaily = openDaily_;
    if (watched_) {
        // Today's challenge, offered when the replay ends, is the player's own; a reload then
        // starts the page afresh instead of watching again.
        options.leaveWatching = [this] {
            PrefsUtils::SetStore(store_.get());
            engine::WebPlatform::ClearLocationHash();
            engine::Log::Info("[Replay] watching over: the player's own store is back");
        };
    }
    SettingsResult settings = LoadRunSettings(options);
    if (!settings.ok()) {
        engine::Log::Error("Bad settings: " + settings.error);
        return false;
    }
    StartAds(std::move(settings.settings));
    audio_ = engine::OpenAlAudioBackend::CreateBest();
    scene_ = std::make_unique<engine::Scene>(
        engine::SceneServices{audio_.get(), nullptr, &activeStore(), std::nullopt, &sharer_});
    backend_ = engine::WebGlRenderBackend::Create(platform_.canvasSelector());
    if (!backend_) return false;
    redraw_ = std::make_unique<engine::RedrawFilter>(*backend_);
    renderer_ = std::make_unique<engine::Renderer>(*redraw_);
    platform_.Attach(*scene_);
    platform_.FitCanvas(*scene_);
    scene_->haptics().SetBackend(&platform_);
    {
        auto defaults = PlayerSettings::deviceDefaults();
        defaults.haptics = platform_.canVibrate();
        PlayerSettings::SetDeviceDefaults(defaults);
    }
    engine::Log::Info("Canvas: " + std::to_string(backend_->outputWidth()) + "x" +
                      std::to_string(backend_->outputHeight()) + " pixels, " + backend_->driverName());
    driver_ = std::make_unique<engine::FrameDriver>(
        *scene_, static_cast<engine::FrameHost&>(*this), *renderer_,
        engine::FrameDriver::Options{.drawEveryFrame = true, .present = redraw_.get()});
    TellReducedMotionDefault();
    StartGame(*scene_, options.sceneOptions());
    engine::Log::Info("Game running");
    return true;
}

bool WebApp::Frame() {
    if (quit_) return false;
    driver_->Step();
    return !quit_;
}

bool WebApp::PumpEvents(engine::Scene& scene) {
    platform_.PumpEvents(scene);
    if (platform_.FitCanvas(scene)) redraw_->Invalidate();
    if (backend_->TakeRestored()) {
        redraw_->Invalidate();  // the restored canvas is blank: the whole picture again
        NoteContextRestored(backend_->restoreCount());
    }
    return true;
}

void WebApp::PumpServices(engine::Scene& scene) {
    Services().Pump();
    if (WebH5AdBridge::TakeScriptFailed()) AdScriptFailed();
    if (h5Ads_) {
        h5Ads_->Pump();
        h5Ads_->HoldGame(scene.time());
    }
}

float WebApp::FrameDelta() { return platform_.FrameDelta(); }

void WebApp::OnFirstFrame() { MarkFirstFrame(); }

void WebApp::EndFrame(engine::Scene& scene) {
    if (scene.quitRequested()) Quit();
}

void WebApp::StartAds(GameSettings settings) {
    const bool adScript = WebH5AdBridge::PageHasAdScript(Vantor::Ads::H5AdSettings::FromAdsJson(settings.ads));
    std::optional<uint64_t> demoAdsSeed;
    if (!adScript) demoAdsSeed = engine::Random::ClockSeed();
    services_ = std::make_unique<RunServices>(std::move(settings), fs::path(kDataDir), &urlOpener_, demoAdsSeed);
    if (!adScript) return;
    h5Ads_ = std::make_unique<Vantor::Ads::H5AdsService>(h5Bridge_);
    Vantor::Ads::H5AdsService::Install(h5Ads_.get());
    Logger::d("Ads: the page's ad script (H5 Games Ads) serves instead");
}

void WebApp::AdScriptFailed() {
    if (!h5Ads_) return;
    if (Vantor::Ads::AdManager::s_InstanceExists()) {
        h5Ads_->ScriptFailed();
        return;
    }
    Vantor::Ads::H5AdsService::Install(nullptr);
    h5Ads_.reset();
    fallbackAds_ = std::make_unique<Vantor::Ads::DemoAdNetwork>(
        Vantor::Ads::DemoAdSettings::FromAdsJson(CurrentSettings().ads), engine::Random::ClockSeed());
    Vantor::Ads::DemoAdNetwork::Install(fallbackAds_.get());
    Logger::d("Ads: the ad script did not load; the local demo network serves instead");
}

void WebApp::Quit() {
    quit_ = true;
    // What a player's quit does, in order.
    scene_->Focus(false);
    scene_->Quit();
    PrefsUtils::Save();
    LeavePage();
}

std::string WebApp::StateDocument() { return scene_ ? DumpState(*scene_).dump() : "null"; }

engine::Vec2 WebApp::WorldToCanvas(engine::Vec2 world) {
    engine::Camera* camera = scene_ ? scene_->mainCamera() : nullptr;
    if (!camera) return {};
    const engine::Vec2 screen = camera->WorldToScreenPoint({world.x, world.y, 0}).xy();
    return {screen.x, float(scene_->screen().height) - screen.y};
}

}  // namespace Quarn
