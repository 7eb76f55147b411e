/*
 * Lays the current month out as a grid of tappable squares and starts the day that is picked. Show
 * copies one answer of m_Overview into m_Shown, and the labels, the squares and the check on each
 * press all read that copy until the next Show. BuildCells has to run before Refresh, which skips
 * squares without an object. A press passes through PressedDay or PressedPlay to Play, which tests
 * the day and leaves the start to the callback it gives Hide. OnHided destroys the squares, so the
 * next opening builds them again.
 */
#include "game/screens/GUIDaily.h"
#include "game/foundation/Translate.h"

#include <string>

#include "engine/render/Text.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/sound/SoundManager.h"
#include "game/ui/CanvasResize.h"
#include "game/ui/UiFactory.h"

namespace Quarn {

namespace {

using ArtPalette::kInk;
using ArtPalette::kPanelPale;

constexpr engine::Vec2 kPanelSize{960, 1640};
// The pitch of the grid, not the size of a square: BuildCells makes each square 10 smaller both
// ways, 108 by 102, which leaves the gaps. The sixth row sits at 350 - 5 x 112 = -210, just above
// the hint at -290, so a taller pitch needs the lines below moved too.
constexpr float kCellWidth = 118, kCellHeight = 112;
// Heights on the panel (its centre is 0, its top 820).
constexpr float kMonthY = 520, kWeekdayY = 440, kFirstRowY = 350, kHintY = -290, kTodayY = -370, kPlayY = -480,
                kStreakCaptionY = -590, kStreakValueY = -650, kCloseY = -765;
// TRANSLATORS: month names over the daily calendar, in capitals where the language has them.
constexpr const char* kMonths[] = {TrNoop("JANUARY"),   TrNoop("FEBRUARY"), TrNoop("MARCH"),    TrNoop("APRIL"),
                                   TrNoop("MAY"),       TrNoop("JUNE"),     TrNoop("JULY"),     TrNoop("AUGUST"),
                                   TrNoop("SEPTEMBER"), TrNoop("OCTOBER"),  TrNoop("NOVEMBER"), TrNoop("DECEMBER")};

// The two factory calls read their colour differently: the outlined one takes the outline's, so
// the fill is set afterwards. The text starts empty and the caller fills it.
engine::Text* MakeLabel(engine::Scene& scene, engine::Node& parent, const char* name, engine::Vec2 at,
                        engine::Vec2 size, float fontSize, engine::Color color, bool outlined) {
    engine::RectTransform* rect = UiFactory::MakeElement(scene, parent, name, {0.5f, 0.5f}, at, size);
    engine::Text* text = outlined ? UiFactory::AddOutlinedLabel(*rect, "", fontSize, kInk)
                                  : UiFactory::AddLabel(*rect, "", fontSize, color);
    if (outlined) text->SetColor(color);
    text->SetShrinkToFit(true);
    return text;
}

}  // namespace

std::string MonthTitle(CalendarDay day) {
    // A month outside 1 to 12 is titled as January, which keeps the index within the twelve names.
    const int m = day.month >= 1 && day.month <= 12 ? day.month : 1;
    // TRANSLATORS: the daily calendar's title, e.g. "JANUARY 2027".
    return Format(Tr("{month} {year}"), {{"month", Tr(kMonths[m - 1])}, {"year", std::to_string(day.year)}});
}

// With day 0 on a Thursday, 1 January 2027 is day 20819, and (20819 + 3) % 7 = 4, a Friday. The
// second + 7 and % 7 are for days before 1970, where C++ leaves a negative remainder: day -5 gives
// -2, then 5, a Saturday.
int FirstColumnOfMonth(CalendarDay day) {
    const int64_t first = DailyChallenge::DayNumber({day.year, day.month, 1});
    // 1970-01-01 was a Thursday: column 3 of a Monday-first week.
    return int(((first + 3) % 7 + 7) % 7);
}

void GUIDaily::Show(Callback onCompleted) {
    // Without a wired m_Overview the screen opens on a default Overview, with no results and both
    // streaks at 0.
    m_Shown = m_Overview ? m_Overview() : Overview{};
    BuildCells();
    Refresh();
    BasePopup::Show(std::move(onCompleted));
}

void GUIDaily::Refresh() {
    const CalendarDay today = m_Shown.today;
    const int first = FirstColumnOfMonth(today);
    const int length = DailyChallenge::DaysInMonth(today.year, today.month);
    for (int i = 0; i < kCells; ++i) {
        DayCell& cell = m_Cells[size_t(i)];
        if (!cell.object) continue;
        // With the first of the month in column 4, square 3 gives 0 and stays blank, square 4
        // gives day 1 and square 34 gives day 31. Even a 31-day month starting in column 6 ends at
        // square 36, so 42 squares are enough.
        const int day = i - first + 1;
        cell.day = day >= 1 && day <= length ? day : 0;
        // Named by the day it shows, so a script taps a date, not a square.
        cell.object->SetName(cell.day ? "DailyDay" + std::to_string(cell.day) : "DailyBlank" + std::to_string(i + 1));
        cell.object->SetActive(cell.day != 0);
        if (!cell.day) continue;
        const auto result = m_Shown.results.find(cell.day);
        const bool finished = result != m_Shown.results.end();
        // Finished and playable are separate questions: a finished day is still playable, and in
        // the colours below finished wins.
        const bool playable = Playable(cell.day);
        if (cell.number) {
            cell.number->SetText(std::to_string(cell.day));
            cell.number->SetColor(finished ? ArtPalette::kWhite : playable ? ArtPalette::kIceWhite : kPanelPale);
        }
        // An unfinished day gets an empty text, so no score from an earlier Refresh stays behind.
        if (cell.score) cell.score->SetText(finished ? std::to_string(result->second) : std::string());
        if (cell.face) {
            const engine::Color tone = finished   ? ArtPalette::kGold
                                       : playable ? ArtPalette::kBoardTop
                                                  : ArtPalette::kHollow;
            cell.face->SetColor(tone.WithAlpha(playable || finished ? 1.0f : 0.55f));
        }
        // The ring is hidden through its alpha; its object stays active on every day of the month.
        if (cell.ring) cell.ring->SetAlpha(cell.day == today.day ? 1.0f : 0.0f);
        if (auto* button = cell.object->GetComponent<engine::Button>()) button->SetInteractable(playable);
    }
    if (m_MonthText) m_MonthText->SetText(MonthTitle(today));
    const auto todays = m_Shown.results.find(today.day);
    const bool done = todays != m_Shown.results.end();
    if (m_TodayText)
        // TRANSLATORS: under the calendar once today's daily is played; {score} is its score.
        m_TodayText->SetText(done ? Format(Tr("TODAY {score}"), {{"score", std::to_string(todays->second)}})
                                  : Tr("TODAY'S CHALLENGE"));
    // Once today has a result its score takes the button's place; an opening that finds none
    // brings the button back.
    if (m_PlayButton) m_PlayButton->SetActive(!done);
    if (m_StreakText) m_StreakText->SetText(std::to_string(m_Shown.streak));
    if (m_BestStreakText) m_BestStreakText->SetText(std::to_string(m_Shown.bestStreak));
}

// The month's squares exist only while the screen is up, so a closed screen lists two buttons
// among the tap targets, not forty-four.
void GUIDaily::BuildCells() {
    // The first square stands for the whole set: while it exists the grid is up, and a second Show
    // only refreshes it. Without this test a second set would be laid over the first, and the
    // pointers to the first would be lost.
    if (m_Cells[0].object || !m_Grid) return;
    const ArtBook& art = ArtBook::Shared();
    // Column 3 is the middle of the week and lands on x = 0, so the columns run from -354 to 354.
    const float left = -3 * kCellWidth;
    for (int i = 0; i < kCells; ++i) {
        const int row = i / 7, col = i % 7;
        const engine::Vec2 at{left + float(col) * kCellWidth, kFirstRowY - float(row) * kCellHeight};
        const std::string name = "DailyBlank" + std::to_string(i + 1);
        engine::RectTransform* rect =
            UiFactory::MakeElement(scene(), *m_Grid, name, {0.5f, 0.5f}, at, {kCellWidth - 10, kCellHeight - 10});
        DayCell& cell = m_Cells[size_t(i)];
        cell.object = &rect->sceneObject();
        cell.face = UiFactory::AddImage(*rect, art.RoundedPanel());
        // The listener keeps the square's index, not a day, because Refresh decides later which
        // day the square stands for.
        rect->sceneObject().AddComponent<engine::Button>()->AddListener([this, i] { PressedDay(i); });
        engine::RectTransform* ring = UiFactory::MakeStretched(scene(), rect->node(), "Today", -6);
        cell.ring = UiFactory::AddImage(*ring, art.HighlightFrame(), ArtPalette::kWhite);
        // The ring lies over the square and would otherwise take the touch meant for the button.
        cell.ring->SetRaycastTarget(false);
        cell.number = MakeLabel(scene(), rect->node(), "Number", {0, 14}, {100, 60}, 46, ArtPalette::kWhite, true);
        cell.score = MakeLabel(scene(), rect->node(), "Score", {0, -30}, {104, 36}, 28, ArtPalette::kInk, false);
    }
}

void GUIDaily::OnHided() {
    BasePopup::OnHided();
    for (DayCell& cell : m_Cells)
        if (cell.object) scene().Destroy(cell.object);
    // Clearing the pointers does two jobs: nothing can reach the destroyed objects, and BuildCells
    // sees an empty first square and builds again.
    m_Cells = {};
}

void GUIDaily::PressedDay(int cell) {
    SoundManager::Instance()->PlayClick();
    if (cell < 0 || cell >= kCells) return;
    // A blank square holds day 0, which Play refuses.
    Play(m_Cells[size_t(cell)].day);
}

void GUIDaily::PressedPlay() {
    SoundManager::Instance()->PlayClick();
    Play(m_Shown.today.day);
}

void GUIDaily::Play(int day) {
    if (!Playable(day)) return;
    const CalendarDay chosen{m_Shown.today.year, m_Shown.today.month, day};
    // The callback given to Hide carries its own copy of m_Play and the date, so it reads nothing
    // from the screen, whose members ReleaseMembers may have cleared by then.
    auto play = m_Play;
    Hide([play, chosen] {
        if (play) play(chosen);
    });
}

void GUIDaily::PressedClose() {
    SoundManager::Instance()->PlayClick();
    Hide();
}

// Dropping the two functions also frees whatever their closures hold. The base class is released
// last.
void GUIDaily::ReleaseMembers() {
    m_Overview = nullptr;
    m_Play = nullptr;
    m_Cells = {};
    m_MonthText = m_TodayText = m_StreakText = m_BestStreakText = nullptr;
    m_PlayButton = nullptr;
    m_Grid = nullptr;
    BasePopup::ReleaseMembers();
}

// --- the authored screen ---

namespace {

// The word is sized from the button, so one builder serves both: a height of 140 gives a font size
// of 63, a height of 110 gives 49.5.
engine::RectTransform* MakeCapsule(engine::Scene& scene, engine::Node& panel, const char* name, engine::Vec2 at,
                                   engine::Vec2 size, ArtBook::ButtonTone tone, const std::string& word,
                                   engine::Color outline, std::function<void()> press) {
    engine::RectTransform* rect = UiFactory::MakeElement(scene, panel, name, {0.5f, 0.5f}, at, size);
    UiFactory::AddImage(*rect, ArtBook::Shared().ActionButton(tone));
    rect->sceneObject().AddComponent<engine::Button>()->AddListener(std::move(press));
    engine::RectTransform* label =
        UiFactory::MakeElement(scene, rect->node(), "Label", {0.5f, 0.5f}, {0, 8}, {size.x * 0.8f, size.y * 0.7f});
    UiFactory::AddOutlinedLabel(*label, word, size.y * 0.45f, outline);
    return rect;
}

void BuildMonth(engine::Scene& scene, engine::Node& panel, GUIDaily& screen) {
    // The squares become children of the panel itself, so their positions and the heights at the
    // top are in the same coordinates.
    screen.m_Grid = &panel;
    screen.m_MonthText = MakeLabel(scene, panel, "Month", {0, kMonthY}, {800, 90}, 62, ArtPalette::kIceWhite, true);
    // TRANSLATORS: the calendar's weekday columns, Monday first: one letter (or character) each.
    const std::string weekdays[] = {TrC("Monday", "M"),   TrC("Tuesday", "T"), TrC("Wednesday", "W"),
                                    TrC("Thursday", "T"), TrC("Friday", "F"),  TrC("Saturday", "S"),
                                    TrC("Sunday", "S")};
    // Must stay equal to the value in BuildCells, or the weekday letters no longer stand over
    // their columns.
    const float left = -3 * kCellWidth;
    for (int c = 0; c < 7; ++c)
        MakeLabel(scene, panel, "Weekday", {left + float(c) * kCellWidth, kWeekdayY}, {100, 60}, 40, kPanelPale, false)
            ->SetText(weekdays[c]);
}

}  // namespace

GUIDaily* GUIDaily::Create(engine::Scene& scene) {
    const ArtBook& art = ArtBook::Shared();
    auto* screen = BasePopup::Create<GUIDaily>(scene, "GUIDaily", kPanelSize, kSortingOrder);
    screen->sceneObject().AddComponent<CanvasResize>();
    // BasePopup::Create has to supply a child named "Contents", as the result is dereferenced at
    // once.
    engine::Node& panel = *screen->node().Find("Contents");
    engine::RectTransform* title = UiFactory::MakeElement(scene, panel, "Title", {0.5f, 1}, {0, -10}, {700, 220});
    UiFactory::AddImage(*title, art.DailyTitle())->SetPreserveAspect(true);
    BuildMonth(scene, panel, *screen);

    // Today, the streaks, Play and Close.
    screen->m_TodayText = MakeLabel(scene, panel, "Today", {0, kTodayY}, {800, 80}, 54, ArtPalette::kPopupGold, true);
    // The button's object is kept, not its component, because Refresh shows and hides the whole
    // button.
    screen->m_PlayButton =
        &MakeCapsule(scene, panel, "DailyPlayButton", {0, kPlayY}, {560, 140}, ArtBook::ButtonTone::Green, Tr("Play"),
                     ArtPalette::kGreenDeep, [screen] { screen->PressedPlay(); })
             ->sceneObject();
    // One row per streak: value points at the screen's own field, which the loop fills with the
    // new label for Refresh to write to. The caption is only marked for translation here and
    // translated in the loop.
    struct Streak {
        const char* name;
        const char* caption;
        float x;
        engine::Text** value;
    };
    for (const Streak& s : {Streak{"Streak", TrNoop("STREAK"), -210, &screen->m_StreakText},
                            Streak{"BestStreak", TrNoop("BEST STREAK"), 210, &screen->m_BestStreakText}}) {
        MakeLabel(scene, panel, s.name, {s.x, kStreakCaptionY}, {380, 50}, 38, kPanelPale, false)
            ->SetText(Tr(s.caption));
        *s.value = MakeLabel(scene, panel, "Value", {s.x, kStreakValueY}, {380, 80}, 70, ArtPalette::kScoreGold, true);
    }
    MakeLabel(scene, panel, "PracticeHint", {0, kHintY}, {820, 50}, 34, kPanelPale, false)
        ->SetText(Tr("Earlier days of the month play as practice"));
    MakeCapsule(scene, panel, "DailyCloseButton", {0, kCloseY}, {420, 110}, ArtBook::ButtonTone::Blue, Tr("Close"),
                ArtPalette::kBlueDeep, [screen] { screen->PressedClose(); });
    return screen;
}

}  // namespace Quarn
