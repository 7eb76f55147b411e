/*
 * Joins the daily challenge's screens to the match by handing them functions that they call when
 * they need data. The overview, the Play action and the share data are looked up through the game
 * manager on each call, so wiring can be done before a match exists. Apart from that, a
 * short-lived object can watch for the match to come into play and open the daily screen by
 * itself.
 */
#include "game/scene/DailyScreens.h"

#include "engine/scene/Scene.h"
#include "game/foundation/BaseBehaviour.h"
#include "game/match/DailyMode.h"
#include "game/match/DailyStore.h"
#include "game/match/GameManager.h"
#include "game/rules/ReplayLink.h"
#include "game/screens/GUIDaily.h"
#include "game/screens/GUIGameOver.h"
#include "game/screens/GUIMenu.h"
#include "game/screens/MatchShare.h"

namespace Quarn {

namespace {

GUIDaily::Overview OverviewNow() {
    GUIDaily::Overview overview;
    if (!GameManager::s_InstanceExists()) return overview;
    const CalendarDay today = GameManager::Instance()->daily().Today();
    overview.today = today;
    // Results are filed by day of the month, so other months must be left out: a score of 3 May
    // would otherwise show on 3 June. Dates that do not parse are skipped.
    for (const auto& [date, score] : DailyStore::Results())
        if (auto day = DailyChallenge::ParseDate(date); day && day->year == today.year && day->month == today.month)
            overview.results[day->day] = score;
    overview.streak = DailyStore::Streak(today);
    overview.bestStreak = DailyStore::BestStreak();
    return overview;
}

// The daily the match in play is, for its game-over screen and share card.
std::optional<DailyShare> DailyInPlay() {
    if (!GameManager::s_InstanceExists()) return std::nullopt;
    const DailyMode* mode = GameManager::Instance()->dailyMode();
    // Empty unless the match in play has a day, which is how the callers tell a daily from an
    // ordinary match.
    if (!mode || !mode->day()) return std::nullopt;
    DailyShare share;
    share.date = DailyChallenge::DateText(*mode->day());
    share.streak = DailyStore::Streak(mode->Today());
    share.practice = mode->practice();
    share.fragment = ReplayLink::Pack(mode->replay());
    return share;
}

// Waits for the match to come into play, then opens the daily screen once and goes.
class DailyScreenOpener : public BaseBehaviour {
public:
    void Update() override {
        if (!GameManager::s_InstanceExists()) return;
        GameManager* gm = GameManager::Instance();
        // Tried again each frame until the match is playing with no block being placed and no
        // tutorial running.
        if (gm->pState() != GameState::Playing || gm->placingBlock() || gm->currentTutorialData()) return;
        if (GUIDaily* daily = scene().FindObjectOfType<GUIDaily>()) daily->Show();
        // Goes even when no daily screen was found, so there is one attempt only.
        scene().Destroy(&sceneObject());
    }
};

}  // namespace

void OpenDailyScreenOnceInPlay(engine::Scene& scene) {
    scene.CreateObject("Daily Screen Opener")->AddComponent<DailyScreenOpener>();
}

void WireDailyScreens(engine::Scene& scene, GUIMenu& menu, GUIGameOver& gameOver) {
    GUIDaily* daily = GUIDaily::Create(scene);
    daily->Configure();
    daily->m_Overview = OverviewNow;
    daily->m_Play = [](CalendarDay day) {
        if (GameManager::s_InstanceExists()) GameManager::Instance()->PlayDaily(day);
    };
    // The screen is captured as a bare pointer and must live as long as the menu can call this.
    menu.m_OnCalendar = [daily] { daily->Show(); };
    // The share card must already be set on the game-over screen, or this hook is left out.
    if (gameOver.m_Share) gameOver.m_Share->m_DailyOf = DailyInPlay;
}

}  // namespace Quarn
