#include "engine/log/Log.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

namespace {

struct LogState {
    std::recursive_mutex mutex;
    std::map<int, Log::Listener> listeners;
    int nextToken = 1;
    LogLevel stderrLevel = LogLevel::Info;
    Log::Decorator decorator;
};

LogState& state() {
    static LogState s;
    return s;
}

} // namespace

const char* toString(LogLevel level) {
    switch (level) {
    case LogLevel::Trace:
        return "trace";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

void Log::write(LogLevel level, std::string_view text) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    LogRecord record{level, std::string(text)};
    if (level >= s.stderrLevel) {
        std::string prefix = s.decorator ? s.decorator() : std::string();
        if (level == LogLevel::Info) {
            std::fprintf(stderr, "%s%s\n", prefix.c_str(), record.text.c_str());
        } else {
            std::fprintf(stderr, "%s%s: %s\n", prefix.c_str(), toString(level),
                         record.text.c_str());
        }
    }
    // Copy first: a listener may add or remove listeners.
    std::vector<Listener> copy;
    copy.reserve(s.listeners.size());
    for (auto& [token, listener] : s.listeners)
        copy.push_back(listener);
    for (auto& listener : copy)
        listener(record);
}

int Log::addListener(Listener listener) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    int token = s.nextToken++;
    s.listeners.emplace(token, std::move(listener));
    return token;
}

void Log::removeListener(int token) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(token);
}

void Log::setStderrLevel(LogLevel level) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.stderrLevel = level;
}

LogLevel Log::stderrLevel() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.stderrLevel;
}

void Log::setDecorator(Decorator decorator) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.decorator = std::move(decorator);
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<LogRecord> records;
};

LogCapture::LogCapture() : state_(std::make_shared<State>()) {
    auto s = state_;
    token_ = Log::addListener([s](const LogRecord& r) {
        std::lock_guard lock(s->mutex);
        s->records.push_back(r);
    });
}

LogCapture::~LogCapture() {
    Log::removeListener(token_);
}

bool LogCapture::contains(std::string_view fragment) const {
    return count(fragment) > 0;
}

bool LogCapture::hasLine(std::string_view exact) const {
    std::lock_guard lock(state_->mutex);
    for (auto& r : state_->records)
        if (r.text == exact) return true;
    return false;
}

int LogCapture::count(std::string_view fragment) const {
    std::lock_guard lock(state_->mutex);
    int n = 0;
    for (auto& r : state_->records)
        if (r.text.find(fragment) != std::string::npos) ++n;
    return n;
}

std::vector<LogRecord> LogCapture::records() const {
    std::lock_guard lock(state_->mutex);
    return state_->records;
}

void LogCapture::clear() {
    std::lock_guard lock(state_->mutex);
    state_->records.clear();
}

} // namespace engine
