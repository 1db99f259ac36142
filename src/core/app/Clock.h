#pragma once

#include "core/base/CalendarDate.h"

namespace corvena {

struct TimeOfDay {
    int hour = 0;  ///< 0..23
    int minute = 0;
    int second = 0;
    friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

/// Local date and time of day, so that tests and reproducible runs can fix them.
class Clock {
public:
    virtual ~Clock() = default;
    virtual CalendarDate today() const = 0;
    virtual TimeOfDay timeOfDay() const = 0;
};

/// The system's local time.
class SystemClock : public Clock {
public:
    CalendarDate today() const override;
    TimeOfDay timeOfDay() const override;
};

/// The local calendar date of a moment (seconds since the epoch).
CalendarDate localDateOf(long long secondsSinceEpoch);

}  // namespace corvena
