// The sandbox worker: when answers arrive, on which thread, in which order, in each mode.
#include "platform/sandbox/AnswerScheduler.h"

#include "engine/log/Log.h"
#include "tests/platform/TestSupport.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>

namespace platform {
namespace {

using test::Recorder;

// Schedules one answer for now and one for 0.5 s, then steps the clock up to the second. In the
// mode a scheduler starts with, advance returns after the due handlers have run, so the recorder
// can be read straight after it.
TEST(AnswerScheduler, DeliversOnTheWorkerOnceDueNeverInsideTheCall) {
    AnswerScheduler scheduler;
    Recorder rec(scheduler);
    scheduler.schedule(0.0, "test", "now", rec.note("now"));
    scheduler.schedule(0.5, "test", "later", rec.note("later"));
    EXPECT_TRUE(rec.items().empty()) << "a zero latency still answers later";

    scheduler.advance(0.25);
    ASSERT_EQ(rec.names(), std::vector<std::string>{"now"});
    // The clock stands at 0.25 + 0.24 = 0.49, just short of 0.5. The next step of 0.01 reaches 0.5
    // and shows that an answer due exactly now is delivered.
    scheduler.advance(0.24);
    EXPECT_EQ(rec.names().size(), 1u);
    scheduler.advance(0.01);
    ASSERT_EQ(rec.names(), (std::vector<std::string>{"now", "later"}));

    EXPECT_TRUE(rec.allOn(scheduler.workerThreadId()));
    EXPECT_NE(scheduler.workerThreadId(), std::this_thread::get_id());
    EXPECT_DOUBLE_EQ(rec.items()[1].at, 0.5);
}

TEST(AnswerScheduler, OrdersByDueTimeThenBySchedulingOrder) {
    AnswerScheduler scheduler;
    Recorder rec(scheduler);
    // b and c share the due time 0.3, so their order can come only from the order of these calls.
    scheduler.schedule(0.3, "test", "b", rec.note("b"));
    scheduler.schedule(0.1, "test", "a", rec.note("a"));
    scheduler.schedule(0.3, "test", "c", rec.note("c"));
    // The first argument is a point on the clock, not a delay. Moved up to 0, it is due before a
    // at 0.1 although it was scheduled last.
    scheduler.scheduleAt(-5, "test", "past", rec.note("past")); // clamped to now
    scheduler.advance(1);
    EXPECT_EQ(rec.names(), (std::vector<std::string>{"past", "a", "b", "c"}));
}

TEST(AnswerScheduler, AnswersQueuedByHandlersWaitForTheNextAdvance) {
    AnswerScheduler scheduler;
    Recorder rec(scheduler);
    // A named std::function captured by reference lets the handler schedule itself again.
    std::function<void()> again = [&] {
        rec.add("tick");
        scheduler.schedule(0.0, "test", "tick", again); // would spin if delivered at once
    };
    scheduler.schedule(0.0, "test", "tick", again);
    scheduler.advance(1.0);
    EXPECT_EQ(rec.names().size(), 1u);
    // A step of zero still delivers what is due, here the tick queued during the previous advance.
    scheduler.advance(0.0);
    EXPECT_EQ(rec.names().size(), 2u);
    // The second tick has left a third one queued, which refers to rec and again. Both are
    // destroyed before scheduler, so the queue has to be emptied while they still exist.
    scheduler.shutdown();
}

TEST(AnswerScheduler, ManualModeDeliversEachAnswerWhenTheTestAsks) {
    AnswerScheduler scheduler;
    scheduler.setMode(DeliveryMode::Manual);
    Recorder rec(scheduler);
    scheduler.schedule(0.2, "test", "first", rec.note("first"));
    scheduler.schedule(0.1, "test", "zeroth", rec.note("zeroth"));
    scheduler.schedule(0.3, "test", "second", [&] {
        rec.add("second");
        scheduler.schedule(0, "test", "from handler", rec.note("from handler"));
    });
    // All three answers are overdue at 10, yet in this mode moving the clock runs none of them.
    scheduler.advance(10);
    EXPECT_TRUE(rec.items().empty());

    // The list is a snapshot in due order: zeroth at 0.1, first at 0.2, second at 0.3. The ids in
    // it are still used after the queue has changed.
    auto pending = scheduler.pending();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0].what, "zeroth");
    EXPECT_DOUBLE_EQ(pending[0].dueAt, 0.1);
    EXPECT_EQ(pending[2].what, "second");

