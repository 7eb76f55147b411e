// The leaderboard through the real scene on the fixed clock, against a loopback fake of the
// score service: a finished daily is sent the moment it ends and its rank shows on the screen
// both Leaderboard buttons open; a daily that finds the service down waits in the store, through
// a kill, and goes when the service answers again; the screen is held as LEADERBOARD while it is
// up, and Close or the back key puts it away and ends the hold.
#include "game/screens/GUILeaderboard.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "../scene/GamePlayWorld.h"
#include "LoopbackServer.h"
#include "TestFiles.h"
#include "engine/desktop/CurlHttpClient.h"
#include "engine/render/Text.h"
#include "game/app/StateDump.h"
#include "game/app/TapTargets.h"
#include "game/match/DailyMode.h"
#include "game/match/DailyStore.h"
#include "game/screens/GUIGameOver.h"
#include "game/services/ConnectedServices.h"
#include "game/services/leaderboard/LeaderboardClient.h"

namespace {

using nlohmann::json;
using Quarn::ScreenType;
using Vantor::Leaderboard::LeaderboardClient;
using Vantor::Leaderboard::SubmissionQueue;

constexpr Quarn::CalendarDay kToday{2027, 1, 4};
// Must name the same day as kToday: the daily is played by the calendar day, and the routes below
// are matched by this text.
constexpr const char* kDate = "2027-01-04";
const std::string kToken(64, 'b');
const std::string kScores = std::string("/v1/daily/") + kDate + "/scores";
const std::string kTop = std::string("/v1/daily/") + kDate + "/top";
const std::string kAround = std::string("/v1/daily/") + kDate + "/around/me";
const std::string kLongName = "Remarkably Patient Wandering Snow Leopard 4096";

json Answer(int status, const json& body, json headers = json::object()) {
    return {{"status", status}, {"body", body.dump()}, {"headers", headers}};
}
// The player's own name wins over the long one for rank 2. The score falls by 10 a rank: rank 17
// gets 5000 - 170 = 4830, the score the around-me answer also gives.
json Row(int rank, bool me = false) {
    const std::string name = me ? "Brave Otter 42" : rank == 2 ? kLongName : "Player " + std::to_string(rank);
    return {{"rank", rank}, {"name", name}, {"score", 5000 - rank * 10}, {"me", me}};
}
// Both ends are included: 1 to 20 gives 20 rows, and 12 to 22 gives 11 with the player, rank 17,
// at index 5.
json Rows(int from, int to) {
    json rows = json::array();
    for (int r = from; r <= to; ++r) rows.push_back(Row(r, r == 17));
    return rows;
}
// A service that knows the player at rank 17 of 1,234 today.
json OnlineRoutes() {
    // Each path has a list of answers, given in turn: a test that puts another answer at the front
    // makes the first request meet that one and the next request this one.
    return {
        {"/v1/players", {Answer(201, {{"id", std::string(32, 'a')}, {"token", kToken}, {"name", "Brave Otter 42"}})}},
        {kScores, {Answer(201, {{"rank", 17}, {"score", 0}, {"entries", 1234}, {"date", kDate}})}},
        {kTop, {Answer(200, {{"date", kDate}, {"entries", 1234}, {"top", Rows(1, 20)}})}},
        {kAround,
         {Answer(200, {{"date", kDate}, {"entries", 1234}, {"rank", 17}, {"score", 4830}, {"around", Rows(12, 22)}})}}};
}

// The store, the data directory and the server belong to the fixture, not to a launch, so they
// carry over a Kill and the next Launch finds them as the last one left them.
class LeaderboardPlay : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.running()) << "python3 could not start the loopback server";
        store.SetInt(Quarn::Consts::PREFS_SHOWN_TUTORIAL, 1);
    }
    void TearDown() override { Kill(); }

    // A launch of the game with the service's address in its settings.
    void Launch() {
        Quarn::GameSettings settings;
        settings.leaderboard.url = server.Url("");
        // InstallSettings gives back what was installed before; it is kept for Kill, which puts it
        // back so that this launch's settings don't reach the next test.
        previousSettings_ = Quarn::InstallSettings(settings);
        Quarn::ConnectedServices::Setup setup;
        setup.settings = settings;
        setup.dataDir = data.path();
        setup.http = std::make_unique<engine::CurlHttpClient>();
        // The clock follows the scene's time, not the wall clock. The services are built before
        // the world, and the world pointer stays null until GamePlayWorld is fully constructed, so
        // the clock reads 0 until then.
        setup.leaderboardClock = [this] { return world ? double(world->w.scene.time().realtimeSinceStartup()) : 0.0; };
        previousServices_ = Quarn::InstallServices(std::make_unique<Quarn::ConnectedServices>(std::move(setup)));
        Quarn::AppOptions options;
        options.date = kToday;
        world = std::make_unique<testing_support::GamePlayWorld>(store, 5, 1080, 1920, options);
        ASSERT_GT(world->StepUntilPlaying(), 0);
        screen = world->w.scene.FindObjectOfType<Quarn::GUILeaderboard>(true);
        ASSERT_TRUE(screen);
    }
    // The process ends at once: the store keeps what was saved, the services go.
    void Kill() {
        // Makes a second call do nothing. TearDown runs after a test that may have killed the game
        // itself, or after a SetUp that failed before a launch, and by then there is nothing to
        // put back.
        if (!world) return;
        // Undoes Launch backwards: the world was built while the services were installed, so it
        // goes before they are replaced.
        world.reset();
        Quarn::InstallServices(std::move(previousServices_));
        Quarn::InstallSettings(std::move(previousSettings_));
    }
    // Frames as the headless app runs them: the network's answers first, then the scene.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Waiting before the pump ties an answer to a frame, so the result doesn't depend on
            // how fast the loopback server replies.
            Quarn::Services().WaitForAnswers();
            Quarn::Services().Pump();
            world->w.Step();
        }
    }
    bool Tap(const std::string& name) {
        // The list is kept in a local because t points into it. A target that is missing or not
        // interactive gives false, which lets a test check that a button is not on offer.
        const auto targets = Quarn::FindTapTargets(world->w.scene);
        const Quarn::TapTarget* t = Quarn::ChooseTapTarget(targets, name);
        if (!t || !t->interactive) return false;
        world->w.input().PointerDown(0, t->screen);
        Step(1);
        world->w.input().PointerUp(0, t->screen);
        // Half a second, for the screen to react and a request it makes to be answered.
        Step(30);
        return true;
    }
    // Today's daily played and lost at once: its result is stored, the game-over screen up.
    void FinishTodaysDaily() {
        ASSERT_TRUE(world->gm()->PlayDaily(kToday));
        Step(30);
        ASSERT_TRUE(world->Playing());
        world->gm()->Lose();
        // The celebration of a first best hands over to the game-over screen.
        const Quarn::GUIGameOver* over = world->gm()->guiGameOver();
        // Stops as soon as the screen is shown; after 600 frames, 10 s, it gives up and the
        // assertion below reports it.
        for (int i = 0; i < 60 * 10 && over->animatorState() != Quarn::GUIGameOver::kShowState; ++i) Step(1);
        ASSERT_EQ(over->animatorState(), Quarn::GUIGameOver::kShowState);
        Step(60);  // the buttons pop in
        ASSERT_TRUE(Quarn::DailyStore::ResultOf(kToday).has_value());
    }
    LeaderboardClient& client() { return *Quarn::Services().Leaderboard(); }
    // The dump goes through its text form, which turns its ordered JSON into the plain json type
    // used here.
    json Document() { return json::parse(Quarn::DumpState(world->w.scene).dump()); }

    testing_support::LoopbackServer server;
    testing_support::ScratchDir data{"quarn-leaderboard"};
    engine::MemoryPreferenceStore store;
    std::unique_ptr<testing_support::GamePlayWorld> world;
    Quarn::GUILeaderboard* screen = nullptr;

