/*
 * Formats the system clock's time as a UTC date, whatever the local time zone.
 */
#include <ctime>

#include "replay/daily.h"

std::string UtcToday() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
#ifdef _WIN32
    // The two platforms' functions take their arguments in opposite order.
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}
