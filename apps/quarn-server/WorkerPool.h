// WorkerPool is the service's few database threads: each owns a Store (its own connection) and
// runs the jobs the HTTP side hands it, one at a time, in order of arrival. The queue is bounded:
// a job offered to a full queue is refused at once, so an overload answers 503 instead of
// piling up memory. Stop lets the running jobs finish and drops the rest.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Store.h"

namespace Quarn::Server {

class WorkerPool {
public:
    using Job = std::function<void(Store&)>;

    WorkerPool(int threads, size_t maxQueue, const std::string& connection);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // False when the queue is full (the job is not run).
    bool Post(Job job);
    void Stop();

private:
    void Work(Store& store);

    size_t maxQueue_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::vector<std::unique_ptr<Store>> stores_;
    std::vector<std::thread> threads_;
};

}  // namespace Quarn::Server
