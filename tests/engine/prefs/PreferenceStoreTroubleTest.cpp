// The store under trouble: two copies of the game starting on a new store at once. A player's
// progress is set aside only when the file is really damaged, and never while in use.
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/prefs/FaultyVfs.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>
#include <string>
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
                // As the game does at exit.
                store->save();
                store.reset();
                // A save may have to wait for the other copy's start-up: that is said and is
                // fine. Anything else said is not.
                int said = 0;
                for (auto& record : log.records())
                    said += record.level >= LogLevel::Warning &&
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
        store->save();
        _exit(store->getInt("Fider") == 250 ? 0 : 1);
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
