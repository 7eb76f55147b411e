// LoopbackServer runs tests/game/services/loopback_server.py on 127.0.0.1 (a free port) for the
// length of a test: what it answers comes from routes the test writes, every request it got
// can be read back, and it can play Firebase's installations and Remote Config endpoints. The
// process is started by the constructor, which waits (at most 10 s) until it listens, and
// ended by the destructor.
//
// PumpUntil is how a test waits for the network: it pumps the HTTP client's completions until
// a condition holds, with a bounded real-time limit (the result says whether it held).
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestFiles.h"

namespace testing_support {

class LoopbackServer {
public:
    LoopbackServer() {
        const std::string script =
            (std::filesystem::path(QUARN_TESTS_DIR) / "game" / "services" / "loopback_server.py").string();
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            // A test that dies (a sanitizer's abort) takes its server along: a server left
            // behind would hold the test's output open, and CTest would wait for its timeout.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            execlp("python3", "python3", script.c_str(), dir_.path().c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        port_ = ReadPort(out[0]);
        close(out[0]);
    }
    ~LoopbackServer() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool running() const { return port_ > 0; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // {"/path": [answer, ...]}: see loopback_server.py.
    void Routes(const nlohmann::json& routes) { WriteDocument("routes.json", routes); }
    void Firebase(const nlohmann::json& config) { WriteDocument("firebase.json", config); }

    std::vector<nlohmann::json> Requests(const std::string& path = "") const {
        std::vector<nlohmann::json> requests;
        std::istringstream lines(ReadBytes(dir_.path() / "requests.jsonl"));
        for (std::string line; std::getline(lines, line);) {
            nlohmann::json request = nlohmann::json::parse(line);
            if (path.empty() || request["path"] == path) requests.push_back(std::move(request));
        }
        return requests;
    }

private:
    static int ReadPort(int fd) {
        std::string text;
        pollfd wait{fd, POLLIN, 0};
        while (text.find('\n') == std::string::npos && poll(&wait, 1, 10000) > 0) {
            char buffer[64];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, size_t(n));
        }
        return text.rfind("PORT ", 0) == 0 ? std::stoi(text.substr(5)) : 0;
    }
    void WriteDocument(const char* name, const nlohmann::json& document) {
        const std::filesystem::path path = dir_.path() / name;
        WriteBytes(path.string() + ".tmp", document.dump());
        std::filesystem::rename(path.string() + ".tmp", path);
    }

    ScratchDir dir_{"quarn-loopback"};
    pid_t pid_ = -1;
    int port_ = 0;
};

// Runs `pump` until `done` holds or `limit` of real time has passed; whether it held.
inline bool PumpUntil(const std::function<void()>& pump, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(8000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        pump();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace testing_support
