/*
 * Runs one accept coroutine and a Serve coroutine for each connection on a shared io_context.
 * Serve loops over read, Answer and write; when the Api returns a job, Answer suspends while
 * OnWorker sends it to the pool and brings the reply back to the connection's strand. Listen must
 * succeed before Run, and Stop is final, as nothing restarts the io_context.
 */
#include "HttpServer.h"

#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "ServerLog.h"

namespace Quarn::Server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using asio::awaitable;
using asio::use_awaitable;

// io is declared before acceptor because the acceptor is built on it and must be destroyed first.
// connections is atomic, as finished connections lower it from strands of their own.
struct HttpServer::State {
    const ServerConfig& config;
    Api& api;
    WorkerPool& pool;
    asio::io_context io;
    tcp::acceptor acceptor{io};
    std::atomic<int> connections{0};
    std::vector<std::thread> threads;

    State(const ServerConfig& c, Api& a, WorkerPool& p) : config(c), api(a), pool(p) {}

    awaitable<void> Accept();
    awaitable<void> Serve(tcp::socket socket);
    awaitable<Reply> Answer(Request request);
};

namespace {

// set replaces a field of the same name, so a header in the reply overrides a default written
// before it. prepare_payload derives Content-Length from the body and must come after it.
http::response<http::string_body> ToHttp(const Reply& reply, unsigned version, bool keepAlive) {
    http::response<http::string_body> res{http::status(reply.status), version};
    res.set(http::field::server, "quarn-server");
    if (reply.status != 204) res.set(http::field::content_type, "application/json; charset=utf-8");
    res.set(http::field::cache_control, "no-store");
    for (const auto& [name, value] : reply.headers) res.set(name, value);
    res.body() = reply.body;
    res.keep_alive(keepAlive);
    res.prepare_payload();
    return res;
}

// Runs a job on a database thread; the answer resumes the coroutine on its own executor.
template <typename Executor>
awaitable<Reply> OnWorker(WorkerPool& pool, std::function<Reply(Store&)> job, Executor executor) {
    // The handler resumes the suspended coroutine and must be called once. It is shared because
    // the refusal path still needs it after run has been moved away.
    auto initiate = [&pool, &job, executor](auto handler) {
        auto shared = std::make_shared<decltype(handler)>(std::move(handler));
        auto run = [shared, job = std::move(job), executor](Store& store) {
            // The handler is reached only when the job returns, so a job must turn its failures
            // into replies, as Guarded and Health do.
            Reply reply = job(store);
            asio::post(executor, [shared, reply = std::move(reply)]() mutable { (*shared)(std::move(reply)); });
        };
        if (!pool.Post(std::move(run))) asio::post(executor, [shared]() mutable { (*shared)(Api::Busy()); });
    };
    co_return co_await asio::async_initiate<decltype(use_awaitable), void(Reply)>(initiate, use_awaitable);
}

// After refusing a request it did not read whole, the service reads and drops what the client
// still sends for a moment (at most a second, at most kDrainBytes) before it closes: closing
// with unread bytes would reset the connection and could lose the answer on its way.
awaitable<void> Drain(beast::tcp_stream& stream) {
    // The deadline is set once for the whole loop, so a client that trickles data cannot extend
    // it. A failed shutdown, the end of the stream or the timeout sets ec and ends the loop.
    constexpr size_t kDrainBytes = 64 << 20;
    boost::system::error_code ec;
    stream.socket().shutdown(tcp::socket::shutdown_send, ec);
    stream.expires_after(std::chrono::seconds(1));
    std::vector<char> scratch(64 * 1024);
    for (size_t total = 0; !ec && total < kDrainBytes;)
        total += co_await stream.async_read_some(asio::buffer(scratch), asio::redirect_error(use_awaitable, ec));
}

}  // namespace

awaitable<Reply> HttpServer::State::Answer(Request request) {
    Routed routed = api.Route(request);
    Reply reply;
    if (routed.now) {
        reply = std::move(*routed.now);
    } else {
        auto executor = co_await asio::this_coro::executor;
        reply = co_await OnWorker(pool, std::move(routed.job), executor);
    }
    // Added last, so that a busy or failed answer carries the headers too and a web page can read
    // it.
    api.AddCors(request.origin, reply);
    co_return reply;
}

