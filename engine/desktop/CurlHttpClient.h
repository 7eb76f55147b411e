// CurlHttpClient is the desktop HttpClient: libcurl on one worker thread of its own. Requests
// wait in a queue, the worker runs them side by side, and their answers wait in a second queue
// for the main thread's Pump. It enforces the network rules for everyone: only the addresses
// Url::IsReachable allows, certificates checked, redirects only to https, a total time limit
// (10 s) and a cap on the answer (1 MiB; larger is a failure, not a truncated body).
//
// Owned by the app's services. Destroying it stops the worker; answers not yet pumped are
// dropped and their completions never run.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/net/HttpClient.h"

namespace engine {

class CurlHttpClient : public HttpClient {
public:
    struct Options {
        std::chrono::milliseconds timeout{10000};
        size_t maxBodyBytes = size_t(1) << 20;
        std::string userAgent = "QuarnBlocks/1.0";
    };

    explicit CurlHttpClient(Options options);
    CurlHttpClient() : CurlHttpClient(Options{}) {}
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void Send(HttpRequest request, Completion done) override;
    void Pump() override;
    size_t pending() const override { return completions_.size(); }
    void WaitForAnswers(std::chrono::milliseconds limit) override;
    bool CanWait() const override { return true; }

private:
    struct Worker;

    Options options_;
    std::unique_ptr<Worker> worker_;
    std::thread thread_;
    // Main thread only: the completions of requests still out, by request number.
    std::map<uint64_t, Completion> completions_;
    uint64_t nextId_ = 1;
};

}  // namespace engine
