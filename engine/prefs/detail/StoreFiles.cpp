// The store's files: state, locks held by others, and renaming a damaged set aside.
#include "engine/prefs/detail/StoreFiles.h"

#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <sqlite3.h>
#include <system_error>
#include <unistd.h>

namespace engine::detail {

namespace fs = std::filesystem;

namespace {

bool pathExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

fs::path withSuffix(const fs::path& path, const char* suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

const char* const kCompanions[] = {"", "-wal", "-shm"};

std::string utcTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool canWrite(sqlite3_vfs* vfs, const fs::path& path) {
    int writable = 0;
    return vfs->xAccess(vfs, path.c_str(), SQLITE_ACCESS_READWRITE, &writable) == SQLITE_OK &&
           writable;
}

// Whether another process holds a lock on any byte of [start, start + length) of `path`.
bool lockedByOthers(const fs::path& path, off_t start, off_t length) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = start;
    probe.l_len = length;
    const bool locked = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

// Where SQLite's file layer takes its locks: in the database file, the byte at 1 GiB and the
// 511 after it (pending, reserved, shared); in the -shm file, the byte every connection that
// has it mapped keeps a shared lock on.
constexpr off_t kDatabaseLockStart = 0x40000000;
constexpr off_t kDatabaseLockLength = 2 + 510;
constexpr off_t kSharedMemoryInUseByte = 120 + 8;

} // namespace

bool anyOfStoreExists(const fs::path& file) {
    for (const char* companion : kCompanions)
        if (pathExists(withSuffix(file, companion))) return true;
    return false;
}

std::string whyNotWritable(const fs::path& file) {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs) return {};
    for (const char* companion : kCompanions) {
        const fs::path path = withSuffix(file, companion);
        if (pathExists(path) && !canWrite(vfs, path)) return "the file is read-only";
    }
    // The store makes its -wal and -shm companions beside the file.
    const fs::path folder = file.parent_path();
    if (pathExists(folder) && !canWrite(vfs, folder)) return "its folder is read-only";
    return {};
}

bool isLeftEmpty(const fs::path& file) {
    std::error_code ec;
    if (fs::file_size(file, ec) != 0 || ec) return false;
    const auto changed = fs::last_write_time(file, ec);
    if (ec) return false;
    // A copy that is starting makes its store well within this time of creating the file.
    return fs::file_time_type::clock::now() - changed > std::chrono::seconds(10);
}

bool hasWriteAheadLog(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(withSuffix(file, "-wal"), ec);
    return !ec && size > 0;
}

bool openedElsewhere(const fs::path& file) {
    return lockedByOthers(file, kDatabaseLockStart, kDatabaseLockLength) ||
           lockedByOthers(withSuffix(file, "-shm"), kSharedMemoryInUseByte, 1);
}

std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
    const std::string base = ".corrupt-" + utcTimestamp();
    fs::path aside;
    for (int n = 0;; ++n) {
        if (n == 1000) {
            error = "every name for the copy is taken";
            return std::nullopt;
        }
        aside = withSuffix(file, (n == 0 ? base : base + "-" + std::to_string(n)).c_str());
        if (!anyOfStoreExists(aside)) break;
    }
    for (const char* companion : kCompanions) {
        fs::path from = withSuffix(file, companion);
        if (!pathExists(from)) continue;
        std::error_code ec;
        fs::rename(from, withSuffix(aside, companion), ec);
        // A -wal left beside the new store would be replayed into it: stop rather than go on.
        if (ec) {
            error = "could not rename " + from.string() + ": " + ec.message();
            return std::nullopt;
        }
    }
    return aside;
}

bool syncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace engine::detail
