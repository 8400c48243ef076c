/*
 * Keeps a settable UTC time and a separate offset for local time. The constructor samples the
 * system once; after that the time moves only through advance or setUtcNow. The text conversions
 * are static and work in UTC whole seconds, so they use neither the stored time nor the offset.
 */
#include "engine/time/WallClock.h"

#include <cstdio>
#include <ctime>

namespace engine {

WallClock::WallClock()
    : now_(std::chrono::time_point_cast<TimePoint::duration>(std::chrono::system_clock::now())) {
    std::time_t t = std::time(nullptr);
    std::tm local{}, utc{};
    localtime_r(&t, &local);
    // Reading both as UTC makes their difference the offset: local 14:00 against UTC 12:00 gives
    // 7200 s, stored as 120 minutes.
    gmtime_r(&t, &utc);
    // timegm of both broken-down times gives the offset without touching the TZ variable.
    localOffset_ = std::chrono::duration_cast<std::chrono::minutes>(
        std::chrono::seconds(timegm(&local) - timegm(&utc)));
}

void WallClock::advance(double seconds) {
    now_ += std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(seconds));
}

std::string WallClock::formatUtc(TimePoint t) {
    std::time_t s = std::chrono::system_clock::to_time_t(t);
    std::tm utc{};
    gmtime_r(&s, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buf;
}

bool WallClock::parseUtc(std::string_view text, TimePoint& out) {
    std::tm tm{};
    int y, mo, d, h, mi, s;
    char z = 0;
    std::string copy(text);
    // Six matches are enough, so the final Z may be absent; `z` then stays 0.
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &z) < 6)
        return false;
    if (z != 0 && z != 'Z') return false;
    // The clock counts nanoseconds in 64 bits: years far from now would overflow it.
    if (y < 1970 || y > 2200) return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || mi < 0 || s < 0 || h > 23 || mi > 59 ||
        s > 60)
        return false;
    // tm counts years from 1900 and months from 0, so 2026-12 is stored as 126 and 11.
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    out = std::chrono::system_clock::from_time_t(timegm(&tm));
    return true;
}

} // namespace engine
