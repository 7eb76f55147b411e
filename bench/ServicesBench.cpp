// What reporting an analytics event costs the main thread: the event log only stamps the time
// and hands the record to its worker; with an upload stream set, the uploader also queues it.
// Through the facade, the event's log line also goes to the crash log, whose writer is a
// background worker as in the app. No disk or network work happens on the calling thread (the
// engine log's echo to stderr is off, as a benchmark's output must stay readable). Each run
// writes a bounded number of events (to a scratch folder) so the workers' backlog stays small.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/desktop/CurlHttpClient.h"
#include "engine/io/BackgroundWorker.h"
#include "engine/prefs/CrashLog.h"
#include "game/foundation/Logger.h"
#include "game/services/AnalyticsHelper.h"
#include "game/services/ConnectedServices.h"

namespace {

struct ScratchServices {
    explicit ScratchServices(bool upload) {
        dir = std::filesystem::temp_directory_path() / ("quarn-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::Log::SetEcho(false);
        Quarn::ConnectedServices::Setup setup;
        setup.dataDir = dir;
        setup.installId = "bench";
        if (upload) {
            setup.settings.analyticsUpload = {"http://127.0.0.1:9/mp/collect", "G-BENCH", "secret"};
            setup.http = std::make_unique<engine::CurlHttpClient>();
        }
        services = std::make_unique<Quarn::ConnectedServices>(std::move(setup));
    }
    ~ScratchServices() {
        services.reset();  // the worker writes its backlog first
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        engine::Log::SetEcho(true);
    }
    std::filesystem::path dir;
    std::unique_ptr<Quarn::ConnectedServices> services;
};

void SendEvents(benchmark::State& state, bool upload) {
    ScratchServices scratch(upload);
    const Quarn::AnalyticsParameters parameters{{"level", std::string("7")}, {"match_time", std::string("83.25")}};
    for (auto _ : state) scratch.services->SendAnalyticsEvent("end_game", &parameters);
    state.SetItemsProcessed(state.iterations());
}

void BM_AnalyticsEventIntoTheLog(benchmark::State& state) { SendEvents(state, false); }
void BM_AnalyticsEventIntoTheLogAndTheUpload(benchmark::State& state) { SendEvents(state, true); }

void BM_AnalyticsHelperLogEventWithItsLogLine(benchmark::State& state) {
    ScratchServices scratch(true);
    engine::BackgroundWorker crashWriter;
    engine::CrashLog crashLog(scratch.dir / "crash", engine::CrashLog::kDefaultMaxBytes, &crashWriter);
    Quarn::Logger::SetCrashLog(&crashLog);
    auto previous = Quarn::InstallServices(std::move(scratch.services));
    Vantor::Analytics::AnalyticsHelper::firebaseReadyToUse = true;
    const Quarn::AnalyticsParameters parameters{{"level", std::string("7")}, {"match_time", std::string("83.25")}};
    for (auto _ : state) Vantor::Analytics::AnalyticsHelper::LogEvent("end_game", parameters);
    state.SetItemsProcessed(state.iterations());
    Vantor::Analytics::AnalyticsHelper::Reset();
    Quarn::InstallServices(std::move(previous));  // the services end here, writing their backlog
    Quarn::Logger::SetCrashLog(nullptr);
}

BENCHMARK(BM_AnalyticsEventIntoTheLog)->Iterations(100000)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_AnalyticsEventIntoTheLogAndTheUpload)->Iterations(100000)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_AnalyticsHelperLogEventWithItsLogLine)->Iterations(100000)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
