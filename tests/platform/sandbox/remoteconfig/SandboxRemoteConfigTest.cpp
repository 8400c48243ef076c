// The sandbox remote configuration: defaults, fetch and activation, value sources, bad
// documents, wrong-type values, the cache and faults.
#include "engine/log/Log.h"
#include "platform/sandbox/Sandboxes.h"
#include "tests/platform/TestSupport.h"

#include <fstream>
#include <gtest/gtest.h>

namespace platform {
namespace {

// Feeds JSON documents to the sandbox remote configuration and reads typed values back together
// with the source they came from. A document passes through two steps: a fetch takes it in, and an
// activation makes it visible to reads; a key the active document lacks falls back to the
// defaults, then to a static value. The fixture's helpers turn the callback calls into plain
// returns by advancing the simulated clock one second each, so helper calls also age the fetch
// cache.
class RemoteConfigTest : public ::testing::Test {
protected:
    test::ScratchFolder folder;
    Sandboxes sandboxes{SandboxOptions{.dataFolder = folder.path()}};
    SandboxRemoteConfig& config = sandboxes.remoteConfig();

    // Binary mode keeps the bytes as given, which matters for the invalid UTF-8 case. The
    // temporary stream closes at the end of its statement, so the file is complete before the
    // configuration gets its path. Setting a path also forgets the cached fetch, so a test of the
    // cache must rewrite the file directly.
    std::filesystem::path writeDocument(const std::string& text,
                                        const std::string& name = "remote.json") {
        auto path = folder.path() / name;
        std::ofstream(path, std::ios::binary) << text;
        config.setDocumentPath(path);
        return path;
    }
    // Defaults count only once their answer has arrived, hence the advance before returning.
    void setDefaults(ConfigDefaults defaults) {
        config.setDefaults(std::move(defaults), {});
        sandboxes.advance(1);
    }
    // With the default expiration of 0 no earlier fetch is young enough to answer from the cache,
    // so the document is read again. The callback writes to a local, so the answer has to come
    // within the second advanced here; if it does not, the expectation fails and an empty result
    // lets the test go on.
    FetchResult fetch(double expiration = 0) {
        std::optional<FetchResult> result;
        config.fetch(expiration, [&](const FetchResult& r) { result = r; });
        sandboxes.advance(1);
        EXPECT_TRUE(result);
        return result.value_or(FetchResult{});
    }
    // Works like fetch: the answer is due within one simulated second.
    ActivateResult activate() {
        std::optional<ActivateResult> result;
        config.activate([&](const ActivateResult& r) { result = r; });
        sandboxes.advance(1);
        EXPECT_TRUE(result);
        return result.value_or(ActivateResult{});
    }
};

TEST_F(RemoteConfigTest, ValuesComeFromRemoteThenDefaultsThenStatic) {
    writeDocument(R"({"SDK_adTimerInter": 60, "SDKEnableLogs": true, "title": "hi"})");
    bool defaultsDone = false;
    config.setDefaults(
        {{"SDK_adTimerInter", std::int64_t{30}}, {"SDKTestMode", true}, {"ratio", 0.5}},
        [&] { defaultsDone = true; });
    EXPECT_EQ(config.getLong("SDK_adTimerInter").source, ValueSource::Static)
        << "defaults apply when their answer arrives";
    sandboxes.advance(1);
    EXPECT_TRUE(defaultsDone);
    EXPECT_EQ(config.getLong("SDK_adTimerInter").value, 30);
    EXPECT_EQ(config.getLong("SDK_adTimerInter").source, ValueSource::Default);

    // Nothing has been fetched yet, so even a twelve-hour expiration cannot be met from the cache.
    FetchResult fetched = fetch(12 * 3600);
    EXPECT_EQ(fetched.status, FetchStatus::Success);
    EXPECT_FALSE(fetched.fromCache);
    EXPECT_EQ(config.getLong("SDK_adTimerInter").value, 30) << "fetched, not yet active";

    ActivateResult activated = activate();
    EXPECT_TRUE(activated.ok);
    EXPECT_TRUE(activated.changed);
    auto timer = config.getLong("SDK_adTimerInter");
    EXPECT_EQ(timer.value, 60);
    EXPECT_EQ(timer.source, ValueSource::Remote);
    EXPECT_TRUE(config.getBool("SDKEnableLogs").value);
    // The fallback works key by key: this key is not in the document, so its default survives an
    // activation that replaced the timer's value.
    EXPECT_EQ(config.getBool("SDKTestMode").source, ValueSource::Default);
    EXPECT_DOUBLE_EQ(config.getDouble("ratio").value, 0.5);
    EXPECT_EQ(config.getString("title").value, "hi");
    auto missing = config.getString("nowhere");
    EXPECT_EQ(missing.value, "");
    EXPECT_EQ(missing.source, ValueSource::Static);
    // An activation with nothing newly fetched still answers, but reports no change.
    EXPECT_FALSE(activate().changed) << "nothing new to activate";
}

// One document the fetch must refuse, with a fragment that the failure reason has to contain.
struct BadDocument {
    const char* name;
    std::optional<std::string> text; // none: no file at all
    const char* reason;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case by name instead
// of dumping the bytes of the struct.
void PrintTo(const BadDocument& c, std::ostream* os) {
    *os << c.name;
}

// Deriving from the fixture as well as the parameter interface gives the parameterised test the
// document and fetch helpers.
class BadDocuments : public RemoteConfigTest, public ::testing::WithParamInterface<BadDocument> {};

TEST_P(BadDocuments, FailTheFetchWithAReasonAndKeepTheDefaults) {
    // Capturing starts before the fetch, so its error line is among the records counted below.
    engine::LogCapture log;
    const BadDocument& c = GetParam();
    if (c.text)
        writeDocument(*c.text);
    else
        config.setDocumentPath(folder.path() / "absent.json");
    setDefaults({{"SDKEnableOpenAds", true}});

    FetchResult result = fetch(); // the fetch answers: a bad document never stalls start-up
    EXPECT_EQ(result.status, FetchStatus::Failure);
    EXPECT_NE(result.reason.find(c.reason), std::string::npos) << result.reason;
    // The reason also names the file concerned, whether it is unreadable or merely absent.
    EXPECT_NE(result.reason.find(c.text ? "remote.json" : "absent.json"), std::string::npos);
    EXPECT_EQ(result.reason.find('\n'), std::string::npos) << result.reason;
    // One error line says it all.
    int errors = 0;
    // The comparison adds 1 for an error record and 0 for others; one failed fetch must not log
    // several errors.
    for (auto& r : log.records())
        errors += r.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.contains("remote config: fetch failed: "));
    EXPECT_TRUE(log.contains("the defaults stay in force"));
    // Activating after a failed fetch must not replace the defaults with an empty set.
    activate();
    auto value = config.getBool("SDKEnableOpenAds");
    EXPECT_TRUE(value.value);
    EXPECT_EQ(value.source, ValueSource::Default);
}

// A double ends near 1.8e308, so 2e308 is just too large, and the long integer, a 1 followed by
// 400 zeros, is far beyond it without any exponent. The nested case shows that the check goes down
// into lists and objects. The last argument names each test after its case, so names must be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadDocuments,
    ::testing::Values(
        BadDocument{"NotJson", "{\"a\": tru", "is not JSON: parse error at line 1"},
        BadDocument{"Array", "[1, 2]", "must hold a JSON object of key -> value, not an array"},
        BadDocument{"String", "\"text\"", "not a string"}, BadDocument{"Empty", "", "is not JSON"},
        BadDocument{"TrailingText", "{} {}", "is not JSON"},
        BadDocument{"InvalidUtf8", "{\"a\": \"\xff\"}", "is not JSON"},
        // Numbers beyond a double are not JSON a reader can use, wherever they sit.
        BadDocument{"Overflow", "{\"SDK_adTimerInter\": 1e400}",
                    "holds a number beyond a double: number overflow parsing '1e400'"},
        BadDocument{"NegativeOverflow", "{\"a\": -1e400}", "parsing '-1e400'"},
        BadDocument{"OverflowInAList", "{\"a\": [1, {\"b\": 2e308}]}", "parsing '2e308'"},
        BadDocument{"LongInteger", "{\"a\": 1" + std::string(400, '0') + "}",
                    "holds a number beyond a double"},
        BadDocument{"Missing", std::nullopt, "cannot read"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RemoteConfigTest, WrongTypesReadAsTheStaticDefaultAndAreLogged) {
    // The value of big is 2^64 - 1: too large for a signed 64-bit integer, so a long read answers
    // 0, while a double read accepts it with rounding.
    writeDocument(R"({"flag": "yes", "count": 7.0, "big": 18446744073709551615,
                      "ratio": 3, "name": 5, "nothing": null, "list": [1], "obj": {},
                      "neg": -4})");
    setDefaults({{"fromDefault", std::int64_t{9}}});
    fetch();
    activate();
    // Capturing starts only now, so the count at the end covers the reads and not the fetch or
    // activation.
    engine::LogCapture log;

    auto flag = config.getBool("flag");
    EXPECT_FALSE(flag.value);
    EXPECT_EQ(flag.source, ValueSource::Static);
    EXPECT_TRUE(log.hasLine("remote config: \"flag\" holds a string (remote); a bool read answers "
                            "the static default false"));

    EXPECT_EQ(config.getLong("count").value, 0) << "7.0 is not silently truncated";
    EXPECT_EQ(config.getLong("big").value, 0);
    EXPECT_EQ(config.getLong("neg").value, -4);
    EXPECT_DOUBLE_EQ(config.getDouble("ratio").value, 3.0) << "an integer reads as a double";
    EXPECT_DOUBLE_EQ(config.getDouble("big").value, 18446744073709551615.0);
    EXPECT_EQ(config.getString("name").value, "");
    EXPECT_FALSE(config.getBool("nothing").value);
    EXPECT_EQ(config.getLong("list").value, 0);
    EXPECT_EQ(config.getString("obj").value, "");
    EXPECT_TRUE(log.contains("\"obj\" holds an object (remote); a string read"));
    EXPECT_FALSE(config.getBool("fromDefault").value);
    EXPECT_TRUE(log.contains("\"fromDefault\" holds an integer (default); a bool read"));
    // One line for each refused read: flag, count, big as a long, name, nothing, list, obj and
    // fromDefault. The reads of neg, ratio and big as a double succeed and log nothing.
    EXPECT_EQ(log.count("remote config: "), 8);
}

TEST_F(RemoteConfigTest, AFetchYoungerThanTheExpirationAnswersFromTheCache) {
    auto path = writeDocument(R"({"v": 1})");
    fetch(100);
    activate();
    // Written straight to the file, because writeDocument would set the path again and so drop the
    // cache under test.
    std::ofstream(path, std::ios::trunc) << R"({"v": 2})";

    FetchResult cached = fetch(100);
    EXPECT_TRUE(cached.fromCache);
    // The count covers real fetches only; the cached answer did not raise it, and the next
    // activation still yields the old value 1.
    EXPECT_EQ(config.fetches(), 1);
    activate();
    EXPECT_EQ(config.getLong("v").value, 1);

    // The first fetch is now at least 100 s old, so the same expiration no longer accepts it.
    sandboxes.advance(100);
    EXPECT_FALSE(fetch(100).fromCache);
    activate();
    EXPECT_EQ(config.getLong("v").value, 2);

    writeDocument(R"({"v": 3})", "other.json"); // a new path forgets the cache
    // An expiration of 1e9 s would accept any cached answer here, so a fresh fetch proves that the
    // cache was dropped.
    EXPECT_FALSE(fetch(1e9).fromCache);
    activate();
    EXPECT_EQ(config.getLong("v").value, 3);

    config.setDocumentText(R"({"v": 4})"); // so does a text set in place of the file
    EXPECT_FALSE(fetch(1e9).fromCache);
    activate();
    EXPECT_EQ(config.getLong("v").value, 4);
    config.setDocumentText("[4]");
    EXPECT_NE(fetch().reason.find("the inline remote document must hold a JSON object"),
              std::string::npos);
}

TEST_F(RemoteConfigTest, FaultsFailTheFetchOrTheActivation) {
    writeDocument(R"({"v": 1})");
    // Pairs an injected fault with the status and the part of the reason it must give; cancelling
    // has a status of its own, apart from failure.
    struct Case {
        FetchFault fault;
        FetchStatus status;
        const char* reason;
    };
    for (Case c : {Case{FetchFault::NetworkError, FetchStatus::Failure, "unreachable"},
                   Case{FetchFault::Throttled, FetchStatus::Failure, "throttled"},
                   Case{FetchFault::Cancelled, FetchStatus::Cancelled, "cancelled"}}) {
        config.setFetchFault(c.fault);
        FetchResult r = fetch();
        EXPECT_EQ(r.status, c.status) << toString(c.fault);
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
    }
    config.setFetchFault(FetchFault::NetworkError, "cable cut");
    // A text given with the fault replaces the built-in reason entirely, hence the exact
    // comparison.
    EXPECT_EQ(fetch().reason, "cable cut");

    // The fault must be cleared to get a good fetch, so that what fails below can only be the
    // activation.
    config.setFetchFault(FetchFault::None);
    EXPECT_EQ(fetch().status, FetchStatus::Success);
    // Changing the current settings rather than a fresh object keeps the other fields as they are.
    auto s = config.settings();
    s.activateFails = true;
    config.setSettings(s);
    ActivateResult failed = activate();
    EXPECT_FALSE(failed.ok);
    // The fetched value stays out of reach after the failed activation, and with no default set
    // the read ends at the static source.
    EXPECT_EQ(config.getLong("v").source, ValueSource::Static);
}

} // namespace
} // namespace platform
