// The sandbox analytics service: the event log file, trace lines, the clock and the
// dependency check.
#include "engine/log/Log.h"
#include "platform/sandbox/Sandboxes.h"
#include "tests/platform/TestSupport.h"

#include <fstream>
#include <gtest/gtest.h>

namespace platform {
namespace {

using namespace std::chrono;

system_clock::time_point at(int hour, int minute, int second, int millis) {
    // 2026-12-23 in days since the epoch.
    return system_clock::time_point(sys_days(year(2026) / December / 23)) + hours(hour) +
           minutes(minute) + seconds(second) + milliseconds(millis);
}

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
    std::atomic<std::int64_t> nowMillis{at(8, 0, 0, 250).time_since_epoch() / milliseconds(1)};
    Sandboxes sandboxes{SandboxOptions{folder.path() / "data", [this] {
                                           return system_clock::time_point(milliseconds(nowMillis));
                                       }}};
    SandboxAnalytics& analytics = sandboxes.analytics();
};

TEST_F(AnalyticsTest, EveryEventIsOneLineWithItsTime) {
    engine::LogCapture log;
    analytics.logEvent("Crindle_Start");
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
    analytics.logEvent("two\nlines", "tab\there", "back\\slash\r\x01");
    EXPECT_EQ(fileLines(analytics.logFile()),
              std::vector<std::string>{
                  "2026-12-23T08:00:00.250Z\ttwo\\nlines\ttab\\there\tback\\\\slash\\r\\x01"});
}

TEST_F(AnalyticsTest, EventsFromWorkerHandlersCarryTheTimeOfTheirFrame) {
    sandboxes.scheduler().schedule(0.5, "test", "log from a handler",
                                   [&] { analytics.logEvent("FromWorker"); });
    nowMillis += 500;
    sandboxes.advance(0.5);
    auto events = analytics.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(SandboxAnalytics::formatTime(events[0].time), "2026-12-23T08:00:00.750Z");
}

TEST_F(AnalyticsTest, DependencyCheckAnswersTheConfiguredStatusLater) {
    analytics.setDependencyStatus(DependencyStatus::UnavailableUpdateRequired);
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
    std::ofstream(blocker) << "x";
    AnswerScheduler scheduler;
    SandboxAnalytics analytics(scheduler, blocker, {});
    analytics.logEvent("A");
    analytics.logEvent("B");
    EXPECT_EQ(log.count("analytics: cannot write"), 1);
    EXPECT_EQ(analytics.events().size(), 2u);

    analytics.logEvent("");
    EXPECT_TRUE(log.contains("an event without a name was dropped"));
    EXPECT_EQ(analytics.events().size(), 2u);
}

} // namespace
} // namespace platform
