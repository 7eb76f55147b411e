// The desktop HTTP client against a real server on the loopback interface: answers come back on
// the main thread from Pump only, the body cap and the time limit turn into failures, and
// addresses outside the rules never reach the network.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "LoopbackServer.h"
#include "TestFiles.h"
#include "engine/desktop/CurlHttpClient.h"

namespace {

using namespace std::chrono_literals;
using testing_support::LoopbackServer;
using testing_support::PumpUntil;

// The fixture is built anew for each test, so routes, logged requests and pending answers do not
// carry over from one to the next.
class CurlHttpClientTest : public testing::Test {
protected:
    // A failed assertion in SetUp keeps the test body from running, so a missing server gives this
    // one message.
    void SetUp() override { ASSERT_TRUE(server.running()) << "python3 could not start the loopback server"; }

    // Sends and waits (bounded) for the answer.
    std::optional<engine::HttpResponse> Fetch(engine::HttpClient& client, engine::HttpRequest request) {
        // Stays empty when the wait runs out before an answer. A failed request still counts as an
        // answer, one whose answered() is false.
        std::optional<engine::HttpResponse> answer;
        client.Send(std::move(request), [&](engine::HttpResponse r) { answer = std::move(r); });
        PumpUntil([&] { client.Pump(); }, [&] { return answer.has_value(); });
        return answer;
    }
    engine::HttpRequest Get(const std::string& path) {
        engine::HttpRequest request;
        request.url = server.Url(path);
        return request;
    }

    // Declared before the client, so it is destroyed after it and the client never outlives the
    // server it talks to.
    LoopbackServer server;
    engine::CurlHttpClient client;
};

TEST_F(CurlHttpClientTest, AnswersArriveOnTheMainThreadFromPumpOnly) {
    server.Routes({{"/a", {{{"status", 201}, {"headers", {{"ETag", "\"v7\""}}}, {"body", "hello"}}}}});
    bool done = false;
    std::thread::id ranOn;
    client.Send(Get("/a"), [&](engine::HttpResponse r) {
        done = true;
        ranOn = std::this_thread::get_id();
        EXPECT_EQ(r.status, 201);
        EXPECT_EQ(r.body, "hello");
        // The server sent ETag, and both spellings must find it, so the lookup ignores case. A
        // missing header gives null, hence the assertion before the pointer is used.
        ASSERT_NE(r.Header("ETAG"), nullptr);
        EXPECT_EQ(*r.Header("etag"), "\"v7\"");
    });
    // However long the answer has been waiting, it is delivered by Pump.
    ASSERT_TRUE(PumpUntil([] {}, [&] { return server.Requests("/a").size() == 1; }));
    // The server has seen the request, but its answer may still be on the way. The pause gives it
    // time to arrive, so that done staying false shows the answer is being held for Pump.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(done);
    // A request stays pending until its answer has been delivered, not just received.
    EXPECT_EQ(client.pending(), 1u);
    ASSERT_TRUE(PumpUntil([&] { client.Pump(); }, [&] { return done; }));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(client.pending(), 0u);
}

TEST_F(CurlHttpClientTest, WaitingForAnswersLetsOnePumpDeliverThemAll) {
    // The delay on /a makes the answers arrive apart. A wait that ended at the first one would
    // leave /a out of the single Pump below.
    server.Routes({{"/a", {{{"delay", 0.2}, {"body", "a"}}}}, {"/b", {{{"body", "b"}}}}});
    std::string got;
    client.Send(Get("/a"), [&](engine::HttpResponse r) { got += r.body; });
    client.Send(Get("/b"), [&](engine::HttpResponse r) { got += r.body; });
    client.WaitForAnswers(5s);
    client.Pump();
    // The length is compared and not the text, as the order of delivery is left open.
    EXPECT_EQ(got.size(), 2u) << got;
    EXPECT_EQ(client.pending(), 0u);
    client.WaitForAnswers(5s);  // nothing out: returns at once
}

TEST_F(CurlHttpClientTest, PostsSendTheirHeadersAndBody) {
    server.Routes({{"/post", {{{"status", 204}}}}});
    engine::HttpRequest request = Get("/post?x=1");
    request.method = "POST";
    request.headers = {{"Content-Type", "application/json"}, {"X-Test", "yes"}};
    request.body = R"({"k":1})";
    auto answer = Fetch(client, request);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ok()) << answer->error;
    auto seen = server.Requests("/post");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]["method"], "POST");
    EXPECT_EQ(seen[0]["query"], "x=1");
    EXPECT_EQ(seen[0]["headers"]["x-test"], "yes");
    EXPECT_EQ(seen[0]["body"], R"({"k":1})");
    // libcurl can add an Expect header to a post by itself and then hold the body back until the
    // server agrees, so the client must keep it out.
    EXPECT_FALSE(seen[0]["headers"].contains("expect"));
}

