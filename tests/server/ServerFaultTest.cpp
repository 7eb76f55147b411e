// The score service when things break: killed outright in the middle of a load of submissions
// it loses none it had answered as stored, and a database that goes away and comes back is
// answered 503 meanwhile and served again without a restart.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "ServerWorld.h"

namespace Quarn::ServerTests {
namespace {

constexpr const char* kNow = "2027-01-04T12:00:00Z";
constexpr CalendarDay kToday{2027, 1, 4};
const std::string kScores = "/v1/daily/2027-01-04/scores";

TEST(ServerFaults, AKilledServiceLosesNoSubmissionItAnsweredAsStored) {
    Cluster::Empty();
    ServerProcess server(kNow);
    constexpr int kPlayers = 120, kClients = 6;
    std::vector<ServerProcess::Player> players;
    for (int i = 0; i < kPlayers; ++i) players.push_back(server.Register());
    std::vector<std::string> texts;
    for (uint64_t seed = 1; seed <= 8; ++seed) texts.push_back(WriteReplay(BotReplay(kToday, seed, 40)));

    std::mutex mutex;
    std::vector<std::string> stored;  // ids of players whose submission was answered 2xx
    std::atomic<int> next{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&] {
            for (int i; (i = next++) < kPlayers;) {
                const HttpAnswer r = server.Post(kScores, texts[size_t(i) % texts.size()], players[size_t(i)].token);
                if (r.status == 0) return;  // the service is gone
                if (r.status / 100 == 2) {
                    std::lock_guard lock(mutex);
                    stored.push_back(players[size_t(i)].id);
                }
            }
        });
    // Killed once a third of the submissions have been answered, with the rest in flight.
    for (;;) {
        {
            std::lock_guard lock(mutex);
            if (stored.size() >= kPlayers / 3) break;
        }
        std::this_thread::yield();
    }
    server.Kill();
    for (std::thread& t : clients) t.join();

    ASSERT_GE(stored.size(), size_t(kPlayers / 3));
    EXPECT_LT(stored.size(), size_t(kPlayers)) << "the kill came after the load";
    for (const std::string& id : stored)
        EXPECT_EQ(
            Cluster::Query("select count(*) from daily_scores s join players p on p.key = s.player where p.id = '" +
                           id + "'"),
            "1")
            << id;
    // Nothing half-written either: the day's count of entries is its rows.
    EXPECT_EQ(Cluster::Query("select sum(entries) from daily_score_counts"),
              Cluster::Query("select count(*) from daily_scores"));
}

TEST(ServerFaults, ADatabaseThatGoesAwayIsAnswered503AndServedAgainWhenItIsBack) {
    Cluster::Empty();
    ServerProcess server(kNow);
    const auto a = server.Register();
    ASSERT_EQ(server.Get("/v1/health").status, 200);

    Cluster::Stop();
    HttpAnswer r = server.Get("/v1/health");
    EXPECT_EQ(r.status, 503);
    EXPECT_EQ(r.Json(), nlohmann::json({{"status", "unavailable"}, {"database", "down"}}));
    r = server.Post(kScores, WriteReplay(BotReplay(kToday)), a.token);
    EXPECT_EQ(r.status, 503);
    EXPECT_EQ(r.Json()["error"], "unavailable");
    EXPECT_EQ(r.headers["retry-after"], "5");
    EXPECT_EQ(server.Get("/v1/daily/2027-01-04/top").status, 503);
    // What needs no database is still answered.
    EXPECT_EQ(server.Get("/v1/daily/2027-01-04").status, 200);

    Cluster::Start();
    // The service reconnects by itself: within a few tries (it waits 0.5 s between attempts).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (server.Get("/v1/health").status != 200 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(server.Get("/v1/health").status, 200);
    r = server.Post(kScores, WriteReplay(BotReplay(kToday)), a.token);
    EXPECT_EQ(r.status, 201) << r.body;
    if (HasFailure()) ADD_FAILURE() << server.Log();
}

}  // namespace
}  // namespace Quarn::ServerTests
