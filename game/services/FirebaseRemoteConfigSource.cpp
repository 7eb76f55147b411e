/*
 * Fetches the Remote Config values in two steps: first the installation's credentials, then a POST
 * that carries them with the app's details. Read turns the HTTP answer into one of the outcomes:
 * not modified, a set of values, or a failure with its reason. The etag of an earlier answer goes
 * in and the new one comes out, so the caller must keep it between fetches. Both callbacks hold a
 * weak pointer to this object and end without calling `done` once it is gone.
 */
#include "game/services/FirebaseRemoteConfigSource.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "engine/platform/SystemLocale.h"
#include "game/foundation/AppVersion.h"
#include "game/foundation/JsonDocument.h"
#include "game/services/RemoteHttpAnswer.h"
#include "game/services/RemoteValuesDocument.h"

namespace Quarn {

namespace {

using nlohmann::json;

constexpr const char* kSdkVersion = "9.23.0";
constexpr const char* kNamespace = "firebase";

// Calling an empty std::function throws, so a missing clock is replaced once here and clock_ can
// be called without a test.
FirebaseInstallation::Clock OrSystemClock(FirebaseInstallation::Clock clock) {
    return clock ? std::move(clock) : FirebaseInstallation::Clock([] { return std::chrono::system_clock::now(); });
}

}  // namespace

// The installation is given the members, as the parameters have been moved from by then. This
// needs settings_ and clock_ to be declared before installation_.
FirebaseRemoteConfigSource::FirebaseRemoteConfigSource(engine::HttpClient& http, RemoteConfigSettings settings,
                                                       std::filesystem::path installationFile,
                                                       engine::BackgroundWorker* worker, Clock clock)
    : http_(http),
      settings_(std::move(settings)),
      clock_(OrSystemClock(std::move(clock))),
      installation_(http, settings_, std::move(installationFile), worker, clock_) {}

void FirebaseRemoteConfigSource::Fetch(const std::string& etag, std::function<void(RemoteFetchAnswer)> done) {
    std::weak_ptr<char> alive = alive_;
    installation_.GetCredentials([this, alive, etag, done = std::move(done)](
                                     std::optional<FirebaseInstallation::Credentials> credentials, std::string error) {
        if (alive.expired()) return;
        // Without credentials no fetch is sent; the installation's error becomes the reason.
        if (!credentials) return done(RemoteFetchAnswer::Failure(std::move(error)));
        FetchWith(*credentials, etag, std::move(done));
    });
}

void FirebaseRemoteConfigSource::FetchWith(const FirebaseInstallation::Credentials& credentials,
                                           const std::string& etag, std::function<void(RemoteFetchAnswer)> done) {
    engine::HttpRequest request;
    request.method = "POST";
    // The key is percent-encoded because it stands in the query, where a character such as "&"
    // would end it.
    request.url = settings_.fetchEndpoint + "/projects/" + settings_.projectId + "/namespaces/" + kNamespace +
                  ":fetch?key=" + engine::Url::Encode(settings_.apiKey);
    // With no etag from an earlier answer the header is "*"; otherwise the service can answer that
    // nothing has changed.
    request.headers = {{"Content-Type", "application/json"}, {"If-None-Match", etag.empty() ? "*" : etag}};
    // The template's conditions may name the player's language, the app version or the time
    // zone; one the request lacks counts as not met.
    json body = {{"sdk_version", kSdkVersion},
                 {"app_instance_id", credentials.fid},
                 {"app_instance_id_token", credentials.authToken},
                 {"app_id", settings_.appId},
                 {"app_version", kAppVersion},
                 {"language_code", engine::SystemLocale::LanguageTag()}};
    // An unknown time zone is left out of the body, not sent as empty text.
    if (std::string zone = engine::SystemLocale::TimeZone(); !zone.empty()) body["time_zone"] = std::move(zone);
    request.body = body.dump();
    std::weak_ptr<char> alive = alive_;
    // Copied before the request is moved away, as Read needs it when the answer comes.
    const std::string url = request.url;
    http_.Send(std::move(request), [this, alive, url, done = std::move(done)](engine::HttpResponse response) {
        if (!alive.expired()) done(Read(response, url));
    });
}

RemoteFetchAnswer FirebaseRemoteConfigSource::Read(const engine::HttpResponse& response, const std::string& url) {
    // The refused token is dropped for the next fetch; this one is not repeated, and its answer is
    // handled below like any other.
    if (response.answered() && (response.status == 401 || response.status == 403)) installation_.ForgetAuthToken();
    // From here on only successful answers remain.
    if (auto answer = NonSuccessAnswer(response, url, clock_())) return std::move(*answer);
    const json body = JsonDocument::Parse(response.body);
    if (!body.is_object()) return RemoteFetchAnswer::Failure("the fetch answer is not a JSON object");
    auto stateField = body.find("state");
    // A missing state, or one that is not text, reads as empty. It matches none of the states
    // below, so the entries are read as for an update.
    const std::string state =
        stateField != body.end() && stateField->is_string() ? stateField->get<std::string>() : std::string();
    RemoteFetchAnswer answer;
    // Read before the state is judged, so that an unchanged answer carries its etag as well as one
    // with values.
    if (const std::string* tag = response.Header("etag")) answer.etag = *tag;
    if (state == "INSTANCE_STATE_UNSPECIFIED") return RemoteFetchAnswer::Failure("the fetch answer has no state");
    if (state == "NO_CHANGE") {
        answer.kind = RemoteFetchAnswer::Kind::NotModified;
        return answer;
    }
    answer.kind = RemoteFetchAnswer::Kind::Values;
    // An empty template is a valid result: the kind is Values with none in it, unlike NO_CHANGE,
    // which brings no new set. An answer without "entries" ends the same way.
    if (state == "NO_TEMPLATE" || state == "EMPTY_CONFIG") return answer;
    auto entries = body.find("entries");
    if (entries == body.end()) return answer;
    RemoteValuesDocument::Result values = RemoteValuesDocument::FromObject(*entries);
    // One error refuses the whole answer, so no partial set of values reaches the caller.
    if (!values.error.empty()) return RemoteFetchAnswer::Failure("entries: " + values.error);
    answer.values = std::move(values.values);
    return answer;
}

}  // namespace Quarn
