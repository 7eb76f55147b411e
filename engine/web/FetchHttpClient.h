// FetchHttpClient is the browser's HttpClient: each request goes out through emscripten_fetch
// (the browser's own networking, off the main thread by nature), its answer lands in a queue
// from the fetch callbacks, and Pump runs the completions on the main thread. It keeps the
// desktop client's rules: only the addresses Url::IsReachable allows, a time limit and a cap
// on the answer (larger is a failure, not a truncated body). Redirects and certificates are
// the browser's to check.
//
// Owned by the app's services. Destroying it leaves requests still out to finish unheard: their
// callbacks find the client gone and drop the answers, and their completions never run.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <utility>

#include "engine/net/HttpClient.h"

namespace engine {

class FetchHttpClient : public HttpClient {
public:
    struct Options {
        std::chrono::milliseconds timeout{10000};
        size_t maxBodyBytes = size_t(1) << 20;
    };

    explicit FetchHttpClient(Options options);
    FetchHttpClient() : FetchHttpClient(Options{}) {}
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    void Send(HttpRequest request, Completion done) override;
    void Pump() override;
    size_t pending() const override { return completions_.size(); }

    // What the fetch callbacks reach: the client while it lives, and the answers for Pump.
    struct Shared {
        FetchHttpClient* client = nullptr;
        std::deque<std::pair<uint64_t, HttpResponse>> answers;
    };

private:
    void Answer(uint64_t id, HttpResponse response);

    Options options_;
    std::shared_ptr<Shared> shared_;
    std::map<uint64_t, Completion> completions_;
    uint64_t nextId_ = 1;
};

}  // namespace engine
