// The local analytics service: answers the dependency check with a configured status and
// appends every event to "analytics-events.log" in the data folder, one line per event.
//
// Implements:
// - checkAndFixDependencies (configured status and latency, answered on the worker),
// - events with and without one text parameter, from any thread: kept in memory for tests,
//   appended to the log file (each line written whole or not at all: on a full disk lines wait
//   in order and are written once there is room, said once each way) and printed at trace level,
// - line format: time (ISO-8601 UTC, milliseconds), TAB, name [, TAB, parameter name, TAB,
//   parameter value]; backslash, tab, line breaks and other control characters in the texts
//   are escaped (\\, \t, \n, \r, \xHH) so an event is always exactly one line.
// Leaves out:
// - sending anything anywhere, user properties, sessions, name rules and quotas.
// Time: the clock is read on the main thread only, when the owner samples it once a frame
// (the game's wall clock is main-thread state); events from worker handlers carry the time of
// the frame.
#pragma once

#include "platform/analytics/Analytics.h"
#include "platform/sandbox/analytics/detail/EventLogFile.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class AnswerScheduler;

inline constexpr const char* kAnalyticsLogFileName = "analytics-events.log";

struct AnalyticsEvent {
    std::chrono::system_clock::time_point time;
    std::string name;
    std::string parameterName; // empty: no parameter
    std::string parameterValue;
};

class SandboxAnalytics final : public Analytics {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    /// `folder` receives the log file (created when the first event arrives); `clock` gives
    /// UTC time (empty: the system clock). The clock is sampled at once.
    SandboxAnalytics(AnswerScheduler& scheduler, std::filesystem::path folder, Clock clock);

    void checkAndFixDependencies(std::function<void(DependencyStatus)> onChecked) override;
    void logEvent(std::string_view name) override;
    void logEvent(std::string_view name, std::string_view parameterName,
                  std::string_view parameterValue) override;

    /// Main thread: reads the clock; later events carry this time.
    void sampleClock();

    void setDependencyStatus(DependencyStatus status);
    DependencyStatus dependencyStatus() const;
    void setCheckLatency(double seconds);

    std::vector<AnalyticsEvent> events() const;
    std::filesystem::path logFile() const { return folder_ / kAnalyticsLogFileName; }

    /// One log line without its line break, as written to the file.
    static std::string formatLine(const AnalyticsEvent& event);
    /// "2026-12-23T08:00:00.250Z"
    static std::string formatTime(std::chrono::system_clock::time_point time);

private:
    void record(std::string_view name, std::string_view parameterName,
                std::string_view parameterValue);

    AnswerScheduler& scheduler_;
    const std::filesystem::path folder_;
    Clock clock_;
    std::atomic<std::int64_t> sampledMicros_{0};

    mutable std::mutex mutex_;
    DependencyStatus status_ = DependencyStatus::Available;
    double checkLatency_ = 0.2;
    std::vector<AnalyticsEvent> events_;
    detail::EventLogFile file_;
};

} // namespace platform
