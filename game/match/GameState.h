// The match's state enumerations, shared by the game manager and everything that reads it:
// the match state, whether a state's long routine has been started, and why the app may lose
// focus next (read by the ad manager when focus comes back).
#pragma once

namespace Quarn {

enum class GameState { StartUp = 0, Playing = 1, Replaying = 2, Lose = 3 };

enum class TaskState { Idle = 0, Running = 1 };

enum class ScreenType { NORMAL = 0, SHOWING_ADS = 1, CLICKED_ADS = 2, RATING = 3, POLICY = 4, LEADERBOARD = 5 };

// The state's name as the automation interface reports it.
inline const char* GameStateName(GameState state) {
    switch (state) {
        case GameState::StartUp: return "StartUp";
        case GameState::Playing: return "Playing";
        case GameState::Replaying: return "Replaying";
        case GameState::Lose: return "Lose";
    }
    return "StartUp";
}

}  // namespace Quarn