awaitable<void> HttpServer::State::Serve(tcp::socket socket) {
    beast::tcp_stream stream(std::move(socket));
    // Lives outside the loop: one read may take in the start of the next request, and those bytes
    // must be there for the next parser.
    beast::flat_buffer buffer;
    std::string address;
    {
        boost::system::error_code ec;
        const auto remote = stream.socket().remote_endpoint(ec);
        if (!ec) address = remote.address().to_string();
    }
    for (;;) {
        http::request_parser<http::string_body> parser;
        parser.header_limit(std::uint32_t(config.headerBytes));
        parser.body_limit(config.bodyBytes);
        // One deadline for the whole request, the wait for it on a kept-alive connection included.
        stream.expires_after(std::chrono::seconds(config.readSeconds));
        boost::system::error_code ec;
        co_await http::async_read(stream, buffer, parser, asio::redirect_error(use_awaitable, ec));
        if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == asio::error::eof) break;
        if (ec) {
            // Oversize: answered without reading the rest, then the connection closes.
            Reply reply;
            if (ec == http::error::body_limit)
                reply = Api::Error(413, "too_large", "The request body is larger than 64 KiB.");
            else if (ec == http::error::header_limit)
                reply = Api::Error(431, "too_large", "The request headers are larger than 8 KiB.");
            else
                reply = Api::Error(400, "bad_request", "The request is not well-formed HTTP/1.1.");
            // The origin is known only when the headers were complete, as with an oversize body.
            // The version is fixed at 11, HTTP/1.1, since a failed parse may not have yielded one.
            if (parser.is_header_done()) api.AddCors(std::string(parser.get()[http::field::origin]), reply);
            auto res = ToHttp(reply, 11, false);
            stream.expires_after(std::chrono::seconds(config.readSeconds));
            co_await http::async_write(stream, res, asio::redirect_error(use_awaitable, ec));
            co_await Drain(stream);
            break;
        }
        const auto& req = parser.get();
        Request request{std::string(req.method_string()),
                        std::string(req.target()),
                        std::string(req[http::field::authorization]),
                        std::string(req[http::field::origin]),
                        req.body(),
                        address};
        const bool keepAlive = req.keep_alive();
        const unsigned version = req.version();
        Reply reply = co_await Answer(std::move(request));
        auto res = ToHttp(reply, version, keepAlive);
        // The read deadline kept running while the answer was made, so without a fresh one the
        // write could time out at once.
        stream.expires_after(std::chrono::seconds(config.readSeconds));
        co_await http::async_write(stream, res, asio::redirect_error(use_awaitable, ec));
        if (ec || !keepAlive) break;
    }
    boost::system::error_code ignored;
    stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
}

awaitable<void> HttpServer::State::Accept() {
    for (;;) {
        boost::system::error_code ec;
        // Each connection on a strand of its own: its reads, writes and timer never run at once.
        tcp::socket socket =
            co_await acceptor.async_accept(asio::make_strand(io), asio::redirect_error(use_awaitable, ec));
        if (ec == asio::error::operation_aborted) co_return;
        if (ec) continue;  // a connection that failed before it was taken (or no descriptors left)
        // Over the limit, the socket is closed without an HTTP answer. This coroutine alone raises
        // the count, so testing first and raising afterwards cannot overshoot.
        if (connections.load() >= config.connections) {
            socket.close(ec);
            continue;
        }
        ++connections;
        // Fetched before the call, since the order of evaluating arguments is not fixed and one of
        // them moves the socket. The completion handler also runs when Serve ends by an exception,
        // so the count comes down again.
        auto executor = socket.get_executor();
        asio::co_spawn(executor, Serve(std::move(socket)), [this](std::exception_ptr) { --connections; });
    }
}

HttpServer::HttpServer(const ServerConfig& config, Api& api, WorkerPool& pool)
    : state_(std::make_unique<State>(config, api, pool)) {}

// A job the pool has taken posts its reply to io, so such jobs must be over before this object is
// destroyed.
HttpServer::~HttpServer() { Stop(); }

bool HttpServer::Listen() {
    boost::system::error_code ec;
    const auto address = asio::ip::make_address(state_->config.listenAddress, ec);
    if (ec) {
        Log(LogLevel::Error, "listen_address \"" + state_->config.listenAddress + "\" is not an IP address");
        return false;
    }
    const tcp::endpoint endpoint(address, std::uint16_t(state_->config.port));
    auto& a = state_->acceptor;
    // The chain stops at the first step that fails, and ec then holds the cause for the log.
    // reuse_address has to be set before bind to take effect.
    if (a.open(endpoint.protocol(), ec) || a.set_option(asio::socket_base::reuse_address(true), ec) ||
        a.bind(endpoint, ec) || a.listen(asio::socket_base::max_listen_connections, ec)) {
        Log(LogLevel::Error, "cannot listen on " + state_->config.listenAddress + ":" +
                                 std::to_string(state_->config.port) + ": " + ec.message());
        return false;
    }
    // Asked of the socket because with port 0 the system picks the port. Brackets keep an IPv6
    // address apart from the port, as in [::1]:8080.
    const auto bound = a.local_endpoint();
    const std::string host =
        bound.address().is_v6() ? "[" + bound.address().to_string() + "]" : bound.address().to_string();
    Log(LogLevel::Info, "listening on " + host + ":" + std::to_string(bound.port()));
    return true;
}

void HttpServer::Run() {
    asio::co_spawn(state_->io, state_->Accept(), asio::detached);
    // SIGINT and SIGTERM end the service: the answers being written are not waited for.
    asio::signal_set signals(state_->io, SIGINT, SIGTERM);
    signals.async_wait([this](const boost::system::error_code& ec, int) {
        if (!ec) Stop();
    });
    // The calling thread serves too: with ioThreads at 4 the loop starts three more, with 1 none.
    for (int i = 1; i < state_->config.ioThreads; ++i) state_->threads.emplace_back([this] { state_->io.run(); });
    state_->io.run();
    for (std::thread& t : state_->threads) t.join();
    state_->threads.clear();
}

void HttpServer::Stop() { state_->io.stop(); }

}  // namespace Quarn::Server
