// RunServices are the outside services of one run of the game, set up before the scene and
// taken down after it: the settings from the file the options name, the services built from
// them (connected to the network only where the settings say), and the crash handler that
// leaves a report if the run dies of a fatal signal. At start it logs a crash report an
// earlier run left behind.
//
// The app owns one for the run, created once the preference store is installed (the install
// id lives there); it installs the settings and services process-wide and puts the previous
// ones back when it ends. With demo ads it also owns the local demo ad network and installs
// it for the game scene; without, no ad service exists and the game plays ad-free.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/platform/CrashHandler.h"
#include "engine/platform/UrlOpener.h"
#include "game/ads/demo/DemoAdNetwork.h"
#include "game/app/CommandLine.h"
#include "game/services/GameSettings.h"
#include "game/services/PlatformServices.h"

namespace Quarn {

// The settings of --settings, else the shipped ones.
SettingsResult LoadRunSettings(const AppOptions& options);

class RunServices {
public:
    // `urlOpener` (borrowed, outliving this) opens pages; null: pages are only logged.
    // `demoAdsSeed`: the demo ad network with that seed for its fills; none: no ad network.
    RunServices(GameSettings settings, const std::filesystem::path& dataDir, engine::UrlOpener* urlOpener,
                std::optional<uint64_t> demoAdsSeed = std::nullopt);
    ~RunServices();
    RunServices(const RunServices&) = delete;
    RunServices& operator=(const RunServices&) = delete;

private:
    engine::CrashHandler crashHandler_;
    GameSettings previousSettings_;
    std::unique_ptr<IPlatformServices> previousServices_;
    std::unique_ptr<Vantor::Ads::DemoAdNetwork> demoAds_;
    Vantor::Ads::DemoAdNetwork* previousDemoAds_ = nullptr;
};

}  // namespace Quarn
