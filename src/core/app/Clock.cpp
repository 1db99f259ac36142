/*
 * Reads the local calendar date and time of day from the system clock, turning struct tm fields
 * into plain values: tm_year counts years from 1900 and tm_mon months from 0, hence the +1900 and
 * +1.
 */
#include "core/app/Clock.h"

#include <ctime>

namespace corvena {
namespace {

std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills this caller-owned tm instead of a shared static one, so calls from several
    // threads do not overwrite each other's result.
    localtime_r(&now, &local);
    return local;
}

}  // namespace

CalendarDate SystemClock::today() const {
    const std::tm local = localNow();
    return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

TimeOfDay SystemClock::timeOfDay() const {
    const std::tm local = localNow();
    return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec};
}

CalendarDate localDateOf(long long secondsSinceEpoch) {
    const auto moment = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    localtime_r(&moment, &local);
    return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace corvena
