// RemoteConfigure's fetching side: one fetch per launch from the remote configuration service,
// the log of how it went, and the copy of the remote values into the preference store.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/UtcTime.h"
#include "game/foundation/Consts.h"
#include "game/foundation/JsonDocument.h"
#include "game/foundation/Logger.h"
#include "game/foundation/PrefsUtils.h"
#include "game/services/RemoteConfigure.h"

namespace Quarn {

namespace {

// How a remote value is read and stored.
enum class Stored {
    Integer,       // a number, truncated toward zero
    Bool,          // a boolean
    Text,          // a text
    IntegerIsOne,  // a number, stored as the bool "its truncation is 1"
};

struct RemoteRow {
    const char* remoteKey;
    const char* prefsKey;
    Stored stored;
    // An integer's range: what its reader can use. Outside it the document is broken.
    int32_t least = 0;
    int32_t most = 0;
};

constexpr RemoteRow kRemoteRows[] = {
    // Road maps are numbered from 0, a handful of them.
    {"difficulty", Consts::PREFS_DIFFICULTY, Stored::Integer, 0, 1000},
    // Seconds between full-screen ads: 0 (no pause) to a day; below 0 would mean no pacing.
    {"ads_interval", Consts::PREFS_INTERSTITIAL_INTERVAL, Stored::Integer, 0, 86400},
    {"enable_banner", Consts::PREFS_ENABLE_BANNER_ADS, Stored::Bool},
    {"resume_ads", Consts::PREFS_ENABLE_RESUME_ADS, Stored::Bool},
    {"show_open_ads_resume", Consts::PREFS_ENABLE_RESUME_ADS_WITH_AOA, Stored::Bool},
    {"show_open_ads", Consts::PREFS_ENABLE_APP_OPEN_AD, Stored::Bool},
    {"show_open_ads_first_open", Consts::PREFS_ENABLE_APP_OPEN_AD_FIRST_OPEN, Stored::Bool},
    {"enable_continue_popup", Consts::PREFS_ENABLE_CONTINUE_POPUP, Stored::Bool},
    {"rating_popup", Consts::PREFS_ENABLE_RATING_POPUP, Stored::Bool},
    {"enable_highscore_screen", Consts::PREFS_ENABLE_HIGHSCORE_SCREEN, Stored::Bool},
    {"enable_sound_select_block", Consts::PREFS_ENABLE_SOUND_SELECT_BLOCK, Stored::Bool},
    {"block_groups", Consts::PREFS_SPAWN_BLOCK_GROUPS, Stored::Text},
    {"block_spawn_roadmap", Consts::PREFS_SPAWN_ROADMAP, Stored::Text},
    {"fit_with_suggestion", Consts::PREFS_FIT_WITH_SUGGESTION, Stored::IntegerIsOne},
    // Lines one placement clears: at most every row and column of the 10 by 10 board.
    {"breaking_lines_suggest_condition", Consts::PREFS_LINES_CONDITION_SUGGESTION, Stored::Integer, 0, 20},
    {"fit_block_ids", Consts::PREFS_BLOCK_FOR_FIT_STRING, Stored::Text},
    {"unique_block_one_spawn", Consts::PREFS_NOT_MORE_BLOCK_IN_ONE_SPAWN, Stored::Text},
    // 0 the woody style, any other the explode style: a small style number.
    {"break_block_style", Consts::PREFS_BREAK_BLOCK_STYLE, Stored::Integer, 0, 255},
};

// The longest remote text the preference store takes: the shipped documents are a few KiB,
// and the four text keys together must leave the save its room in a store of bounded size.
constexpr size_t kMaxStoredTextBytes = 64 * 1024;

void StoreRow(const RemoteRow& row, const RemoteConfigValue& value) {
    switch (row.stored) {
        case Stored::Integer:
            if (std::optional<int32_t> number = JsonDocument::ToInt32(nlohmann::json(value.DoubleValue()));
                number && *number >= row.least && *number <= row.most) {
                PrefsUtils::SetInt(row.prefsKey, *number);
            } else {
                // Out of range is a broken document, not a setting: what is stored stays.
                Logger::e({"Remote value out of range, kept the stored one:", row.remoteKey,
                           value.StringValue().substr(0, 64)});
            }
            return;
        case Stored::Bool:
            PrefsUtils::SetBool(row.prefsKey, value.BooleanValue());
            return;
        case Stored::Text:
            if (const std::string& text = value.StringValue(); text.size() <= kMaxStoredTextBytes) {
                PrefsUtils::SetString(row.prefsKey, text);
            } else {
                Logger::e({"Remote value longer than", std::to_string(kMaxStoredTextBytes),
                           "bytes, kept the stored one:", row.remoteKey, std::to_string(text.size()), "bytes"});
            }
            return;
        case Stored::IntegerIsOne:
            PrefsUtils::SetBool(row.prefsKey, std::trunc(value.DoubleValue()) == 1.0);
            return;
    }
}

}  // namespace

void RemoteConfigure::FetchData() {
    Logger::d("Remote is fetching data...");
    // Cleared before asking, because a source may answer inside the call, as NoRemoteConfigSource
    // does; clearing afterwards could wipe out the true that FetchComplete sets.
    m_HasFetched = false;
    Services().RemoteConfig().FetchAsync(std::chrono::seconds(0),
                                         m_Guard.Wrap([this](FetchTaskState fetchTask) { FetchComplete(fetchTask); }));
}

void RemoteConfigure::FetchComplete(FetchTaskState fetchTask) {
    switch (fetchTask) {
        case FetchTaskState::Canceled:
            Logger::d("Fetch canceled.");
            break;
        case FetchTaskState::Faulted:
            Logger::d("Fetch encountered an error.");
            break;
        case FetchTaskState::Completed:
            Logger::d("Fetch completed successfully!");
            break;
    }
    RemoteConfigService& remote = Services().RemoteConfig();
    const ConfigInfo& info = remote.Info();
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Pending:
            Logger::d("Latest Fetch call still pending.");
            break;
        case LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
                Logger::d("Fetch throttled until " + engine::UtcTimeText(info.throttledEndTime));
            else if (info.lastFetchFailureReason == FetchFailureReason::Error)
                Logger::d("Fetch failed for unknown reason");
            break;
        case LastFetchStatus::Success:
            remote.ActivateAsync();
            Logger::d("Remote data loaded and ready (last fetch time " + engine::UtcTimeText(info.fetchTime) + ").");
            break;
    }
    if (info.lastFetchStatus == LastFetchStatus::Success) SaveRemoteData();
    m_HasFetched = true;
}

void RemoteConfigure::SaveRemoteData() {
    Logger::d("Saving remote data!");
    const RemoteConfigService& remote = Services().RemoteConfig();
    for (const RemoteRow& row : kRemoteRows) {
        const RemoteConfigValue value = remote.GetValue(row.remoteKey);
        StoreRow(row, value);
        if (std::string_view(row.remoteKey) == "show_open_ads_first_open")
            Logger::d(std::string("Remote Config - enableAppOpenAdFirstOpen: ") +
                      (value.BooleanValue() ? "True" : "False"));
    }
}

}  // namespace Quarn
