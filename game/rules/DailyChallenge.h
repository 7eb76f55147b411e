// DailyChallenge is the calendar arithmetic and the seed of the daily challenge: a UTC calendar
// day, its id ("daily-2027-01-03"), the seed its deal starts from and the hash that names the
// challenge document. Everything here is a plain function of its arguments, so the game, the
// simulator's verifier and a score server derive the same seed from the same day.
//
// Seed function, version 1 (docs/daily.md):
//   seed = SplitMix64(FNV-1a-64(id + "#" + decimal(version)))
// where FNV-1a-64 starts from 0xcbf29ce484222325, and for each byte xors it in and multiplies
// by 0x100000001b3 (mod 2^64); SplitMix64 is z += 0x9e3779b97f4a7c15;
// z = (z ^ z>>30) * 0xbf58476d1ce4e5b9; z = (z ^ z>>27) * 0x94d049bb133111eb; z ^ z>>31.
// The document hash is FNV-1a-64 over the document's bytes, written as 16 lower-case hex digits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quarn {

// A day of the proleptic Gregorian calendar, in UTC.
struct CalendarDay {
    int year = 1970, month = 1, day = 1;
    bool operator==(const CalendarDay&) const = default;
};

class DailyChallenge {
public:
    DailyChallenge() = delete;

    static constexpr int kSeedFunctionVersion = 1;  // the only seed function defined so far
    static constexpr std::string_view kIdPrefix = "daily-";

    // "YYYY-MM-DD" (years 2000 ... 9999) to a day; nothing for any other text or a day that
    // does not exist (2027-02-30).
    static std::optional<CalendarDay> ParseDate(std::string_view text);
    static std::string DateText(CalendarDay day);
    // "daily-YYYY-MM-DD".
    static std::string IdFor(CalendarDay day);
    // The day an id names; nothing for text that is not a daily id.
    static std::optional<CalendarDay> DayOfId(std::string_view id);

    // Days since 1970-01-01 and back.
    static int64_t DayNumber(CalendarDay day);
    static CalendarDay FromDayNumber(int64_t days);
    // The UTC day of a Unix time in seconds.
    static CalendarDay DayOfUnixTime(int64_t seconds);
    static int DaysInMonth(int year, int month);

    static uint64_t Fnv1a64(std::string_view bytes);
    static uint64_t SplitMix64(uint64_t z);
    // The deal's seed for a challenge id under a seed-function version; nothing for a version
    // not defined here.
    static std::optional<uint64_t> Seed(std::string_view id, int seedFunctionVersion);
    // FNV-1a-64 of the document, as 16 lower-case hex digits.
    static std::string DocumentHash(std::string_view document);
    static std::string Hex64(uint64_t value);
};

}  // namespace Quarn
