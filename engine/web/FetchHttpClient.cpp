/*
 * Sends requests through Emscripten's fetch and hands the answers to their callers from Pump. Send
 * files the completion under a new id, then queues a refusal or starts a fetch; Finish turns the
 * fetch's end into a response on the same queue, and Pump matches ids to completions. A completion
 * therefore runs from Pump, not from inside Send or a fetch callback. The client and its requests
 * in flight share ownership of the queue, so a fetch that ends after the client is gone still
 * finds valid memory.
 */
#include "engine/web/FetchHttpClient.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "engine/net/Url.h"

namespace engine {

namespace {

// What one request in flight keeps: who to tell, and the header strings fetch borrows.
struct InFlight {
    std::shared_ptr<FetchHttpClient::Shared> shared;
    uint64_t id = 0;
    size_t maxBodyBytes = 0;
    // The fetch reads the body from this string, so it must stay unchanged until the request ends.
    std::string body;
    std::vector<std::string> headerText;
    // Points into headerText as name, value, name, value, closed by a null.
    std::vector<const char*> headerPointers;
};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::vector<std::pair<std::string, std::string>> HeadersOf(emscripten_fetch_t* fetch) {
    std::vector<std::pair<std::string, std::string>> headers;
    const size_t length = emscripten_fetch_get_response_headers_length(fetch);
    // Header blocks above 64 KiB are ignored whole, which leaves the response with no headers.
    if (length == 0 || length > (size_t(64) << 10)) return headers;
    std::string text(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        // A last line without a line break ends at the terminator, for which the buffer has one
        // extra byte.
        if (end == std::string::npos) end = text.find('\0', start);
        if (end == std::string::npos || end == start) break;
        const std::string line = text.substr(start, end - start);
        if (size_t colon = line.find(':'); colon != std::string::npos) {
            size_t value = line.find_first_not_of(' ', colon + 1);
            headers.emplace_back(Lower(line.substr(0, colon)), value == std::string::npos ? "" : line.substr(value));
        }
        start = end + 2;
    }
    return headers;
}

// Answers, and frees what the request kept. Fetch calls this once, success or not.
void Finish(emscripten_fetch_t* fetch, bool succeeded) {
    auto* flight = static_cast<InFlight*>(fetch->userData);
    HttpResponse response;
    // A 404 comes in through OnError but has a status, so it counts as an answer, body included;
    // only status 0 without success means that none came.
    if (succeeded || fetch->status != 0) {
        response.status = fetch->status;
        // An oversized answer keeps its status but carries an error in place of body and headers.
        if (uint64_t(fetch->numBytes) > flight->maxBodyBytes) {
            response.error = "the answer is larger than " + std::to_string(flight->maxBodyBytes) + " bytes";
        } else {
            response.body.assign(fetch->data, size_t(fetch->numBytes));
            response.headers = HeadersOf(fetch);
        }
    } else {
        response.error = fetch->statusText[0] ? fetch->statusText : "no answer (network error or timeout)";
    }
    if (FetchHttpClient::Shared& shared = *flight->shared; shared.client)
        shared.answers.emplace_back(flight->id, std::move(response));
    delete flight;
    emscripten_fetch_close(fetch);
}

void OnSuccess(emscripten_fetch_t* fetch) { Finish(fetch, true); }
void OnError(emscripten_fetch_t* fetch) { Finish(fetch, false); }

}  // namespace

FetchHttpClient::FetchHttpClient(Options options) : options_(options), shared_(std::make_shared<Shared>()) {
    shared_->client = this;
}

// Tells Finish to drop answers that arrive from now on.
FetchHttpClient::~FetchHttpClient() { shared_->client = nullptr; }

void FetchHttpClient::Answer(uint64_t id, HttpResponse response) {
    shared_->answers.emplace_back(id, std::move(response));
}

void FetchHttpClient::Send(HttpRequest request, Completion done) {
    const uint64_t id = nextId_++;
    // Filed before the checks below, so a refused request is answered through Pump like the
    // others.
    completions_.emplace(id, std::move(done));
    if (!Url::IsReachable(request.url) || Url::IsFile(request.url)) {
        HttpResponse refused;
        refused.error = "refused address: " + request.url;
        Answer(id, std::move(refused));
        return;
    }
    if (std::string refusal = request.Refusal(); !refusal.empty()) {
        HttpResponse refused;
        refused.error = "request refused: " + refusal;
        Answer(id, std::move(refused));
        return;
    }
    auto* flight = new InFlight{shared_, id, options_.maxBodyBytes, std::move(request.body), {}, {}};
    for (auto& [name, value] : request.headers) {
        flight->headerText.push_back(name);
        flight->headerText.push_back(value);
    }
    // Pointers are taken only once headerText is complete: growing the vector moves its strings
    // and could leave earlier pointers dangling.
    for (const std::string& text : flight->headerText) flight->headerPointers.push_back(text.c_str());
    flight->headerPointers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // The init call zeroes attr, so copying one byte less than the field holds keeps the method
    // terminated.
    std::strncpy(attr.requestMethod, request.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = unsigned(options_.timeout.count());
    attr.requestHeaders = flight->headerPointers.data();
    if (!flight->body.empty()) {
        attr.requestData = flight->body.data();
        attr.requestDataSize = flight->body.size();
    }
    // Finish gets the flight back through userData and deletes it.
    attr.userData = flight;
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    emscripten_fetch(&attr, request.url.c_str());
}

void FetchHttpClient::Pump() {
    // An answer queued by a completion, such as a refusal from a new Send, is delivered in this
    // same call.
    while (!shared_->answers.empty()) {
        auto [id, response] = std::move(shared_->answers.front());
        shared_->answers.pop_front();
        auto it = completions_.find(id);
        if (it == completions_.end()) continue;
        Completion done = std::move(it->second);
        // Erased before the call, so the completion can Send again without disturbing an entry
        // still in use.
        completions_.erase(it);
        done(std::move(response));
    }
}

std::unique_ptr<HttpClient> CreatePlatformHttpClient() { return std::make_unique<FetchHttpClient>(); }

}  // namespace engine
