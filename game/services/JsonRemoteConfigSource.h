// JsonRemoteConfigSource fetches the remote values as one JSON object from an address: an
// https:// page, a file:/// path (read by the HTTP client's worker, not on the main thread) or
// a local test server. The keys are the remote keys; the values numbers, booleans or texts.
// The ETag of the last answer is sent back as If-None-Match, and a 304 keeps the last values.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "game/services/RemoteConfigSource.h"

namespace engine {
class HttpClient;
}

namespace Quarn {

class JsonRemoteConfigSource : public RemoteConfigSource {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    JsonRemoteConfigSource(engine::HttpClient& http, std::string url, Clock clock = nullptr);
    void Fetch(const std::string& etag, std::function<void(RemoteFetchAnswer)> done) override;

private:
    engine::HttpClient& http_;
    std::string url_;
    Clock clock_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace Quarn
