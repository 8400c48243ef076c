// The analytics service's log file: lines appended whole or not at all. Every write is checked;
// a line the disk could not take whole is cut off again and kept, with the ones after it, to be
// written in order once there is room, so the file never holds a partial line or a silent gap.
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform::detail {

class EventLogFile {
public:
    /// Writes some of the bytes to the descriptor, as write(2) does (tests pass a failing one).
    using Writer = std::function<ssize_t(int fd, const char* data, std::size_t size)>;

    /// `writer` empty: the system's write. The file is opened (and its folder made) on the
    /// first line.
    explicit EventLogFile(std::filesystem::path file, Writer writer = {});
    ~EventLogFile();
    EventLogFile(const EventLogFile&) = delete;
    EventLogFile& operator=(const EventLogFile&) = delete;

    /// What to tell the player, once per change: that lines wait and why (an error), or that
    /// they are written again; empty when there is nothing new to say.
    struct Notice {
        std::string text;
        bool error = false;
    };

    /// Appends `line` and a line break after the lines still waiting.
    Notice append(std::string_view line);

    /// Lines not written yet.
    std::size_t waiting() const { return waiting_.size(); }
    const std::filesystem::path& path() const { return file_; }

private:
    bool writeWhole(const std::string& bytes, std::string& error);

    std::filesystem::path file_;
    Writer writer_;
    int fd_ = -1;
    bool openFailed_ = false;
    bool failing_ = false;
    // Where a partial line begins, when cutting it off failed; cut before anything else.
    off_t cutAt_ = -1;
    std::deque<std::string> waiting_;
};

} // namespace platform::detail
