#include "game/scene/DailyScreens.h"

#include <ctime>

#include "game/foundation/Logger.h"
#include "game/match/MatchShare.h"
#include "game/screens/GUIDaily.h"
#include "game/screens/GUIGameOver.h"
#include "game/screens/GUIMenu.h"

namespace Quarn {

void WireDailyScreens(engine::Scene& scene, GUIMenu& menu, GUIGameOver& gameOver) {
    GUIDaily* daily = GUIDaily::Create(scene);
    daily->Configure();
    daily->m_Overview = [] {
        GUIDaily::Overview overview;
        overview.today = DailyChallenge::DayOfUnixTime(int64_t(std::time(nullptr)));
        return overview;
    };
    daily->m_Play = [](CalendarDay day) { Logger::d("Daily challenge chosen: " + DailyChallenge::IdFor(day)); };
    menu.m_OnCalendar = [daily] { daily->Show(); };
    (void)gameOver;
}

}  // namespace Quarn
