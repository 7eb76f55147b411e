// HttpServer is the service's HTTP/1.1 side on Boost.Beast over Asio: it accepts connections on
// the configured address, reads each request within the limits (headers, body, time), hands it
// to the Api and writes the answer, keeping the connection open while the client asks. Every
// wait is asynchronous, so a slow or idle client holds a socket and a buffer, never a thread;
// database work goes to the WorkerPool and its answer comes back to the connection's thread.
// Owned by main; Run blocks until Stop.
#pragma once

#include <memory>
#include <thread>
#include <vector>

#include "Api.h"
#include "ServerConfig.h"
#include "WorkerPool.h"

namespace Quarn::Server {

class HttpServer {
public:
    HttpServer(const ServerConfig& config, Api& api, WorkerPool& pool);
    ~HttpServer();

    // Binds and listens; false (logged) when the address cannot be taken. Then logs
    // "listening on ADDRESS:PORT".
    bool Listen();
    // Serves on the configured I/O threads until Stop (from any thread or a signal).
    void Run();
    void Stop();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace Quarn::Server
