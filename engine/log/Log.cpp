/*
 * Takes every log line down one path: escape bad bytes, print to standard error if the level is
 * high enough, then hand the record to the listeners. The shared settings and listeners sit in one
 * object behind one mutex, held for the whole write, so lines from different threads do not mix.
 * LogCapture is itself a listener and keeps its records in a block it shares with its callback.
 */
#include "engine/log/Log.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

namespace {

struct LogState {
    // Recursive because the decorator and the listeners run while it is held: one that logs or
    // changes the listeners would deadlock on a plain mutex.
    std::recursive_mutex mutex;
    // Keyed by a token that only grows, so listeners are called in the order they were added.
    std::map<int, Log::Listener> listeners;
    int nextToken = 1;
    LogLevel stderrLevel = LogLevel::Info;
    Log::Decorator decorator;
};

LogState& state() {
    // Built on first use, so static initialisers in other source files can already log.
    static LogState s;
    return s;
}

} // namespace

namespace {

// Length of the well-formed UTF-8 sequence at the start of `s` (RFC 3629: no overlong forms,
// no surrogates, nothing above U+10FFFF), or 0 when it is not one.
std::size_t utf8SequenceAt(std::string_view s) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
    // tests below.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // Tests the bound before reading, so a sequence cut off by the end of the text counts as
    // malformed. The first byte has no such test: `s` must not be empty.
    auto tail = [&](std::size_t i) { return i < s.size() && (byte(i) & 0xC0) == 0x80; };
    unsigned char b = byte(0);
    if (b < 0x80) return 1;
    // C0 and C1 are left out because they could only begin overlong forms.
    if (b >= 0xC2 && b <= 0xDF) return tail(1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        if (!tail(1) || !tail(2)) return 0;
        unsigned char c = byte(1);
        if (b == 0xE0 && c < 0xA0) return 0; // overlong
        if (b == 0xED && c > 0x9F) return 0; // surrogate
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (!tail(1) || !tail(2) || !tail(3)) return 0;
        unsigned char c = byte(1);
        if (b == 0xF0 && c < 0x90) return 0; // overlong
        if (b == 0xF4 && c > 0x8F) return 0; // above U+10FFFF
        return 4;
    }
    return 0;
}

} // namespace

std::string escapeInvalidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80)
        ++i;
    if (i == text.size()) return std::string(text); // plain ASCII, the usual line
    std::string out(text.substr(0, i));
    static constexpr char kHex[] = "0123456789ABCDEF";
    while (i < text.size()) {
        // A failure consumes one byte and decoding resumes at the next: E2 41 gives \xE2 and then
        // a plain A, so a broken sequence does not swallow the valid text after it.
        std::size_t n = utf8SequenceAt(text.substr(i));
        if (n > 0) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        auto b = static_cast<unsigned char>(text[i++]);
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
    }
    return out;
}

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
    // Escaped once, before the level test, so standard error and the listeners get the same text.
    LogRecord record{level, escapeInvalidUtf8(text)};
    // Relies on LogLevel being declared from least to most severe.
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
    // Calls go through the copy, so a listener removed by an earlier one still gets this record,
    // and one added now waits for the next line.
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
    // An unknown token is ignored. The lock makes a removal from another thread wait until a write
    // in progress has finished with its listeners.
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
    // The callback holds the shared block, not `this`: a listener may destroy the capture while
    // write still has a copy of its callback to run.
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

// Counts matching records, not occurrences: a line with the fragment twice adds one.
int LogCapture::count(std::string_view fragment) const {
    std::lock_guard lock(state_->mutex);
    int n = 0;
    for (auto& r : state_->records)
        if (r.text.find(fragment) != std::string::npos) ++n;
    return n;
}

std::vector<LogRecord> LogCapture::records() const {
    std::lock_guard lock(state_->mutex);
    // Copied under the lock, so the caller can walk the result while other threads go on logging.
    return state_->records;
}

void LogCapture::clear() {
    std::lock_guard lock(state_->mutex);
    state_->records.clear();
}

} // namespace engine
