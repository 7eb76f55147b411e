// RemoteFetchWorld is one launch of the game's remote-configuration fetch against real
// services: ConnectedServices with a real HTTP client, installed for the launch, and a scene
// holding the RemoteConfigure that fetches. Launches made one after another on the same data
// directory and preference store behave like relaunches of the game.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/desktop/CurlHttpClient.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/scene/Scene.h"
#include "game/foundation/PrefsUtils.h"
#include "game/services/ConnectedServices.h"
#include "game/services/RemoteConfigure.h"

namespace testing_support {

class RemoteFetchWorld {
public:
    RemoteFetchWorld(engine::MemoryPreferenceStore& store, const std::filesystem::path& dataDir,
                     Quarn::RemoteConfigSettings remote,
                     std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) {
        Quarn::PrefsUtils::SetStore(&store);
        sink_ = engine::Log::AddSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
        engine::Log::SetEcho(false);
        Quarn::ConnectedServices::Setup setup;
        setup.settings.remoteConfig = std::move(remote);
        setup.dataDir = dataDir;
        setup.http = std::make_unique<engine::CurlHttpClient>(engine::CurlHttpClient::Options{.timeout = timeout});
        auto services = std::make_unique<Quarn::ConnectedServices>(std::move(setup));
        this->services = services.get();
        previous_ = Quarn::InstallServices(std::move(services));
        remote_ = scene.CreateObject("RemoteConfigure")->AddComponent<Quarn::RemoteConfigure>();
    }
    ~RemoteFetchWorld() {
        scene.Shutdown();
        Quarn::InstallServices(std::move(previous_));
        engine::Log::SetEcho(true);
        engine::Log::RemoveSink(sink_);
        Quarn::PrefsUtils::SetStore(nullptr);
    }
    RemoteFetchWorld(const RemoteFetchWorld&) = delete;
    RemoteFetchWorld& operator=(const RemoteFetchWorld&) = delete;

    Quarn::RemoteConfigure& remote() { return *remote_; }

    // FetchData, then frames (each pumping the services first, as the app does) until the
    // answer has been handled; false when it was not within the limit.
    bool Fetch() {
        remote_->FetchData();
        return Await();
    }
    // Frames until the fetch asked for has been handled.
    bool Await() {
        return PumpUntil(
            [&] {
                Quarn::Services().Pump();
                scene.Step(engine::Time::kFixedStep);
            },
            [&] { return remote_->hasFetched(); });
    }

    int LogIndex(const std::string& text, int from = 0) const {
        for (size_t i = size_t(from); i < log.size(); ++i)
            if (log[i].find(text) != std::string::npos) return int(i);
        return -1;
    }
    // Whether the lines appear in this order (each after the one before it).
    bool LoggedInOrder(const std::vector<std::string>& lines) const {
        int at = -1;
        for (const std::string& line : lines) {
            at = LogIndex(line, at + 1);
            if (at < 0) return false;
        }
        return true;
    }

    engine::Scene scene;
    Quarn::ConnectedServices* services = nullptr;
    std::vector<std::string> log;

private:
    std::unique_ptr<Quarn::IPlatformServices> previous_;
    Quarn::RemoteConfigure* remote_ = nullptr;
    int sink_ = 0;
};

}  // namespace testing_support
