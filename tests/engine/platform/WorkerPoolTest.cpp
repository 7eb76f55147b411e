#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/platform/WorkerPool.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

using engine::WorkerPool;

TEST(WorkerPool, EveryJobRunsOnceAndHandsItsResultBack) {
    WorkerPool pool(3);
    std::atomic<int> runs{0};
    std::vector<std::shared_ptr<WorkerPool::Task<int>>> tasks;
    for (int i = 0; i < 40; ++i)
        tasks.push_back(pool.Submit<int>([i, &runs] {
            ++runs;
            return i * i;
        }));
    for (int i = 0; i < 40; ++i) EXPECT_EQ(tasks[size_t(i)]->Take(), i * i);
    EXPECT_EQ(runs.load(), 40);
}

TEST(WorkerPool, WithoutThreadsJobsRunOnTheCallerWhenTakenOrOneByOne) {
    WorkerPool pool(0);
    EXPECT_EQ(pool.threadCount(), 0);
    const std::thread::id caller = std::this_thread::get_id();
    auto first = pool.Submit<std::thread::id>([] { return std::this_thread::get_id(); });
    auto second = pool.Submit<std::thread::id>([] { return std::this_thread::get_id(); });
    EXPECT_FALSE(first->Ready());
    EXPECT_EQ(second->Take(), caller);  // taken out of order: it runs at once
    EXPECT_TRUE(pool.RunOne());         // the first, still queued
    EXPECT_TRUE(first->Ready());
    EXPECT_FALSE(pool.RunOne());  // the second ran already and is passed over
    EXPECT_EQ(first->Take(), caller);
}

TEST(WorkerPool, JobsLeftQueuedWhenThePoolGoesStillRunWhenTaken) {
    std::shared_ptr<WorkerPool::Task<int>> late;
    {
        // With no threads the job is certain to be still queued when the pool is destroyed.
        WorkerPool pool(0);
        late = pool.Submit<int>([] { return 7; });
    }
    EXPECT_EQ(late->Take(), 7);
}

TEST(WorkerPool, TakingAJobAWorkerIsRunningWaitsForIt) {
    WorkerPool pool(1);
    std::atomic<bool> started{false}, release{false};
    auto slow = pool.Submit<int>([&] {
        started = true;
        while (!release) std::this_thread::yield();
        return 5;
    });
    while (!started) std::this_thread::yield();
    EXPECT_FALSE(slow->Ready());
    std::thread releaser([&] { release = true; });
    EXPECT_EQ(slow->Take(), 5);
    releaser.join();
}

#if defined(__linux__)
// A game pinned to fewer CPUs than the machine has (taskset, a container's share) gets workers
// for those CPUs only: on one CPU a pool of six would take turns with the main thread while it
// waits for the first frame's pictures.
TEST(WorkerPool, DefaultThreadsFollowTheCpusTheProcessMayUse) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof(before), &before), 0);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE && cpus.size() < 3; ++cpu)
        if (CPU_ISSET(cpu, &before)) cpus.push_back(cpu);
    auto pinnedTo = [&](size_t count) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (size_t i = 0; i < count; ++i) CPU_SET(cpus[i], &set);
        EXPECT_EQ(sched_setaffinity(0, sizeof(set), &set), 0);
        const int threads = WorkerPool::DefaultThreadCount();
        EXPECT_EQ(sched_setaffinity(0, sizeof(before), &before), 0);
        return threads;
    };
    EXPECT_EQ(pinnedTo(1), 1);  // never none: the painting still leaves the main thread
    if (cpus.size() >= 3) {
        EXPECT_EQ(pinnedTo(3), 2);
    }
}
#endif

}  // namespace
