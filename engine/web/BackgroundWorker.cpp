// The browser build's BackgroundWorker: the page has no threads, so a posted job runs at once,
// on the main thread, in the order posted. File work there is the in-memory file system's, fast
// enough to stay inline; Flush has nothing left to wait for.
#include "engine/io/BackgroundWorker.h"

#include <exception>
#include <utility>

namespace engine {

BackgroundWorker::BackgroundWorker(std::chrono::milliseconds interval) : interval_(interval) {}

BackgroundWorker::~BackgroundWorker() = default;

void BackgroundWorker::Post(Job job) {
    ++posted_;
    try {
        job();
    } catch (const std::exception& e) {
        ReportError(std::string("background job failed: ") + e.what());
    }
    ++finished_;
}

void BackgroundWorker::Flush() {}

void BackgroundWorker::ReportError(std::string message) { errors_.push_back(std::move(message)); }

std::vector<std::string> BackgroundWorker::TakeErrors() { return std::exchange(errors_, {}); }

void BackgroundWorker::Run() {}

}  // namespace engine
