// Consts holds the names of every preference key of the game, one constant each, named PREFS_
// followed by the key in upper case. Only names live here; each key's type and default are
// decided by its reader. A plain const char* so a name passes straight to PrefsUtils.
#pragma once

namespace Quarn {

struct Consts {
    // A match in progress, saved when the app loses focus.
    static constexpr const char* PREFS_BOARD_SAVED_DATA = "prefs_board_saved_data";
    static constexpr const char* PREFS_BLOCK_SAVED_DATA = "prefs_block_saved_data";

    // Player progress and settings.
    static constexpr const char* PREFS_SHOWN_TUTORIAL = "prefs_shown_tutorial";
    static constexpr const char* PREFS_LAST_SCORE = "prefs_last_score";
    static constexpr const char* PREFS_HIGH_SCORE = "prefs_high_score";
    static constexpr const char* PREFS_SOUND_SWITCH = "prefs_sound_switch";
    static constexpr const char* PREFS_MUSIC_SWITCH = "prefs_music_switch";
    // The settings popup's switches: absent until the player sets them, so each reader's
    // default (the device's haptics, the browser's reduced-motion wish) holds until then.
    static constexpr const char* PREFS_HAPTICS_SWITCH = "prefs_haptics_switch";
    static constexpr const char* PREFS_PATTERNS_SWITCH = "prefs_patterns_switch";
    static constexpr const char* PREFS_REDUCED_MOTION = "prefs_reduced_motion";
    // A language tag from Translate.h's list ("de", "pt-BR"); absent or empty: the system's.
    static constexpr const char* PREFS_LANGUAGE = "prefs_language";
    static constexpr const char* PREFS_ASKED_RATING = "prefs_asked_rating";
    static constexpr const char* PREFS_PLAYED_MATCH_COUNT = "prefs_played_match_count";
    static constexpr const char* PREFS_OPENED_GAME_TIME = "prefs_opened_game_time";
    static constexpr const char* PREFS_CURRENT_MATCH_TIME_PLAY = "prefs_current_match_time_play";
    static constexpr const char* PREFS_ALREADY_END_GAME_WITHOUT_CONTINUE = "prefs_already_end_game_without_continue";

    // Remote configuration, stored when a fetch succeeds.
    static constexpr const char* PREFS_DIFFICULTY = "prefs_difficulty";
    static constexpr const char* PREFS_INTERSTITIAL_INTERVAL = "prefs_interstitial_interval";
    static constexpr const char* PREFS_ENABLE_BANNER_ADS = "prefs_enable_banner_ads";
    static constexpr const char* PREFS_ENABLE_RESUME_ADS = "prefs_enable_resume_ads";
    static constexpr const char* PREFS_ENABLE_RESUME_ADS_WITH_AOA = "prefs_enable_resume_ads_with_aoa";
    static constexpr const char* PREFS_ENABLE_APP_OPEN_AD = "prefs_enable_app_open_ad";
    static constexpr const char* PREFS_ENABLE_APP_OPEN_AD_FIRST_OPEN = "prefs_enable_app_open_ad_first_open";
    static constexpr const char* PREFS_ENABLE_CONTINUE_POPUP = "prefs_enable_continue_popup";
    static constexpr const char* PREFS_ENABLE_RATING_POPUP = "prefs_enable_rating_popup";
    static constexpr const char* PREFS_ENABLE_HIGHSCORE_SCREEN = "prefs_enable_highscore_screen";
    static constexpr const char* PREFS_ENABLE_SOUND_SELECT_BLOCK = "prefs_enable_sound_select_block";
    static constexpr const char* PREFS_BREAK_BLOCK_STYLE = "prefs_break_block_style";
    static constexpr const char* PREFS_FIT_WITH_SUGGESTION = "prefs_fit_with_suggestion";
    static constexpr const char* PREFS_LINES_CONDITION_SUGGESTION = "prefs_lines_condition_suggestion";
    static constexpr const char* PREFS_BLOCK_FOR_FIT_STRING = "prefs_block_for_fit_string";
    static constexpr const char* PREFS_NOT_MORE_BLOCK_IN_ONE_SPAWN = "prefs_not_more_block_in_one_spawn";
    static constexpr const char* PREFS_SPAWN_BLOCK_GROUPS = "prefs_spawn_block_groups";
    static constexpr const char* PREFS_SPAWN_ROADMAP = "prefs_spawn_roadmap";

    // Boosters and the star chest.
    static constexpr const char* PREFS_ROTATE_COUNT = "prefs_rotate_count";
    static constexpr const char* PREFS_SWITCH_COUNT = "prefs_switch_count";
    static constexpr const char* PREFS_BOMB_COUNT = "prefs_bomb_count";
    static constexpr const char* PREFS_CHEST_COLLECTED_STARS = "prefs_chest_collected_stars";
    static constexpr const char* PREFS_CHEST_REWARD_BOOSTER_TYPE = "prefs_chest_reward_booster_type";

    // Advertising bookkeeping.
    static constexpr const char* PREFS_DISPLAYED_INTERSTITIAL_COUNT = "prefs_displayed_interstitial_count";
    static constexpr const char* PREFS_LAST_WATCHED_VIDEO_DATE = "prefs_last_watched_video_date";
    // A prefix: the stored key is this, "_" and the ad network's suffix.
    static constexpr const char* PREFS_WATCHED_VIDEO_TODAY = "prefs_watched_video_today";
    // The player's answer on the consent screen: 1 ads may be personalised, 0 not; absent
    // until asked (the screen then shows on the next launch with an ad network).
    static constexpr const char* PREFS_ADS_CONSENT = "prefs_ads_consent";
};

}  // namespace Quarn
