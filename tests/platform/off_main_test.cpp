/*
 * Checks that platform::offMain runs a piece of work on another thread and hands its result to an
 * answer callback on the main thread. The answers arrive through the event loop, so the tests spin
 * it with QTest::qWaitFor or qWait. Semaphores hold the work back, which fixes the order of events
 * instead of leaving it to timing. Because the callbacks refer to locals of the test, a test has
 * to see its work finished before it returns.
 */
#include "platform/OffMain.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <semaphore>

namespace {

QThread* mainThread() {
    return QCoreApplication::instance()->thread();
}

TEST(OffMain, WorksOnAThreadOfItsOwnAndAnswersOnTheMainThread) {
    QObject context;
    // Atomic because the worker writes it while the main thread may read it; the answer's
    // variables need no such care, as they are touched on the main thread alone.
    std::atomic<QThread*> workThread = nullptr;
    QThread* answerThread = nullptr;
    std::optional<int> answer;
    platform::offMain(
        &context,
        [&] {
            workThread = QThread::currentThread();
            return 42;
        },
        [&](int value) {
            answerThread = QThread::currentThread();
            answer = value;
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, 42);
    EXPECT_NE(workThread.load(), mainThread());
    EXPECT_EQ(answerThread, mainThread());
}

TEST(OffMain, ReturnsBeforeTheWorkEnds) {
    std::binary_semaphore release(0);
    bool done = false;
    platform::offMain(
        nullptr, [&] { release.acquire(); }, [&] { done = true; });
    // Runs the event loop while the work is still blocked, so an answer posted too early would
    // have its chance to land.
    QTest::qWait(50);
    EXPECT_FALSE(done) << "the answer waits for the work";
    release.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }));
}

TEST(OffMain, AnAnswerForADestroyedContextIsDropped) {
    auto context = std::make_unique<QObject>();
    std::binary_semaphore release(0);
    std::atomic<bool> worked = false;
    bool answered = false;
    platform::offMain(
        context.get(),
        [&] {
            release.acquire();
            worked = true;
            return std::make_unique<int>(7); // results may be move-only
        },
        [&](std::unique_ptr<int>) { answered = true; });
    // The context goes while the work is still blocked, so the answer cannot have been delivered
    // before.
    context.reset();
    release.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return worked.load(); }));
    // The flag is set before the work returns, so a wrongly delivered answer could still be on its
    // way when the wait above ends.
    QTest::qWait(50);
    EXPECT_FALSE(answered);
}

TEST(OffMain, BlockingWorkNeverHoldsUpOtherWork) {
    // Work that never ends (a hung volume) must not starve later work.
    auto stuck = std::make_shared<std::counting_semaphore<>>(0);
    // More blocked workers than a pool sized by the processor count would hold: with 8 threads
    // this is 2 * 8 + 2 = 18.
    const int stuckCount = 2 * QThread::idealThreadCount() + 2;
    int stuckAnswered = 0;
    // Each work holds a share of the semaphore, so it outlives the test's own pointer if a worker
    // is still blocked.
    for (int i = 0; i < stuckCount; ++i)
        platform::offMain(
            nullptr, [stuck] { stuck->acquire(); }, [&] { ++stuckAnswered; });
    bool done = false;
    platform::offMain(
        nullptr, [] { return true; }, [&](bool v) { done = v; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    // Every worker ends and answers before the test does, so none posts to an application
    // that is already going away.
    stuck->release(stuckCount);
    EXPECT_TRUE(QTest::qWaitFor([&] { return stuckAnswered == stuckCount; }, 5000));
}

TEST(OffMain, QuittingWaitsForEveryWorkerWithinItsLimit) {
    std::binary_semaphore release(0);
    std::atomic<bool> ended = false;
    platform::offMain(
        nullptr,
        [&] {
            release.acquire();
            ended = true;
        },
        [] {});
    // The work cannot end before the release below, so this wait has to run out its 50 ms and
    // return false.
    EXPECT_FALSE(platform::waitForWorkers(std::chrono::milliseconds(50))) << "bounded";
    release.release();
    EXPECT_TRUE(platform::waitForWorkers(std::chrono::milliseconds(5000)));
    EXPECT_TRUE(ended.load()) << "the wait ends only after the work";
    QTest::qWait(10); // lets the posted answer run while the test's objects live
}

} // namespace