    // Delivery by id may skip ahead: first runs while zeroth, due earlier, stays queued for
    // deliverNext.
    EXPECT_TRUE(scheduler.deliver(pending[1].id));
    EXPECT_EQ(rec.names(), std::vector<std::string>{"first"});
    EXPECT_FALSE(scheduler.deliver(pending[1].id)) << "already delivered";
    EXPECT_TRUE(scheduler.deliverNext());
    EXPECT_EQ(rec.names().back(), "zeroth");
    // Only second is left. The answer its handler adds is not part of this batch, so the count is
    // 1 and not 2.
    EXPECT_EQ(scheduler.deliverAll(), 1u) << "the handler's new answer stays queued";
    ASSERT_EQ(scheduler.pending().size(), 1u);
    EXPECT_EQ(scheduler.pending()[0].what, "from handler");
    EXPECT_TRUE(scheduler.deliverNext());
    EXPECT_FALSE(scheduler.deliverNext());
    EXPECT_TRUE(rec.allOn(scheduler.workerThreadId()));
}

TEST(AnswerScheduler, BackgroundModeHandsOverWithoutWaiting) {
    AnswerScheduler scheduler;
    scheduler.setMode(DeliveryMode::Background);
    std::promise<void> release;
    // A shared_future can be copied, so the lambda that holds it by value can be copied too.
    auto released = release.get_future().share();
    std::atomic<bool> done{false};
    scheduler.schedule(0, "test", "slow", [&, released] {
        released.wait();
        done = true;
    });
    // If this call waited for the handler the test would hang, because the promise is fulfilled
    // further down on this same thread.
    scheduler.advance(0.1); // returns although the answer is still running
    EXPECT_FALSE(done.load());
    release.set_value();
    scheduler.waitUntilIdle();
    EXPECT_TRUE(done.load());
}

TEST(AnswerScheduler, CancelDropsTheAnswersForATargetAndTracesThem) {
    engine::LogCapture log;
    AnswerScheduler scheduler;
    Recorder rec(scheduler);
    // Only the addresses matter: they are the targets by which cancel finds its answers.
    int a = 0, b = 0;
    scheduler.schedule(0.1, "ads", "a opened", rec.note("a"), &a);
    scheduler.schedule(0.1, "ads", "b opened", rec.note("b"), &b);
    scheduler.schedule(0.2, "ads", "a closed", rec.note("a"), &a);
    // The two answers for a go, at 0.1 and 0.2, while the one for b at the same 0.1 stays.
    EXPECT_EQ(scheduler.cancel(&a), 2u);
    scheduler.advance(1);
    EXPECT_EQ(rec.names(), std::vector<std::string>{"b"});
    EXPECT_TRUE(
        log.contains("sandbox: dropped ads answer 'a closed': its ad was destroyed or released"));
}

TEST(AnswerScheduler, RefusesToBeDrivenFromAHandler) {
    engine::LogCapture log;
    AnswerScheduler scheduler;
    // The inner call is refused and logged, so the clock ends at 0.5 and not at 1.5.
    scheduler.schedule(0, "test", "bad", [&] { scheduler.advance(1); });
    scheduler.advance(0.5);
    EXPECT_TRUE(log.contains("advance was called from an answer handler"));
    EXPECT_DOUBLE_EQ(scheduler.now(), 0.5);

    scheduler.advance(-1);
    EXPECT_TRUE(log.contains("advance(-1.000000) ignored"));
}

TEST(AnswerScheduler, ShutdownDropsWhatIsQueued) {
    AnswerScheduler scheduler;
    Recorder rec(scheduler);
    scheduler.schedule(0, "test", "never", rec.note("never"));
    scheduler.shutdown();
    // After shutdown nothing more is accepted, and an id of 0 tells the caller so.
    EXPECT_EQ(scheduler.schedule(0, "test", "late", rec.note("late")), 0u);
    scheduler.advance(1);
    EXPECT_TRUE(rec.items().empty());
}

} // namespace
} // namespace platform
