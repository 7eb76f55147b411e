// The analytics upload against a loopback Measurement Protocol endpoint: batches of at most 25,
// a batch that fails is sent again after its back-off and nothing is lost or sent twice, and
// what one launch could not send waits on disk for the next. The back-off runs on the test's
// own clock; only the network is waited for, with a bounded wait.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../scene/GamePlayWorld.h"
#include "CaseName.h"
#include "LoopbackServer.h"
#include "TestFiles.h"
#include "engine/core/Log.h"
#include "engine/desktop/CurlHttpClient.h"
#include "engine/io/BackgroundWorker.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/foundation/Consts.h"
#include "game/foundation/PrefsUtils.h"
#include "game/services/ConnectedServices.h"
#include "game/services/MeasurementUploader.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using Quarn::MeasurementUploader;
using testing_support::LoopbackServer;
using testing_support::PumpUntil;
using testing_support::ScratchDir;

// Used for the uploader's address and for picking requests out of the server's record, so the two
// cannot drift apart.
constexpr const char* kPath = "/mp/collect";

// Add puts an event in the queue, Pump starts a batch if one is due, and Settle pumps the network
// until its answer is in. Time passes for the uploader only when a test moves `now`, so delays and
// back-offs cost no waiting, while the POSTs really go to the loopback server.
class MeasurementUpload : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.running()) << "python3 could not start the loopback server";
        engine::Log::SetEcho(false);
    }
    // gtest runs this even after a fatal failure in SetUp, so the log's echo comes back for the
    // tests that follow.
    void TearDown() override { engine::Log::SetEcho(true); }

    // Calling this again over the same queue file stands for the next launch, so the earlier
    // uploader should be gone by then. The clock reads the fixture's `now` through the captured
    // pointer, so the uploader must not outlive the fixture.
    std::unique_ptr<MeasurementUploader> Launch() {
        Quarn::AnalyticsUploadSettings stream{server.Url(kPath), "G-TEST123", "secret_abc"};
        return std::make_unique<MeasurementUploader>(http, &worker, stream, "client-1", data.path() / "queue.jsonl",
                                                     MeasurementUploader::Options{}, [this] { return now; });
    }
    // Pumps until the batch in flight has its answer.
    void Settle(MeasurementUploader& uploader) {
        // A fatal check in a helper ends only the helper: after a timeout the test is marked as
        // failed but goes on.
        ASSERT_TRUE(PumpUntil([&] { http.Pump(); }, [&] { return !uploader.sending(); }));
    }
    // The events of each POST the server got, as their names.
    std::vector<std::vector<std::string>> Batches() const {
        // Refused POSTs are included, in the order of arrival, so a batch that was retried appears
        // twice.
        std::vector<std::vector<std::string>> batches;
        for (const json& request : server.Requests(kPath)) {
            std::vector<std::string> names;
            const json body = json::parse(request["body"].get<std::string>());
            for (const json& event : body["events"]) names.push_back(event["name"]);
            batches.push_back(std::move(names));
        }
        return batches;
    }
    // `to` is left out: Names(25, 30) gives event_25 to event_29.
    static std::vector<std::string> Names(int from, int to) {
        std::vector<std::string> names;
        for (int i = from; i < to; ++i) names.push_back("event_" + std::to_string(i));
        return names;
    }

    LoopbackServer server;
    ScratchDir data{"quarn-upload"};
    engine::CurlHttpClient http;
    engine::BackgroundWorker worker;
    // Starts at the clock's zero and moves only where a test adds to it.
    std::chrono::steady_clock::time_point now{};
};