private:
    Quarn::GameSettings previousSettings_;
    std::unique_ptr<Quarn::IPlatformServices> previousServices_;
};

TEST_F(LeaderboardPlay, AFinishedDailyIsSentAtOnceAndItsRankShowsOnTheScreen) {
    server.Routes(OnlineRoutes());
    Launch();
    FinishTodaysDaily();
    const auto sent = server.Requests(kScores);
    ASSERT_EQ(sent.size(), 1u) << "sent the moment the daily ended";
    EXPECT_EQ(sent[0]["body"], store.GetString(Quarn::DailyStore::PREFS_DAILY_LAST_REPLAY, "")) << "the stored replay";
    EXPECT_EQ(sent[0]["headers"]["authorization"], "Bearer " + kToken);
    EXPECT_EQ(client().queueLength(), 0u);

    ASSERT_TRUE(Tap("LeaderboardButton")) << "the game-over screen's";
    ASSERT_TRUE(screen->isOpen());
    EXPECT_EQ(world->gm()->screenType(), ScreenType::LEADERBOARD);
    EXPECT_EQ(screen->stateName(), "online");
    EXPECT_EQ(screen->m_RankText->text(), "Your rank: 17 of 1,234");
    ASSERT_EQ(screen->shownRows().size(), 10u);
    // Index 1 is rank 2, the long name. The row data keeps it whole; only the view's text is cut.
    EXPECT_EQ(screen->shownRows()[1].name, kLongName);
    EXPECT_EQ(screen->m_RowViews[1].name->text(), "Remarkably Patient Wande...") << "cut to what reads at its size";
    ASSERT_TRUE(Tap("LeaderboardNextButton"));
    ASSERT_EQ(screen->shownRows().size(), 10u);
    // The second page holds ranks 11 to 20, so the player at rank 17 is at index 6.
    EXPECT_TRUE(screen->shownRows()[6].me);
    EXPECT_EQ(screen->m_RowViews[6].name->text(), "Brave Otter 42 (you)");
    ASSERT_TRUE(Tap("LeaderboardTabAround"));
    ASSERT_EQ(screen->shownRows().size(), 11u);
    EXPECT_TRUE(screen->shownRows()[5].me);

    const json doc = Document()["leaderboard"];
    EXPECT_EQ(doc["open"], true);
    EXPECT_EQ(doc["state"], "online");
    EXPECT_EQ(doc["tab"], "around");
    EXPECT_EQ(doc["myRank"], 17);
    EXPECT_EQ(doc["name"], "Brave Otter 42");
    EXPECT_EQ(doc["registered"], true);
    EXPECT_EQ(doc["queue"], 0);
    EXPECT_EQ(doc["top"].size(), 20u);
    EXPECT_EQ(Quarn::DumpState(world->w.scene).dump().find(kToken), std::string::npos) << "the token stays hidden";
    for (const std::string& line : world->log) EXPECT_EQ(line.find(kToken), std::string::npos) << line;

    ASSERT_TRUE(Tap("LeaderboardCloseButton"));
    EXPECT_FALSE(screen->isOpen());
    EXPECT_EQ(world->gm()->screenType(), ScreenType::NORMAL) << "the hold ends with the screen";
}

