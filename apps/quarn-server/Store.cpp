#include "Store.h"

#include <atomic>
#include <pqxx/pqxx>

#include "ServerLog.h"

namespace Quarn::Server {

namespace {

// Each step of the schema, in order; a step is never edited once shipped, only followed.
constexpr const char* kMigrations[] = {
    // 1: players, their daily entries, and how many entries of a day have each score: a rank is
    // then a sum over the scores above (a few thousand rows at most) plus the equal scores
    // submitted earlier, instead of a count over every better entry.
    R"sql(
create table players (
    key bigint generated always as identity primary key,
    id text not null unique check (id ~ '^[0-9a-f]{32}$'),
    token_hash text not null unique check (token_hash ~ '^[0-9a-f]{64}$'),
    name text not null check (length(name) <= 64),
    created_at timestamptz not null default now()
);
create table daily_scores (
    id bigint generated always as identity primary key,
    player bigint not null references players (key),
    day date not null,
    score integer not null check (score >= 0),
    trays integer not null check (trays >= 0),
    moves integer not null check (moves >= 0),
    replay text not null,
    submitted_at timestamptz not null,
    unique (player, day)
);
create index daily_scores_rank on daily_scores (day, score desc, submitted_at, id);
create table daily_score_counts (
    day date not null,
    score integer not null,
    entries bigint not null,
    primary key (day, score)
);
)sql",
};

std::atomic<bool> g_migrated{false};
// Shared by the workers: once one of them reaches the database again, the others stop waiting.
std::atomic<int64_t> g_lastFailure{INT64_MIN}, g_lastSuccess{INT64_MIN};

// The first failure after a success is logged (never libpq's text: it may name the server
// and user); the rest of an outage is quiet.
void NoteFailure(int64_t now) {
    if (g_lastFailure.load() <= g_lastSuccess.load())
        Log(LogLevel::Warning, "database unreachable; answering 503 until it is back");
    g_lastFailure = now;
}

int64_t SteadyMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void Prepare(pqxx::connection& c) {
    // No statement may hold a database thread for long; its request is then answered 500.
    pqxx::nontransaction(c).exec("set statement_timeout = 5000");
    c.prepare("ping", "select 1");
    c.prepare("register", "insert into players (id, token_hash, name) values ($1, $2, $3) returning key");
    c.prepare("player", "select key, id, name from players where token_hash = $1");
    c.prepare("rename", "update players set name = $2 where token_hash = $1 returning key, id, name");
    c.prepare("insert_score",
              "insert into daily_scores (player, day, score, trays, moves, replay, submitted_at) "
              "values ($1, $2::date, $3, $4, $5, $6, $7::timestamptz) on conflict (player, day) do nothing "
              "returning id, submitted_at");
    c.prepare("count_entry",
              "insert into daily_score_counts (day, score, entries) values ($1::date, $2, 1) "
              "on conflict (day, score) do update set entries = daily_score_counts.entries + 1");
    c.prepare("stored_score",
              "select id, score, replay, submitted_at from daily_scores where player = $1 and day = $2::date");
    // Better rows: those of a higher score (summed from the counts), and those of the same score
    // submitted earlier (then the lower id), a range of the rank index. The entry's own values
    // are parameters, so both plans are range scans whatever the day's size.
    c.prepare(
        "rank",
        "select 1 + coalesce((select sum(entries) from daily_score_counts where day = $1::date and score > $2), 0) "
        "+ (select count(*) from daily_scores where day = $1::date and score = $2 "
        "and (submitted_at, id) < ($3::timestamptz, $4::bigint))");
    c.prepare("entries", "select coalesce(sum(entries), 0) from daily_score_counts where day = $1::date");
    c.prepare("top",
              "select d.score, p.name, d.player from daily_scores d join players p on p.key = d.player "
              "where d.day = $1::date order by d.score desc, d.submitted_at, d.id limit $2");
    // The nearest rows on each side of one entry, nearest first within each part: part 0 the
    // same score submitted earlier, 1 higher scores, 2 the same score later, 3 lower scores.
    const std::string row = "select d.score, p.name from daily_scores d join players p on p.key = d.player ";
    const std::string day = "where d.day = $1::date and ";
    const std::string me = "($3::timestamptz, $4::bigint)";
    c.prepare("around", "(select 0 as part, * from (" + row + day + "d.score = $2 and (d.submitted_at, d.id) < " + me +
                            " order by d.submitted_at desc, d.id desc limit 5) a) "
                            "union all (select 1, * from (" +
                            row + day +
                            "d.score > $2 order by d.score, d.submitted_at desc, d.id desc limit 5) b) "
                            "union all (select 2, * from (" +
                            row + day + "d.score = $2 and (d.submitted_at, d.id) > " + me +
                            " order by d.submitted_at, d.id limit 5) c) "
                            "union all (select 3, * from (" +
                            row + day + "d.score < $2 order by d.score desc, d.submitted_at, d.id limit 5) e)");
}

bool LostConnection(const pqxx::sql_error& e, pqxx::connection* c) {
    const std::string state = e.sqlstate();
    // Class 08: connection exception; 57P: the server is shutting down, was told to, or is
    // starting. (57014, a statement over its time limit, leaves the connection usable.)
    return c == nullptr || !c->is_open() || state.starts_with("08") || state.starts_with("57P");
}

}  // namespace

