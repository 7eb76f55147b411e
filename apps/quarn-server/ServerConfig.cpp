/*
 * Turns the text of the configuration into a ServerConfig through tables of readers, one reader
 * per allowed key. Each factory below returns a closure that checks one value and writes it
 * straight into the field it holds by reference; CheckObject walks an object and dispatches to
 * them, and Nested lets a reader be another such table. FromText fills a local copy and hands it
 * over only when the whole document has passed, so a failure leaves the caller's value alone. Load
 * adds reading the file and puts the path in front of the error.
 */
#include "ServerConfig.h"

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/foundation/JsonDocument.h"

namespace Quarn::Server {

namespace {

using json = nlohmann::json;
constexpr size_t kMaxConfigBytes = 64 * 1024;
constexpr int kMaxConfigDepth = 6;

// Reads one key of an object; each reader checks the value's type and range.
using Reader = std::function<bool(const json&, std::string&)>;

// Stops at the first unknown key or refused value. Keys that are absent are not noticed here, so
// their fields keep the defaults.
bool CheckObject(const json& value, const std::string& where, const std::map<std::string, Reader>& readers,
                 std::string& error) {
    if (!value.is_object()) {
        error = where + " is not an object";
        return false;
    }
    for (const auto& [key, item] : value.items()) {
        const auto reader = readers.find(key);
        const std::string name = where.empty() ? key : where + "." + key;
        if (reader == readers.end()) {
            error = "unknown key \"" + name + "\"";
            return false;
        }
        std::string why;
        if (!reader->second(item, why)) {
            // A nested object names its own key path (marked by a leading '!').
            error = why.starts_with('!') ? why.substr(1) : "\"" + name + "\" " + why;
            return false;
        }
    }
    return true;
}

Reader Text(std::string& out, size_t maxLength, bool mayBeEmpty) {
    return [&out, maxLength, mayBeEmpty](const json& v, std::string& why) {
        // The comma expression stores the reason and then returns false; CheckObject puts the
        // quoted key in front of it.
        if (!v.is_string()) return why = "is not a string", false;
        const auto& s = v.get_ref<const std::string&>();
        if (s.size() > maxLength) return why = "is longer than " + std::to_string(maxLength) + " bytes", false;
        if (s.empty() && !mayBeEmpty) return why = "is empty", false;
        out = s;
        return true;
    };
}

Reader Integer(auto& out, int64_t low, int64_t high) {
    return [&out, low, high](const json& v, std::string& why) {
        if (!v.is_number_integer()) return why = "is not an integer", false;
        // An unsigned value above INT64_MAX would turn negative on conversion; it is held at
        // INT64_MAX so that the range check refuses it as too large.
        const int64_t n =
            v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX) ? INT64_MAX : v.get<int64_t>();
        if (n < low || n > high)
            return why = "is not in " + std::to_string(low) + " ... " + std::to_string(high), false;
        out = static_cast<std::remove_reference_t<decltype(out)>>(n);
        return true;
    };
}

// Passes on a message that already has its full path. A string given for queue yields
// "limits.queue" is not an integer; the '!' added here makes the outer CheckObject strip the mark
// instead of putting "limits" in front again.
Reader Nested(std::string where, std::map<std::string, Reader> readers) {
    return [where = std::move(where), readers = std::move(readers)](const json& v, std::string& why) {
        if (CheckObject(v, where, readers, why)) return true;
        why = "!" + why;
        return false;
    };
}

// The where argument has to be the full path, since the inner CheckObject knows nothing of the
// levels above it.
Reader Bucket(const std::string& where, TokenBucketConfig& out) {
    return [&out, where](const json& v, std::string& why) {
        const auto number = [](double& target, double low, double high) {
            return [&target, low, high](const json& n, std::string& w) {
                if (!n.is_number()) return w = "is not a number", false;
                const double d = n.get<double>();
                // Written as a negation so that NaN, which fails both comparisons, is refused too.
                if (!(d >= low && d <= high)) return w = "is not in range", false;
                target = d;
                return true;
            };
        };
        return Nested(
            where, {{"per_second", number(out.perSecond, 0.0001, 1e6)}, {"burst", number(out.burst, 1, 1e6)}})(v, why);
    };
}

Reader Origins(std::vector<std::string>& out) {
    return [&out](const json& v, std::string& why) {
        if (!v.is_array() || v.size() > 64) return why = "is not an array of at most 64 origins", false;
        out.clear();
        for (const json& o : v) {
            // An origin is scheme://host[:port]: what a browser sends, nothing to interpret.
            if (!o.is_string() || o.get_ref<const std::string&>().size() > 200)
                return why = "holds a bad origin", false;
            const auto& s = o.get_ref<const std::string&>();
            // The search starts at 8, the length of the longer scheme prefix, to pass over the
            // scheme's own slashes; a slash after the host is refused.
            if (!(s.starts_with("http://") || s.starts_with("https://")) ||
                s.find_first_of(" \r\n\t/", 8) != std::string::npos)
                return why = "holds \"" + s + "\", which is not scheme://host[:port]", false;
            out.push_back(s);
        }
        return true;
    };
}

}  // namespace

bool ServerConfig::FromText(std::string_view text, ServerConfig& out, std::string& error) {
    std::string parseError;
    const json root = JsonDocument::Parse(text, &parseError, kMaxConfigBytes, kMaxConfigDepth);
    if (root.is_discarded()) {
        error = "not a JSON document within bounds (" + parseError + ")";
        return false;
    }
    ServerConfig c;
    // The readers keep references to the fields of c, so c must stay in place until CheckObject
    // has run.
    const std::map<std::string, Reader> limits = {
        {"body_bytes", Integer(c.bodyBytes, 1024, 64 * 1024)},
        {"header_bytes", Integer(c.headerBytes, 1024, 8 * 1024)},
        {"read_seconds", Integer(c.readSeconds, 1, 3600)},
        {"connections", Integer(c.connections, 1, 1000000)},
        {"queue", Integer(c.queue, 1, 1000000)},
    };
    const std::map<std::string, Reader> rateLimits = {
        {"address", Bucket("rate_limits.address", c.addressLimit)},
        {"register", Bucket("rate_limits.register", c.registerLimit)},
        {"player", Bucket("rate_limits.player", c.playerLimit)},
    };
    const std::map<std::string, Reader> top = {
        {"listen_address", Text(c.listenAddress, 64, false)}, {"port", Integer(c.port, 0, 65535)},
        {"database", Text(c.database, 4096, false)},          {"resources", Text(c.resources, 4096, true)},
        {"io_threads", Integer(c.ioThreads, 1, 64)},          {"workers", Integer(c.workers, 1, 256)},
        {"allowed_origins", Origins(c.allowedOrigins)},       {"limits", Nested("limits", limits)},
        {"rate_limits", Nested("rate_limits", rateLimits)},
    };
    if (!CheckObject(root, "", top, error)) return false;
    // The one key that must be present; everything else has a default.
    if (!root.contains("database")) {
        error = "no \"database\" connection string";
        return false;
    }
    out = std::move(c);
    return true;
}

bool ServerConfig::Load(const std::string& path, ServerConfig& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    // One byte more than the limit, so an oversized file reaches the parser over its bound instead
    // of being cut to a length that passes.
    std::string text(kMaxConfigBytes + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(in.gcount()));
    if (!FromText(text, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace Quarn::Server
