/*
 * One mutex guards the queue and the stop flag: Post and Stop change them under it, and the
 * threads in Work sleep on the condition variable until one of the two gives them something to do.
 */
#include "WorkerPool.h"

namespace Quarn::Server {

WorkerPool::WorkerPool(int threads, size_t maxQueue, const std::string& connection) : maxQueue_(maxQueue) {
    for (int i = 0; i < threads; ++i) stores_.push_back(std::make_unique<Store>(connection));
    // Threads start once all the Stores exist; each keeps a raw pointer into stores_, which Stop's
    // join keeps valid.
    for (auto& store : stores_) threads_.emplace_back([this, s = store.get()] { Work(*s); });
}

WorkerPool::~WorkerPool() { Stop(); }

bool WorkerPool::Post(Job job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || queue_.size() >= maxQueue_) return false;
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

void WorkerPool::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    // A second Stop, such as the destructor's after main's, finds nothing joinable and passes.
    for (std::thread& t : threads_)
        if (t.joinable()) t.join();
}

void WorkerPool::Work(Store& store) {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs outside the lock, so the other threads can take jobs meanwhile.
        job(store);
    }
}

}  // namespace Quarn::Server
