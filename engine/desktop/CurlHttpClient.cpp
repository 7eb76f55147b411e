/*
 * Carries HTTP requests from the main thread to a worker thread and their answers back. Send keeps
 * the completion and queues the request under a number; the worker's Run starts it, drives the
 * running transfers through one curl multi handle and puts each answer, failed ones included, into
 * the finished queue. Pump then matches answers to completions by number and calls them on its own
 * thread. The mutex covers just the two queues and the stop flag, and curl_multi_wakeup is the one
 * curl call made on the multi handle from outside while the worker runs.
 */
#include "engine/desktop/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/net/Url.h"

namespace engine {

namespace {

// libcurl's global state is shared by every client in the process: set up with the first,
// released with the last.
class CurlGlobal {
public:
    CurlGlobal() {
        std::lock_guard lock(Mutex());
        // Setup happens under the lock, so a second client cannot go on before the first has
        // finished it.
        if (Users()++ == 0) curl_global_init(CURL_GLOBAL_DEFAULT);
    }
    ~CurlGlobal() {
        std::lock_guard lock(Mutex());
        if (--Users() == 0) curl_global_cleanup();
    }
    CurlGlobal(const CurlGlobal&) = delete;
    CurlGlobal& operator=(const CurlGlobal&) = delete;

private:
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static int& Users() {
        static int users = 0;
        return users;
    }
};

// Headers beyond this many are dropped; the answer itself still succeeds.
constexpr size_t kMaxHeaders = 100;

std::string Lower(std::string_view text) {
    std::string out(text);
    // Through unsigned char, since tolower is undefined for other negative values than EOF.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view TrimLine(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

// Everything the worker thread touches. The queues are shared with the main thread under
// `mutex`; the transfers belong to the worker alone.
struct CurlHttpClient::Worker {
    // One request under way. Curl holds raw pointers to it (callback data, error buffer), so it
    // lives on the heap and stays put while the vector of running transfers grows.
    struct Transfer {
        uint64_t id = 0;
        HttpRequest request;
        HttpResponse response;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        size_t maxBodyBytes = 0;
        bool tooLarge = false;
        char error[CURL_ERROR_SIZE] = {};
    };

    explicit Worker(const Options& options) : options(options), multi(curl_multi_init()) {}
    ~Worker() {
        // Easy handles must leave the multi handle before that is cleaned up. The client has
        // joined the thread by now, so nothing else uses them.
        for (auto& transfer : running) Release(*transfer);
        curl_multi_cleanup(multi);
    }

    void Run();
    void Start(uint64_t id, HttpRequest request);
    void Refuse(uint64_t id, HttpResponse response);
    void Finish(Transfer& transfer, CURLcode result);
    void Release(Transfer& transfer);
    bool Setup(Transfer& transfer);

    static size_t OnBody(char* data, size_t size, size_t count, void* user);
    static size_t OnHeader(char* data, size_t size, size_t count, void* user);

    // Declared before multi, so curl is set up before curl_multi_init and released after the multi
    // handle is gone.
    CurlGlobal global;
    Options options;
    CURLM* multi;

    std::mutex mutex;
    std::condition_variable answered;  // a request has finished
    std::deque<std::pair<uint64_t, HttpRequest>> queued;
    std::vector<std::pair<uint64_t, HttpResponse>> finished;
    bool stop = false;

    std::vector<std::unique_ptr<Transfer>> running;
};

size_t CurlHttpClient::Worker::OnBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Checked before appending, so the body stays within the cap: with 1,048,000 bytes held and a
    // cap of 1,048,576, a piece of 1,000 fails the transfer.
    if (transfer.response.body.size() + bytes > transfer.maxBodyBytes) {
        // Lets Finish tell our own cap from any other write error.
        transfer.tooLarge = true;
        return 0;  // stops the transfer with a write error
    }
    transfer.response.body.append(data, bytes);
    return bytes;
}

size_t CurlHttpClient::Worker::OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    const std::string_view line(data, bytes);
    // A status line starts the headers of a new answer (after a redirect or a 100 Continue).
    if (line.starts_with("HTTP/")) {
        transfer.response.headers.clear();
        return bytes;
    }
    const size_t colon = line.find(':');
    // Skipped lines are reported as taken too: a smaller count would make curl abort the transfer.
    if (colon == std::string_view::npos || transfer.response.headers.size() >= kMaxHeaders) return bytes;
    transfer.response.headers.emplace_back(Lower(TrimLine(line.substr(0, colon))),
                                           std::string(TrimLine(line.substr(colon + 1))));
    return bytes;
}

// False when curl does not take the address or the protocol limits, so no request runs without
// those limits.
bool CurlHttpClient::Worker::Setup(Transfer& t) {
    CURL* easy = t.easy;
    const HttpRequest& r = t.request;
    const long timeoutMs = long(options.timeout.count());
    bool ok = curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str()) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file") == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK;
    if (!ok) return false;
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.error);
    // Keeps curl from using signals for its timeouts, which does not go with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, options.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // the cap counts the unpacked bytes
    // Stops at once when the server announces too large a size; OnBody catches an answer that
    // announces none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Worker::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    if (r.method == "POST") {
        // The size must come first: COPYPOSTFIELDS copies that many bytes when it is set, so a
        // body with zero bytes in it goes out whole.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
    } else if (r.method != "GET") {
        // This replaces only the method word; a body, if there is one, still travels by curl's
        // POST route.
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        if (!r.body.empty()) {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
        }
    }
    // Curl copies each line into the list, so the temporary may go, but the list itself has to
    // outlive the transfer.
    for (const auto& [name, value] : r.headers) t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
    t.headers = curl_slist_append(t.headers, "Expect:");  // no 100-continue round trip
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);
    return true;
}