// Whatever a caller put into a header, a CR or LF in it never reaches the wire as a header
// of its own: the request is refused unsent.
TEST_F(CurlHttpClientTest, AHeaderHoldingAControlCharacterIsRefusedUnsent) {
    server.Routes({{"/h", {{{"status", 204}}}}});
    // Line breaks are tried in values and in a name, along with a space in a name. The text with a
    // zero byte needs its length of 3 given, or it would end after the a.
    for (const auto& [name, value] :
         std::vector<std::pair<std::string, std::string>>{{"Authorization", "FIS_v2 t\r\nX-Injected: 1"},
                                                          {"If-None-Match", "\"v1\"\rX-Injected: 1"},
                                                          {"X-Nul", std::string("a\0b", 3)},
                                                          {"Bad Name", "v"},
                                                          {"X-Injected: 1\r\nX", "v"}}) {
        engine::HttpRequest request = Get("/h");
        request.headers = {{name, value}};
        auto answer = Fetch(client, request);
        ASSERT_TRUE(answer);
        // A refusal comes back through Pump like any other answer, so a caller has one path for
        // every failure.
        EXPECT_FALSE(answer->answered()) << name;
        EXPECT_NE(answer->error.find("request refused"), std::string::npos) << answer->error;
        // A header such as Authorization carries a credential, which must not end up in an error
        // text. In the last case the text sits in the name, so a refused name may not be repeated
        // either.
        EXPECT_EQ(answer->error.find("X-Injected: 1"), std::string::npos) << "the value is not quoted";
    }
    EXPECT_TRUE(server.Requests("/h").empty());
}

TEST_F(CurlHttpClientTest, AnAnswerPastTheCapIsAFailureNotATruncatedBody) {
    // 2 to the power of 20, which is the 1048576 that the error text names.
    constexpr size_t kCap = size_t(1) << 20;
    struct Case {
        const char* name;
        size_t bytes;
        bool ok;
    };
    // The cap itself is still allowed. One byte more must give an error with an empty body, not
    // the first 1048576 bytes.
    for (Case c : {Case{"exactly 1 MiB", kCap, true}, Case{"one byte more", kCap + 1, false}}) {
        SCOPED_TRACE(c.name);
        server.Routes({{"/big", {{{"body", "x"}, {"repeat", c.bytes}}}}});
        auto answer = Fetch(client, Get("/big"));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->answered(), c.ok) << answer->error;
        EXPECT_EQ(answer->body.size(), c.ok ? c.bytes : 0u);
        if (!c.ok) {
            EXPECT_NE(answer->error.find("larger than 1048576 bytes"), std::string::npos) << answer->error;
        }
    }
}

TEST_F(CurlHttpClientTest, ASilentServerFailsAtTheTimeLimit) {
    // The limit of 300 ms is far below the server's delay of 3 s. The bound of 2.5 s at the end
    // lies between them, so passing it shows that the client gave up by itself.
    engine::CurlHttpClient quick(engine::CurlHttpClient::Options{.timeout = 300ms});
    server.Routes({{"/slow", {{{"delay", 3}, {"body", "late"}}}}});
    const auto start = std::chrono::steady_clock::now();
    auto answer = Fetch(quick, Get("/slow"));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->answered());
    // The first letter is left out so that either case of it matches.
    EXPECT_NE(answer->error.find("imed out"), std::string::npos) << answer->error;
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);
}

TEST_F(CurlHttpClientTest, OnlySecurePagesFilesAndThisMachineAreReachable) {
    testing_support::ScratchDir dir;
    testing_support::WriteBytes(dir.path() / "doc.json", "{}");
    struct Case {
        std::string url;
        bool reachable;
    };
    // One host merely begins with the loopback digits and another address puts a user name before
    // them, so comparing the start of the text is not enough. The last entry has no route on the
    // server but counts as reachable, since any outcome other than a refused address will do.
    const Case cases[] = {
        {"http://example.com/config.json", false},
        {"http://127.0.0.1.example.com/x", false},
        {"http://user@127.0.0.1/x", false},
        {"ftp://127.0.0.1/x", false},
        {"file://relative/path", false},
        {"https://exa mple.com/", false},
        {"file://" + (dir.path() / "doc.json").string(), true},
        {server.Url("/missing"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        engine::HttpRequest request;
        request.url = c.url;
        auto answer = Fetch(client, request);
        ASSERT_TRUE(answer);
        // rfind with position 0 can match at the very start only, so this asks whether the error
        // begins with the phrase.
        EXPECT_EQ(answer->error.rfind("address not allowed", 0) == 0, !c.reachable) << answer->error;
    }
    engine::HttpRequest file;
    file.url = "file://" + (dir.path() / "doc.json").string();
    // A file has no HTTP status of its own; a successful read is reported as 200, and a missing
    // file as a failure without an answer.
    EXPECT_EQ(Fetch(client, file)->status, 200);
    file.url += ".gone";
    EXPECT_FALSE(Fetch(client, file)->answered());
}

TEST_F(CurlHttpClientTest, ACompletionNeverRunsOnceItsClientIsGone) {
    server.Routes({{"/slow", {{{"delay", 2}}}}});
    bool ran = false;
    const auto start = std::chrono::steady_clock::now();
    {
        engine::CurlHttpClient doomed;
        doomed.Send(Get("/slow"), [&](engine::HttpResponse) { ran = true; });
        // Waits until the server holds the request, so the client is destroyed while the answer is
        // still outstanding.
        PumpUntil([&] { doomed.Pump(); }, [&] { return server.Requests("/slow").size() == 1; });
    }
    EXPECT_FALSE(ran);
    // The server answers after 2 s, so ending within 1.5 s shows that the destructor dropped the
    // request and did not wait for it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms) << "closing waited for the answer";
}

}  // namespace
