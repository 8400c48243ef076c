// The local analytics service: an in-memory record, a log file and trace lines.
#include "platform/sandbox/analytics/SandboxAnalytics.h"

#include "engine/log/Log.h"
#include "platform/sandbox/AnswerScheduler.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace platform {

namespace {

// Turns logged events into escaped, tab-separated lines. Both logEvent() forms go through
// record(), which stamps the event, keeps it in memory, hands its line to file_ and then traces
// it. The stamp is the last time stored by sampleClock(), so events between two samples carry the
// same time. mutex_ guards the event list, the file and the dependency settings, while the sampled
// time is atomic and read without it.
std::string escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            // The cast matters where char is signed: bytes from 0x80 up would be negative and
            // count as control characters, which would break up UTF-8 text. Byte 0x1b becomes the
            // four characters \x1b.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\x%02x", static_cast<unsigned char>(c));
                out += buffer;
            } else {
                out += c;
            }
        }
    }
    return out;
}

} // namespace

SandboxAnalytics::SandboxAnalytics(AnswerScheduler& scheduler, std::filesystem::path folder,
                                   Clock clock)
    : scheduler_(scheduler), folder_(std::move(folder)), clock_(std::move(clock)),
      file_(folder_ / kAnalyticsLogFileName) {
    // Has to come before sampleClock(), because calling an empty std::function throws.
    if (!clock_) clock_ = [] { return std::chrono::system_clock::now(); };
    sampleClock();
}

void SandboxAnalytics::sampleClock() {
    auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(clock_().time_since_epoch());
    sampledMicros_.store(micros.count());
}

std::string SandboxAnalytics::formatTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    // floor rounds towards the past, so the milliseconds stay between 0 and 999 before 1970 too:
    // -0.25 s gives second -1 and 750 ms, where a plain cast would give -250.
    auto seconds = floor<std::chrono::seconds>(time);
    auto millis = duration_cast<milliseconds>(time - seconds).count();
    std::time_t t = system_clock::to_time_t(seconds);
    std::tm utc{};
    // Fills the caller's own struct; gmtime would share a static one between threads.
    gmtime_r(&t, &utc);
    char buffer[96]; // roomy: the compiler cannot bound the year
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis));
    return buffer;
}

std::string SandboxAnalytics::formatLine(const AnalyticsEvent& event) {
    std::string line = formatTime(event.time) + "\t" + escape(event.name);
    // The parameter name decides: a value given with an empty name stays in the event but is left
    // out of the line.
    if (!event.parameterName.empty())
        line += "\t" + escape(event.parameterName) + "\t" + escape(event.parameterValue);
    return line;
}

// Status and latency are copied now, so changing them later does not affect an answer already
// scheduled.
void SandboxAnalytics::checkAndFixDependencies(std::function<void(DependencyStatus)> onChecked) {
    DependencyStatus status;
    double latency;
    {
        std::lock_guard lock(mutex_);
        status = status_;
        latency = checkLatency_;
    }
    scheduler_.schedule(latency, "analytics",
                        std::string("dependencies checked: ") + toString(status),
                        [status, onChecked = std::move(onChecked)] {
                            if (onChecked) onChecked(status);
                        });
}

void SandboxAnalytics::logEvent(std::string_view name) {
    record(name, {}, {});
}

void SandboxAnalytics::logEvent(std::string_view name, std::string_view parameterName,
                                std::string_view parameterValue) {
    record(name, parameterName, parameterValue);
}

void SandboxAnalytics::record(std::string_view name, std::string_view parameterName,
                              std::string_view parameterValue) {
    // Checked first, so a nameless event reaches neither the list nor the file.
    if (name.empty()) {
        engine::Log::warning("analytics: an event without a name was dropped; give every event "
                             "a name");
        return;
    }
    AnalyticsEvent event{
        std::chrono::system_clock::time_point(std::chrono::microseconds(sampledMicros_.load())),
        std::string(name), std::string(parameterName), std::string(parameterValue)};
    std::string line = formatLine(event);
    detail::EventLogFile::Notice notice;
    {
        // One lock covers both steps, so the list and the file get events in the same order.
        // EventLogFile has no lock of its own and relies on this one.
        std::lock_guard lock(mutex_);
        events_.push_back(event);
        notice = file_.append(line);
    }
    // Said outside the lock: a log listener may ask this service for its events.
    if (!notice.text.empty())
        engine::Log::write(notice.error ? engine::LogLevel::Error : engine::LogLevel::Info,
                           notice.text);
    std::string trace = "analytics: event " + escape(event.name);
    if (!event.parameterName.empty())
        trace += " (" + escape(event.parameterName) + " = " + escape(event.parameterValue) + ")";
    engine::Log::trace(trace);
}

void SandboxAnalytics::setDependencyStatus(DependencyStatus status) {
    std::lock_guard lock(mutex_);
    status_ = status;
}

DependencyStatus SandboxAnalytics::dependencyStatus() const {
    std::lock_guard lock(mutex_);
    return status_;
}

void SandboxAnalytics::setCheckLatency(double seconds) {
    std::lock_guard lock(mutex_);
    // Negative latencies become 0; the answer still goes through the scheduler.
    checkLatency_ = std::max(0.0, seconds);
}

std::vector<AnalyticsEvent> SandboxAnalytics::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

} // namespace platform
