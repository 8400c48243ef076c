// The main thread is the one that created the runtime, whoever asks first; the debug check
// reports a call from another thread through its handler and tells the caller to do nothing.
#include "engine/runtime/MainThread.h"

#include "engine/runtime/Runtime.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string_view>
#include <thread>

namespace engine {
namespace {

std::atomic<int> reported{0};
void record(const InvariantFailure& f) {
    EXPECT_STREQ(f.check, "onMainThread()");
    EXPECT_NE(std::string_view(f.what).find("there was called from a thread other than the main"),
              std::string_view::npos)
        << f.what;
    ++reported;
}

TEST(MainThread, IsTheThreadThatCreatedTheRuntime) {
    std::unique_ptr<Runtime> rt;
    bool workerFirst = true, workerIsMain = true;
    // Another thread asks before the main thread does: it still is not the main thread.
    std::thread maker([&] {
        rt = std::make_unique<Runtime>();
        std::thread asker([&] {
            workerFirst = onMainThread();
            workerIsMain = rt->isMainThread();
        });
        asker.join();
        EXPECT_TRUE(onMainThread());
    });
    maker.join();
    EXPECT_FALSE(workerFirst);
    EXPECT_FALSE(workerIsMain);
    EXPECT_FALSE(onMainThread()) << "this thread did not create the runtime";
    EXPECT_NE(rt->mainThread(), std::this_thread::get_id());
    rt.reset();
    EXPECT_TRUE(onMainThread()) << "without a runtime there is nothing to guard";
}

TEST(MainThread, TheCheckReportsACallFromAnotherThread) {
    Runtime rt;
    reported = 0;
    InvariantHandler previous = setInvariantHandler(&record);
    bool here = checkMainThread("here");
    bool there = true;
    std::thread other([&] { there = checkMainThread("there"); });
    other.join();
    setInvariantHandler(previous);
    EXPECT_TRUE(here);
    if (invariantsChecked()) {
        EXPECT_FALSE(there);
        EXPECT_EQ(reported.load(), 1);
    } else {
        EXPECT_TRUE(there) << "compiled out: the check answers true without looking";
        EXPECT_EQ(reported.load(), 0);
    }
}

} // namespace
} // namespace engine
