/*
 * Turns a day into fixed-width text and back, and counts the days between two dates by way of
 * std::chrono day numbers. Parse checks layout, then digits, then the calendar, so a date it
 * returns is a real day that DaysSince can count from.
 */
#include "game/ads/CalendarDate.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace Vantor::Ads {

namespace {

std::chrono::sys_days Days(const CalendarDate& d) {
    return std::chrono::year_month_day{std::chrono::year(d.year), std::chrono::month(unsigned(d.month)),
                                       std::chrono::day(unsigned(d.day))};
}

bool Digits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Expects text that has passed Digits; "0042" gives 42.
int Number(std::string_view digits) {
    int n = 0;
    for (char c : digits) n = n * 10 + (c - '0');
    return n;
}

}  // namespace

std::string CalendarDate::ToText() const {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", day % 100, month % 100, year % 10000);
    return text;
}

std::optional<CalendarDate> CalendarDate::Parse(std::string_view text) {
    if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
    const std::string_view dd = text.substr(0, 2), mm = text.substr(3, 2), yyyy = text.substr(6, 4);
    if (!Digits(dd) || !Digits(mm) || !Digits(yyyy)) return std::nullopt;
    CalendarDate d{Number(yyyy), Number(mm), Number(dd)};
    const std::chrono::year_month_day ymd{std::chrono::year(d.year), std::chrono::month(unsigned(d.month)),
                                          std::chrono::day(unsigned(d.day))};
    // Digits alone would let 31/02/2024 through; 29/02/2024 passes, as 2024 is a leap year.
    if (!ymd.ok()) return std::nullopt;
    return d;
}

CalendarDate CalendarDate::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// Counting real days handles month ends: 01/03/2024 since 28/02/2024 is 2.
int CalendarDate::DaysSince(const CalendarDate& earlier) const { return int((Days(*this) - Days(earlier)).count()); }

}  // namespace Vantor::Ads