TEST_F(LeaderboardPlay, ADailyThatFindsTheServiceDownWaitsThroughAKillAndGoesWhenItAnswers) {
    json routes = OnlineRoutes();
    routes[kScores].insert(routes[kScores].begin(), Answer(503, {{"error", "unavailable"}}, {{"Retry-After", "60"}}));
    routes[kTop].insert(routes[kTop].begin(), Answer(503, {{"error", "unavailable"}}));
    server.Routes(routes);
    Launch();
    FinishTodaysDaily();
    ASSERT_EQ(server.Requests(kScores).size(), 1u);
    EXPECT_EQ(client().queueLength(), 1u);
    ASSERT_TRUE(Tap("LeaderboardButton"));
    EXPECT_EQ(screen->stateName(), "offline");
    EXPECT_EQ(screen->m_NoticeText->text(), "1 score waiting to be sent");
    EXPECT_EQ(Document()["leaderboard"]["queue"], 1);
    EXPECT_EQ(server.Requests(kScores).size(), 1u) << "the service asked for a minute";

    Kill();
    EXPECT_TRUE(store.HasKey(SubmissionQueue::PREFS_LEADERBOARD_QUEUE)) << "the queue is in the store";
    Launch();
    // 90 frames are 1.5 s, far short of the minute asked for, so the new launch must not carry the
    // old wait over. The server's request count does span both launches, which is why 2 is
    // expected.
    Step(90);
    ASSERT_EQ(server.Requests(kScores).size(), 2u) << "the next launch sends what waited";
    EXPECT_EQ(server.Requests(kScores)[1]["body"], store.GetString(Quarn::DailyStore::PREFS_DAILY_LAST_REPLAY, ""));
    EXPECT_EQ(client().queueLength(), 0u);
    // An emptied queue takes its key out of the store instead of leaving an empty list behind.
    EXPECT_FALSE(store.HasKey(SubmissionQueue::PREFS_LEADERBOARD_QUEUE));
    world->gm()->ShowLeaderboard();  // the pause popup's way in
    Step(30);
    EXPECT_EQ(screen->stateName(), "online");
    EXPECT_EQ(screen->m_RankText->text(), "Your rank: 17 of 1,234");
    EXPECT_EQ(screen->m_NoticeText->text(), "");
}

TEST_F(LeaderboardPlay, OfflineOffersRetryAndTheBackKeyClosesTheScreenAndEndsItsHold) {
    // The only answer listed for a registration is a refusal, so the test also shows that the top
    // list can be read without one. The list fails once, then comes back with no entries.
    server.Routes(
        {{kTop, {Answer(503, json::object()), Answer(200, {{"date", kDate}, {"entries", 0}, {"top", json::array()}})}},
         {"/v1/players", {Answer(503, json::object())}}});
    Launch();
    world->gm()->ShowLeaderboard();
    Step(30);
    EXPECT_EQ(screen->stateName(), "offline");
    EXPECT_EQ(world->gm()->screenType(), ScreenType::LEADERBOARD);
    ASSERT_TRUE(Tap("LeaderboardRetryButton"));
    EXPECT_EQ(screen->stateName(), "empty");
    EXPECT_EQ(screen->message(), "No scores yet today. Finish today's daily to be the first!");
    EXPECT_FALSE(Tap("LeaderboardRetryButton")) << "Retry is there only while offline";
    world->w.input().PressBack();
    Step(30);
    EXPECT_FALSE(screen->isOpen());
    EXPECT_EQ(world->gm()->screenType(), ScreenType::NORMAL);
    EXPECT_TRUE(world->Playing()) << "the back key closed the screen, not the game";
}

}  // namespace
