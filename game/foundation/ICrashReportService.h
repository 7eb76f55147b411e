// ICrashReportService is the outside crash-report service (a Crashlytics-like backend on the
// phones). The app or a test installs one into Logger; without one, only the engine's own
// crash log records anything. What the service does with a line, key, identifier or exception
// is its own business.
#pragma once

#include <exception>
#include <string_view>

namespace Quarn {

class ICrashReportService {
public:
    virtual ~ICrashReportService() = default;

    // Whether the service is set up; keys, the user identifier and exceptions go to it only then.
    virtual bool IsAvailable() const = 0;
    // Appends a line to the service's log. Called whether or not the service is available yet:
    // the service keeps or drops such early lines itself.
    virtual void Log(std::string_view message) = 0;
    virtual void SetKey(std::string_view key, std::string_view value) = 0;
    virtual void SetUserId(std::string_view identifier) = 0;
    // Records a non-fatal exception report.
    virtual void RecordException(const std::exception& exception) = 0;
};

}  // namespace Quarn
