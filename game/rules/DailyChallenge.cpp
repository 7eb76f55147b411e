/*
 * Turns UTC days into challenge ids and seeds, and ids back into days. A date is checked character
 * by character, then against the calendar; day counts go through a year that starts in March, in
 * cycles of 400 years. Seed hashes the id with its version and mixes the result, so altering a
 * constant there alters the seeds of past days too. There is no shared state and no order of
 * calls.
 */
#include "game/rules/DailyChallenge.h"

#include <cstdio>

namespace Quarn {

namespace {

// The caller must have checked that from + count lies within the text. Signs and spaces fail, and
// a failure leaves out partly filled.
bool Digits(std::string_view text, size_t from, size_t count, int& out) {
    out = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

int DailyChallenge::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

std::optional<CalendarDay> DailyChallenge::ParseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    CalendarDay d;
    if (!Digits(text, 0, 4, d.year) || !Digits(text, 5, 2, d.month) || !Digits(text, 8, 2, d.day)) return std::nullopt;
    if (d.year < 2000 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month))
        return std::nullopt;
    return d;
}

std::string DailyChallenge::DateText(CalendarDay day) {
    char text[16];
    // The remainders keep each number short enough for the buffer: year 12027 prints as 2027.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year % 10000, day.month % 100, day.day % 100);
    return text;
}

std::string DailyChallenge::IdFor(CalendarDay day) { return std::string(kIdPrefix) + DateText(day); }

std::optional<CalendarDay> DailyChallenge::DayOfId(std::string_view id) {
    // substr clips a short id instead of throwing, and a match proves the id long enough for the
    // second substr.
    if (id.substr(0, kIdPrefix.size()) != kIdPrefix) return std::nullopt;
    return ParseDate(id.substr(kIdPrefix.size()));
}

// Howard Hinnant's days-from-civil and civil-from-days.
int64_t DailyChallenge::DayNumber(CalendarDay day) {
    // January and February count as months 10 and 11 of the year before, which puts the leap day
    // last. 1970-01-01 has y 1969, era 4, yoe 369, doy 306 and doe 135080, which gives day 0.
    const int64_t y = int64_t(day.year) - (day.month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (day.month + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + day.day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CalendarDay DailyChallenge::FromDayNumber(int64_t days) {
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    return {int(yoe + era * 400 + (m <= 2 ? 1 : 0)), int(m), int(d)};
}

CalendarDay DailyChallenge::DayOfUnixTime(int64_t seconds) {
    // Rounds down before 1970 as well: -1 second gives day -1, 1969-12-31, where plain division
    // would give day 0.
    const int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    return FromDayNumber(days);
}

uint64_t DailyChallenge::Fnv1a64(std::string_view bytes) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (char c : bytes) {
        // The cast to uint8_t keeps bytes above 127 from being sign-extended into the upper bits.
        hash ^= uint64_t(uint8_t(c));
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

uint64_t DailyChallenge::SplitMix64(uint64_t z) {
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::optional<uint64_t> DailyChallenge::Seed(std::string_view id, int seedFunctionVersion) {
    if (seedFunctionVersion != 1) return std::nullopt;
    std::string text(id);
    text += '#';
    text += std::to_string(seedFunctionVersion);
    return SplitMix64(Fnv1a64(text));
}

std::string DailyChallenge::Hex64(uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    // Filled from the last digit back, so leading zeros stay: 0x1f becomes fourteen zeros and 1f.
    for (int i = 15; i >= 0; --i, value >>= 4) out[size_t(i)] = kDigits[value & 15u];
    return out;
}

std::string DailyChallenge::DocumentHash(std::string_view document) { return Hex64(Fnv1a64(document)); }

}  // namespace Quarn