TEST_F(MeasurementUpload, ABatchOf25ThatFailsOnceIsSentOnTheRetryWithNothingLost) {
    // The list holds the answers in turn, 503 and then 204. The last one goes on being used, which
    // the third POST of this test relies on.
    server.Routes({{kPath, {{{"status", 503}}, {{"status", 204}}}}});
    auto uploader = Launch();
    const Quarn::AnalyticsParameters level{{"level", std::string("7")}, {"score", 12.5}};
    for (int i = 0; i < 30; ++i) uploader->Add("event_" + std::to_string(i), &level);
    uploader->Pump();  // 25 waiting: a full batch goes at once
    Settle(*uploader);
    // Still 30 and not 5: a batch leaves the queue when the server has accepted it, not when it is
    // sent.
    EXPECT_EQ(uploader->waiting(), 30u);

    now += 4s;  // inside the first back-off of 5 s
    uploader->Pump();
    EXPECT_FALSE(uploader->sending());
    // 4 + 2 = 6 seconds since the failure, past the back-off of 5, so the next Pump sends the same
    // batch again.
    now += 2s;
    uploader->Pump();
    Settle(*uploader);
    // 30 - 25 = 5: the accepted batch is gone and the part-filled one is left.
    EXPECT_EQ(uploader->waiting(), 5u);

    uploader->Pump();
    EXPECT_FALSE(uploader->sending()) << "a part-filled batch waits for its delay";
    now += 6s;
    uploader->Pump();
    Settle(*uploader);
    EXPECT_EQ(uploader->waiting(), 0u);
    // The first 25 appear twice because the server answered the first POST with 503; only the
    // second was accepted, so no event counts double.
    EXPECT_EQ(Batches(), (std::vector<std::vector<std::string>>{Names(0, 25), Names(0, 25), Names(25, 30)}));

    const auto requests = server.Requests(kPath);
    EXPECT_EQ(requests[1]["query"], "measurement_id=G-TEST123&api_secret=secret_abc");
    const json body = json::parse(requests[1]["body"].get<std::string>());
    EXPECT_EQ(body["client_id"], "client-1");
    // A copy, so that the two fields the uploader adds can be taken out. What is left must equal
    // the caller's parameters, with "7" still a text and 12.5 still a number.
    json params = body["events"][0]["params"];
    EXPECT_TRUE(params["session_id"].is_number_integer());
    EXPECT_TRUE(params["engagement_time_msec"].is_number_integer());
    params.erase("session_id");
    params.erase("engagement_time_msec");
    EXPECT_EQ(params, (json{{"level", "7"}, {"score", 12.5}}));
    EXPECT_TRUE(body["events"][0]["timestamp_micros"].is_number_integer());
    // Comparing the whole events covers their timestamps too: a retry must not stamp them anew, or
    // they would move to the time of sending.
    EXPECT_EQ(json::parse(requests[0]["body"].get<std::string>())["events"], body["events"]) << "the same batch again";
    // The queue file is written on the worker, so reading it before the flush could show an older
    // state.
    worker.Flush();
    EXPECT_EQ(testing_support::ReadBytes(data.path() / "queue.jsonl"), "");
}

TEST_F(MeasurementUpload, WhatALaunchCouldNotSendTheNextOneSends) {
    server.Routes({{kPath, {{{"status", 500}}}}});
    {
        auto uploader = Launch();
        for (int i = 0; i < 3; ++i) uploader->Add("event_" + std::to_string(i), nullptr);
        now += 6s;
        uploader->Pump();
        Settle(*uploader);
        EXPECT_EQ(uploader->waiting(), 3u);
        // Makes sure the three events are on disk before the next uploader reads the file.
        worker.Flush();
    }
    server.Routes({{kPath, {{{"status", 204}}}}});
    auto next = Launch();
    // Already 3 before any Pump, so the queue is loaded while the uploader is being built.
    EXPECT_EQ(next->waiting(), 3u);
    next->Pump();  // waiting from an earlier run: due at once
    Settle(*next);
    EXPECT_EQ(next->waiting(), 0u);
    const auto batches = Batches();
    // The record covers both launches: index 0 is the POST that got the 500, index 1 the one that
    // went through.
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[1], Names(0, 3));
}

