// The desktop's page opening: which addresses reach the system's opener, and what a refusal or
// a failure leaves in the log.
#include "game/app/DesktopServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace Quarn {
namespace {

// The system's opener, as an outside service: records what it was handed.
class FakeUrlOpener final : public engine::UrlOpener {
public:
    // Records the address even when it is set to fail, so a test can tell a refused address from
    // one whose opening failed. An empty `failure` means success, and `error` is then left alone.
    bool Open(const std::string& url, std::string& error) override {
        opened.push_back(url);
        if (!failure.empty()) error = failure;
        return failure.empty();
    }
    std::vector<std::string> opened;
    std::string failure;
};

class DesktopServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // The sink stays registered with the log, which outlives this fixture, and it captures
        // `this`; TearDown therefore has to remove it before the fixture goes. Info lines are
        // dropped so that the tests can count problems exactly.
        sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            if (level != engine::LogLevel::Info) problems.emplace_back(line);
        });
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink_);
        engine::Log::SetEcho(true);
    }

    FakeUrlOpener opener;
    // Built from `opener`, so it has to be declared after it.
    DesktopServices services{opener};
    std::vector<std::string> problems;
    int sink_ = 0;
};

TEST_F(DesktopServicesTest, OnlyPagesAndStoreLinksReachTheSystem) {
    services.OpenUrl("https://example.org/privacy");
    services.OpenUrl("market://details?id=game");
    for (const char* refused : {"http://example.org", "file:///etc/passwd", "javascript:alert(1)", ""}) {
        services.OpenUrl(refused);
    }
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"https://example.org/privacy", "market://details?id=game"}));
    // One line for each refused address, the empty one included, in the order of the calls; index
    // 1 is therefore the file address.
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_NE(problems[1].find("Refusing to open file:///etc/passwd"), std::string::npos) << problems[1];
}

TEST_F(DesktopServicesTest, AnOpenerThatFailsIsLoggedWithItsReason) {
    opener.failure = "no browser";
    services.OpenUrl("https://example.org/privacy");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Could not open https://example.org/privacy: no browser"), std::string::npos)
        << problems[0];
}

}  // namespace
}  // namespace Quarn
