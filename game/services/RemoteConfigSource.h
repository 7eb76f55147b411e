// RemoteConfigSource is where the remote configuration service gets its values: a JSON
// document at an address, the Firebase Remote Config REST endpoints, nothing at all (no source
// configured), or a test's fake. A source makes one fetch at a time and answers on the main
// thread, once.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Quarn {

using RemoteValues = std::map<std::string, std::string>;

struct RemoteFetchAnswer {
    enum class Kind {
        Values,       // a new set of values (which may be empty)
        NotModified,  // the values of the last fetch still hold (HTTP 304 on the ETag)
        Throttled,    // the source asks to be left alone until `throttledUntil`
        Failed,       // no answer worth keeping; `reason` says why
    };
    Kind kind = Kind::Failed;
    RemoteValues values;
    std::string etag;
    std::optional<std::chrono::system_clock::time_point> throttledUntil;
    std::string reason;

    static RemoteFetchAnswer Failure(std::string why) {
        RemoteFetchAnswer answer;
        answer.reason = std::move(why);
        return answer;
    }
};

class RemoteConfigSource {
public:
    virtual ~RemoteConfigSource() = default;
    // `etag` is the tag of the values the service holds (empty for none).
    virtual void Fetch(const std::string& etag, std::function<void(RemoteFetchAnswer)> done) = 0;
};

// No source configured: every fetch fails at once, so the stored values stay in force.
class NoRemoteConfigSource : public RemoteConfigSource {
public:
    void Fetch(const std::string&, std::function<void(RemoteFetchAnswer)> done) override {
        done(RemoteFetchAnswer::Failure("no remote configuration source is set"));
    }
};

}  // namespace Quarn
