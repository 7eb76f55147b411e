/*
 * Holds the one process-wide set of services and hands it out. Callers reach it through
 * Services(), which falls back to a local set while nothing is installed, and InstallServices()
 * swaps the set and gives the old one back.
 */
#include "game/services/PlatformServices.h"

#include "game/foundation/Logger.h"

namespace Quarn {

namespace {

std::unique_ptr<IPlatformServices>& Installed() {
    static std::unique_ptr<IPlatformServices> installed;
    return installed;
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, for instance one cast from an integer.
    return "UnavailableOther";
}

void LocalServices::OpenUrl(std::string_view url) { Logger::d({"Open URL: ", url}); }

IPlatformServices& Services() {
    static LocalServices local;
    IPlatformServices* installed = Installed().get();
    return installed ? *installed : local;
}

std::unique_ptr<IPlatformServices> InstallServices(std::unique_ptr<IPlatformServices> services) {
    // Moving the old set out first means the assignment below destroys nothing; the caller owns
    // it, and dropping the result ends it along with references Services() gave out.
    std::unique_ptr<IPlatformServices> previous = std::move(Installed());
    Installed() = std::move(services);
    return previous;
}

}  // namespace Quarn
