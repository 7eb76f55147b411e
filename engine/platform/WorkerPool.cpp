#include "engine/platform/WorkerPool.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace engine {

void WorkerPool::Job::RunIfUnclaimed() {
    int expected = kQueued;
    if (!state_.compare_exchange_strong(expected, kRunning, std::memory_order_acq_rel)) return;
    Run();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        state_.store(kDone, std::memory_order_release);
    }
    finished_.notify_all();
}

void WorkerPool::Job::Finish() {
    RunIfUnclaimed();
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return done(); });
}

int WorkerPool::DefaultThreadCount() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 0;
#else
    int hardware = int(std::thread::hardware_concurrency());
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // The CPUs this process may run on (taskset, a container's share), not the machine's: more
    // workers than those only take turns with the main thread and with each other.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) hardware = std::min(hardware, CPU_COUNT(&allowed));
#endif
    return std::clamp(hardware - 1, 1, kMaxThreads);
#endif
}

WorkerPool::WorkerPool(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { WorkerLoop(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& t : threads_) t.join();
#if defined(__GLIBC__)
    // The scratch memory the jobs freed stays in the workers' heaps until it is handed back.
    if (!threads_.empty()) malloc_trim(0);
#endif
}

void WorkerPool::Enqueue(std::shared_ptr<Job> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(job));
    }
    queued_.notify_one();
}

std::shared_ptr<WorkerPool::Job> WorkerPool::Next(bool wait) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wait) queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // Jobs already taken by the main thread are skipped here rather than searched for there.
    while (!queue_.empty() && queue_.front()->done()) queue_.pop_front();
    if (queue_.empty() || stopping_) return nullptr;
    std::shared_ptr<Job> job = std::move(queue_.front());
    queue_.pop_front();
    return job;
}

bool WorkerPool::RunOne() {
    std::shared_ptr<Job> job = Next(false);
    if (!job) return false;
    job->RunIfUnclaimed();
    return true;
}

void WorkerPool::WorkerLoop() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // Below the main thread: on a busy or single core machine a frame comes before the jobs.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNiceness);
#endif
    while (std::shared_ptr<Job> job = Next(true)) job->RunIfUnclaimed();
}

}  // namespace engine
