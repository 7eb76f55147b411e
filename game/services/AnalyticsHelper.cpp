/*
 * Routes reports to the installed services and holds analytics events back until
 * firebaseReadyToUse is set. LogEvent sends or queues, and FirebaseLogQueuedEvents later sends the
 * queue in the order it was filled; both go through Send. The attribution calls use neither the
 * flag nor the queue. Flag and queue are static and have no lock.
 */
#include "game/services/AnalyticsHelper.h"

#include <utility>

#include "game/foundation/Logger.h"
#include "game/services/GameSettings.h"

namespace Vantor::Analytics {

using Quarn::Logger;
using Quarn::Services;

bool AnalyticsHelper::firebaseReadyToUse = false;
std::vector<FirebaseCustomEventData> AnalyticsHelper::m_FireBaseCustomEventQueue;

void AnalyticsHelper::Init() {
    Logger::d({"Init Analytics"});
    // The attribution service's host (no prefix and its standard domain) is a setting of the build.
    const Quarn::GameSettings& settings = Quarn::CurrentSettings();
    Services().SetAttributionHost(settings.attributionHostPrefix, settings.attributionHostName);
}

void AnalyticsHelper::Send(const FirebaseCustomEventData& event) {
    // Missing parameters become a null pointer, which keeps them distinct from an empty list. The
    // pointer refers into the event and is good only while the event lives.
    Services().SendAnalyticsEvent(event.eventName, event.parameters ? &*event.parameters : nullptr);
}

void AnalyticsHelper::LogEvent(std::string_view eventName, std::optional<AnalyticsParameters> parameters) {
    FirebaseCustomEventData event{std::string(eventName), std::move(parameters)};
    // Setting the flag does not flush by itself: an event logged after that but before the flush
    // goes out ahead of the queued ones.
    if (!firebaseReadyToUse) {
        m_FireBaseCustomEventQueue.push_back(std::move(event));
        return;
    }
    Send(event);
    Logger::d({"Instantly Firebase Log: ", event.eventName});
}

// Sends the queue whatever the flag says, so the caller sets the flag first.
void AnalyticsHelper::FirebaseLogQueuedEvents() {
    Logger::d({"Log queued events! Count: ", m_FireBaseCustomEventQueue.size()});
    if (m_FireBaseCustomEventQueue.empty()) return;
    // Take the queue first: a sink that logs an event while we send must not grow what we walk.
    std::vector<FirebaseCustomEventData> queued = std::exchange(m_FireBaseCustomEventQueue, {});
    for (const FirebaseCustomEventData& event : queued) {
        Send(event);
        Logger::d({"Queued Firebase Log: ", event.eventName});
    }
}

void AnalyticsHelper::SetUserProperty(std::string_view key, std::string_view value) {
    Logger::d({"Set User Property: ", key, " - ", value});
    // Unlike an event, a property set before the backend is ready is not queued; it only reaches
    // the log.
    if (firebaseReadyToUse) Services().SetAnalyticsUserProperty(key, value);
}

void AnalyticsHelper::LogAppsFlyer(std::string_view eventName, const AttributionValues& parameters) {
    Logger::d({"Log AppsFlyer: ", eventName});
    Services().SendAttributionEvent(eventName, parameters);
}

void AnalyticsHelper::LogAppsFlyerRevenue(std::string_view network, int networkType, double valueMicros,
                                          std::string_view currencyCode, const AttributionValues& parameters) {
    Logger::d({"LogAppsFlyerRevenue: ", network, "; value - ", valueMicros, "; currencyCode - ", currencyCode});
    Services().SendAttributionRevenue(network, networkType, valueMicros, currencyCode, parameters);
}

// Only writes a log line; nothing is passed to a service.
void AnalyticsHelper::LogAdjust(std::string_view eventName) { Logger::d({"Log Adjust: ", eventName}); }

void AnalyticsHelper::Reset() {
    firebaseReadyToUse = false;
    m_FireBaseCustomEventQueue.clear();
}

}  // namespace Vantor::Analytics
