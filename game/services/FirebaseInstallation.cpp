/*
 * Obtains and keeps the credentials that a Remote Config fetch must carry. GetCredentials picks
 * the cheapest way that works: the held auth token, a refresh of it, or a new registration, and
 * reports through the Ready callback. The id, the refresh token, the auth token and its expiry
 * form one shared state, loaded in the constructor, checked on every way in and saved after each
 * change. When a registration answer is malformed or the service no longer knows the id, the whole
 * state is dropped, so that the next call registers from the start.
 */
#include "game/services/FirebaseInstallation.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <random>
#include <string_view>
#include <utility>

#include "engine/net/HeaderForm.h"
#include "engine/net/HttpClient.h"
#include "game/foundation/JsonDocument.h"
#include "game/foundation/Logger.h"
#include "game/services/ServiceFiles.h"

namespace Quarn {

namespace {

using nlohmann::json;
using std::chrono::system_clock;

constexpr const char* kSdkVersion = "w:0.6.4";
constexpr const char* kAuthVersion = "FIS_v2";
constexpr auto kExpiryMargin = std::chrono::hours(1);
constexpr auto kLongestToken = std::chrono::hours(24 * 30);
// The longest token kept: the service's are a few hundred characters.
constexpr size_t kMaxTokenLength = 4096;

// What the service hands back goes into the next request's path (the id) and its
// Authorization header (the refresh token): each must be of its documented form.
bool IsToken(const std::string& token) { return engine::HeaderForm::IsToken68(token, kMaxTokenLength); }

// Only a JSON object counts as a body; an array or a bare value gives none.
std::optional<json> JsonBody(const engine::HttpResponse& response) {
    json document = JsonDocument::Parse(response.body);
    if (!document.is_object()) return std::nullopt;
    return document;
}

// A missing key and a value that is not text both read as empty, which the callers treat as
// absent.
std::string TextOf(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// "604800s" as a duration; none for anything else or beyond a month.
std::optional<std::chrono::seconds> ExpiresIn(const std::string& text) {
    // At most nine digits before the "s", so the number fits in 32 bits.
    if (text.size() < 2 || text.size() > 10 || text.back() != 's') return std::nullopt;
    uint32_t seconds = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size() - 1, seconds);
    // Every character before the "s" must be a digit: "604800s" gives 604800 seconds, seven days,
    // while "12.5s" stops at the point and is refused.
    if (ec != std::errc() || ptr != text.data() + text.size() - 1) return std::nullopt;
    const std::chrono::seconds duration(seconds);
    if (duration > kLongestToken) return std::nullopt;
    return duration;
}

std::vector<std::pair<std::string, std::string>> Headers(const std::string& apiKey) {
    return {{"Content-Type", "application/json"}, {"Accept", "application/json"}, {"x-goog-api-key", apiKey}};
}

// Without an answer the text carries the client's error, otherwise the status. A successful answer
// with an unusable body is therefore reported with its success status, such as "HTTP 200".
std::string Failure(const char* what, const engine::HttpResponse& response) {
    if (!response.answered()) return std::string(what) + ": " + response.error;
    return std::string(what) + ": HTTP " + std::to_string(response.status);
}

}  // namespace

FirebaseInstallation::FirebaseInstallation(engine::HttpClient& http, const RemoteConfigSettings& settings,
                                           std::filesystem::path stateFile, engine::BackgroundWorker* worker,
                                           Clock clock)
    : http_(http), settings_(settings), stateFile_(std::move(stateFile)), worker_(worker), clock_(std::move(clock)) {
    // Load compares the stored expiry with clock_, so it runs after all members are set.
    Load();
}

std::string FirebaseInstallation::NewFid() {
    std::random_device device;
    // 17 bytes are 136 bits: 22 characters of six bits, with four bits left over that are not
    // used.
    std::array<unsigned char, 17> bytes;
    for (auto& b : bytes) b = static_cast<unsigned char>(device());
    // Puts 0111 in the top four bits and keeps the random lower four. A byte 0xA5 becomes 0x75,
    // whose top six bits are 011101, or 29, the letter "d"; the first character can only be c, d,
    // e or f, which is what IsFid tests.
    bytes[0] = static_cast<unsigned char>(0x70 | (bytes[0] & 0x0F));
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string text;
    uint32_t bits = 0;
    int count = 0;
    for (unsigned char b : bytes) {
        bits = (bits << 8) | b;
        count += 8;
        // At most four bits are left from the byte before, so no more than twelve are pending.
        // Older bits remain higher up in `bits`, and the mask with 63 removes them.
        while (count >= 6) {
            count -= 6;
            text += kAlphabet[(bits >> count) & 63];
        }
    }
    return text.substr(0, 22);
}

std::string FirebaseInstallation::Endpoint() const {
    return settings_.installationsEndpoint + "/projects/" + settings_.projectId + "/installations";
}

// With a held token `ready` runs before this returns; otherwise it runs when the network's answer
// is delivered.
void FirebaseInstallation::GetCredentials(Ready ready) {
    if (fid_.empty() || refreshToken_.empty()) return Register(std::move(ready));
    // The hour's margin means a token given for seven days is used for six days and 23 hours. A
    // cleared expiry is the clock's epoch, which also leads to a refresh.
    if (authToken_.empty() || clock_() + kExpiryMargin >= authExpires_) return RefreshToken(std::move(ready));
    ready(Credentials{fid_, authToken_}, {});
}

void FirebaseInstallation::ForgetAuthToken() {
    // The id and refresh token stay, so the next call refreshes and does not register. Saving
    // keeps the refused token from coming back after a restart.
    authToken_.clear();
    authExpires_ = {};
    Save();
}

bool FirebaseInstallation::IsFid(std::string_view fid) {
    static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    // The length is tested first, so front() is not reached for an empty id.
    return fid.size() == 22 && std::string_view("cdef").find(fid.front()) != std::string_view::npos &&
           fid.find_first_not_of(kAlphabet) == std::string_view::npos;
}

// Changes the held token only when both the token and its lifetime are valid; on false the old
// state stands. The lifetime counts from the moment the answer is read, and saving is left to the
// caller.
bool FirebaseInstallation::ReadAuthToken(const json& token) {
    if (!token.is_object()) return false;
    std::string text = TextOf(token, "token");
    std::optional<std::chrono::seconds> lifetime = ExpiresIn(TextOf(token, "expiresIn"));
    if (!IsToken(text) || !lifetime) return false;
    authToken_ = std::move(text);
    authExpires_ = clock_() + *lifetime;
    return true;
}

void FirebaseInstallation::Register(Ready ready) {
    // Only a proposal: the service may answer with another id, and that one is then kept.
    const std::string fid = NewFid();
    engine::HttpRequest request;
    request.method = "POST";
    request.url = Endpoint();
    request.headers = Headers(settings_.apiKey);
    request.body =
        json{{"fid", fid}, {"authVersion", kAuthVersion}, {"appId", settings_.appId}, {"sdkVersion", kSdkVersion}}
            .dump();
    std::weak_ptr<char> alive = alive_;
    http_.Send(std::move(request), [this, alive, fid, ready = std::move(ready)](engine::HttpResponse response) {
        // The answer may arrive after this object is destroyed. The weak pointer tells so without
        // touching `this`, hence the test before any member is used; `ready` is then not called.
        if (alive.expired()) return;
        std::optional<json> body = response.ok() ? JsonBody(response) : std::nullopt;
        // A failed request leaves the state as it was, and the next GetCredentials tries again.
        if (!body) return ready(std::nullopt, Failure("installation registration", response));
        const std::string given = TextOf(*body, "fid");
        const std::string refreshToken = TextOf(*body, "refreshToken");
        if (!given.empty() && !IsFid(given)) {
            Forget();
            return ready(std::nullopt, "installation registration: the answer's fid is not an installation id");
        }
        if (!refreshToken.empty() && !IsToken(refreshToken)) {
            Forget();
            return ready(std::nullopt, "installation registration: the answer's refresh token is not a credential");
        }
        fid_ = given.empty() ? fid : given;
        refreshToken_ = refreshToken;
        auto token = body->find("authToken");
        // The id and refresh token are already in the members here, so a missing or invalid auth
        // token must undo them through Forget; half a registration is not kept.
        if (refreshToken_.empty() || token == body->end() || !ReadAuthToken(*token)) {
            Forget();
            return ready(std::nullopt, "installation registration: the answer lacks its tokens");
        }
        Save();
        ready(Credentials{fid_, authToken_}, {});
    });
}

void FirebaseInstallation::RefreshToken(Ready ready) {
    engine::HttpRequest request;
    request.method = "POST";
    request.url = Endpoint() + "/" + fid_ + "/authTokens:generate";
    request.headers = Headers(settings_.apiKey);
    request.headers.emplace_back("Authorization", std::string(kAuthVersion) + " " + refreshToken_);
    request.body = json{{"installation", {{"sdkVersion", kSdkVersion}, {"appId", settings_.appId}}}}.dump();
    std::weak_ptr<char> alive = alive_;
    http_.Send(std::move(request), [this, alive, ready = std::move(ready)](engine::HttpResponse response) mutable {
        if (alive.expired()) return;
        // The service no longer knows this installation: register a new one.
        if (response.answered() && (response.status == 401 || response.status == 404)) {
            Logger::w("Firebase installation: the service forgot this installation; registering again");
            // Clears the dead refresh token before the new request. Should that registration fail
            // too, the next call registers again and does not repeat a refresh that cannot
            // succeed.
            Forget();
            return Register(std::move(ready));
        }
        std::optional<json> body = response.ok() ? JsonBody(response) : std::nullopt;
        // Other failures, such as a timeout or a 500, keep the id and refresh token, so a later
        // call can refresh again.
        if (!body || !ReadAuthToken(*body)) return ready(std::nullopt, Failure("auth token refresh", response));
        Save();
        ready(Credentials{fid_, authToken_}, {});
    });
}

// Also saves the emptied state, so a restart does not load the old installation. Load takes that
// file as no registration.
void FirebaseInstallation::Forget() {
    fid_.clear();
    refreshToken_.clear();
    authToken_.clear();
    authExpires_ = {};
    Save();
}

void FirebaseInstallation::Load() {
    // Without a file the installation lives in memory only, and each run registers anew.
    if (stateFile_.empty()) return;
    std::optional<json> document = ServiceFiles::Read(stateFile_, 16 * 1024, 2, "Firebase installation");
    if (!document || !document->is_object()) return;
    const json& d = *document;
    fid_ = TextOf(d, "fid");
    refreshToken_ = TextOf(d, "refresh_token");
    authToken_ = TextOf(d, "auth_token");
    // This is what Forget leaves behind, so it is no fault and is not logged.
    if (fid_.empty() && refreshToken_.empty()) return;
    // A file changed by hand (or by a fault) must not put anything into a path or a header.
    if (!IsFid(fid_) || !IsToken(refreshToken_)) {
        Logger::e("Firebase installation: the stored installation is not of its form; registering again");
        fid_.clear();
        refreshToken_.clear();
        authToken_.clear();
        return;
    }
    // A bad auth token costs only a refresh; the id and refresh token are kept.
    if (!authToken_.empty() && !IsToken(authToken_)) authToken_.clear();
    authExpires_ = ServiceFiles::StoredTime(d, "auth_expires_ms", "Firebase installation");
    // A token said to live longer than any the service gives is not to be trusted.
    if (authExpires_ > clock_() + kLongestToken) authExpires_ = {};
}

void FirebaseInstallation::Save() {
    if (stateFile_.empty()) return;
    const int64_t expires = ServiceFiles::StoredMillis(authExpires_);
    std::string text =
        json{{"fid", fid_}, {"refresh_token", refreshToken_}, {"auth_token", authToken_}, {"auth_expires_ms", expires}}
            .dump();
    ServiceFiles::Write(worker_, stateFile_, std::move(text), "Firebase installation");
}

}  // namespace Quarn
