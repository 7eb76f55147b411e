// quarn-server: the score service. `quarn-server --config server.json [--now TIME]`; see
// docs/server.md.
#include <csignal>
#include <cstring>
#include <string>
#include <thread>

#include "Api.h"
#include "HttpServer.h"
#include "ServerClock.h"
#include "ServerConfig.h"
#include "ServerLog.h"
#include "WorkerPool.h"
#include "engine/resources/TextResources.h"
#include "game/supply/DailySpawnData.h"

using namespace Quarn;
using namespace Quarn::Server;

namespace {

constexpr const char* kUsage =
    "usage: quarn-server --config FILE [--now YYYY-MM-DDTHH:MM:SSZ]\n"
    "  --config FILE  the service's settings (server.json)\n"
    "  --now TIME     start the service's clock at TIME (UTC) instead of the system's\n";

}  // namespace

// Exit status 2 means a bad command line, configuration or daily data, 1 that the server could not
// listen, 0 a normal stop or --help.
int main(int argc, char** argv) {
    std::string configPath;
    std::optional<int64_t> now;
    // A flag that comes last without its value fails the i + 1 < argc test and ends up in the
    // unknown-argument branch.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--config" && i + 1 < argc) {
            configPath = argv[++i];
        } else if (arg == "--now" && i + 1 < argc) {
            now = ServerClock::ParseIso(argv[++i]);
            if (!now) {
                std::fprintf(stderr, "quarn-server: --now wants YYYY-MM-DDTHH:MM:SSZ\n%s", kUsage);
                return 2;
            }
        } else if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "quarn-server: unknown argument \"%s\"\n%s", arg.c_str(), kUsage);
            return 2;
        }
    }
    if (configPath.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    ServerConfig config;
    std::string error;
    if (!ServerConfig::Load(configPath, config, error)) {
        Log(LogLevel::Error, "configuration refused: " + error);
        return 2;
    }
    DailySpawnData daily;
    // An empty resources setting selects the default folder.
    const engine::TextResources resources(config.resources.empty() ? engine::TextResources::DefaultFolder()
                                                                   : config.resources);
    if (!DailySpawnData::Load(resources, daily, error)) {
        Log(LogLevel::Error, "the daily challenge cannot be loaded: " + error);
        return 2;
    }
    const ServerClock clock(now);
    if (now) Log(LogLevel::Warning, "the clock starts at " + ServerClock::IsoText(*now) + ", not the system's time");

    // The schema is brought up to date before the first request; a database still down is
    // waited for by the requests themselves (503 until it answers).
    try {
        // A temporary Store, used just for this check and gone after it; the pool's workers get
        // Stores of their own. A failure is only logged, and start-up goes on.
        Store(config.database).Ping();
        Log(LogLevel::Info, "database ready (schema version " + std::to_string(Store::kSchemaVersion) + ")");
    } catch (const std::exception&) {
        Log(LogLevel::Warning, "database unavailable; answering 503 until it is back");
    }
    // The Api is handed config, daily and clock, and the server the Api and the pool, so the order
    // of these locals matters: they are destroyed in reverse, users before what they use.
    Api api(config, daily, clock);
    WorkerPool pool(config.workers, config.queue, config.database);
    HttpServer server(config, api, pool);
    if (!server.Listen()) return 1;
    // The default action of SIGPIPE ends the process. Ignored, a write to a connection that the
    // client has closed fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    server.Run();
    // Joins the workers while the server and the Api still exist, so a job that is still running
    // does not outlive them.
    pool.Stop();
    Log(LogLevel::Info, "stopped");
    return 0;
}
