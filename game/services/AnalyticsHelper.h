// AnalyticsHelper is the static facade through which the game reports events: gameplay events
// go to the analytics backend, revenue and custom events to the attribution service (both
// through the installed PlatformServices). The analytics backend is usable only once its
// dependency check has succeeded; events logged before that wait in an in-memory queue that the
// game manager flushes once. The queue lives for the whole run and is lost with it.
//
// Main thread only. `Reset` returns the facade to its state at the start of a run, for a
// relaunch inside one process (tests).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/PlatformServices.h"

namespace Vantor::Analytics {

using Quarn::AnalyticsParameter;
using Quarn::AnalyticsParameters;
using Quarn::AttributionValues;

// One queued event.
struct FirebaseCustomEventData {
    std::string eventName;
    std::optional<AnalyticsParameters> parameters;  // none: sent by name alone
};

class AnalyticsHelper {
public:
    AnalyticsHelper() = delete;

    // Set by the game manager when the backend's dependency check succeeds; never cleared.
    static bool firebaseReadyToUse;

    static void Init();
    static void LogEvent(std::string_view eventName, std::optional<AnalyticsParameters> parameters = std::nullopt);
    static void FirebaseLogQueuedEvents();
    static void SetUserProperty(std::string_view key, std::string_view value);
    static void LogAppsFlyer(std::string_view eventName, const AttributionValues& parameters);
    static void LogAppsFlyerRevenue(std::string_view network, int networkType, double valueMicros,
                                    std::string_view currencyCode, const AttributionValues& parameters);
    static void LogAdjust(std::string_view eventName);

    static const std::vector<FirebaseCustomEventData>& queuedEvents() { return m_FireBaseCustomEventQueue; }
    static void Reset();

private:
    static void Send(const FirebaseCustomEventData& event);
    static std::vector<FirebaseCustomEventData> m_FireBaseCustomEventQueue;
};

}  // namespace Vantor::Analytics
