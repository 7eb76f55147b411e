// The browser build's CrashHandler: a page has no signals to catch, and a fault in the module
// is reported by the browser's console, so it installs nothing and leaves no report.
#include "engine/platform/CrashHandler.h"

namespace engine {

std::filesystem::path CrashHandler::ReportPath(const std::filesystem::path& directory) {
    return directory / "crash_report.txt";
}

CrashHandler::CrashHandler(const std::filesystem::path& /*directory*/) {}

CrashHandler::~CrashHandler() = default;

std::optional<CrashHandler::WaitingReport> CrashHandler::TakeWaitingReport(const std::filesystem::path& /*directory*/) {
    return std::nullopt;
}

}  // namespace engine
