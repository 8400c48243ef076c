// The sandbox analytics service: the event log file, trace lines, the clock and the
// dependency check.
#include "engine/log/Log.h"
#include "platform/sandbox/Sandboxes.h"
#include "tests/platform/TestSupport.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

using namespace std::chrono;

// Checks that the analytics service writes each named event as one tab-separated line with its
// time, keeps the events in memory as well, and copes with a file it cannot write. The fixture
// supplies a clock that a test moves by hand, starting from a time built here, and then advances
// the sandboxes to let a frame pass. The tests of write failures build the service directly on a
// folder they have prepared. The last one runs in a forked child and reports through its exit
// status.
system_clock::time_point at(int hour, int minute, int second, int millis) {
    // 2026-12-23 in days since the epoch.
    return system_clock::time_point(sys_days(year(2026) / December / 23)) + hours(hour) +
           minutes(minute) + seconds(second) + milliseconds(millis);
}

// A missing file gives an empty list. A last line without its newline is returned like any other,
// so a half-written line would show up in a comparison.
std::vector<std::string> fileLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class AnalyticsTest : public ::testing::Test {
protected:
    test::ScratchFolder folder;
    // The clock in milliseconds since the epoch. It is declared before sandboxes, whose clock
    // function reads it.
    std::atomic<std::int64_t> nowMillis{at(8, 0, 0, 250).time_since_epoch() / milliseconds(1)};
    Sandboxes sandboxes{SandboxOptions{folder.path() / "data", [this] {
                                           return system_clock::time_point(milliseconds(nowMillis));
                                       }}};
    SandboxAnalytics& analytics = sandboxes.analytics();
};

TEST_F(AnalyticsTest, EveryEventIsOneLineWithItsTime) {
    engine::LogCapture log;
    analytics.logEvent("Crindle_Start");
    // 61,500 ms is 1 min 1.5 s, which takes 08:00:00.250 to 08:01:01.750. The clock moves before
    // the advance, so the new frame sees the new time.
    nowMillis += 61'500;
    sandboxes.advance(1.0 / 60);
    analytics.logEvent("Crindle_Level", "level", "12");

    EXPECT_EQ(analytics.logFile(), folder.path() / "data" / "analytics-events.log");
    EXPECT_EQ(fileLines(analytics.logFile()),
              (std::vector<std::string>{"2026-12-23T08:00:00.250Z\tCrindle_Start",
                                        "2026-12-23T08:01:01.750Z\tCrindle_Level\tlevel\t12"}));
    EXPECT_TRUE(log.hasLine("analytics: event Crindle_Start"));
    EXPECT_TRUE(log.hasLine("analytics: event Crindle_Level (level = 12)"));
    auto events = analytics.events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].parameterValue, "12");
}

TEST_F(AnalyticsTest, TextsAreEscapedSoAnEventStaysOneLine) {
    // Tabs separate the fields and newlines the events, so neither may appear raw. The backslash
    // is doubled as well, which keeps a real backslash apart from one that starts an escape.
    analytics.logEvent("two\nlines", "tab\there", "back\\slash\r\x01");
    EXPECT_EQ(fileLines(analytics.logFile()),
              std::vector<std::string>{
                  "2026-12-23T08:00:00.250Z\ttwo\\nlines\ttab\\there\tback\\\\slash\\r\\x01"});
}

TEST_F(AnalyticsTest, EventsFromWorkerHandlersCarryTheTimeOfTheirFrame) {
    sandboxes.scheduler().schedule(0.5, "test", "log from a handler",
                                   [&] { analytics.logEvent("FromWorker"); });
    // Moves the clock along with the simulated 0.5 s, so the event logged by the handler is
    // expected at 00.250 + 0.500 = 00.750.
    nowMillis += 500;
    sandboxes.advance(0.5);
    auto events = analytics.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(SandboxAnalytics::formatTime(events[0].time), "2026-12-23T08:00:00.750Z");
}

TEST_F(AnalyticsTest, DependencyCheckAnswersTheConfiguredStatusLater) {
    analytics.setDependencyStatus(DependencyStatus::UnavailableUpdateRequired);
    // With a latency of 1 s the answer must be missing at 0.5 s and present after another 0.5 s.
    analytics.setCheckLatency(1);
    std::optional<DependencyStatus> answer;
    analytics.checkAndFixDependencies([&](DependencyStatus s) { answer = s; });
    sandboxes.advance(0.5);
    EXPECT_FALSE(answer);
    sandboxes.advance(0.5);
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, DependencyStatus::UnavailableUpdateRequired);
    EXPECT_STREQ(toString(*answer), "UnavailableUpdateRequired");
}

