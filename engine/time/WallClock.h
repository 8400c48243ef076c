// The date and time the game sees. It starts at the system's time and then advances with the
// runtime's real time, so headless runs and tests can set "now" and stay deterministic.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace engine {

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    WallClock();

    TimePoint utcNow() const { return now_; }
    /// Local time, as a time point shifted by the local offset from UTC.
    TimePoint localNow() const { return now_ + localOffset_; }
    void setUtcNow(TimePoint t) { now_ = t; }
    std::chrono::minutes localOffset() const { return localOffset_; }
    void setLocalOffset(std::chrono::minutes offset) { localOffset_ = offset; }

    void advance(double seconds);

    /// "2026-12-23T08:00:00Z" and back; parse returns false on anything else, and on years
    /// outside 1970 to 2200.
    static std::string formatUtc(TimePoint t);
    static bool parseUtc(std::string_view text, TimePoint& out);

private:
    TimePoint now_;
    std::chrono::minutes localOffset_{0};
};

} // namespace engine
