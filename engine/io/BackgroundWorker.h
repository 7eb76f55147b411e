// BackgroundWorker runs file work off the main thread: jobs posted to it run one after another,
// in the order posted, on its own thread. Posting is cheap (a lock and a push; the worker is not
// woken): it looks for new jobs every `interval`, or at once after Flush. What a job needs to
// tell the player's log it reports with ReportError; the main thread collects those lines with
// TakeErrors and logs them itself, since the engine log is main-thread only.
//
// Owned by the app's services. Destruction runs every job already posted, then stops.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class BackgroundWorker {
public:
    using Job = std::function<void()>;

    explicit BackgroundWorker(std::chrono::milliseconds interval = std::chrono::milliseconds(50));
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    void Post(Job job);
    // Wakes the worker and waits until every job posted before the call has run.
    void Flush();
    // From a job: a line for the main thread's log.
    void ReportError(std::string message);
    // Main thread: the lines reported since the last call.
    std::vector<std::string> TakeErrors();

private:
    void Run();

    std::chrono::milliseconds interval_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Job> jobs_;
    std::vector<std::string> errors_;
    uint64_t posted_ = 0;
    uint64_t finished_ = 0;
    bool urgent_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace engine
