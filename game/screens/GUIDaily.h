// GUIDaily is the daily challenge's screen, opened by the header's calendar button: the month
// with its finished days marked (a gold face and the day's score), today ringed, today's result
// or a Play button, the current and best streak, and the earlier days of the month, which play
// as practice. Days still to come are shown but cannot be tapped.
//
// It reads what it shows through m_Overview each time it opens and starts a day through
// m_Play; the scene builder wires both to the daily side. A popup (BasePopup); the scene owns
// it, the header's button borrows it.
#pragma once

#include <array>
#include <functional>
#include <map>

#include "game/rules/DailyChallenge.h"
#include "game/ui/BasePopup.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace Quarn {

class GUIDaily : public BasePopup {
public:
    static constexpr int kSortingOrder = 60;
    static constexpr int kCells = 42;  // six weeks of seven days

    // What the screen shows.
    struct Overview {
        CalendarDay today;
        std::map<int, int> results;  // day of today's month -> that day's result
        int streak = 0, bestStreak = 0;
    };
    std::function<Overview()> m_Overview;
    // Plays a day: today's challenge, or an earlier day of the month as practice.
    std::function<void(CalendarDay)> m_Play;

    // One square of the month: its picture, its number and score, and its button.
    struct DayCell {
        engine::SceneObject* object = nullptr;
        engine::Image* face = nullptr;
        engine::Image* ring = nullptr;
        engine::Text* number = nullptr;
        engine::Text* score = nullptr;
        int day = 0;  // 0: no day of the month here
    };
    std::array<DayCell, kCells> m_Cells{};
    engine::Text* m_MonthText = nullptr;
    engine::Text* m_TodayText = nullptr;
    engine::Text* m_StreakText = nullptr;
    engine::Text* m_BestStreakText = nullptr;
    engine::SceneObject* m_PlayButton = nullptr;
    engine::Node* m_Grid = nullptr;  // where the month's squares go while the screen is up

    // Reads the overview, lays out the month and opens.
    void Show(Callback onCompleted) override;
    using BasePopup::Show;
    // Puts the squares away with the rest of the screen.
    void OnHided() override;
    void PressedDay(int cell);
    void PressedPlay();
    void PressedClose();

    const Overview& overview() const { return m_Shown; }
    // Whether `day` of the shown month can be played now (today, or earlier this month).
    bool Playable(int day) const { return day >= 1 && day <= m_Shown.today.day; }

    static GUIDaily* Create(engine::Scene& scene);

protected:
    void ReleaseMembers() override;

private:
    void BuildCells();
    void Refresh();
    void Play(int day);
    Overview m_Shown;
};

// "JANUARY 2027".
std::string MonthTitle(CalendarDay day);
// Monday-first column (0 ... 6) of the month's first day.
int FirstColumnOfMonth(CalendarDay day);

}  // namespace Quarn
