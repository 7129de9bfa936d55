/*
 * Tests detached worker threads: starting them, waiting for them with a timeout in seconds,
 * counting those still running, and the mutex they share. Where a worker captures locals by
 * reference, the test has to wait for it before returning, or the thread would use dead variables.
 */
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <thread>

#include "engine/core/Values.h"
#include "engine/platform/Log.h"
#include "engine/platform/Threads.h"
#include "support/EngineTest.h"

using namespace engine;

class ThreadsTest : public EngineTest {};

TEST_F(ThreadsTest, WaitingJoinsEveryWorker) {
    std::atomic<int> done{0};
    for (int i = 0; i < 8; ++i)
        Threads::startDetached([&done, i] {
            // Sleeps of 0 to 7 ms spread out the endings, so the wait has to cover workers that
            // finish at different times.
            std::this_thread::sleep_for(std::chrono::milliseconds(i));
            ++done;
        });
    ASSERT_TRUE(Threads::waitForWorkers(10.0));
    EXPECT_EQ(done.load(), 8);
    EXPECT_EQ(Threads::runningWorkers(), 0u);
}

TEST_F(ThreadsTest, WaitingGivesUpAfterTheTimeout) {
    std::mutex m;
    std::condition_variable cv;
    bool go = false;
    Threads::startDetached([&] {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return go; });
    });
    EXPECT_FALSE(Threads::waitForWorkers(0.05));
    EXPECT_EQ(Threads::runningWorkers(), 1u);
    {
        // The flag changes under the mutex, so the worker cannot miss the wake-up between testing
        // it and going to sleep.
        std::lock_guard<std::mutex> lock(m);
        go = true;
    }
    cv.notify_all();
    EXPECT_TRUE(Threads::waitForWorkers(10.0));
}

TEST_F(ThreadsTest, WorkersAutoreleaseIntoTheirOwnPool) {
    // Taken before the worker starts; its ten strings must all be gone for the count to match
    // again.
    long before = RefObject::liveObjects();
    Threads::startDetached([] {
        for (int i = 0; i < 10; ++i) StringValue::create("made on a worker");
    });
    ASSERT_TRUE(Threads::waitForWorkers(10.0));
    EXPECT_FALSE(Log::contains("no pool open"));
    EXPECT_EQ(RefObject::liveObjects(), before) << "the worker's pool drained when it ended";
}

TEST_F(ThreadsTest, TheProcessMutexKeepsWorkersApart) {
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    for (int i = 0; i < 4; ++i)
        Threads::startDetached([&] {
            for (int n = 0; n < 50; ++n) {
                std::lock_guard<std::mutex> lock(Threads::processMutex());
                // More than one thread inside gives a count above 1; the yield below invites
                // others in while the lock is held.
                if (++inside > 1) overlapped = true;
                std::this_thread::yield();
                --inside;
            }
        });
    ASSERT_TRUE(Threads::waitForWorkers(10.0));
    EXPECT_FALSE(overlapped.load());
}
