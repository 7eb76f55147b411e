// The address rules and the Retry-After reading the network code shares.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/net/RetryAfter.h"
#include "engine/net/Url.h"

namespace {

using namespace std::chrono_literals;

TEST(Url, LogsNeverShowTheQueryAndEncodingKeepsOnlyUnreservedCharacters) {
    // Everything from the '?' on goes, the fragment included, while the ':' in the path stays.
    EXPECT_EQ(engine::Url::Redacted("https://a.example/p:fetch?key=SECRET#x"), "https://a.example/p:fetch");
    EXPECT_EQ(engine::Url::Redacted("file:///a/b.json"), "file:///a/b.json");
    // Encoding works byte by byte: "é" is two bytes in UTF-8 and becomes %C3%A9. '/' is encoded
    // too, so a value cannot add a path segment.
    EXPECT_EQ(engine::Url::Encode("a b&c=d/é~_.-"), "a%20b%26c%3Dd%2F%C3%A9~_.-");
}

TEST(Url, ThisMachineIsTheOnlyPlainHttpHost) {
    struct Case {
        const char* url;
        bool reachable;
    };
    const Case cases[] = {{"http://127.0.0.1:8000/c.json", true},
                          {"http://localhost/c", true},
                          {"http://[::1]:99/c", true},
                          {"HTTPS://cdn.example/c", true},
                          {"http://localhost:99999999/c", false},
                          {"http://localhost.evil/c", false},
                          {"http://10.0.0.1/c", false},
                          {"https:///nohost", false},
                          {"file:///", false},
                          {"javascript:alert(1)", false}};
    for (const Case& c : cases) EXPECT_EQ(engine::Url::IsReachable(c.url), c.reachable) << c.url;
}

TEST(RetryAfter, ReadsSecondsAndHttpDatesAndNothingElse) {
    const auto now = std::chrono::system_clock::from_time_t(1445412480);  // 2015-10-21 07:28:00 UTC
    EXPECT_EQ(engine::RetryAfterTime("120", now), now + 120s);
    EXPECT_EQ(engine::RetryAfterTime(" 0 ", now), now);
    // 07:30:00 is two minutes after now, so the date gives the same time as "120".
    EXPECT_EQ(engine::RetryAfterTime("Wed, 21 Oct 2015 07:30:00 GMT", now), now + 120s);
    // Ten nines would mean a wait of about 317 years and are refused although they are all digits;
    // the date here lacks its GMT.
    for (const char* bad : {"", "-5", "1.5", "12s", "9999999999", "Wed, 21 Oct 2015 07:30:00", "soon"})
        EXPECT_FALSE(engine::RetryAfterTime(bad, now)) << bad;
}

// The clock counts nanoseconds in 64 bits: a date outside about 1678 to 2262 is no time it can
// hold, so it is read as no Retry-After at all (and logged), never converted out of range.
TEST(RetryAfter, ADateTheClockCannotHoldIsNoTime) {
    const auto now = std::chrono::system_clock::from_time_t(1445412480);
    for (const char* far :
         {"Fri, 01 Jan 2300 00:00:00 GMT", "Sat, 01 Jan 1600 00:00:00 GMT", "Fri, 31 Dec 9999 23:59:59 GMT"})
        EXPECT_FALSE(engine::RetryAfterTime(far, now)) << far;
    EXPECT_EQ(engine::RetryAfterTime("Fri, 01 Jan 2100 00:00:00 GMT", now),
              std::chrono::system_clock::from_time_t(4102444800));
}

}  // namespace
