#include "game/scene/Scenes.h"

#include <memory>
#include <utility>

#include "engine/scene/Scene.h"
#include "game/match/ReplayPlayback.h"
#include "game/scene/DailyScreens.h"
#include "game/scene/GamePlayScene.h"
#include "game/scene/PlaceholderScene.h"
#include "game/scene/Preload.h"
#include "game/screens/GUITodayOffer.h"
#include "game/services/PlatformServices.h"

namespace Quarn {

void StartGame(engine::Scene& scene, const SceneOptions& options) {
    // The services hear of focus too: what waits to go is sent before the app may be ended.
    scene.AddFocusListener([](bool hasFocus) { Services().ApplicationFocus(hasFocus); });
    scene.RegisterScene("Placeholder", BuildPlaceholderScene);
    const bool debug = options.debug, canQuit = options.canQuit;
    const std::optional<CalendarDay> today = options.date;
    // A replay is watched once: a later load of the scene plays on as usual.
    auto replay = std::make_shared<std::optional<ReplayDocument>>(options.replay);
    auto openDaily = std::make_shared<bool>(options.openDaily);
    auto leaving = std::make_shared<bool>(false);
    std::function<void()> leaveWatching = options.leaveWatching;
    scene.RegisterScene(kGamePlaySceneName, [=](engine::Scene& s) {
        // The watched scene is gone by now (its last writes went to the watching store): the
        // player's own store is back before anything of the new one reads it.
        if (std::exchange(*leaving, false)) {
            leaveWatching();
            *openDaily = true;
        }
        BuildGamePlayScene(s, debug, canQuit, today);
        if (std::exchange(*openDaily, false)) OpenDailyScreenOnceInPlay(s);
        if (!*replay) return;
        ReplayPlayback* playback = ReplayPlayback::Create(s, *std::exchange(*replay, std::nullopt));
        if (!playback || !leaveWatching) return;
        GUITodayOffer* offer = GUITodayOffer::Create(s);
        offer->m_Play = [&s, leaving] {
            *leaving = true;
            s.LoadScene(kGamePlaySceneName);
        };
        playback->m_OnEnded = [offer] { offer->Show(); };
    });
    scene.RegisterScene(kPreloadSceneName, [](engine::Scene& s) { BuildPreloadScene(s); });
    scene.LoadScene(kPreloadSceneName);
}

}  // namespace Quarn