int Store::Migrate(pqxx::connection& connection) {
    pqxx::work w(connection);
    // One instance migrates at a time; the others wait and then find nothing left to do.
    w.exec("select pg_advisory_xact_lock(7405311)");
    w.exec(
        "create table if not exists schema_migrations (version integer primary key, "
        "applied_at timestamptz not null default now())");
    const int have = w.exec("select coalesce(max(version), 0) from schema_migrations")[0][0].as<int>();
    const int want = int(std::size(kMigrations));
    for (int v = have + 1; v <= want; ++v) {
        w.exec(kMigrations[v - 1]);
        w.exec_params("insert into schema_migrations (version) values ($1)", v);
    }
    w.commit();
    return want - have;
}

Store::Store(std::string connection) : connectionString_(std::move(connection)) {}
Store::~Store() = default;

pqxx::connection& Store::Connection(bool retry) {
    if (connection_ && connection_->is_open()) return *connection_;
    connection_.reset();
    // A database that just refused is not asked again at once (each request would wait on it),
    // unless a connection that served until now was just lost: the database may be back.
    const int64_t now = SteadyMillis(), failed = g_lastFailure.load();
    if (!retry && failed > g_lastSuccess.load() && now - failed < 500) throw StoreUnavailable("database down");
    try {
        auto c = std::make_unique<pqxx::connection>(connectionString_);
        if (!g_migrated.load()) {
            Migrate(*c);
            g_migrated = true;
        }
        Prepare(*c);
        connection_ = std::move(c);
        if (g_lastFailure.load() > g_lastSuccess.load()) Log(LogLevel::Info, "database reachable again");
        g_lastSuccess = SteadyMillis();
    } catch (const pqxx::broken_connection&) {
        NoteFailure(now);
        throw StoreUnavailable("database down");
    } catch (const pqxx::sql_error& e) {
        NoteFailure(now);
        if (LostConnection(e, nullptr)) throw StoreUnavailable("database down");
        throw;
    }
    return *connection_;
}

template <typename F>
auto Store::Run(F&& body) {
    // A connection the database dropped (a restart) fails its first use; one fresh attempt
    // then serves the request. Every operation is safe to repeat (a submission is idempotent).
    for (int attempt = 0;; ++attempt) {
        try {
            pqxx::connection& c = Connection(attempt > 0);
            return body(c);
        } catch (const pqxx::broken_connection&) {
            connection_.reset();
        } catch (const pqxx::in_doubt_error&) {
            connection_.reset();
        } catch (const pqxx::sql_error& e) {
            if (!LostConnection(e, connection_.get())) throw;
            connection_.reset();
        }
        if (attempt >= 1) throw StoreUnavailable("database down");
    }
}

void Store::Ping() {
    Run([](pqxx::connection& c) {
        pqxx::nontransaction n(c);
        n.exec_prepared("ping");
        return 0;
    });
}

Player Store::Register(const std::string& id, const std::string& tokenHash, const std::string& name) {
    return Run([&](pqxx::connection& c) {
        pqxx::work w(c);
        const int64_t key = w.exec_prepared1("register", id, tokenHash, name)[0].as<int64_t>();
        w.commit();
        return Player{key, id, name};
    });
}

std::optional<Player> Store::PlayerByToken(const std::string& tokenHash) {
    return Run([&](pqxx::connection& c) -> std::optional<Player> {
        pqxx::nontransaction n(c);
        const pqxx::result r = n.exec_prepared("player", tokenHash);
        if (r.empty()) return std::nullopt;
        return Player{r[0][0].as<int64_t>(), r[0][1].as<std::string>(), r[0][2].as<std::string>()};
    });
}

