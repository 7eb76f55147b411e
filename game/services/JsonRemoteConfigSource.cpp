/*
 * Requests one JSON document of remote values and hands `done` the parsed values with the
 * response's ETag, or the answer for a non-success response or a body that does not parse. The
 * callback checks a weak reference to alive_ before using the source; once the source is gone,
 * `done` is not called.
 */
#include "game/services/JsonRemoteConfigSource.h"

#include <utility>

#include "engine/net/HttpClient.h"
#include "game/services/RemoteHttpAnswer.h"
#include "game/services/RemoteValuesDocument.h"

namespace Quarn {

JsonRemoteConfigSource::JsonRemoteConfigSource(engine::HttpClient& http, std::string url, Clock clock)
    : http_(http),
      url_(std::move(url)),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); })) {}

void JsonRemoteConfigSource::Fetch(const std::string& etag, std::function<void(RemoteFetchAnswer)> done) {
    engine::HttpRequest request;
    request.url = url_;
    request.headers.emplace_back("Accept", "application/json");
    // Without a stored tag the header is left out, making the request unconditional.
    if (!etag.empty()) request.headers.emplace_back("If-None-Match", etag);
    std::weak_ptr<char> alive = alive_;
    http_.Send(std::move(request), [this, alive, done = std::move(done)](engine::HttpResponse response) {
        if (alive.expired()) return;
        if (auto answer = NonSuccessAnswer(response, url_, clock_())) return done(std::move(*answer));
        RemoteValuesDocument::Result parsed = RemoteValuesDocument::Parse(response.body);
        // Returning here keeps the response's tag out of the answer, so it is not reported
        // alongside values that failed to parse.
        if (!parsed.error.empty()) return done(RemoteFetchAnswer::Failure(parsed.error));
        RemoteFetchAnswer answer;
        answer.kind = RemoteFetchAnswer::Kind::Values;
        answer.values = std::move(parsed.values);
        if (const std::string* tag = response.Header("etag")) answer.etag = *tag;
        done(std::move(answer));
    });
}

}  // namespace Quarn
