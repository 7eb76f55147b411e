/*
 * Puts the settings, outside services and demo ad network of one run in force for the whole
 * process, and restores the previous ones when the run ends. The constructor installs the settings
 * first, because the services and the ads are built from them; the destructor goes the other way
 * round.
 */
#include "game/app/RunServices.h"

#include <utility>

#include "engine/net/HttpClient.h"
#include "game/app/DesktopServices.h"
#include "game/foundation/Logger.h"
#include "game/foundation/PrefsUtils.h"
#include "game/services/ConnectedServices.h"
#include "game/services/InstallId.h"

namespace Quarn {

namespace {

void AnnounceWaitingCrashReport(const std::filesystem::path& dataDir) {
    auto report = engine::CrashHandler::TakeWaitingReport(dataDir);
    if (!report) return;
    Logger::w("The last run crashed (" + (report->signal.empty() ? std::string("unknown signal") : report->signal) +
              "); its crash report is waiting in " + report->path.string());
}

std::unique_ptr<ConnectedServices> MakeServices(const GameSettings& settings, const std::filesystem::path& dataDir,
                                                engine::UrlOpener* urlOpener) {
    ConnectedServices::Setup setup;
    setup.settings = settings;
    setup.dataDir = dataDir;
    setup.installId = InstallId::GetOrCreate();
    PrefsUtils::Save();  // made once: a crash before the first save must not make another
    // Without an opener, as in a headless run, base stays unset and no page is opened through the
    // system.
    if (urlOpener) setup.base = std::make_unique<DesktopServices>(*urlOpener);
    if (ConnectedServices::NeedsNetwork(settings)) setup.http = engine::CreatePlatformHttpClient();
    return std::make_unique<ConnectedServices>(std::move(setup));
}

}  // namespace

SettingsResult LoadRunSettings(const AppOptions& options) {
    return LoadSettingsFile(options.settings.empty() ? ShippedSettingsFile() : std::filesystem::path(options.settings));
}

RunServices::RunServices(GameSettings settings, const std::filesystem::path& dataDir, engine::UrlOpener* urlOpener,
                         std::optional<uint64_t> demoAdsSeed)
    : crashHandler_(dataDir) {
    AnnounceWaitingCrashReport(dataDir);
    Logger::d("Settings: " + settings.file);
    // The argument is moved from here, so the file name is logged before this and the later steps
    // read CurrentSettings().
    previousSettings_ = InstallSettings(std::move(settings));
    previousServices_ = InstallServices(MakeServices(CurrentSettings(), dataDir, urlOpener));
    if (demoAdsSeed) {
        demoAds_ = std::make_unique<Vantor::Ads::DemoAdNetwork>(
            Vantor::Ads::DemoAdSettings::FromAdsJson(CurrentSettings().ads), *demoAdsSeed);
        Logger::d("Ads: the local demo network");
    } else {
        Logger::d("Ads: none");
    }
    // Without a seed this installs null, so a network from outside does not stay in force during
    // the run.
    previousDemoAds_ = Vantor::Ads::DemoAdNetwork::Install(demoAds_.get());
}

RunServices::~RunServices() {
    // Must come before the reset, or the installed pointer would refer to a destroyed network.
    Vantor::Ads::DemoAdNetwork::Install(previousDemoAds_);
    demoAds_.reset();
    // The services go first: their last events and queued uploads are written as they end.
    InstallServices(std::move(previousServices_));
    // Comes last, so the services still find their own settings in force while they end.
    InstallSettings(std::move(previousSettings_));
}

}  // namespace Quarn
