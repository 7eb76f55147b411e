// ServerConfig is the score service's one configuration file, server.json: where it listens,
// the database it keeps its state in, the shipped resources it loads the daily challenge from,
// its thread counts, request limits, rate limits and the browser origins it answers. The file is
// checked whole before the service starts: an unknown key, a value of the wrong type or out of
// range is named and the service does not start. A plain value.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Server {

struct TokenBucketConfig {
    double perSecond = 1;  // refill
    double burst = 1;      // capacity
};

struct ServerConfig {
    std::string listenAddress = "127.0.0.1";
    int port = 8787;        // 0: any free port (the log names it)
    std::string database;   // a libpq connection string; it may hold a password: never logged
    std::string resources;  // the shipped resources' folder; empty: the game's default
    int ioThreads = 1;
    int workers = 2;  // database threads, each with its own connection
    std::vector<std::string> allowedOrigins;

    size_t bodyBytes = 64 * 1024;
    size_t headerBytes = 8 * 1024;
    int readSeconds = 10;  // to receive a whole request, idle keep-alive included
    int connections = 10000;
    size_t queue = 4096;  // requests waiting for a database thread

    TokenBucketConfig addressLimit{20, 100};
    TokenBucketConfig registerLimit{0.05, 10};
    TokenBucketConfig playerLimit{2, 20};

    // False with `error` naming the key and the fault.
    static bool FromText(std::string_view text, ServerConfig& out, std::string& error);
    static bool Load(const std::string& path, ServerConfig& out, std::string& error);
};

}  // namespace Quarn::Server
