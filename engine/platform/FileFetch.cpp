/*
 * A browser build keeps a map from path to State, so that asking again for a known path starts no
 * second fetch; other builds just answer Ready. Request settles what it can at once, or marks the
 * path Pending and starts an asynchronous fetch. That ends in OnSuccess or OnError, and both hand
 * over to Finish, which writes the file and replaces Pending with Ready or Failed. A failure stays
 * in the map and is not retried.
 */
#include "engine/platform/FileFetch.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/fetch.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#endif

namespace engine::FileFetch {

#if defined(__EMSCRIPTEN__)

namespace {

std::map<std::string, State>& Fetched() {
    static std::map<std::string, State> states;
    return states;
}

void Finish(emscripten_fetch_t* fetch, bool ok) {
    const std::string path = static_cast<const char*>(fetch->userData);
    State state = State::Failed;
    if (ok && fetch->status == 200 && uint64_t(fetch->numBytes) <= kMaxBytes) {
        std::error_code ec;
        // The error code goes unread: if the folder could not be made, fopen fails and the state
        // stays Failed.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        if (FILE* out = std::fopen(path.c_str(), "wb")) {
            const bool written = std::fwrite(fetch->data, 1, size_t(fetch->numBytes), out) == size_t(fetch->numBytes);
            // fclose comes first in the condition so that it runs even after a short write; it
            // flushes buffered bytes, so its own failure counts too.
            state = std::fclose(out) == 0 && written ? State::Ready : State::Failed;
        }
    }
    if (state == State::Failed)
        Log::Error("Could not fetch " + path.substr(1) + " (status " + std::to_string(fetch->status) + ")");
    Fetched()[path] = state;
    // Finish owns the name that Request allocated with new[], and the fetch as well; both are
    // released on either outcome, after their last use.
    delete[] static_cast<char*>(fetch->userData);
    emscripten_fetch_close(fetch);
}

void OnSuccess(emscripten_fetch_t* fetch) { Finish(fetch, true); }
void OnError(emscripten_fetch_t* fetch) { Finish(fetch, false); }

}  // namespace

State Request(const std::string& path) {
    auto& states = Fetched();
    if (auto it = states.find(path); it != states.end()) return it->second;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return states[path] = State::Ready;  // packed with the page
    if (path.empty() || path.front() != '/') return states[path] = State::Failed;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = 30000;
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    // The callbacks run later, when the caller's string may be gone, so a heap copy of the path
    // travels in userData.
    auto* name = new char[path.size() + 1];
    std::copy(path.begin(), path.end(), name);
    name[path.size()] = '\0';
    attr.userData = name;
    // Marked before the fetch starts, so Pending cannot overwrite a result that Finish has stored.
    states[path] = State::Pending;
    emscripten_fetch(&attr, path.c_str() + 1);
    return State::Pending;
}

#else

State Request(const std::string&) { return State::Ready; }

#endif

}  // namespace engine::FileFetch
