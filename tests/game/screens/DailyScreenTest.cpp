// The daily challenge's screens through the real scene on the fixed clock: the header's
// calendar button opens the month with its results and streaks, today and earlier days start
// play (earlier ones as practice) while later days take no tap, and a daily's game-over and
// share card name the day and its streak instead of the best.
#include "game/screens/GUIDaily.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../scene/GamePlayWorld.h"
#include "../services/FakeServices.h"
#include "engine/render/Text.h"
#include "game/app/TapTargets.h"
#include "game/foundation/Consts.h"
#include "game/screens/GUIGameOver.h"
#include "game/screens/GUIMenu.h"
#include "game/screens/MatchShare.h"

namespace {

using Quarn::CalendarDay;
using Quarn::GUIDaily;

// The scene is played up to a running match, then the screen's two hooks are replaced: the month
// comes from the fixture, and a chosen day is written down instead of started. The match
// underneath therefore goes on undisturbed.
class DailyScreen : public testing::Test {
protected:
    void SetUp() override {
        // Written before the world is built on this store, so the match starts without the
        // tutorial in the way of the taps.
        store.SetInt(Quarn::Consts::PREFS_SHOWN_TUTORIAL, 1);
        world = std::make_unique<testing_support::GamePlayWorld>(store, 5);
        ASSERT_GT(world->StepUntilPlaying(), 0);
        daily = world->w.scene.FindObjectOfType<GUIDaily>(true);
        ASSERT_TRUE(daily);
        // Reads the member when it is called, so a test can change the month after SetUp as long
        // as it does so before opening the screen.
        daily->m_Overview = [this] { return overview; };
        daily->m_Play = [this](CalendarDay day) { played.push_back(day); };
    }
    // A finger's tap on the named target; false when it cannot be tapped now.
    bool Tap(const std::string& name) {
        // Searched for anew on each tap, since opening and closing the screen changes what can be
        // tapped. The list stays in a local because the chosen target is a pointer and must remain
        // valid until the release.
        const auto targets = Quarn::FindTapTargets(world->w.scene);
        const Quarn::TapTarget* t = Quarn::ChooseTapTarget(targets, name);
        if (!t || !t->interactive) return false;
        world->w.input().PointerDown(0, t->screen);
        // One step between press and release lets the scene see the finger down before it lifts.
        // The half second afterwards gives the popup time to finish its fade, which Open needs
        // because it accepts only the Shown status.
        world->w.Step();
        world->w.input().PointerUp(0, t->screen);
        world->w.StepSeconds(0.5f);
        return true;
    }
    bool Open() const { return daily->pStatus() == Quarn::BasePopup::StatusEnums::Shown; }

    testing_support::ScopedServices services;
    // The world keeps using the store, so the store is declared before it: members are destroyed
    // in reverse order, and the world goes first.
    engine::MemoryPreferenceStore store;
    std::unique_ptr<testing_support::GamePlayWorld> world;
    GUIDaily* daily = nullptr;
    // Today is 13 January 2027; then come scores by day of the month, the current streak of 2 and
    // the best streak of 7.
    GUIDaily::Overview overview{{2027, 1, 13}, {{3, 410}, {4, 95}, {12, 1200}}, 2, 7};
    std::vector<CalendarDay> played;
};

TEST_F(DailyScreen, TheCalendarButtonOpensTheMonthAndItsDaysStartPlay) {
    EXPECT_FALSE(Open());
    ASSERT_TRUE(Tap(Quarn::GUIMenu::kCalendarButtonTag));
    ASSERT_TRUE(Open());
    EXPECT_EQ(daily->m_MonthText->text(), "JANUARY 2027");
    EXPECT_EQ(daily->m_StreakText->text(), "2");
    EXPECT_EQ(daily->m_BestStreakText->text(), "7");
    EXPECT_EQ(daily->m_TodayText->text(), "TODAY'S CHALLENGE");
    // 1 January 2027 is a Friday: the fifth square of the first week.
    EXPECT_EQ(Quarn::FirstColumnOfMonth({2027, 1, 13}), 4);
    // A day's square is the first column plus the day less one: the 3rd is at 4 + 2 = 6 and the
    // 5th at 4 + 4 = 8.
    EXPECT_EQ(daily->m_Cells[4 + 2].score->text(), "410");
    EXPECT_EQ(daily->m_Cells[4 + 4].score->text(), "") << "the 5th has no result";

    EXPECT_FALSE(Tap("DailyDay14")) << "a day still to come";
    // Refused for another reason than the 14th: the month has no such day, so there is nothing
    // with that name to tap.
    EXPECT_FALSE(Tap("DailyDay32"));
    ASSERT_TRUE(Tap("DailyDay4"));
    EXPECT_FALSE(Open()) << "the screen makes way for the match";
    // Choosing a day closed the screen, so it has to be opened again before the play button can be
    // reached.
    ASSERT_TRUE(Tap(Quarn::GUIMenu::kCalendarButtonTag));
    ASSERT_TRUE(Tap("DailyPlayButton"));
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0], (CalendarDay{2027, 1, 4}));
    EXPECT_EQ(played[1], (CalendarDay{2027, 1, 13}));
}

