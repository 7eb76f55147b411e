// The service's configuration file is checked whole before it starts: the shipped sample is
// accepted, and each fault is named.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>

#include "CaseName.h"
#include "ServerConfig.h"

namespace Quarn::Server {
namespace {

// Loads the file from the source tree through the QUARN_SOURCE_DIR macro, so a change to the
// sample that moves one of these four values fails here.
TEST(ServerConfig, TheShippedSampleIsAcceptedWithSafeDefaults) {
    ServerConfig c;
    std::string error;
    // Asserted rather than expected: after a failed load the values compared below would mean
    // nothing.
    ASSERT_TRUE(ServerConfig::Load(QUARN_SOURCE_DIR "/apps/quarn-server/server.json", c, error)) << error;
    EXPECT_EQ(c.listenAddress, "127.0.0.1");
    EXPECT_EQ(c.port, 8787);
    EXPECT_EQ(c.bodyBytes, 64u * 1024);
    EXPECT_EQ(c.headerBytes, 8u * 1024);
}

struct BadConfig {
    const char* name;
    const char* text;
    // Matched as a substring, so the wording around it may change freely.
    const char* error;  // a part of the error
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name as its parameter.
void PrintTo(const BadConfig& c, std::ostream* os) { *os << c.name; }

class ServerConfigRefuses : public ::testing::TestWithParam<BadConfig> {};

// Each case must be refused, and its error must contain the expected fragment; a nested key is
// named by its dotted path, as in "limits.body".
TEST_P(ServerConfigRefuses, NamingTheFault) {
    ServerConfig c;
    std::string error;
    EXPECT_FALSE(ServerConfig::FromText(GetParam().text, c, error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    // This bites in ZeroRate, the one case whose database value contains the word: its fault lies
    // in the rate limits, and the error must not quote the connection string along with it.
    EXPECT_EQ(error.find("secret"), std::string::npos) << "a connection string is never repeated";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ServerConfigRefuses,
    ::testing::Values(
        BadConfig{"NotJson", "{", "not a JSON document"},
        BadConfig{"UnknownKey", R"({"database": "x", "prot": 1})", "unknown key \"prot\""},
        BadConfig{"UnknownNestedKey", R"({"database": "x", "limits": {"body": 1}})", "unknown key \"limits.body\""},
        BadConfig{"WrongType", R"({"database": "x", "port": "8787"})", "\"port\" is not an integer"},
        BadConfig{"PortOutOfRange", R"({"database": "x", "port": 70000})", "\"port\" is not in"},
        BadConfig{"BodyLimitAboveTheContract", R"({"database": "x", "limits": {"body_bytes": 70000}})", "body_bytes"},
        BadConfig{"NoDatabase", R"({"port": 1})", "no \"database\""},
        BadConfig{"BadOrigin", R"({"database": "x", "allowed_origins": ["evil.example/"]})", "origin"},
        BadConfig{"ZeroRate",
                  R"({"database": "password=secret", "rate_limits": {"player": {"per_second": 0, "burst": 1}}})",
                  "per_second"}),
    testing_support::CaseName());

}  // namespace
}  // namespace Quarn::Server
