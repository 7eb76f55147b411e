// Store is one database thread's view of the service's state in PostgreSQL: its own connection
// with the prepared statements, and the operations the API needs, each one transaction. The
// schema is versioned; Migrate brings a database up to this build's version under an advisory
// lock, so instances starting together apply each step once. A lost connection is dropped and
// made again on the next call; until that succeeds every call throws StoreUnavailable.
// Owned by one worker thread; never shared.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <pqxx/connection>

namespace Quarn::Server {

struct StoreUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Player {
    int64_t key = 0;  // the row's own number
    std::string id;   // 32 hex digits, what clients see
    std::string name;
};

struct BoardRow {
    int64_t rank = 0;
    std::string name;
    int score = 0;
    bool me = false;
};

enum class SubmitOutcome { Created, AlreadyStored, OtherReplayStored };

struct SubmitResult {
    SubmitOutcome outcome = SubmitOutcome::Created;
    int64_t rank = 0;
    int score = 0;
    int64_t entries = 0;
};

struct Around {
    int64_t entries = 0;
    std::optional<int64_t> rank;  // none: the player has no entry that day
    int score = 0;
    std::vector<BoardRow> rows;  // up to 5 above, the player, up to 5 below
};

class Store {
public:
    static constexpr int kSchemaVersion = 1;

    explicit Store(std::string connection);
    ~Store();

    // Schema steps applied before this build's version, in order, each once.
    static int Migrate(pqxx::connection& connection);

    void Ping();
    Player Register(const std::string& id, const std::string& tokenHash, const std::string& name);
    std::optional<Player> PlayerByToken(const std::string& tokenHash);
    std::optional<Player> Rename(const std::string& tokenHash, const std::string& name);
    // `day` is YYYY-MM-DD; `submittedAt` an ISO-8601 UTC time with microseconds.
    SubmitResult Submit(int64_t player, const std::string& day, int score, int trays, int moves,
                        const std::string& replay, const std::string& submittedAt);
    int64_t Entries(const std::string& day);
    std::vector<BoardRow> Top(const std::string& day, int limit, std::optional<int64_t> me);
    Around AroundPlayer(const std::string& day, int64_t player);

private:
    pqxx::connection& Connection(bool retry);
    template <typename F>
    auto Run(F&& body);

    std::string connectionString_;
    std::unique_ptr<pqxx::connection> connection_;
};

}  // namespace Quarn::Server
