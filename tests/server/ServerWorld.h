// ServerWorld is what the score service's tests stand on: one throwaway PostgreSQL cluster for
// the whole test program (scripts/pg-cluster.sh in a temporary folder, removed at the end), the
// real quarn-server binary started on a free loopback port with a configuration of the test's
// own and a clock set by --now, a small blocking HTTP client with a deadline on every call, and
// replays played by the rules core's bot.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/app/ChildProcess.h"
#include "game/rules/Replay.h"
#include "game/supply/DailySpawnData.h"

namespace Quarn::ServerTests {

// The test program's cluster: started before the first test, stopped and removed after the last.
class Cluster : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
    static const std::string& ConnectionString();
    static const std::filesystem::path& Folder();
    // Stops and starts the cluster in place (its data kept).
    static void Stop();
    static void Start();
    // Removes every player and entry, for a test that wants an empty board.
    static void Empty();
    // Runs a query and returns the first field of the first row as text ("" when none).
    static std::string Query(const std::string& sql);
};

struct HttpAnswer {
    int status = 0;                              // 0: no answer (refused, reset, timed out)
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    nlohmann::json Json() const;
};

struct HttpCall {
    std::string method = "GET";
    std::string path;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

// One request on a new connection (Connection: close), answered within 10 s.
HttpAnswer Send(int port, const HttpCall& call);
// Raw bytes on a new connection; the answer read until the server closes or 10 s pass.
HttpAnswer SendRaw(int port, const std::string& bytes);

class ServerProcess {
public:
    // `config` is merged over a test configuration (high rate limits, the cluster's database).
    explicit ServerProcess(const std::string& now, const nlohmann::json& config = nlohmann::json::object());
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    int port() const { return port_; }
    void Kill() { child_->Kill(); }
    std::string Log() const;

    HttpAnswer Get(const std::string& path, const std::string& token = "") const;
    HttpAnswer Post(const std::string& path, const std::string& body, const std::string& token = "") const;
    // A new player: its token, id and name.
    struct Player {
        std::string token, id, name;
    };
    Player Register() const;

private:
    std::filesystem::path folder_;
    std::unique_ptr<testing_support::ChildProcess> child_;
    int port_ = 0;
};

// A day's match played by the bot: greedy, or random from `seed`.
ReplayDocument BotReplay(CalendarDay day, uint64_t seed = 0, size_t maxMoves = ReplayDocument::kMaxMoves);

}  // namespace Quarn::ServerTests
