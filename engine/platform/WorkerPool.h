// WorkerPool runs independent jobs (painting a picture, synthesising a sound) on background
// threads, so the main thread can show a frame while they run. A job shares nothing with the
// game while it runs; its result is handed to the main thread through the Task that Submit
// returns, which the main thread polls (Ready) or takes (Take). Taking a job no worker has
// picked up yet runs it on the main thread at once, so taking never waits on an idle queue and
// a pool without threads still works: in a browser build without threads every job runs on the
// main thread, when it is taken or one at a time through RunOne.
//
// Whoever starts the jobs owns the pool. Its destructor lets the jobs under way finish, leaves
// the queued ones to run when they are taken, and hands the memory the jobs freed back.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

class WorkerPool {
public:
    // What a queued job is to the pool: something to claim and run once.
    class Job {
    public:
        virtual ~Job() = default;
        // Runs the job on the calling thread unless another thread has claimed it.
        void RunIfUnclaimed();
        bool done() const { return state_.load(std::memory_order_acquire) == kDone; }

    protected:
        // Blocks until the job has run, running it here when nobody has claimed it.
        void Finish();

    private:
        virtual void Run() = 0;
        static constexpr int kQueued = 0, kRunning = 1, kDone = 2;
        std::atomic<int> state_{kQueued};
        std::mutex mutex_;
        std::condition_variable finished_;
    };

    // A job's result, taken once by the main thread.
    template <class T>
    class Task : public Job {
    public:
        explicit Task(std::function<T()> work) : work_(std::move(work)) {}
        // Whether the result is there; never blocks.
        bool Ready() const { return done(); }
        // The result, waiting for (or running) the job when it is not done yet.
        T Take() {
            Finish();
            return std::move(*result_);
        }

    private:
        void Run() override {
            result_.emplace(work_());
            work_ = nullptr;  // the captures go with the thread that ran it
        }
        std::function<T()> work_;
        std::optional<T> result_;
    };

    // Threads a pool gets by default: one fewer than the CPUs the process may run on, at least
    // one and at most kMaxThreads; none where the platform has no threads.
    static constexpr int kMaxThreads = 6;
    // How much lower the workers' scheduling priority is than the thread that made the pool.
    static constexpr int kWorkerNiceness = 5;
    static int DefaultThreadCount();

    explicit WorkerPool(int threads = DefaultThreadCount());
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int threadCount() const { return int(threads_.size()); }

    // Queues a job; jobs are picked up in the order they were submitted.
    template <class T>
    std::shared_ptr<Task<T>> Submit(std::function<T()> work) {
        auto task = std::make_shared<Task<T>>(std::move(work));
        Enqueue(task);
        return task;
    }

    // Runs the oldest job still queued on the calling thread; false when there was none.
    bool RunOne();

private:
    void Enqueue(std::shared_ptr<Job> job);
    std::shared_ptr<Job> Next(bool wait);
    void WorkerLoop();

    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<std::shared_ptr<Job>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace engine
