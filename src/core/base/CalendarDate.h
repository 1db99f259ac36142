#pragma once

namespace corvena {

/// A day of the calendar, as headers print it and clocks give it.
struct CalendarDate {
    int year = 0;
    int month = 0;  ///< 1..12
    int day = 0;    ///< 1..31
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

}  // namespace corvena
