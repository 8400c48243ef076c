// Tests of the preference store: values and odd keys survive a reopen and another process, a
// writer killed mid-run loses nothing it reported written, and an unusable file is set aside.
// The program runs itself as the other process: see main() at the bottom.
#include "engine/prefs/PreferenceStore.h"

#include "engine/log/Log.h"
#include "tests/engine/prefs/FaultyVfs.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace prefs_test;

namespace {

// Checks the preference store against real files in temporary folders, with a second process where
// one is needed. main stores this path before any test runs; spawnSelf starts the same program
// from it with a marker argument, and main then hands control to runChild instead of the test
// runner. The two processes share only the store file, the exit code and, for the killed writer, a
// pipe. The key and value helpers are used on both sides, so the parent can work out what the
// child must have written.
fs::path selfPath;

// Runs this program again with the given arguments; `keepFd` stays open in the child.
pid_t spawnSelf(const std::vector<std::string>& args, int keepFd = -1) {
    // With a mode and a file added this makes the four arguments that main looks for.
    std::vector<std::string> all = {selfPath.string(), "--prefs-child"};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers lead into the strings of `all`, so they are taken only after the last insert,
    // which could move the strings.
    std::vector<char*> argv;
    for (auto& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // Gives the pipe the fixed number 3, which survives execv and is where runChild writes its
        // reports.
        if (keepFd >= 0) dup2(keepFd, 3);
        execv(argv[0], argv.data());
        // Reached only when execv failed. _exit leaves without running the parent's exit handlers
        // or flushing its copied buffers.
        _exit(127);
    }
    return pid;
}

// Collects one int even if it arrives in pieces. False means the pipe ended or failed, and `value`
// may then be partly overwritten, so callers use it only after true.
bool readInt(int fd, int& value) {
    char* out = reinterpret_cast<char*>(&value);
    size_t got = 0;
    while (got < sizeof value) {
        ssize_t n = read(fd, out + got, sizeof value - got);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// The killed writer's keys alternate between the two kinds.
std::string killKey(int i) {
    return "key " + std::to_string(i);
}
int killInt(int i) {
    // Runs from -3000 at key 0 through -4 at key 428 to 3986 at key 998, the last int key, so both
    // signs are covered.
    return i * 7 - 3000;
}
std::string killText(int i) {
    return "text number " + std::to_string(i);
}

} // namespace

TEST(PreferenceStore, ValuesSurviveReopenInTheSameProgram) {
    TempFolder temp;
    // Neither folder exists yet; opening the store has to make both.
    const fs::path file = temp / "made" / "on open" / "prefs.sqlite3";
    LogCapture log;
    {
        auto store = PreferenceStore::open(file);
        EXPECT_EQ(store->file(), file);
        writeSample(*store);
        EXPECT_EQ(joined(sampleMismatches(*store)), "");
    }
    auto store = PreferenceStore::open(file);
    EXPECT_EQ(joined(sampleMismatches(*store)), "");
    EXPECT_EQ(errorCount(log), 0);
    // Bytes 18 and 19 of the header are 2 once the file is in write-ahead-log mode.
    std::string header = readBytes(file).substr(0, 20);
    EXPECT_EQ(header.substr(18, 2), "\x02\x02");

    store->deleteAll();
    EXPECT_FALSE(store->hasKey("Fider"));
    // The new store opens before the assignment closes the old one, so the deletion must already
    // be visible to a second connection.
    store = PreferenceStore::open(file);
    EXPECT_FALSE(store->hasKey("Fider"));
}

TEST(PreferenceStore, ValuesCrossToAnotherProcessAndBack) {
    TempFolder temp;
    const fs::path file = temp / "prefs.sqlite3";
    // The temporary store closes at the end of this statement, before the child starts.
    writeSample(*PreferenceStore::open(file));

    // The child checks the sample (exit code = number of differences) and writes its own key.
    ASSERT_EQ(waitExitCode(spawnSelf({"check-and-write", file.string()})), 0);

    auto store = PreferenceStore::open(file);
    EXPECT_EQ(store->getString("written by"), "the other process");
    EXPECT_EQ(joined(sampleMismatches(*store)), "");
}

class KilledWriter : public testing::TestWithParam<int> {};

// The child writes 1,000 keys and reports each one through a pipe once its write returned;
// it is killed after GetParam() reports: mid-run, or idle after its last write.
TEST_P(KilledWriter, LosesNothingItReportedWritten) {
    TempFolder temp;
    const fs::path file = temp / "prefs.sqlite3";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = spawnSelf({"write-until-killed", file.string()}, fds[1]);
    ASSERT_GT(pid, 0);
    // The child must hold the only write end; otherwise the draining loop below would wait forever
    // instead of seeing the pipe end.
    close(fds[1]);

    int reported = 0;
    int index = 0;
    while (reported < GetParam() && readInt(fds[0], index))
        reported = index + 1;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Reports sent before the kill landed are still in the pipe.
    while (readInt(fds[0], index))
        reported = index + 1;
    close(fds[0]);
    // A child that ended by itself before the kill keeps its own exit status and fails here.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_GE(reported, GetParam());

    LogCapture log;
    auto store = PreferenceStore::open(file);
    int missing = 0, wrong = 0;
    for (int i = 0; i < 1000; ++i) {
        const std::string key = killKey(i);
        if (!store->hasKey(key)) {
            // Only reported keys count as missing. With 300 reports, keys 0 to 299 must exist,
            // while key 300 may or may not.
            missing += i < reported;
            continue;
        }
        // A write that landed but was not reported yet must be whole too.
        bool ok = i % 2 ? store->getString(key) == killText(i) : store->getInt(key) == killInt(i);
        wrong += !ok;
    }
    EXPECT_EQ(missing, 0) << "of " << reported << " reported writes";
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(errorCount(log), 0);
}

INSTANTIATE_TEST_SUITE_P(PreferenceStore, KilledWriter, testing::Values(300, 1000));

TEST(PreferenceStore, SaveLeavesEveryWriteInTheDatabaseFile) {
    TempFolder temp;
    const fs::path file = temp / "prefs.sqlite3";
    auto store = PreferenceStore::open(file);
    writeSample(*store);
    store->save();
    // Until save() the writes may live only in the -wal companion; a copy of the main file
    // alone holds everything once it returned.
    fs::copy_file(file, temp / "copy.sqlite3");
    // The copy has no -wal beside it, so a value left only there would show up as a mismatch.
    EXPECT_EQ(joined(sampleMismatches(*PreferenceStore::open(temp / "copy.sqlite3"))), "");
}

TEST(PreferenceStore, SaveOnAFreshStoreReportsNothing) {
    TempFolder temp;
    engine::LogCapture log;
    auto store = PreferenceStore::open(temp / "prefs.sqlite3");
    store->save(); // the game saves before its first write on a first run
    store->setInt("a", 1);
    store->save();
    // The streamed text is evaluated only on failure, when there is a first record; front() on an
    // empty list would be undefined.
    EXPECT_TRUE(log.records().empty()) << log.records().front().text;
}

TEST(PreferenceStore, InMemoryStoreHoldsValuesAndHasNoFile) {
    auto store = PreferenceStore::inMemory();
    writeSample(*store);
    store->save();
    EXPECT_EQ(joined(sampleMismatches(*store)), "");
    EXPECT_TRUE(store->file().empty());
}

// One way to spoil a store file. `name` also becomes part of the test's name, so it may hold only
// letters, digits and underscores.
struct BadFile {
    const char* name;
    void (*make)(const fs::path& file);
};

// Goes to SQLite directly, because the store itself would not make a file with these tables.
void makeDatabase(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

const BadFile kBadFiles[] = {
    {"Garbage",
     [](const fs::path& file) {
         // The bytes begin 7, 138, 18, which is not how an SQLite file starts. The -wal written
         // next to them must be set aside as well.
         std::string bytes;
         for (int i = 0; i < 8192; ++i)
             bytes += static_cast<char>((i * 131 + 7) % 251);
         writeBytes(file, bytes);
         writeBytes(fs::path(file.string() + "-wal"), "not a log either");
     }},
    {"ForeignDatabase",
     [](const fs::path& file) {
         // A sound SQLite database that has no prefs table.
         makeDatabase(file, "CREATE TABLE scores(name TEXT, points INTEGER);"
                            "INSERT INTO scores VALUES('ann', 3);");
     }},
    {"TableOfTheWrongShape",
     [](const fs::path& file) {
         // The table's name is right, but it has a single column.
         makeDatabase(file, "CREATE TABLE prefs(name TEXT); INSERT INTO prefs VALUES('x');");
     }},
    {"DamagedPages",
     [](const fs::path& file) {
         {
             // The inner block closes the store before its bytes are read, so that SQLite has
             // moved the log into the main file by then.
             auto store = PreferenceStore::open(file);
             for (int i = 0; i < 2000; ++i)
                 store->setString("key " + std::to_string(i), std::string(40, 'v'));
         }
         // Overwrites bytes 4096 to 12287 and leaves the first 4096 alone. The file header stays
         // valid, so the damage lies only further in.
         std::string bytes = readBytes(file);
         for (size_t i = 4096; i < 3 * 4096 && i < bytes.size(); ++i)
             bytes[i] = '\x5a';
         writeBytes(file, bytes);
     }},
};

// "prefs.sqlite3.corrupt-" and a UTC time like 20250102T030405Z.
bool isAsideName(const std::string& name) {
    const std::string head = "prefs.sqlite3.corrupt-";
    // The exact length also turns away the companion with "-wal" after the time, so the test
    // counts one aside file even when two were moved.
    if (!name.starts_with(head) || name.size() != head.size() + 16) return false;
    for (size_t i = 0; i < 16; ++i) {
        char c = name[head.size() + i];
        // Position 8 holds the T and position 15 the Z; the other 14 are digits, whose ranges are
        // not checked.
        bool ok = i == 8 ? c == 'T' : i == 15 ? c == 'Z' : c >= '0' && c <= '9';
        if (!ok) return false;
    }
    return true;
}

class UnusableFile : public testing::TestWithParam<BadFile> {};

TEST_P(UnusableFile, IsReportedOnceSetAsideAndReplaced) {
    TempFolder temp;
    const fs::path file = temp / "prefs.sqlite3";
    GetParam().make(file);
    // Both files are read before the store opens, since opening moves them away.
    const std::string oldBytes = readBytes(file);
    const fs::path wal = file.string() + "-wal";
    const std::optional<std::string> oldWal =
        fs::exists(wal) ? std::optional(readBytes(wal)) : std::nullopt;

    LogCapture log;
    auto store = PreferenceStore::open(file);
    ASSERT_EQ(store->file(), file);

    std::vector<fs::path> asides;
    for (auto& entry : fs::directory_iterator(temp.path()))
        if (isAsideName(entry.path().filename().string())) asides.push_back(entry.path());
    ASSERT_EQ(asides.size(), 1u);
    const fs::path aside = asides[0];
    EXPECT_EQ(readBytes(aside), oldBytes);
    if (oldWal) {
        EXPECT_EQ(readBytes(aside.string() + "-wal"), *oldWal);
    }

    ASSERT_EQ(log.records().size(), 1u);
    const engine::LogRecord line = log.records()[0];
    EXPECT_EQ(line.level, LogLevel::Error);
    const std::string head = "Preference store " + file.string() + " is unreadable (";
    const std::string tail =
        "); moved it aside to " + aside.string() + " and started with an empty store";
    // The length check makes sure there is a reason between the parentheses and that head and tail
    // do not overlap.
    EXPECT_TRUE(line.text.starts_with(head) && line.text.ends_with(tail) &&
                line.text.size() > head.size() + tail.size())
        << line.text;

    // "x" is the row in the wrongly shaped table; nothing from the old file may turn up in the new
    // store.
    EXPECT_FALSE(store->hasKey("x"));
    store->setInt("Fider", 50);
    store = PreferenceStore::open(file);
    EXPECT_EQ(store->getInt("Fider"), 50);
    // Still one record: the replacement file opens without a further message.
    EXPECT_EQ(log.records().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(PreferenceStore, UnusableFile, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFile>& bad) {
                             return std::string(bad.param.name);
                         });

// The time in an aside name goes down to whole seconds, and both moves can fall in the same one.
// The second must not replace the first, so the search below accepts any name with ".corrupt-" in
// it.
TEST(PreferenceStore, SettingAsideTwiceKeepsBothCopies) {
    TempFolder temp;
    const fs::path file = temp / "prefs.sqlite3";
    LogCapture log;
    writeBytes(file, std::string(4096, 'A'));
    // Closes the replacement store before the next line writes over its path.
    PreferenceStore::open(file).reset();
    writeBytes(file, std::string(4096, 'B'));
    PreferenceStore::open(file).reset();

    std::vector<std::string> kept;
    for (auto& entry : fs::directory_iterator(temp.path()))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            kept.push_back(readBytes(entry.path()).substr(0, 1));
    // A directory lists its entries in no fixed order.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(errorCount(log), 2);
}

// A plain file stands where a parent folder is needed, which stops even the superuser from making
// the path.
TEST(PreferenceStore, FolderThatCannotBeMadeGivesAnInMemoryStore) {
    TempFolder temp;
    writeBytes(temp / "blocker", "a file where a folder should be");
    const fs::path file = temp / "blocker" / "sub" / "prefs.sqlite3";

    LogCapture log;
    auto store = PreferenceStore::open(file);
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.count("Preference store " + file.string()), 1) << log.records()[0].text;
    EXPECT_TRUE(store->file().empty());
    store->setInt("Fider", 3);
    EXPECT_EQ(store->getInt("Fider"), 3);
    EXPECT_EQ(readBytes(temp / "blocker"), "a file where a folder should be");
}

// Sets or clears environment variables for one test and puts them back afterwards.
class ScopedEnv {
public:
    // A null value unsets the variable, while "" sets it to empty; the table below uses both. The
    // old value is copied because setenv may invalidate what getenv returned. `name` is kept as a
    // pointer and must outlive this object.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PreferenceStore, DataDirectoryFollowsOverrideThenEnvironment) {
    struct Case {
        std::optional<fs::path> override;
        const char* dataDir;
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // Each row drops or spoils the source that won before it: an empty override, an empty or unset
    // CRINDLE_DATA_DIR and a relative XDG_DATA_HOME all count as not given. The XDG and HOME
    // results get a crindle folder added; the first two sources are used as they are.
    const Case cases[] = {
        {"/o", "/d", "/x", "/h", "/o"},
        {std::nullopt, "/d", "/x", "/h", "/d"},
        {fs::path(), "/d", "/x", "/h", "/d"},
        {std::nullopt, "", "/x", "/h", "/x/crindle"},
        {std::nullopt, nullptr, "/x", "/h", "/x/crindle"},
        {std::nullopt, nullptr, "relative/x", "/h", "/h/.local/share/crindle"},
        {std::nullopt, nullptr, nullptr, "/h", "/h/.local/share/crindle"},
    };
    for (const Case& c : cases) {
        ScopedEnv dataDir("CRINDLE_DATA_DIR", c.dataDir);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(engine::dataDirectory(c.override), c.expected) << c.expected;
    }

    TempFolder temp;
    ScopedEnv dataDir("CRINDLE_DATA_DIR", (temp / "not yet").c_str());
    EXPECT_EQ(engine::dataDirectory(), temp / "not yet");
    // Asking for the directory only names it and must not create it.
    EXPECT_FALSE(fs::exists(temp / "not yet"));
}

namespace {

// The other process of the tests above. Returns its exit code.
int runChild(const std::string& mode, const fs::path& file) {
    if (mode == "check-and-write") {
        auto store = PreferenceStore::open(file);
        auto problems = sampleMismatches(*store);
        for (auto& problem : problems)
            std::fprintf(stderr, "child: wrong %s\n", problem.c_str());
        store->setString("written by", "the other process");
        // An exit code keeps only eight bits, so 256 differences would read as 0. The cap of 100
        // also stays clear of 127, which means execv failed.
        return static_cast<int>(std::min<size_t>(problems.size(), 100));
    }
    if (mode == "write-until-killed") {
        // Descriptor 3 is the pipe to the parent; the store is never closed or saved.
        auto store = PreferenceStore::open(file);
        for (int i = 0; i < 1000; ++i) {
            if (i % 2)
                store->setString(killKey(i), killText(i));
            else
                store->setInt(killKey(i), killInt(i));
            // Sent only after the set call returned, so a number in the pipe stands for a finished
            // write.
            if (write(3, &i, sizeof i) != sizeof i) return 3;
        }
        // Keeps the store open until the kill arrives; returning would close it and could finish
        // work the test wants left undone.
        for (;;)
            pause();
    }
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // The link gives the program's full path, so starting it again does not depend on argv[0] or
    // the current folder.
    selfPath = fs::read_symlink("/proc/self/exe");
    // Comes before the child branch, so the child's stores use the same layer; its faults start
    // off, since the child is a fresh program.
    installFaultyVfs();
    // Must come before the test runner, or a child would run the tests and start children of its
    // own.
    if (argc == 4 && std::string(argv[1]) == "--prefs-child") return runChild(argv[2], argv[3]);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
