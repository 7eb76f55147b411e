/*
 * Runs posted jobs in order on one thread, which wakes at each interval, or early for a flush or
 * the end. One mutex guards the queue, the counters, the flags and the errors.
 */
#include "engine/io/BackgroundWorker.h"

#include <exception>
#include <utility>

namespace engine {

BackgroundWorker::BackgroundWorker(std::chrono::milliseconds interval) : interval_(interval) {
    thread_ = std::thread([this] { Run(); });
}

BackgroundWorker::~BackgroundWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    // Run empties the queue before it looks at stop_, so jobs already posted still run.
    thread_.join();
}

void BackgroundWorker::Post(Job job) {
    std::lock_guard lock(mutex_);
    // Without a wake-up: the job waits for the next interval or flush.
    jobs_.push_back(std::move(job));
    ++posted_;
}

void BackgroundWorker::Flush() {
    std::unique_lock lock(mutex_);
    const uint64_t target = posted_;
    urgent_ = true;
    wake_.notify_one();
    done_.wait(lock, [&] { return finished_ >= target; });
}

void BackgroundWorker::ReportError(std::string message) {
    std::lock_guard lock(mutex_);
    errors_.push_back(std::move(message));
}

std::vector<std::string> BackgroundWorker::TakeErrors() {
    std::lock_guard lock(mutex_);
    return std::exchange(errors_, {});
}

void BackgroundWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait_for(lock, interval_, [&] { return stop_ || urgent_; });
        urgent_ = false;
        while (!jobs_.empty()) {
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            // Unlocked during the job, so others can post and ReportError can take the mutex.
            lock.unlock();
            try {
                job();
            } catch (const std::exception& e) {
                ReportError(std::string("background job failed: ") + e.what());
            }
            lock.lock();
            ++finished_;
        }
        done_.notify_all();
        if (stop_) return;
    }
}

}  // namespace engine
