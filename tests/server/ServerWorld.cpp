/*
 * Runs the database cluster through a shell script and the service as a child process, and talks
 * to the service over plain sockets. Cluster::SetUp fills the folder and connection string shared
 * by the whole program, so it must run before any ServerProcess is built or any query made. A
 * ServerProcess writes its configuration, starts the binary and reads the port from the log; Get,
 * Post and Register then go through Send, which builds the request text, to SendRaw, which
 * exchanges the bytes and parses the answer.
 */
#include "ServerWorld.h"
#include "ShippedDaily.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <pqxx/pqxx>
#include <sstream>
#include <thread>

#include "Store.h"
#include "engine/core/Random.h"
#include "engine/resources/TextResources.h"

namespace Quarn::ServerTests {

namespace {

std::filesystem::path g_folder;
std::string g_connection;

// Returns the command's standard output without trailing newlines, so a printed connection string
// can be used as it is. A non-zero exit is recorded as a test failure but does not stop the
// caller, which still gets whatever was printed.
std::string Run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << command << " failed: " << out;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

std::string ClusterScript(const std::string& action) {
    return "bash " QUARN_SOURCE_DIR "/scripts/pg-cluster.sh " + action + " " + g_folder.string() + " --throwaway";
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

void Cluster::SetUp() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/quarn-server-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    g_folder = pattern;
    g_connection = Run(ClusterScript("start"));
    // A fatal failure here makes GoogleTest skip the tests instead of running them without a
    // database.
    ASSERT_FALSE(g_connection.empty());
    // The schema as the service makes it, so a test may empty the tables before its first start.
    pqxx::connection c(g_connection);
    Server::Store::Migrate(c);
}

void Cluster::TearDown() {
    Run(ClusterScript("stop"));
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
}

const std::string& Cluster::ConnectionString() { return g_connection; }
const std::filesystem::path& Cluster::Folder() { return g_folder; }
void Cluster::Stop() { Run(ClusterScript("stop")); }
// The script's output is dropped: the connection string kept from SetUp goes on being used after a
// restart.
void Cluster::Start() { Run(ClusterScript("start")); }

void Cluster::Empty() {
    pqxx::connection c(g_connection);
    pqxx::work w(c);
    // One statement names all three tables because PostgreSQL refuses to truncate a table that
    // another one references unless both are truncated together. Without the commit below, the
    // transaction would roll back when it is destroyed.
    w.exec("truncate daily_score_counts, daily_scores, players restart identity");
    w.commit();
}

// No row, a null and an empty text all come back as "". A sum over no rows is null and so gives
// "", whereas count(*) gives "0".
std::string Cluster::Query(const std::string& sql) {
    pqxx::connection c(g_connection);
    pqxx::nontransaction n(c);
    const pqxx::result r = n.exec(sql);
    return r.empty() || r[0][0].is_null() ? std::string() : r[0][0].as<std::string>();
}

// With exceptions turned off, a body that is not JSON yields a discarded value, for which
// is_object() is false.
nlohmann::json HttpAnswer::Json() const { return nlohmann::json::parse(body, nullptr, false); }

HttpAnswer SendRaw(int port, const std::string& bytes) {
    HttpAnswer answer;
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return answer;
    // When the limit expires, send or recv returns -1, which ends the loops below, so a silent
    // server cannot hang the test.
    timeval limit{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string in;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // The server may answer (413) and close before the whole request is sent.
        size_t sent = 0;
        while (sent < bytes.size()) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
            // SIGPIPE would end the whole test program.
            const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += size_t(n);
        }
        char buffer[16384];
        // Content-Length is not consulted: the end of the answer is the server closing the
        // connection. A raw request should therefore ask for Connection: close, as Send does, or
        // the read lasts until the time limit.
        for (;;) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            in.append(buffer, size_t(n));
        }
    }
    close(fd);
    const size_t end = in.find("\r\n\r\n");
    // Status stays 0 unless a complete header block arrived. The prefix is 9 characters long, so
    // atoi starts at the code: "HTTP/1.1 201 Created" gives 201.
    if (!in.starts_with("HTTP/1.1 ") || end == std::string::npos) return answer;
    answer.status = std::atoi(in.c_str() + 9);
    std::istringstream head(in.substr(0, end));
    std::string line;
    std::getline(head, line);
    while (std::getline(head, line)) {
        // getline splits at the newline and leaves the carriage return; the last header has none,
        // as the cut was made before it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The first colon divides name from value, so a value may contain colons itself. A
        // repeated header keeps its last value.
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        for (char& c : name) c = char(std::tolower((unsigned char)c));
        answer.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
    }
    answer.body = in.substr(end + 4);
    return answer;
}

