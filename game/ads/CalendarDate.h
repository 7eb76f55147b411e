// CalendarDate is a day of the Gregorian calendar, written and read as dd/MM/yyyy: the form the
// daily rewarded-video counters keep their last reset day in. Today() is the device's local
// date; the ad manager asks for it through a replaceable clock so tests can move the day on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Vantor::Ads {

struct CalendarDate {
    int year = 1970;
    int month = 1;
    int day = 1;

    // dd/MM/yyyy, with leading zeros.
    std::string ToText() const;
    // The date a dd/MM/yyyy text names; none unless it is exactly that form and a real day.
    static std::optional<CalendarDate> Parse(std::string_view text);
    // The local calendar date now.
    static CalendarDate Today();
    // Whole days from `earlier` to this date (negative when it is later).
    int DaysSince(const CalendarDate& earlier) const;

    bool operator==(const CalendarDate&) const = default;
};

}  // namespace Vantor::Ads
