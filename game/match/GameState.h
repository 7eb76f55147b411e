// The match's state enumerations, shared by the game manager and everything that reads it:
// the match state and whether a state's long routine has been started. The screen type (why
// the app may lose focus next) sits in game/foundation/ so the ad layer can read it.
#pragma once

#include "game/foundation/ScreenType.h"

namespace Quarn {

enum class GameState { StartUp = 0, Playing = 1, Replaying = 2, Lose = 3 };

enum class TaskState { Idle = 0, Running = 1 };

// The state's name as the automation interface reports it.
inline const char* GameStateName(GameState state) {
    switch (state) {
        case GameState::StartUp:
            return "StartUp";
        case GameState::Playing:
            return "Playing";
        case GameState::Replaying:
            return "Replaying";
        case GameState::Lose:
            return "Lose";
    }
    return "StartUp";
}

}  // namespace Quarn
