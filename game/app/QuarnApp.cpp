#include "game/app/QuarnApp.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/desktop/SdlClipboard.h"
#include "engine/desktop/SdlPlatform.h"
#include "engine/desktop/SdlRenderBackend.h"
#include "engine/desktop/SdlUrlOpener.h"
#include "engine/desktop/SqlitePreferenceStore.h"
#include "engine/input/Haptics.h"
#include "engine/io/BackgroundWorker.h"
#include "engine/platform/FileSharer.h"
#include "engine/platform/FrameDriver.h"
#include "engine/prefs/CrashLog.h"
#include "engine/prefs/OverlayPreferenceStore.h"
#include "engine/render/RedrawFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "game/app/RunServices.h"
#include "game/app/Script.h"
#include "game/app/ScriptRunner.h"
#include "game/app/StateDump.h"
#include "game/foundation/AppVersion.h"
#include "game/foundation/Consts.h"
#include "game/foundation/Logger.h"
#include "game/foundation/PlayerSettings.h"
#include "game/foundation/PrefsUtils.h"
#include "game/scene/Preload.h"
#include "game/scene/Scenes.h"

namespace fs = std::filesystem;

namespace Quarn {

namespace {

// The handler does nothing but set this flag, because little else is allowed inside a signal
// handler; the loops test it between frames.
volatile std::sig_atomic_t g_stopRequested = 0;
void OnStopSignal(int) { g_stopRequested = 1; }

// Taken while the program is loaded, before main: the start the first-frame figure counts from.
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();

std::string MsSinceStart() { return engine::FrameDriver::MsSince(g_processStart); }

// Installs and removes the process-wide hooks the run uses, in one place.
struct RunHooks {
    RunHooks(engine::CrashLog& crashLog, engine::PreferenceStore& store) {
        Logger::SetCrashLog(&crashLog);
        PrefsUtils::SetStore(&store);
        // A stop request left from an earlier run in this process must not end this one.
        g_stopRequested = 0;
        std::signal(SIGINT, OnStopSignal);
        std::signal(SIGTERM, OnStopSignal);
    }
    // Runs while the crash log and the store still exist, so that neither global pointer is left
    // dangling.
    ~RunHooks() {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        PrefsUtils::SetStore(nullptr);
        Logger::SetCrashLog(nullptr);
    }
};

// What a player's quit does, in order.
void CloseLikeAPlayer(engine::Scene& scene, bool focused) {
    if (focused) scene.Focus(false);
    scene.Quit();
    PrefsUtils::Save();
    scene.Shutdown();
    // Keeps what the scene wrote while shutting down. The Save before Shutdown has already stored
    // the quit itself, should the teardown fail.
    PrefsUtils::Save();
}

bool WriteScreenshot(engine::Renderer& renderer, engine::Scene& scene, const std::string& path) {
    // Headless steps after the first draw nothing, so the current state has to be drawn before it
    // can be captured.
    renderer.Render(scene);
    if (renderer.Screenshot(path)) return true;
    Logger::e("Could not write the screenshot " + path);
    return false;
}

bool WriteState(engine::Scene& scene, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << DumpState(scene).dump(2) << "\n";
    // A failed open leaves the stream in a failed state through the writes, so this test covers it
    // too.
    if (out) return true;
    Logger::e("Could not write the state document " + path);
    return false;
}

// Exit status 2 with a message naming the script and line, as for a bad flag.
int ScriptError(const std::string& message) {
    std::fprintf(stderr, "quarn: %s\n", message.c_str());
    return 2;
}

// A headless frame: no events, the fixed clock, and services waited for.
struct HeadlessHost final : engine::FrameHost {
    bool PumpEvents(engine::Scene&) override { return true; }
    void PumpServices(engine::Scene&) override {
        Services().WaitForAnswers();  // the fixed clock must not outrun the network
        Services().Pump();
    }
    float FrameDelta() override { return engine::Time::kFixedStep; }
};

// A window's frame: its events and size, the measured clock, and pacing after the present.
struct WindowHost final : engine::FrameHost {
    WindowHost(engine::SdlPlatform& platform, engine::SdlRenderBackend& backend, engine::RedrawFilter& redraw)
        : platform(platform), backend(backend), redraw(redraw) {}
    bool PumpEvents(engine::Scene& scene) override {
        if (!platform.PumpEvents(scene)) return false;
        platform.SyncScreen(scene, backend.outputWidth(), backend.outputHeight());
        // The desktop can vibrate while a pad that rumbles is connected: haptics default on then.
        if (const bool rumble = platform.hasRumble(); rumble != PlayerSettings::deviceDefaults().haptics) {
            auto defaults = PlayerSettings::deviceDefaults();
            defaults.haptics = rumble;
            PlayerSettings::SetDeviceDefaults(defaults);
        }
        return true;
    }
    void PumpServices(engine::Scene&) override { Services().Pump(); }
    float FrameDelta() override { return platform.FrameDelta(); }
    void BeforeRender(engine::Scene&) override {
        if (platform.TakeRedrawRequest()) redraw.Invalidate();
    }
    void EndFrame(engine::Scene& scene) override { platform.PaceFrame(scene.time().targetFrameRate()); }

