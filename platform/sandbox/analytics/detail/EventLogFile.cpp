// Whole-line appends with every write checked, partial lines cut off, and waiting lines kept.
#include "platform/sandbox/analytics/detail/EventLogFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace platform::detail {

// Appends lines to a file through a queue: append() adds at the back and writeWhole() empties it
// from the front until a write fails, so lines keep their order across failures. failing_
// remembers the last outcome, so a notice is given only when it changes. Nothing here locks, so
// callers must not overlap their calls.
EventLogFile::EventLogFile(std::filesystem::path file, Writer writer)
    : file_(std::move(file)), writer_(std::move(writer)) {
    if (!writer_)
        writer_ = [](int fd, const char* data, std::size_t size) {
            return ::write(fd, data, size);
        };
}

EventLogFile::~EventLogFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool EventLogFile::writeWhole(const std::string& bytes, std::string& error) {
    // A leftover partial line goes first, or the next line would be joined to it. If cutting fails
    // again, cutAt_ stays set for the next attempt.
    if (cutAt_ >= 0) {
        if (::ftruncate(fd_, cutAt_) != 0) {
            error = std::strerror(errno);
            return false;
        }
        cutAt_ = -1;
    }
    const off_t start = ::lseek(fd_, 0, SEEK_END);
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Cleared so that a writer returning 0 does not report an older error.
        errno = 0;
        ssize_t n = writer_(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = errno ? std::strerror(errno) : "nothing was written";
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (done == bytes.size()) return true;
    // Part of the line is in the file: take it out again, now or before the next write.
    if (done > 0 && start >= 0 && ::ftruncate(fd_, start) != 0) cutAt_ = start;
    return false;
}

EventLogFile::Notice EventLogFile::append(std::string_view line) {
    waiting_.emplace_back(line);
    waiting_.back() += '\n';
    if (openFailed_) return {};
    if (fd_ < 0) {
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            // A folder that cannot hold the file will not start to; this run stops trying.
            openFailed_ = true;
            return {"analytics: cannot write '" + file_.string() +
                        "'; events are kept in memory only (check the data folder)",
                    true};
        }
    }

    std::string error;
    // Includes the line just added, hence the - 1 in the notice: three waiting lines and a new one
    // make 4, and 3 are reported.
    const std::size_t before = waiting_.size();
    // A line leaves the queue only once it is written whole.
    while (!waiting_.empty() && writeWhole(waiting_.front(), error))
        waiting_.pop_front();
    if (waiting_.empty()) {
        if (!failing_) return {};
        failing_ = false;
        return {"analytics: writing '" + file_.string() + "' again; the " +
                std::to_string(before - 1) + " events that waited are in it"};
    }
    if (failing_) return {};
    failing_ = true;
    return {"analytics: cannot write '" + file_.string() + "' (" + error +
                "); events wait in memory and are written once it can take them",
            true};
}

} // namespace platform::detail