TEST_F(MeasurementUpload, ABatchTheServerRefusesForGoodIsDroppedNotRetried) {
    // Unlike the 500 and 503 of the other tests, a 400 is final: sending the same body again would
    // get the same answer, and the batch would block those behind it.
    server.Routes({{kPath, {{{"status", 400}}}}});
    auto uploader = Launch();
    uploader->Add("event_0", nullptr);
    uploader->Add("not a name", nullptr);  // the protocol would refuse it: never queued
    EXPECT_EQ(uploader->waiting(), 1u);
    now += 6s;
    uploader->Pump();
    Settle(*uploader);
    EXPECT_EQ(uploader->waiting(), 0u);
    // An hour is well past the back-off, so a batch kept for a retry would go out now and raise
    // the count to 2.
    now += 1h;
    uploader->Pump();
    EXPECT_EQ(server.Requests(kPath).size(), 1u);
}

TEST_F(MeasurementUpload, EngagementIsTheFocusedTimeSinceTheEventBefore) {
    server.Routes({{kPath, {{{"status", 204}}}}});
    auto uploader = Launch();
    now += 3s;
    uploader->Add("event_0", nullptr);  // 3 s after the start
    now += 2s;
    uploader->SetFocus(false);  // sends what waits at once
    // Two seconds is too short for a part-filled batch to fall due, and no Pump was called, so it
    // was the loss of focus that started the sending.
    EXPECT_TRUE(uploader->sending());
    Settle(*uploader);
    now += 60s;  // in the background: not engagement
    uploader->SetFocus(true);
    now += 500ms;
    uploader->Add("event_1", nullptr);  // 2 s before losing focus, 0.5 s after
    uploader->Add("event_2", nullptr);  // at once: the least the protocol counts
    uploader->SendWaiting();
    Settle(*uploader);
    // Gathered over both POSTs in order of arrival, which is the order the events were added in.
    std::vector<int64_t> engagement;
    std::vector<int64_t> sessions;
    for (const json& request : server.Requests(kPath)) {
        const json body = json::parse(request["body"].get<std::string>());
        for (const json& event : body["events"]) {
            engagement.push_back(event["params"]["engagement_time_msec"].get<int64_t>());
            sessions.push_back(event["params"]["session_id"].get<int64_t>());
        }
    }
    // The 60 seconds in the background are missing from the second value: 2000 + 500 = 2500 ms.
    // The third event comes 0 ms after the second and is raised to 1.
    EXPECT_EQ(engagement, (std::vector<int64_t>{3000, 2500, 1}));
    // Parentheses make a vector of three copies of the id; braces would make one of two elements,
    // 3 and the id.
    EXPECT_EQ(sessions, std::vector<int64_t>(3, uploader->sessionId()));
}

TEST_F(MeasurementUpload, AQueuedEventKeepsItsSessionAndEngagementForTheNextLaunch) {
    server.Routes({{kPath, {{{"status", 500}}}}});
    int64_t session = 0;
    {
        auto uploader = Launch();
        session = uploader->sessionId();
        // Engagement is measured when the event is added, so these 1500 ms must already be fixed
        // in the queue.
        now += 1500ms;
        const Quarn::AnalyticsParameters parameters{{"level", std::string("3")}};
        uploader->Add("event_0", &parameters);
        worker.Flush();
    }
    server.Routes({{kPath, {{{"status", 204}}}}});
    auto next = Launch();
    next->Pump();
    Settle(*next);
    const json params = json::parse(server.Requests(kPath).at(0)["body"].get<std::string>())["events"][0]["params"];
    // The whole object is compared, so the next launch may neither put in its own session or
    // engagement nor add a parameter. The session expected is the one read from the first
    // uploader.
    EXPECT_EQ(params, (json{{"session_id", session}, {"engagement_time_msec", 1500}, {"level", "3"}}));
}

}  // namespace

