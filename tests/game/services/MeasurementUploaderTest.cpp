// The analytics upload against a loopback Measurement Protocol endpoint: batches of at most 25,
// a batch that fails is sent again after its back-off and nothing is lost or sent twice, and
// what one launch could not send waits on disk for the next. The back-off runs on the test's
// own clock; only the network is waited for, with a bounded wait.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "TestFiles.h"
#include "engine/core/Log.h"
#include "engine/io/BackgroundWorker.h"
#include "engine/net/CurlHttpClient.h"
#include "game/services/MeasurementUploader.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using Quarn::MeasurementUploader;
using testing_support::LoopbackServer;
using testing_support::PumpUntil;
using testing_support::ScratchDir;

constexpr const char* kPath = "/mp/collect";

class MeasurementUpload : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.running()) << "python3 could not start the loopback server";
        engine::Log::SetEcho(false);
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    std::unique_ptr<MeasurementUploader> Launch() {
        Quarn::AnalyticsUploadSettings stream{server.Url(kPath), "G-TEST123", "secret_abc"};
        return std::make_unique<MeasurementUploader>(http, &worker, stream, "client-1", data.path() / "queue.jsonl",
                                                     MeasurementUploader::Options{}, [this] { return now; });
    }
    // Pumps until the batch in flight has its answer.
    void Settle(MeasurementUploader& uploader) {
        ASSERT_TRUE(PumpUntil([&] { http.Pump(); }, [&] { return !uploader.sending(); }));
    }
    // The events of each POST the server got, as their names.
    std::vector<std::vector<std::string>> Batches() const {
        std::vector<std::vector<std::string>> batches;
        for (const json& request : server.Requests(kPath)) {
            std::vector<std::string> names;
            const json body = json::parse(request["body"].get<std::string>());
            for (const json& event : body["events"]) names.push_back(event["name"]);
            batches.push_back(std::move(names));
        }
        return batches;
    }
    static std::vector<std::string> Names(int from, int to) {
        std::vector<std::string> names;
        for (int i = from; i < to; ++i) names.push_back("event_" + std::to_string(i));
        return names;
    }

    LoopbackServer server;
    ScratchDir data{"quarn-upload"};
    engine::CurlHttpClient http;
    engine::BackgroundWorker worker;
    std::chrono::steady_clock::time_point now{};
};

TEST_F(MeasurementUpload, ABatchOf25ThatFailsOnceIsSentOnTheRetryWithNothingLost) {
    server.Routes({{kPath, {{{"status", 503}}, {{"status", 204}}}}});
    auto uploader = Launch();
    const Quarn::AnalyticsParameters level{{"level", std::string("7")}, {"score", 12.5}};
    for (int i = 0; i < 30; ++i) uploader->Add("event_" + std::to_string(i), &level);
    uploader->Pump();  // 25 waiting: a full batch goes at once
    Settle(*uploader);
    EXPECT_EQ(uploader->waiting(), 30u);

    now += 4s;  // inside the first back-off of 5 s
    uploader->Pump();
    EXPECT_FALSE(uploader->sending());
    now += 2s;
    uploader->Pump();
    Settle(*uploader);
    EXPECT_EQ(uploader->waiting(), 5u);

    uploader->Pump();
    EXPECT_FALSE(uploader->sending()) << "a part-filled batch waits for its delay";
    now += 6s;
    uploader->Pump();
    Settle(*uploader);
    EXPECT_EQ(uploader->waiting(), 0u);
    EXPECT_EQ(Batches(), (std::vector<std::vector<std::string>>{Names(0, 25), Names(0, 25), Names(25, 30)}));

    const auto requests = server.Requests(kPath);
    EXPECT_EQ(requests[1]["query"], "measurement_id=G-TEST123&api_secret=secret_abc");
    const json body = json::parse(requests[1]["body"].get<std::string>());
    EXPECT_EQ(body["client_id"], "client-1");
    EXPECT_EQ(body["events"][0]["params"], (json{{"level", "7"}, {"score", 12.5}}));
    EXPECT_TRUE(body["events"][0]["timestamp_micros"].is_number_integer());
    EXPECT_EQ(json::parse(requests[0]["body"].get<std::string>())["events"], body["events"]) << "the same batch again";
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
        worker.Flush();
    }
    server.Routes({{kPath, {{{"status", 204}}}}});
    auto next = Launch();
    EXPECT_EQ(next->waiting(), 3u);
    next->Pump();  // waiting from an earlier run: due at once
    Settle(*next);
    EXPECT_EQ(next->waiting(), 0u);
    const auto batches = Batches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[1], Names(0, 3));
}

TEST_F(MeasurementUpload, ABatchTheServerRefusesForGoodIsDroppedNotRetried) {
    server.Routes({{kPath, {{{"status", 400}}}}});
    auto uploader = Launch();
    uploader->Add("event_0", nullptr);
    uploader->Add("not a name", nullptr);  // the protocol would refuse it: never queued
    EXPECT_EQ(uploader->waiting(), 1u);
    now += 6s;
    uploader->Pump();
    Settle(*uploader);
    EXPECT_EQ(uploader->waiting(), 0u);
    now += 1h;
    uploader->Pump();
    EXPECT_EQ(server.Requests(kPath).size(), 1u);
}

}  // namespace