    engine::SdlPlatform& platform;
    engine::SdlRenderBackend& backend;
    engine::RedrawFilter& redraw;
};

int RunHeadless(const AppOptions& options, const std::vector<ScriptCommand>& commands, engine::Scene& scene) {
    auto backend = engine::SdlRenderBackend::CreateHeadless(options.width, options.height);
    if (!backend) return 1;
    engine::Renderer renderer(*backend);
    scene.screen().Resize(options.width, options.height);
    StartGame(scene, options.sceneOptions());
    engine::Log::Info("Game running (headless)");
    HeadlessHost frameHost;
    engine::FrameDriver driver(scene, frameHost, renderer,
                               {.drawEveryFrame = false, .present = nullptr, .startedAt = g_processStart});
    auto step = [&] { driver.Step(); };
    int status = 0;
    if (options.script.empty()) {
        int frames = options.frames >= 0 ? options.frames : 60;
        for (int i = 0; i < frames && !g_stopRequested && !scene.quitRequested(); ++i) step();
    } else {
        ScriptHost host;
        host.step = step;
        host.screenshot = [&](const std::string& path) { return WriteScreenshot(renderer, scene, path); };
        host.dump = [&](const std::string& path) { return WriteState(scene, path); };
        host.isPlaying = [&] { return IsPlaying(scene); };
        host.resize = [&](int width, int height) {
            backend->ResizeHeadless(width, height);
            scene.screen().Resize(backend->outputWidth(), backend->outputHeight());
        };
        host.stopRequested = &g_stopRequested;
        ScriptOutcome outcome = RunScript(scene, commands, host, options.script);
        if (outcome.status != 0) {
            std::fprintf(stderr, "quarn: %s\n", outcome.message.c_str());
            status = outcome.status;
        }
        // Frames after the script only when asked for.
        for (int i = 0; i < options.frames && !g_stopRequested && !scene.quitRequested(); ++i) step();
    }
    if (!options.screenshot.empty() && !WriteScreenshot(renderer, scene, options.screenshot) && status == 0) status = 1;
    if (!options.dumpState.empty() && !WriteState(scene, options.dumpState) && status == 0) status = 1;
    CloseLikeAPlayer(scene, true);
    return status;
}

int RunWindowed(const AppOptions& options, engine::Scene& scene) {
    engine::SdlPlatform platform;
    if (!platform.Open({"Quarn Blocks", options.width, options.height, kAppId})) return 1;
    const std::string windowAt = MsSinceStart();
    auto backend = engine::SdlRenderBackend::CreateForWindow(platform.window());
    if (!backend) return 1;
    const std::string rendererAt = MsSinceStart();
    // A still screen is not drawn again: the window keeps its last picture.
    engine::RedrawFilter redraw(*backend);
    engine::Renderer renderer(redraw);
    platform.SyncScreen(scene, backend->outputWidth(), backend->outputHeight());
    scene.haptics().SetBackend(&platform);  // a pad's rumble
    engine::Log::Info("Window open: " + std::to_string(backend->outputWidth()) + "x" +
                      std::to_string(backend->outputHeight()) + " pixels, " + backend->driverName() +
                      " renderer (window " + windowAt + " ms, renderer " + rendererAt + " ms after start)");
    StartGame(scene, options.sceneOptions());
    engine::Log::Info("Game running " + MsSinceStart() + " ms after start");
    WindowHost host(platform, *backend, redraw);
    engine::FrameDriver driver(scene, host, renderer,
                               {.drawEveryFrame = true, .present = &redraw, .startedAt = g_processStart});
    while (!g_stopRequested && !scene.quitRequested() && driver.Step()) {
    }
    engine::Log::Info("Unchanged frames not drawn again: " + std::to_string(redraw.skippedFrames()));
    CloseLikeAPlayer(scene, true);
    scene.haptics().SetBackend(nullptr);  // the platform goes before the scene
    return 0;
}

// The replay a run watches, read and checked; an error names the fault.
std::string LoadReplay(const std::string& path, std::optional<ReplayDocument>& out) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return "it is a folder";
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot be read";
    // One byte more than a replay may hold, so that an oversize one is named as such.
    std::string text(ReplayDocument::kMaxBytes + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(in.gcount()));
    ReplayRead read = ReadReplay(text);
    if (!read.document) return read.error;
    if (!DailyChallenge::DayOfId(read.document->challenge)) return "bad form: no day in " + read.document->challenge;
    out = std::move(read.document);
    return "";
}

}  // namespace