// The upload as a run has it: ConnectedServices with the player's store, the consent answer in
// it, and the app's focus and quit.
namespace {

// Here the uploader is reached only through the services, as the game does it. Their clock is the
// real one, so a test picks the batch delay instead of moving time: zero to send at the first
// pump, an hour to rule out sending by delay.
class UploadThroughServices : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.running()) << "python3 could not start the loopback server";
        engine::Log::SetEcho(false);
        Quarn::PrefsUtils::SetStore(&store);
    }
    void TearDown() override {
        // The store is a member of the fixture, so the global pointer has to be cleared before it
        // is destroyed.
        Quarn::PrefsUtils::SetStore(nullptr);
        engine::Log::SetEcho(true);
    }
    std::unique_ptr<Quarn::ConnectedServices> Launch(std::chrono::milliseconds batchDelay) {
        Quarn::ConnectedServices::Setup setup;
        setup.settings.analyticsUpload = {server.Url(kPath), "G-TEST123", "secret_abc"};
        setup.dataDir = data.path();
        setup.installId = "client-7";
        setup.http = std::make_unique<engine::CurlHttpClient>();
        setup.upload.batchDelay = batchDelay;
        return std::make_unique<Quarn::ConnectedServices>(std::move(setup));
    }
    // Counts requests that have arrived, not answers that have come back, and gives up when the
    // bounded wait is over.
    bool AwaitRequests(size_t count, Quarn::IPlatformServices& services) {
        return PumpUntil([&] { services.Pump(); }, [&] { return server.Requests(kPath).size() >= count; });
    }
    json Body(size_t request) const {
        return json::parse(server.Requests(kPath).at(request)["body"].get<std::string>());
    }
    // The services choose this file name under dataDir; the tests above name their own file
    // instead.
    std::string Queue() const { return testing_support::ReadBytes(data.path() / "upload_queue.jsonl"); }

    LoopbackServer server;
    ScratchDir data{"quarn-upload-run"};
    engine::MemoryPreferenceStore store;
};

struct ConsentCase {
    const char* name;
    // Empty leaves the key out of the store, which is a different state from a stored 0.
    std::optional<int> stored;  // prefs_ads_consent; none: never asked
    const char* sent;
};
void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }

class UploadConsent : public UploadThroughServices, public testing::WithParamInterface<ConsentCase> {};

TEST_P(UploadConsent, TheBodyCarriesTheConsentAnswerAndEachEventItsSessionAndEngagement) {
    const ConsentCase& c = GetParam();
    // Stored before the launch, so the answer is in place whenever the services read it.
    if (c.stored) store.SetInt(Quarn::Consts::PREFS_ADS_CONSENT, *c.stored);
    auto services = Launch(0ms);
    // Only "level" and "score" get through. The others are refused for a reserved beginning, for a
    // name the uploader fills in itself, for starting with a digit, for a space, or for having 41
    // characters where 40 is the most allowed.
    const Quarn::AnalyticsParameters parameters{{"level", std::string("7")},
                                                {"ga_session", 1.0},
                                                {"session_id", std::string("mine")},
                                                {"engagement_time_msec", 5.0},
                                                {"firebase_screen", std::string("x")},
                                                {"google_thing", 2.0},
                                                {"1st", 3.0},
                                                {"has space", 4.0},
                                                {std::string(41, 'a'), 5.0},
                                                {"score", 12.0}};
    services->SendAnalyticsEvent("end_game", &parameters);
    services->SendAnalyticsEvent("start_game", nullptr);
    ASSERT_TRUE(AwaitRequests(1, *services));
    json body = Body(0);  // not const: a missing key reads as null
    EXPECT_EQ(body["consent"], (json{{"ad_user_data", c.sent}, {"ad_personalization", c.sent}}));
    ASSERT_EQ(body["events"].size(), 2u);
    json& first = body["events"][0]["params"];
    json& second = body["events"][1]["params"];
    EXPECT_EQ(first["level"], "7");
    EXPECT_EQ(first["score"], 12.0);
    // The caller passed the text "mine" under this name, so a whole number here shows that the
    // uploader's own value won.
    ASSERT_TRUE(first["session_id"].is_number_integer()) << first.dump();
    EXPECT_GT(first["session_id"].get<int64_t>(), 0);
    EXPECT_EQ(second["session_id"], first["session_id"]) << "one session a launch";
    for (json* params : {&first, &second}) {
        ASSERT_TRUE((*params)["engagement_time_msec"].is_number_integer()) << params->dump();
        EXPECT_GE((*params)["engagement_time_msec"].get<int64_t>(), 1);
    }
    // The two accepted parameters plus session and engagement make 4; the event without parameters
    // has just the 2 added ones.
    EXPECT_EQ(first.size(), 4u) << "only the names the protocol takes: " << first.dump();
    EXPECT_EQ(second.size(), 2u) << second.dump();
}

