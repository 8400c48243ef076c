// The store under trouble: two copies of the game starting on a new store at once, a full disk,
// a store that cannot be written, an empty file, a write blocked by another copy. A player's
// progress is set aside only when the file is really damaged, and never while in use.
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/prefs/FaultyVfs.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace prefs_test;

namespace {

std::vector<fs::path> asideFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            found.push_back(entry.path());
    return found;
}

// Runs `body` in a forked copy of this program and returns its exit code. The test program has
// no threads of its own, so the copy is whole.
int inChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int code = body();
        std::fflush(nullptr);
        _exit(code);
    }
    return waitExitCode(pid);
}

bool writeFile(const char* path, const std::string& text) {
    int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// Gives this (forked, single-threaded) process its own user and mount namespaces, where it may
// mount a small file system of its own; nothing it mounts is seen outside.
bool ownMountNamespace() {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    writeFile("/proc/self/setgroups", "deny");
    if (!writeFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
        !writeFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n"))
        return false;
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool mountSmallTmpfs(const fs::path& folder) {
    return ownMountNamespace() &&
           mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") == 0;
}

// Whether this machine lets a test mount its own small file system (user namespaces).
bool canMountOwnFileSystems() {
    static const bool can = [] {
        TempFolder temp;
        return inChild([&] { return mountSmallTmpfs(temp.path()) ? 0 : 1; }) == 0;
    }();
    return can;
}

// Fills the file system holding `folder` until a write fails for want of room.
void fillDisk(const fs::path& folder) {
    int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    const char one = 'f';
    while (::write(fd, &one, 1) > 0) {
    }
    ::close(fd);
}

} // namespace

// ---- Two copies starting on a new store ----------------------------------------------------

// Two forked copies wait on one pipe and open a store that does not exist yet at the same moment;
// each writes its own key. Neither may take the other's creation for damage.
TEST(PreferenceStoreTrouble, TwoCopiesStartingOnANewStoreShareIt) {
    int badRounds = 0;
    std::string first;
    for (int round = 0; round < 60; ++round) {
        TempFolder temp;
        const fs::path file = temp / "prefs.sqlite3";
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        pid_t copies[2];
        for (int copy = 0; copy < 2; ++copy) {
            std::fflush(nullptr);
            copies[copy] = fork();
            if (copies[copy] == 0) {
                close(go[1]);
                char byte;
                (void)!read(go[0], &byte, 1); // returns when the parent closes the pipe
                LogCapture log;
                auto store = PreferenceStore::open(file);
                const bool onFile = store->file() == file;
                store->setInt("copy " + std::to_string(copy), copy + 1);
                // save() may say false while the other copy is busy with the store; the write
                // is then held back and lands when the store closes, as the game's does at exit.
                store->save();
                store.reset();
                // A write or a save may have to wait for the other copy's start-up: that is
                // said and is fine. Anything else said is not.
                int said = 0;
                for (auto& record : log.records())
                    said += record.level >= LogLevel::Warning &&
                            record.text.find("tried again") == std::string::npos &&
                            record.text.find("a power cut could lose them") == std::string::npos;
                _exit(said + (onFile ? 0 : 20));
            }
        }
        close(go[0]);
        close(go[1]);
        const int codes[2] = {waitExitCode(copies[0]), waitExitCode(copies[1])};
        auto store = PreferenceStore::open(file);
        const bool ok = codes[0] == 0 && codes[1] == 0 && asideFiles(temp.path()).empty() &&
                        store->getInt("copy 0") == 1 && store->getInt("copy 1") == 2;
        if (!ok && badRounds++ == 0)
            first = "round " + std::to_string(round) + ": exit codes " + std::to_string(codes[0]) +
                    " " + std::to_string(codes[1]) + ", " +
                    std::to_string(asideFiles(temp.path()).size()) +
                    " set aside, copy 0 = " + std::to_string(store->getInt("copy 0")) +
                    ", copy 1 = " + std::to_string(store->getInt("copy 1"));
    }
    EXPECT_EQ(badRounds, 0) << "first bad " << first;
}

// A copy that reads garbage from a store another copy has open must not move it away from under
// the other copy: it says so and plays in memory.
TEST(PreferenceStoreTrouble, AStoreAnotherCopyHasOpenIsNeverMoved) {
    TempFolder temp;
    const fs::path file = temp / "prefs.sqlite3";
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    std::fflush(nullptr);
    pid_t other = fork();
    if (other == 0) {
        close(ready[0]);
        close(done[1]);
        auto store = PreferenceStore::open(file);
        store->setInt("Fider", 250);
        char byte = 1;
        (void)!write(ready[1], &byte, 1);
        (void)!read(done[0], &byte, 1);
        store->setInt("Dress12", 1);
        _exit(store->save() && store->getInt("Fider") == 250 ? 0 : 1);
    }
    close(ready[1]);
    close(done[0]);
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    {
        LogCapture log;
        ScopedFaults garbled({.garbledStore = true});
        auto store = PreferenceStore::open(file);
        EXPECT_EQ(log.count("Preference store " + file.string() + " looks damaged ("), 1);
        EXPECT_EQ(log.count("another program has it open; it is left as it is"), 1);
        EXPECT_EQ(errorCount(log), 1);
        EXPECT_TRUE(store->file().empty());
    }
    close(done[1]);
    EXPECT_EQ(waitExitCode(other), 0);
    EXPECT_TRUE(asideFiles(temp.path()).empty());
    auto store = PreferenceStore::open(file);
    EXPECT_EQ(store->getInt("Fider"), 250);
    EXPECT_EQ(store->getInt("Dress12"), 1);
}

// ---- A store that cannot be written -------------------------------------------------------

// A condition under which the store file is intact but cannot take writes. `apply` runs in a
// forked copy, before the sample store is made (`prepare`) and after (`block`).
struct Condition {
    const char* name;
    const char* says; // in the one message, inside the parentheses
    bool valuesKept;  // false: the file cannot even be read
    bool (*skip)(std::string& why);
    bool (*prepare)(const fs::path& folder);
    void (*block)(const fs::path& folder, const fs::path& file);
    void (*unblock)(const fs::path& folder, const fs::path& file);
};

bool never(std::string&) {
    return false;
}
bool asSuperuser(std::string& why) {
    why = "the superuser writes through permissions; the simulated case covers it";
    return geteuid() == 0;
}
bool withoutOwnMounts(std::string& why) {
    why = "this machine lets no test mount its own file system (no user namespaces)";
    return !canMountOwnFileSystems();
}
bool nothingToPrepare(const fs::path&) {
    return true;
}
void nothing(const fs::path&, const fs::path&) {}

const Condition kConditions[] = {
    {"FullDiskSimulated", "disk I/O error", true, never, nothingToPrepare,
     [](const fs::path&, const fs::path&) { faults().sharedMemoryFull = true; },
     [](const fs::path&, const fs::path&) { faults() = Faults{}; }},
    {"FileSizeLimit", "disk I/O error", true, never, nothingToPrepare,
     // A real refusal from the system: files may not grow beyond the store's size.
     [](const fs::path&, const fs::path& file) {
         std::signal(SIGXFSZ, SIG_IGN);
         rlimit limit{};
         getrlimit(RLIMIT_FSIZE, &limit);
         limit.rlim_cur = static_cast<rlim_t>(fs::file_size(file));
         setrlimit(RLIMIT_FSIZE, &limit);
     },
     [](const fs::path&, const fs::path&) {
         rlimit limit{};
         getrlimit(RLIMIT_FSIZE, &limit);
         limit.rlim_cur = limit.rlim_max;
         setrlimit(RLIMIT_FSIZE, &limit);
     }},
    {"FullTmpfs", "disk I/O error", true, withoutOwnMounts, mountSmallTmpfs,
     [](const fs::path& folder, const fs::path&) { fillDisk(folder); },
     [](const fs::path& folder, const fs::path&) { fs::remove(folder / "filler"); }},
    {"ReadOnlySimulated", "the file is read-only", true, never, nothingToPrepare,
     [](const fs::path&, const fs::path&) { faults().readOnly = true; },
     [](const fs::path&, const fs::path&) { faults() = Faults{}; }},
    {"FileMode0444", "the file is read-only", true, asSuperuser, nothingToPrepare,
     [](const fs::path&, const fs::path& file) { fs::permissions(file, fs::perms::owner_read); },
     [](const fs::path&, const fs::path& file) {
         fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
     }},
    {"FolderMode0555", "its folder is read-only", true, asSuperuser, nothingToPrepare,
     [](const fs::path& folder, const fs::path&) {
         fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
     },
     [](const fs::path& folder, const fs::path&) {
         fs::permissions(folder, fs::perms::owner_all);
     }},
    {"ReadOnlyFileSystem", "the file is read-only", true, withoutOwnMounts, mountSmallTmpfs,
     [](const fs::path& folder, const fs::path&) {
         mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
     },
     [](const fs::path& folder, const fs::path&) {
         mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT, nullptr);
     }},
    {"NoPermissionAtAll", "unable to open database file", false, asSuperuser, nothingToPrepare,
     [](const fs::path&, const fs::path& file) { fs::permissions(file, fs::perms::none); },
     [](const fs::path&, const fs::path& file) {
         fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
     }},
};

void PrintTo(const Condition& c, std::ostream* out) {
    *out << c.name;
}

class UnwritableStore : public testing::TestWithParam<Condition> {};

// The store is opened as it is: its values play (when it can be read at all), the one message
// says why and that saves will not last, save() says false, and the file is never moved or
// changed; once the condition is gone, the next launch has the player's values back.
TEST_P(UnwritableStore, PlaysWithItsValuesAndKeepsTheFile) {
    const Condition& c = GetParam();
    if (std::string why; c.skip(why)) GTEST_SKIP() << why;
    TempFolder temp;
    const fs::path folder = temp / "data";
    fs::create_directories(folder);
    const fs::path file = folder / "prefs.sqlite3";

    const int problems = inChild([&] {
        std::vector<std::string> wrong;
        auto check = [&wrong](bool ok, std::string what) {
            if (!ok) wrong.push_back(std::move(what));
        };
        if (!c.prepare(folder)) return 100;
        writeSample(*PreferenceStore::open(file));
        const std::string bytes = readBytes(file);
        c.block(folder, file);
        {
            LogCapture log;
            auto store = PreferenceStore::open(file);
            const auto records = log.records();
            check(records.size() == 1, std::to_string(records.size()) + " log lines");
            for (auto& record : records) {
                std::fprintf(stderr, "child: %s\n", record.text.c_str());
                const std::string head = "Preference store " + file.string();
                check(record.text.starts_with(head) &&
                          record.text.find(c.says) != std::string::npos,
                      "the message names the file and says \"" + std::string(c.says) + "\"");
                check(record.text.ends_with("nothing saved in this run will last"),
                      "the message says saves will not last");
                check(record.text.find("unreadable") == std::string::npos &&
                          record.text.find("moved") == std::string::npos,
                      "the message speaks of no damage");
            }
            if (c.valuesKept) {
                const std::string mismatches = joined(sampleMismatches(*store));
                check(mismatches.empty(), "its values play; wrong:\n" + mismatches);
            }
            store->setInt("Fider", 999);
            check(store->getInt("Fider") == 999, "writes hold for this run");
            check(!store->save(), "save() says the writes will not last");
        }
        c.unblock(folder, file);
        check(readBytes(file) == bytes, "the file is unchanged");
        check(asideFiles(folder).empty(), "nothing is set aside");
        LogCapture log;
        auto store = PreferenceStore::open(file);
        for (auto& record : log.records())
            check(false, "the next launch opens it without a word, not: " + record.text);
        const std::string mismatches = joined(sampleMismatches(*store));
        check(mismatches.empty(), "the next launch has the values; wrong:\n" + mismatches);
        for (auto& what : wrong)
            std::fprintf(stderr, "child: wrong: %s\n", what.c_str());
        return static_cast<int>(wrong.size());
    });
    EXPECT_EQ(problems, 0) << "see the child's lines above";
}

INSTANTIATE_TEST_SUITE_P(PreferenceStore, UnwritableStore, testing::ValuesIn(kConditions),
                         [](const testing::TestParamInfo<Condition>& c) {
                             return std::string(c.param.name);
                         });

// ---- An empty file ------------------------------------------------------------------------

// A zero-length file (left by a copy tool or a crash before the store was made) becomes a new
// store, and the player is told once.
TEST(PreferenceStoreTrouble, AZeroLengthFileBecomesANewStoreSaidOnce) {
    TempFolder temp;
    const fs::path file = temp / "prefs.sqlite3";
    writeBytes(file, "");
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    {
        LogCapture log;
        auto store = PreferenceStore::open(file);
        ASSERT_EQ(log.records().size(), 1u);
        EXPECT_EQ(log.records()[0].level, LogLevel::Warning);
        EXPECT_EQ(log.records()[0].text, "Preference store " + file.string() +
                                             " was an empty file; it is now a new, empty store");
        EXPECT_EQ(store->file(), file);
        store->setInt("Fider", 3);
        EXPECT_TRUE(store->save());
    }
    LogCapture log;
    EXPECT_EQ(PreferenceStore::open(file)->getInt("Fider"), 3);
    EXPECT_TRUE(log.records().empty());
    EXPECT_TRUE(asideFiles(temp.path()).empty());
}

// ---- A write that cannot land now ---------------------------------------------------------

// Something that stops writes for a while: another copy in the middle of its own write, or a
// disk that is full until the player makes room.
struct Blocker {
    const char* name;
    std::function<void(const fs::path& file)> block;
    std::function<void()> unblock;
    bool endWithClose; // the pending writes land when the store closes rather than on save()
};

sqlite3* otherCopy = nullptr;

void otherCopyStartsWriting(const fs::path& file) {
    sqlite3_open(file.c_str(), &otherCopy);
    sqlite3_exec(otherCopy, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES('other', 1)", nullptr,
                 nullptr, nullptr);
}
void otherCopyFinishes() {
    sqlite3_exec(otherCopy, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(otherCopy);
    otherCopy = nullptr;
}

const Blocker kBlockers[] = {
    {"AnotherCopyWriting", otherCopyStartsWriting, otherCopyFinishes, false},
    {"AnotherCopyWritingThenClose", otherCopyStartsWriting, otherCopyFinishes, true},
    {"DiskFull", [](const fs::path&) { faults().writesFull = true; }, [] { faults() = Faults{}; },
     false},
    {"DiskFullThenClose", [](const fs::path&) { faults().writesFull = true; },
     [] { faults() = Faults{}; }, true},
};

void PrintTo(const Blocker& b, std::ostream* out) {
    *out << b.name;
}

class BlockedWrite : public testing::TestWithParam<Blocker> {};

// Each write returns within a frame's budget, reads see it at once, save() says it is not on
// disk yet, one line says so; the writes land, in order, once the block is gone.
TEST_P(BlockedWrite, IsKeptAndRetriedNeverDroppedNorWaitedOn) {
    const Blocker& b = GetParam();
    TempFolder temp;
    const fs::path file = temp / "prefs.sqlite3";
    auto store = PreferenceStore::open(file);
    store->setInt("gone", 1);
    store->setInt("Fider", 1);
    ASSERT_TRUE(store->save());

    LogCapture log;
    b.block(file);
    using Clock = std::chrono::steady_clock;
    Clock::duration longest{};
    auto timed = [&longest](const std::function<void()>& write) {
        auto start = Clock::now();
        write();
        longest = std::max(longest, Clock::now() - start);
    };
    timed([&] { store->setInt("Fider", 250); });
    timed([&] { store->setString("name", "Crindle"); });
    timed([&] { store->deleteKey("gone"); });
    timed([&] { store->setInt("Fider", 251); });
    // A frame at 60 Hz lasts about 17 ms; the store waits a few. The bound is loose on purpose.
    EXPECT_LT(longest, std::chrono::milliseconds(100));
    EXPECT_EQ(store->getInt("Fider"), 251);
    EXPECT_EQ(store->getString("name"), "Crindle");
    EXPECT_FALSE(store->hasKey("gone"));
    // Listing every key sees the held-back writes too, in key order.
    auto entries = store->entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].key, "Fider");
    EXPECT_EQ(entries[0].value, (std::variant<int, std::string>(251)));
    EXPECT_EQ(entries[1].key, "name");
    EXPECT_EQ(entries[1].value, (std::variant<int, std::string>(std::string("Crindle"))));
    EXPECT_FALSE(store->save());
    EXPECT_EQ(errorCount(log), 1) << (log.records().empty() ? "" : log.records()[0].text);
    EXPECT_EQ(log.count("Preference store " + file.string() + ": could not write \"Fider\" ("), 1);

    b.unblock();
    if (b.endWithClose)
        store.reset();
    else
        EXPECT_TRUE(store->save());
    // What another program finds in the file: every write, in the order made.
    auto reopened = PreferenceStore::open(temp / "prefs.sqlite3");
    EXPECT_EQ(reopened->getInt("Fider"), 251);
    EXPECT_EQ(reopened->getString("name"), "Crindle");
    EXPECT_FALSE(reopened->hasKey("gone"));
    EXPECT_EQ(errorCount(log), 1);
}

INSTANTIATE_TEST_SUITE_P(PreferenceStore, BlockedWrite, testing::ValuesIn(kBlockers),
                         [](const testing::TestParamInfo<Blocker>& b) {
                             return std::string(b.param.name);
                         });