int RunApp(const AppOptions& given) {
    AppOptions options = given;
    if (!options.replay.empty()) {
        const std::string error = LoadReplay(options.replay, options.replayDocument);
        if (!error.empty()) {
            std::fprintf(stderr, "quarn: --replay %s: %s\n", ShortForMessage(options.replay).c_str(), error.c_str());
            return 2;
        }
    }
    // A bad script stops the run before anything is touched.
    std::vector<ScriptCommand> commands;
    if (!options.script.empty()) {
        ScriptParseResult parsed = LoadScript(options.script);
        if (!parsed.ok()) return ScriptError(parsed.error);
        commands = std::move(parsed.commands);
    }
    SettingsResult settings = LoadRunSettings(options);
    if (!settings.ok()) {
        std::fprintf(stderr, "quarn: bad settings: %s\n", settings.error.c_str());
        return 2;
    }
    fs::path dataDir = ResolveDataDir(options);
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        engine::Log::Error("Cannot create the data directory " + dataDir.string() + ": " + ec.message());
        return 1;
    }
    // The art is painted (or loaded from the last run's copy) on workers while the rest is set up.
    StartPaintingAhead(engine::WorkerPool::DefaultThreadCount(), KeptArtFolder(dataDir));
    engine::BackgroundWorker logWriter;  // the crash log's lines are written off the main thread
    engine::CrashLog crashLog(dataDir, engine::CrashLog::kDefaultMaxBytes, &logWriter);
    engine::SqlitePreferenceStore stored(dataDir / "prefs.db");
    // Watching a replay reads the player's store and changes none of it: the saved match, the
    // daily's results and streaks stay as they were. A watcher needs no tutorial first.
    std::optional<engine::OverlayPreferenceStore> watching;
    if (options.replayDocument) {
        watching.emplace(stored);
        watching->SetInt(Consts::PREFS_SHOWN_TUTORIAL, 1);
        // Today's challenge, offered when the replay ends, is the player's own.
        options.leaveWatching = [&stored] {
            PrefsUtils::SetStore(&stored);
            engine::Log::Info("[Replay] watching over: the player's own store is back");
        };
    }
    engine::PreferenceStore& store = watching ? static_cast<engine::PreferenceStore&>(*watching) : stored;
    RunHooks hooks(crashLog, store);
    for (const PrefArg& pref : options.prefs) {
        switch (pref.type) {
            case PrefArg::Type::Int:
                store.SetInt(pref.key, pref.intValue);
                break;
            case PrefArg::Type::Float:
                store.SetFloat(pref.key, pref.floatValue);
                break;
            case PrefArg::Type::Text:
                store.SetString(pref.key, pref.text);
                break;
        }
    }
    // Pages open in the browser of a windowed run; a headless one only logs them.
    engine::SdlUrlOpener urlOpener;
    std::optional<uint64_t> demoAdsSeed;
    if (options.demoAds()) demoAdsSeed = options.seed.value_or(engine::Random::ClockSeed());
    RunServices services(std::move(settings.settings), dataDir, options.headless ? nullptr : &urlOpener, demoAdsSeed);

    std::unique_ptr<engine::AudioBackend> audio;
    if (options.headless) {
        audio = std::make_unique<engine::SilentAudioBackend>();
    } else {
        audio = engine::OpenAlAudioBackend::CreateBest();
    }
    // Share cards go to the pictures folder; a window's run also puts their text on the clipboard.
    engine::FileSharer sharer(engine::FileSharer::FolderFromEnvironment(),
                              options.headless ? engine::FileSharer::CopyText{} : engine::SdlCopyText);
    int status;
    {
        engine::Scene scene(engine::SceneServices{audio.get(), nullptr, &store, options.seed, &sharer});
        status = options.headless ? RunHeadless(options, commands, scene) : RunWindowed(options, scene);
    }
    engine::SdlPlatform::Shutdown();
    return status;
}

}  // namespace Quarn
