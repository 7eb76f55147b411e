// HttpClient is the engine's one door to the network: requests go out on a platform worker
// (never on the main thread) and their answers come back on the main thread, from Pump, which
// the app calls once at the start of every frame. A desktop build sends them with libcurl
// (CurlHttpClient); a browser build will supply a fetch-based one behind the same interface.
//
// Game code owns one client through its services and borrows it to whoever sends. A completion
// runs exactly once, from Pump, unless the client is destroyed first: then it never runs.
// Headless runs, whose clock is fixed, wait for the answers before each frame, so that the
// network never seems slower to them than one frame.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // Why the request must not go as it is (a header name or value that is no header, such as
    // one holding CR LF); empty when it may. Both clients refuse such a request unsent.
    std::string Refusal() const;
};

struct HttpResponse {
    // The HTTP status; 200 for a file read through a file:// address; 0 when no answer came.
    int status = 0;
    std::string body;
    // Names in lower case, in the order they came, of the final answer only (not of redirects).
    std::vector<std::pair<std::string, std::string>> headers;
    // Why no answer came (timeout, refused, too large, bad address); empty when one did.
    std::string error;

    bool answered() const { return error.empty(); }
    bool ok() const { return answered() && status >= 200 && status < 300; }
    // The first header of that name (case-insensitive), or null.
    const std::string* Header(std::string_view name) const;
};

class HttpClient {
public:
    using Completion = std::function<void(HttpResponse)>;

    virtual ~HttpClient() = default;

    // Queues the request; `done` runs on the main thread from a later Pump.
    virtual void Send(HttpRequest request, Completion done) = 0;
    // Runs the completions of every request that finished since the last call. Main thread.
    virtual void Pump() = 0;
    // Requests sent whose completion has not run yet.
    virtual size_t pending() const = 0;
    // Blocks until every pending request has its answer waiting for Pump, at most `limit`.
    // Only for runs on the fixed clock (headless), which must not outrun the network; a
    // client that cannot block (a browser's) returns at once.
    virtual void WaitForAnswers(std::chrono::milliseconds /*limit*/) {}
    // Whether WaitForAnswers blocks at all (a browser's client cannot).
    virtual bool CanWait() const { return false; }
};

// The platform's client with its default limits: libcurl on the desktop, fetch in the browser.
std::unique_ptr<HttpClient> CreatePlatformHttpClient();

}  // namespace engine
