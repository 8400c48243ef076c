// The engine log: information, warning and error lines (and trace lines for the curious),
// written to standard error and handed to every listener. Safe to call from any thread.
// Lines quote text from outside (scene and scenario files, remote documents): bytes that are not
// valid UTF-8 are shown escaped, never copied raw into a terminal or a log file.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Trace, Info, Warning, Error };

struct LogRecord {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Listener = std::function<void(const LogRecord&)>;
    /// Adds text in front of every line printed to standard error (listeners see the bare text).
    using Decorator = std::function<std::string()>;

    static void write(LogLevel level, std::string_view text);
    static void trace(std::string_view text) { write(LogLevel::Trace, text); }
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }

    /// Listeners receive every line of every level; returns a token for removeListener.
    static int addListener(Listener listener);
    static void removeListener(int token);

    /// Lines below this level are not printed to standard error (default: Info).
    static void setStderrLevel(LogLevel level);
    static LogLevel stderrLevel();
    static void setDecorator(Decorator decorator);
};

/// Keeps a listener for as long as it lives; handy in tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool contains(std::string_view fragment) const;
    bool hasLine(std::string_view exact) const;
    int count(std::string_view fragment) const;
    std::vector<LogRecord> records() const;
    void clear();

private:
    struct State;
    std::shared_ptr<State> state_;
    int token_ = 0;
};

const char* toString(LogLevel level);

/// `text` with every byte that is not part of a well-formed UTF-8 sequence shown as \xNN;
/// valid text comes back unchanged. Log::write applies it to every line; use it as well where
/// outside text is printed other than through the log.
std::string escapeInvalidUtf8(std::string_view text);

} // namespace engine