TEST_F(DailyScreen, TodayWithAResultShowsItInsteadOfPlayAndCloseLeavesTheMatch) {
    // Added before the screen opens, so that today already has a score when the labels are filled
    // in.
    overview.results[13] = 321;
    ASSERT_TRUE(Tap(Quarn::GUIMenu::kCalendarButtonTag));
    EXPECT_EQ(daily->m_TodayText->text(), "TODAY 321");
    EXPECT_FALSE(Tap("DailyPlayButton"));
    ASSERT_TRUE(Tap("DailyDay13")) << "today again, as practice";
    ASSERT_TRUE(Tap(Quarn::GUIMenu::kCalendarButtonTag));
    ASSERT_TRUE(Tap("DailyCloseButton"));
    EXPECT_FALSE(Open());
    // A single entry: the refused play button and the close button start nothing.
    EXPECT_EQ(played, (std::vector<CalendarDay>{{2027, 1, 13}}));
    EXPECT_EQ(world->gm()->pState(), Quarn::GameState::Playing);
}

TEST_F(DailyScreen, ADailysGameOverNamesTheDayAndItsStreak) {
    Quarn::GUIGameOver* over = world->gm()->guiGameOver();
    // Hides the fixture's screen pointer of the same name within this test. The hook holds it by
    // reference, so each assignment in the loop is what the next Show sees.
    std::optional<Quarn::DailyShare> daily;
    over->m_Share->m_DailyOf = [&] { return daily; };
    struct Case {
        std::optional<Quarn::DailyShare> daily;
        const char* caption;
        const char* second;
        const char* value;
    };
    // Practice changes the caption but still shows the streak. With no daily, the same two labels
    // fall back to the best, so 900 may appear in the last row only.
    for (const Case& c : {Case{Quarn::DailyShare{"2027-01-13", 5, false, ""}, "DAILY 2027-01-13", "STREAK", "5"},
                          Case{Quarn::DailyShare{"2027-01-04", 5, true, ""}, "PRACTICE 2027-01-04", "STREAK", "5"},
                          Case{std::nullopt, "SCORE", "BEST", "900"}}) {
        daily = c.daily;
        over->Show(412, 900);
        EXPECT_EQ(over->m_CaptionText->text(), c.caption);
        EXPECT_EQ(over->m_BestLabelText->text(), c.second);
        EXPECT_EQ(over->m_HighscoreText->text(), c.value);
        EXPECT_EQ(over->dailyDate(), c.daily ? c.daily->date : "");
        // The card is given the daily directly, null for an ordinary match, and must arrive at the
        // same caption as the screen.
        const Quarn::ShareCardContent card =
            Quarn::MatchShare::CardOf(nullptr, 412, 900, c.daily ? &*c.daily : nullptr);
        EXPECT_EQ(card.caption, c.caption);
    }
}

}  // namespace