TEST(SandboxAnalytics, AnUnwritableFolderIsReportedOnceAndEventsStayInMemory) {
    engine::LogCapture log;
    test::ScratchFolder folder;
    auto blocker = folder.path() / "not-a-folder";
    // Puts a plain file where the service expects its folder, so no log file can be created below
    // it.
    std::ofstream(blocker) << "x";
    AnswerScheduler scheduler;
    SandboxAnalytics analytics(scheduler, blocker, {});
    analytics.logEvent("A");
    analytics.logEvent("B");
    EXPECT_EQ(log.count("analytics: cannot write"), 1);
    EXPECT_EQ(analytics.events().size(), 2u);

    analytics.logEvent("");
    EXPECT_TRUE(log.contains("an event without a name was dropped"));
    // The nameless event is not kept in memory either, so the count stays at 2.
    EXPECT_EQ(analytics.events().size(), 2u);
}

// The system's full device: every write fails for want of room, as on a full disk.
TEST(SandboxAnalytics, AFullDeviceIsSaidOnceAndEventsStayInMemory) {
    engine::LogCapture log;
    test::ScratchFolder folder;
    // The link has the log file's own name, so the file can be opened and it is the writing that
    // fails, unlike in the test above.
    std::filesystem::create_symlink("/dev/full", folder.path() / kAnalyticsLogFileName);
    AnswerScheduler scheduler;
    SandboxAnalytics analytics(scheduler, folder.path(), {});
    analytics.logEvent("A");
    analytics.logEvent("B");
    EXPECT_EQ(log.count("analytics: cannot write '" + analytics.logFile().string() +
                        "' (No space left on device); events wait in memory"),
              1);
    EXPECT_EQ(analytics.events().size(), 2u);
}

// A real short write: the system lets the log grow only to the middle of the second line. That
// line is cut off again, later events wait, and all of them land in order once there is room.
TEST(SandboxAnalytics, ALineTheDiskCannotTakeWholeIsCutOffAndWrittenLater) {
    test::ScratchFolder folder;
    // The child gets a copy of unwritten stdio buffers; without this its own flush would print the
    // same text a second time.
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        // The limit is on the whole process, so it lives in a copy of the test program.
        std::signal(SIGXFSZ, SIG_IGN);
        // Expectations that fail in the child would not reach the parent's results, so failures
        // are counted here and become the exit status.
        int wrong = 0;
        auto check = [&wrong](bool ok, const char* what) {
            if (!ok) {
                std::fprintf(stderr, "child: wrong: %s\n", what);
                ++wrong;
            }
        };
        engine::LogCapture log;
        AnswerScheduler scheduler;
        SandboxAnalytics analytics(scheduler, folder.path(), {});
        analytics.logEvent("First");
        const auto firstLines = fileLines(analytics.logFile());
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Just the soft limit is lowered and the hard one stays, so the process may raise it again
        // without special rights.
        const rlim_t roomy = limit.rlim_cur;
        // 20 more bytes are fewer than the 24 characters of a time stamp, so neither of the next
        // two lines can fit.
        limit.rlim_cur = static_cast<rlim_t>(std::filesystem::file_size(analytics.logFile()) + 20);
        // A write beyond the limit raises SIGXFSZ, which would end the process by default; as it
        // is ignored, the write reports an error instead.
        setrlimit(RLIMIT_FSIZE, &limit);
        analytics.logEvent("Second_event_with_a_long_name");
        analytics.logEvent("Third");
        check(fileLines(analytics.logFile()) == firstLines, "the file holds whole lines only");
        check(log.count("analytics: cannot write") == 1, "the trouble is said once");
        limit.rlim_cur = roomy;
        setrlimit(RLIMIT_FSIZE, &limit);
        // This event triggers the next write, which must bring out the two that waited, Second and
        // Third, ahead of itself.
        analytics.logEvent("Fourth");
        const auto lines = fileLines(analytics.logFile());
        check(lines.size() == 4 && lines[1].ends_with("\tSecond_event_with_a_long_name") &&
                  lines[2].ends_with("\tThird") && lines[3].ends_with("\tFourth"),
              "every event is in the file, in order");
        check(log.count("analytics: writing '" + analytics.logFile().string() +
                        "' again; the 2 events that waited are in it") == 1,
              "the recovery is said once");
        check(log.count("analytics: cannot write") == 1, "nothing more is said");
        std::fflush(nullptr);
        // Leaves without exit handlers or destructors, so the copied test program neither runs on
        // nor cleans up what the parent still uses. _exit does not flush stdio, hence the flush
        // just before.
        _exit(wrong);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // WIFEXITED comes first because the exit status means nothing if a signal ended the child.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see the child's lines above";
}

} // namespace
} // namespace platform