// Each way out leads to an answer: a request that cannot start goes through Refuse, a started one
// joins the running transfers and ends in Finish. WaitForAnswers counts on one answer for each
// completion.
void CurlHttpClient::Worker::Start(uint64_t id, HttpRequest request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->request = std::move(request);
    transfer->maxBodyBytes = options.maxBodyBytes;
    if (!Url::IsReachable(transfer->request.url)) {
        transfer->response.error = "address not allowed: " + Url::Redacted(transfer->request.url);
        Refuse(id, std::move(transfer->response));
        return;
    }
    if (std::string refusal = transfer->request.Refusal(); !refusal.empty()) {
        transfer->response.error = "request refused: " + refusal;
        Refuse(id, std::move(transfer->response));
        return;
    }
    transfer->easy = curl_easy_init();
    if (!transfer->easy || !Setup(*transfer) || curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
        transfer->response.error = "could not start the request";
        // Works for a half-made transfer too: a null handle is skipped and an empty header list is
        // fine.
        Release(*transfer);
        Refuse(id, std::move(transfer->response));
        return;
    }
    running.push_back(std::move(transfer));
}

void CurlHttpClient::Worker::Refuse(uint64_t id, HttpResponse response) {
    {
        std::lock_guard lock(mutex);
        finished.emplace_back(id, std::move(response));
    }
    // After unlocking, so the woken thread does not run straight into a held mutex.
    answered.notify_all();
}

void CurlHttpClient::Worker::Finish(Transfer& t, CURLcode result) {
    HttpResponse& response = t.response;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = int(status);
    // A file has no HTTP status; one read to its end counts as 200, like a web answer.
    if (result == CURLE_OK && Url::IsFile(t.request.url)) response.status = 200;
    if (result != CURLE_OK) {
        if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
            response.error = "the answer is larger than " + std::to_string(t.maxBodyBytes) + " bytes";
        else
            response.error = t.error[0] ? t.error : curl_easy_strerror(result);
        // Part of a body may have arrived before the failure; callers get none of it.
        response.body.clear();
    }
}

// The handle goes before the header list it points to.
void CurlHttpClient::Worker::Release(Transfer& t) {
    if (t.easy) {
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    curl_slist_free_all(t.headers);
    t.headers = nullptr;
}

void CurlHttpClient::Worker::Run() {
    for (;;) {
        std::deque<std::pair<uint64_t, HttpRequest>> arrived;
        {
            std::lock_guard lock(mutex);
            if (stop) return;
            // Taken in one swap, so Send does not wait on the mutex while requests are being
            // started.
            arrived.swap(queued);
        }
        for (auto& [id, request] : arrived) Start(id, std::move(request));
        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(running.begin(), running.end(),
                                   [&](const auto& t) { return t->easy == message->easy_handle; });
            if (it == running.end()) continue;
            Transfer& transfer = **it;
            // Removing the handle makes the message invalid, so its result is read before Release.
            Finish(transfer, message->data.result);
            Release(transfer);
            {
                std::lock_guard lock(mutex);
                finished.emplace_back(transfer.id, std::move(transfer.response));
            }
            answered.notify_all();
            running.erase(it);
        }
        // Sleeps until a socket is ready, a wakeup comes or a second has passed. A wakeup sent
        // just before the poll ends it as well, so a request queued in between does not wait.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

CurlHttpClient::CurlHttpClient(Options options)
    : options_(std::move(options)), worker_(std::make_unique<Worker>(options_)) {
    // Started last, once the worker it runs on is complete.
    thread_ = std::thread([worker = worker_.get()] { worker->Run(); });
}

CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stop = true;
    }
    // Without this the join could wait for the poll to run out, up to a second.
    curl_multi_wakeup(worker_->multi);
    thread_.join();
}

void CurlHttpClient::Send(HttpRequest request, Completion done) {
    const uint64_t id = nextId_++;
    completions_.emplace(id, std::move(done));
    {
        std::lock_guard lock(worker_->mutex);
        worker_->queued.emplace_back(id, std::move(request));
    }
    curl_multi_wakeup(worker_->multi);
}

void CurlHttpClient::WaitForAnswers(std::chrono::milliseconds limit) {
    std::unique_lock lock(worker_->mutex);
    // Answers stay in the finished queue until Pump, so equal counts mean that all are in. With
    // nothing outstanding this returns at once; it calls no completion itself.
    worker_->answered.wait_for(lock, limit, [&] { return worker_->finished.size() >= completions_.size(); });
}

void CurlHttpClient::Pump() {
    std::vector<std::pair<uint64_t, HttpResponse>> arrived;
    {
        std::lock_guard lock(worker_->mutex);
        arrived.swap(worker_->finished);
    }
    for (auto& [id, response] : arrived) {
        auto it = completions_.find(id);
        if (it == completions_.end()) continue;
        // Taken out of the map before the call, and called without the lock: a completion may Send
        // again, and pending() no longer counts this one.
        Completion done = std::move(it->second);
        completions_.erase(it);
        done(std::move(response));
    }
}

std::unique_ptr<HttpClient> CreatePlatformHttpClient() { return std::make_unique<CurlHttpClient>(); }

}  // namespace engine