// Not having been asked counts as a no: only a stored 1 grants consent.
INSTANTIATE_TEST_SUITE_P(Cases, UploadConsent,
                         testing::Values(ConsentCase{"NeverAsked", std::nullopt, "DENIED"},
                                         ConsentCase{"AnsweredNo", 0, "DENIED"},
                                         ConsentCase{"AnsweredYes", 1, "GRANTED"}),
                         testing_support::CaseName());

TEST_F(UploadThroughServices, LosingFocusSendsWhatWaitsAtOnce) {
    auto owned = Launch(1h);  // a part-filled batch would wait an hour
    // Installing hands back the services that were there before; they are held here and put back
    // once the world is gone.
    auto previous = Quarn::InstallServices(std::move(owned));
    {
        testing_support::GamePlayWorld world(store);
        Quarn::Services().SendAnalyticsEvent("event_0", nullptr);
        Quarn::Services().SendAnalyticsEvent("event_1", nullptr);
        // Focus goes in through the scene and not the services, so the game's own path from one to
        // the other is tested too.
        world.w.scene.Focus(false);
        // Not a fatal check, so the previous services are put back even when no request arrives.
        EXPECT_TRUE(AwaitRequests(1, Quarn::Services()));
    }
    Quarn::InstallServices(std::move(previous));
    // Counted after the services have been destroyed, so a second sending at quit would show up
    // here.
    ASSERT_EQ(server.Requests(kPath).size(), 1u);
    EXPECT_EQ(Body(0)["events"].size(), 2u);
}

struct QuitCase {
    const char* name;
    // The server's answer to each POST of the run, since it is the only one in the route.
    json answer;
    bool kept;  // still waiting in the queue file for the next launch
};
void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

class UploadAtQuit : public UploadThroughServices, public testing::WithParamInterface<QuitCase> {};

TEST_P(UploadAtQuit, QuittingSendsWhatWaitsAndKeepsWhatCouldNotGo) {
    const QuitCase& c = GetParam();
    server.Routes({{kPath, {c.answer}}});
    {
        // The hour's delay and the absence of any Pump leave the sending to the destruction of the
        // services at the end of the block.
        auto services = Launch(1h);
        for (int i = 0; i < 30; ++i) services->SendAnalyticsEvent("event_" + std::to_string(i), nullptr);
    }  // the run ends
    const auto batches = server.Requests(kPath);
    // At least one, because with a failing or slow server the number of tries is not fixed; the
    // accepted case asks for exactly two below.
    ASSERT_GE(batches.size(), 1u) << "sent at quit";
    const std::string queue = Queue();
    if (c.kept) {
        // event_0 belongs to the full batch and event_29 to the remaining 5, so finding both shows
        // that neither part was lost.
        EXPECT_NE(queue.find("\"event_0\""), std::string::npos) << queue;
        EXPECT_NE(queue.find("\"event_29\""), std::string::npos) << queue;
    } else {
        EXPECT_EQ(batches.size(), 2u) << "25 and 5";
        EXPECT_EQ(queue, "");
    }
}

// A late answer is treated like a failed one: quitting does not wait for it, and the events stay
// in the file. In these braces a list of name and value pairs becomes a JSON object.
INSTANTIATE_TEST_SUITE_P(Cases, UploadAtQuit,
                         testing::Values(QuitCase{"Accepted", {{"status", 204}}, false},
                                         QuitCase{"ServerFails", {{"status", 503}}, true},
                                         QuitCase{"ServerTooSlow", {{"status", 204}, {"delay", 4}}, true}),
                         testing_support::CaseName());

}  // namespace