std::optional<Player> Store::Rename(const std::string& tokenHash, const std::string& name) {
    return Run([&](pqxx::connection& c) -> std::optional<Player> {
        pqxx::work w(c);
        const pqxx::result r = w.exec_prepared("rename", tokenHash, name);
        w.commit();
        if (r.empty()) return std::nullopt;
        return Player{r[0][0].as<int64_t>(), r[0][1].as<std::string>(), r[0][2].as<std::string>()};
    });
}

SubmitResult Store::Submit(int64_t player, const std::string& day, int score, int trays, int moves,
                           const std::string& replay, const std::string& submittedAt) {
    return Run([&](pqxx::connection& c) {
        pqxx::work w(c);
        SubmitResult out;
        int64_t id = 0;
        std::string at;
        const pqxx::result inserted =
            w.exec_prepared("insert_score", player, day, score, trays, moves, replay, submittedAt);
        if (!inserted.empty()) {
            id = inserted[0][0].as<int64_t>();
            at = inserted[0][1].as<std::string>();
            out.score = score;
            w.exec_prepared("count_entry", day, score);
        } else {
            const pqxx::row stored = w.exec_prepared1("stored_score", player, day);
            id = stored[0].as<int64_t>();
            out.score = stored[1].as<int>();
            at = stored[3].as<std::string>();
            out.outcome =
                stored[2].as<std::string>() == replay ? SubmitOutcome::AlreadyStored : SubmitOutcome::OtherReplayStored;
        }
        out.rank = w.exec_prepared1("rank", day, out.score, at, id)[0].as<int64_t>();
        out.entries = w.exec_prepared1("entries", day)[0].as<int64_t>();
        w.commit();
        return out;
    });
}

int64_t Store::Entries(const std::string& day) {
    return Run([&](pqxx::connection& c) {
        pqxx::nontransaction n(c);
        return n.exec_prepared1("entries", day)[0].as<int64_t>();
    });
}

std::vector<BoardRow> Store::Top(const std::string& day, int limit, std::optional<int64_t> me) {
    return Run([&](pqxx::connection& c) {
        pqxx::nontransaction n(c);
        std::vector<BoardRow> rows;
        for (const pqxx::row& r : n.exec_prepared("top", day, limit))
            rows.push_back(
                {int64_t(rows.size()) + 1, r[1].as<std::string>(), r[0].as<int>(), me && r[2].as<int64_t>() == *me});
        return rows;
    });
}

Around Store::AroundPlayer(const std::string& day, int64_t player) {
    return Run([&](pqxx::connection& c) {
        // One snapshot: the rank and the neighbours agree even while others submit.
        pqxx::transaction<pqxx::repeatable_read, pqxx::read_only> t(c);
        Around out;
        out.entries = t.exec_prepared1("entries", day)[0].as<int64_t>();
        const pqxx::result mine = t.exec_prepared("stored_score", player, day);
        if (mine.empty()) return out;
        const int64_t id = mine[0][0].as<int64_t>();
        out.score = mine[0][1].as<int>();
        const std::string at = mine[0][3].as<std::string>();
        out.rank = t.exec_prepared1("rank", day, out.score, at, id)[0].as<int64_t>();
        std::vector<BoardRow> parts[4];
        for (const pqxx::row& r : t.exec_prepared("around", day, out.score, at, id))
            parts[r[0].as<int>()].push_back({0, r[2].as<std::string>(), r[1].as<int>(), false});
        // Above: the same score first (nearest), then higher scores; keep the nearest five.
        std::vector<BoardRow> above = parts[0];
        above.insert(above.end(), parts[1].begin(), parts[1].end());
        above.resize(std::min<size_t>(above.size(), 5));
        std::vector<BoardRow> below = parts[2];
        below.insert(below.end(), parts[3].begin(), parts[3].end());
        below.resize(std::min<size_t>(below.size(), 5));
        for (size_t i = above.size(); i-- > 0;) {
            above[i].rank = *out.rank - int64_t(i) - 1;
            out.rows.push_back(above[i]);
        }
        const pqxx::result name = t.exec_params("select name from players where key = $1", player);
        out.rows.push_back({*out.rank, name.empty() ? std::string() : name[0][0].as<std::string>(), out.score, true});
        for (size_t i = 0; i < below.size(); ++i) {
            below[i].rank = *out.rank + int64_t(i) + 1;
            out.rows.push_back(below[i]);
        }
        t.commit();
        return out;
    });
}

}  // namespace Quarn::Server