HttpAnswer Send(int port, const HttpCall& call) {
    std::string request = call.method + " " + call.path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    for (const auto& [name, value] : call.headers) request += name + ": " + value + "\r\n";
    // A POST states its length even when it is 0, as in Register's empty body.
    if (call.method == "POST" || !call.body.empty())
        request += "Content-Length: " + std::to_string(call.body.size()) + "\r\n";
    request += "\r\n" + call.body;
    return SendRaw(port, request);
}

ServerProcess::ServerProcess(const std::string& now, const nlohmann::json& config) {
    char pattern[] = "/tmp/quarn-server-run-XXXXXX";
    folder_ = mkdtemp(pattern);
    nlohmann::json c = {{"listen_address", "127.0.0.1"},
                        {"port", 0},
                        {"database", Cluster::ConnectionString()},
                        {"resources", QUARN_SOURCE_RESOURCES},
                        {"workers", 4},
                        {"allowed_origins", {"http://localhost:8080"}},
                        {"rate_limits",
                         {{"address", {{"per_second", 100000}, {"burst", 100000}}},
                          {"register", {{"per_second", 100000}, {"burst", 100000}}},
                          {"player", {{"per_second", 100000}, {"burst", 100000}}}}}};
    // Objects merge key by key, while arrays and plain values are replaced and a null removes its
    // key. A patch of {"rate_limits": {"player": {"burst": 1}}} leaves that entry's per_second at
    // 100000.
    c.merge_patch(config);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the child starts.
    std::ofstream(folder_ / "server.json") << c.dump();
    child_ = std::make_unique<testing_support::ChildProcess>(
        QUARN_SERVER_BINARY, std::vector<std::string>{"--config", (folder_ / "server.json").string(), "--now", now},
        folder_ / "server.log");
    // Waits for the service to name its port (or to end), at most 20 s.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline && child_->running()) {
        const std::string log = Log();
        const size_t at = log.find("listening on 127.0.0.1:");
        if (at != std::string::npos) {
            // The searched text is 23 characters long, so the number starts right behind its
            // colon. Port 0 in the configuration lets the system pick a free one, which is known
            // only from this log line.
            port_ = std::atoi(log.c_str() + at + 23);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "quarn-server did not start:\n" << Log();
}

ServerProcess::~ServerProcess() {
    child_.reset();
    // The overload taking an error code does not throw, which matters in a destructor, where an
    // escaping exception would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string ServerProcess::Log() const { return ReadFile(folder_ / "server.log"); }

HttpAnswer ServerProcess::Get(const std::string& path, const std::string& token) const {
    HttpCall call{"GET", path, {}, {}};
    if (!token.empty()) call.headers.emplace_back("Authorization", "Bearer " + token);
    return Send(port_, call);
}

HttpAnswer ServerProcess::Post(const std::string& path, const std::string& body, const std::string& token) const {
    HttpCall call{"POST", path, body, {{"Content-Type", "application/json"}}};
    if (!token.empty()) call.headers.emplace_back("Authorization", "Bearer " + token);
    return Send(port_, call);
}

ServerProcess::Player ServerProcess::Register() const {
    const HttpAnswer a = Post("/v1/players", "");
    EXPECT_EQ(a.status, 201) << a.body;
    const nlohmann::json j = a.Json();
    // A refused registration gives an empty Player; its empty token makes Get and Post leave out
    // the Authorization header.
    if (!j.is_object() || !j.contains("token")) return {};
    return {j["token"], j["id"], j["name"]};
}

// Seed 0, the default, selects the greedy policy; any other seed selects random play, so different
// seeds can supply different replays of one day.
ReplayDocument BotReplay(CalendarDay day, uint64_t seed, size_t maxMoves) {
    engine::Random random(seed);
    return PlayByBot(testing_support::ShippedDaily().ChallengeFor(day),
                     seed == 0 ? BotPolicy::Greedy : BotPolicy::Random, random, maxMoves);
}

}  // namespace Quarn::ServerTests

// GoogleTest takes ownership of the environment and deletes it, and it must be registered before
// RUN_ALL_TESTS for its SetUp to run.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new Quarn::ServerTests::Cluster);
    return RUN_ALL_TESTS();
}
