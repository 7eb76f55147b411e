// The score keeper: stored scores across restarts and losses, the new-best badge once a
// match (never on a fresh install, not again for a resumed best), praise banners and voices
// by the number of lines, and the banner kept inside the view.
#include "game/match/ScoreController.h"

#include <gtest/gtest.h>

#include <string>

#include "../screens/ScreensTestWorld.h"
#include "CaseName.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "game/board/HighlightText.h"
#include "game/foundation/Consts.h"
#include "game/screens/GUIMenu.h"
#include "game/screens/NewBestBadge.h"
#include "game/sound/SoundManager.h"

namespace {

using Quarn::Consts;
using Quarn::PrefsUtils;
using Quarn::ScoreController;
using testing_support::ScreensTestWorld;

// Raw pointers here are borrowed: each test gets a fresh world `w`, and SetUp builds the header
// first because the score controller is handed it. Tests write preferences, call LoadSavedData,
// then add scores and read back the badge, sounds and stored values.
class ScoreControllerTest : public testing::Test {
protected:
    void SetUp() override {
        menu = Quarn::GUIMenu::Create(w.world.scene);
        score = ScoreController::Create(w.world.scene, nullptr, menu);
        sound = Quarn::SoundManager::Instance();
    }
    // Writes the preferences only; a test calls LoadSavedData afterwards to bring them into the
    // controller.
    void Store(int last, int best) {
        PrefsUtils::SetInt(Consts::PREFS_LAST_SCORE, last);
        PrefsUtils::SetInt(Consts::PREFS_HIGH_SCORE, best);
    }
    // The -1 default keeps a key that was never written apart from a stored 0, which the loss and
    // hard reset tests rely on.
    int Stored(const char* key) { return PrefsUtils::GetInt(key, -1); }
    int BadgePlays() const { return score->m_NewBestAnimator->playCount(); }
    // Counts by clip name over everything played since the test began, so the expected numbers are
    // running totals and not plays since the last action.
    int Plays(const engine::ClipPtr& clip) {
        int n = 0;
        for (const std::string& name : w.Played()) n += name == clip->name();
        return n;
    }
    // The praise banners out of the pool and showing.
    std::vector<engine::SpriteRenderer*> Banners() {
        std::vector<engine::SpriteRenderer*> out;
        for (auto* text : w.world.scene.FindObjectsOfType<Quarn::HighlightText>())
            out.push_back(text->sceneObject().GetComponent<engine::SpriteRenderer>());
        return out;
    }

    ScreensTestWorld w{1080, 1920};
    Quarn::GUIMenu* menu = nullptr;
    ScoreController* score = nullptr;
    Quarn::SoundManager* sound = nullptr;
};

// The header is read without stepping the clock: loaded scores appear directly, while added points
// count up over time.
TEST_F(ScoreControllerTest, LoadingShowsTheStoredScoresAtOnce) {
    Store(120, 900);
    score->LoadSavedData();
    EXPECT_EQ(score->currentScore(), 120);
    EXPECT_EQ(score->highScore(), 900);
    EXPECT_EQ(menu->_scoreText->text(), "120");
    EXPECT_EQ(menu->_highScoreText->text(), "900");
    EXPECT_FALSE(score->hasShownNewBestScore());
}

TEST_F(ScoreControllerTest, PassingTheEarlierBestShowsTheBadgeOnceAMatch) {
    Store(0, 50);
    score->LoadSavedData();
    score->AddScore(30);
    EXPECT_EQ(BadgePlays(), 0);
    score->AddScore(30);  // 60 > 50
    EXPECT_EQ(score->highScore(), 60);
    EXPECT_EQ(BadgePlays(), 1);
    EXPECT_EQ(Plays(sound->m_HighscoreClip), 1);
    score->AddScore(5);
    EXPECT_EQ(score->highScore(), 65);
    EXPECT_EQ(BadgePlays(), 1);
    EXPECT_EQ(Plays(sound->m_HighscoreClip), 1);

    score->Reset(false);  // replay: the best of the match left behind is kept
    EXPECT_EQ(score->highScore(), 65);
    EXPECT_EQ(Stored(Consts::PREFS_HIGH_SCORE), 65) << "stored the moment it was beaten";
    // The reset took the score back to 0, so 65 lands exactly on the kept best and the next point
    // makes 66, the first score above it.
    score->AddScore(65);
    EXPECT_EQ(BadgePlays(), 1) << "equal is no new best";
    score->AddScore(1);
    EXPECT_EQ(BadgePlays(), 2);
}

// With nothing stored the best starts at 0, which counts as no earlier best: 4 and then 8 raise it
// silently.
TEST_F(ScoreControllerTest, FreshInstallNeverShowsTheBadge) {
    score->LoadSavedData();
    score->AddScore(4);
    score->AddScore(4);
    EXPECT_EQ(score->highScore(), 8);
    EXPECT_EQ(BadgePlays(), 0);
    EXPECT_EQ(Plays(sound->m_HighscoreClip), 0);
}

// A stored score equal to the stored best means the badge was already earned, so loading sets the
// shown flag and 309 raises the best without a second badge.
TEST_F(ScoreControllerTest, ResumedMatchHoldingTheBestDoesNotCelebrateAgain) {
    Store(300, 300);
    score->LoadSavedData();
    EXPECT_TRUE(score->hasShownNewBestScore());
    score->AddScore(9);
    EXPECT_EQ(score->highScore(), 309);
    EXPECT_EQ(BadgePlays(), 0);
}

TEST_F(ScoreControllerTest, LossWithANewBestStoresTheBestAndAZeroScore) {
    Store(0, 40);
    score->LoadSavedData();
    score->AddScore(75);
    score->HandleLose();
    EXPECT_EQ(score->currentScore(), 0);
    EXPECT_EQ(Stored(Consts::PREFS_LAST_SCORE), 0);
    EXPECT_EQ(Stored(Consts::PREFS_HIGH_SCORE), 75);
}

// The second controller shares nothing with the first but the preferences, so 42 can only come
// from what SaveData wrote. It also has no menu, so loading has to work without a header.
TEST_F(ScoreControllerTest, FocusLossSavesTheMatchSoARestartResumesIt) {
    score->LoadSavedData();
    score->AddScore(42);
    score->SaveData();
    ScoreController* restarted = ScoreController::Create(w.world.scene, nullptr, nullptr);
    restarted->LoadSavedData();
    EXPECT_EQ(restarted->currentScore(), 42);
    EXPECT_EQ(restarted->highScore(), 42);
}

TEST_F(ScoreControllerTest, HardResetClearsTheBestToo) {
    Store(10, 500);
    score->LoadSavedData();
    score->Reset(true);
    EXPECT_EQ(score->highScore(), 0);
    EXPECT_EQ(Stored(Consts::PREFS_HIGH_SCORE), 0);
    EXPECT_EQ(Stored(Consts::PREFS_LAST_SCORE), 0);
    EXPECT_EQ(menu->_highScoreText->text(), "0");
}

// The badge celebrates passing a best the player had before this match, and a reset decides
// which best that is: a hard reset (the tutorial's) leaves none, a replay keeps the one reached.
struct BadgeCase {
    const char* name;
    int storedLast, storedBest;
    int scoredBefore;  // in the match before the reset
    bool hardReset;
    int scoredAfter;
    int badges;  // shown over both matches
    // googletest finds this by argument lookup and prints the case's name in place of its raw
    // bytes.
    friend void PrintTo(const BadgeCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadgeAfterAReset : public ScoreControllerTest, public testing::WithParamInterface<BadgeCase> {};

// HardResetAfterBeatingTheBest: 30 passes 20 for one badge, the reset drops the best to 0, and 40
// then 80 add none. ReplayKeepsTheBestReached: 30 passes 20, the replay keeps 30, 20 stays under
// it and 40 passes it, making two.
TEST_P(BadgeAfterAReset, CelebratesOnlyABestFromBeforeTheMatch) {
    const BadgeCase& c = GetParam();
    Store(c.storedLast, c.storedBest);
    score->LoadSavedData();
    score->AddScore(c.scoredBefore);
    score->Reset(c.hardReset);
    score->AddScore(c.scoredAfter);
    // The second add passes a best set within the same match, as 10 after 5 following a hard
    // reset, which must not earn a badge. In the replay rows it is the add that crosses the kept
    // best.
    score->AddScore(c.scoredAfter);
    EXPECT_EQ(BadgePlays(), c.badges);
    EXPECT_EQ(Plays(sound->m_HighscoreClip), c.badges);
}

INSTANTIATE_TEST_SUITE_P(Score, BadgeAfterAReset,
                         testing::Values(BadgeCase{"HardResetOverAStoredBest", 10, 500, 0, true, 5, 0},
                                         BadgeCase{"HardResetWithNoBest", 0, 0, 0, true, 5, 0},
                                         BadgeCase{"HardResetAfterBeatingTheBest", 0, 20, 30, true, 40, 1},
                                         BadgeCase{"ReplayKeepsTheBestReached", 0, 20, 30, false, 20, 2},
                                         BadgeCase{"ReplayAfterAFreshInstall", 0, 0, 8, false, 5, 1}),
                         testing_support::CaseName());

// The target jumps to 6 at once while the label catches up, so the text is checked only after the
// count has had 0.6 s to finish.
TEST_F(ScoreControllerTest, AddingScoreCountsTheHeaderTowardsIt) {
    score->LoadSavedData();
    score->AddScore(6);
    EXPECT_EQ(menu->targetScore(), 6);
    EXPECT_TRUE(menu->isCounting());
    w.world.StepSeconds(0.6f);
    EXPECT_EQ(menu->_scoreText->text(), "6");
}

// The voice is a function pointer because the table is built before any SoundManager exists; each
// test passes in its own. It is null when there is no banner and must not be called then.
struct PraiseCase {
    int lines;
    int wordLines;  // 0: no banner
    const engine::ClipPtr& (*voice)(const Quarn::SoundManager&);
};

// Five lines reuse the word and voice of four, the highest praise there is here.
const PraiseCase kPraise[] = {
    {1, 0, nullptr},
    {2, 2, [](const Quarn::SoundManager& s) -> const engine::ClipPtr& { return s.m_GoodClip; }},
    {3, 3, [](const Quarn::SoundManager& s) -> const engine::ClipPtr& { return s.m_GreatClip; }},
    {4, 4, [](const Quarn::SoundManager& s) -> const engine::ClipPtr& { return s.m_PerfectClip; }},
    {5, 4, [](const Quarn::SoundManager& s) -> const engine::ClipPtr& { return s.m_PerfectClip; }},
};

TEST_F(ScoreControllerTest, PraiseFollowsTheNumberOfLines) {
    for (const PraiseCase& c : kPraise) {
        SCOPED_TRACE(c.lines);
        const size_t before = w.Played().size();
        score->AddHighlightText(c.lines, {0, 2, 0});
        w.world.Step();
        if (c.wordLines == 0) {
            EXPECT_TRUE(Banners().empty());
            // Comparing sizes shows that no sound at all was played, not just none of the praise
            // voices.
            EXPECT_EQ(w.Played().size(), before);
            continue;
        }
        ASSERT_EQ(Banners().size(), 1u);
        EXPECT_EQ(Banners()[0]->sprite(), Quarn::ArtBook::Shared().Praise(c.wordLines));
        EXPECT_FLOAT_EQ(Banners()[0]->node().position().y, 2 - ScoreController::kPraiseDrop);
        // Plays are totals over the loop: the perfect clip was already heard once for four lines,
        // so five lines bring it to 2.
        EXPECT_EQ(Plays(c.voice(*sound)), 1 + (c.lines == 5));
        w.world.StepSeconds(3);  // the banner returns to the pool
        EXPECT_TRUE(Banners().empty());
    }
}

// The clamp works on the word's edges, not its centre, so the limit depends on the sprite's width.
// Both 5 and -5 are pushed inwards, and 0.3 must stay untouched.
TEST_F(ScoreControllerTest, PraiseNearAnEdgeStaysHalfAUnitInsideTheView) {
    const float halfView = w.camera->orthographicSize * w.camera->aspect();
    for (float x : {-5.0f, 5.0f, 0.3f}) {
        SCOPED_TRACE(x);
        score->AddHighlightText(4, {x, 0, 0});
        w.world.Step();
        ASSERT_EQ(Banners().size(), 1u);
        engine::SpriteRenderer* banner = Banners()[0];
        const float half = banner->sprite()->size().x * 0.5f;
        const float at = banner->node().position().x;
        if (x == 0.3f) {
            EXPECT_FLOAT_EQ(at, 0.3f);
        }
        EXPECT_GE(at - half, -halfView + 0.5f - 1e-4f);
        EXPECT_LE(at + half, halfView - 0.5f + 1e-4f);
        // The bounds above would also accept a banner pushed too far in; this pins the left one to
        // the margin itself.
        if (x < 0) {
            EXPECT_NEAR(at - half, -halfView + 0.5f, 1e-4f);
        }
        // Lets this banner go back to the pool, or the next position would find two.
        w.world.StepSeconds(3);
    }
}

// Checks the arithmetic alone, with no scene: 5.625 less the 0.5 margin and the half word of 2
// leaves 3.125 each way. The height drops by 1.6 and the depth passes through.
TEST(ScorePraisePlacement, ClampsBothSides) {
    struct Case {
        float x, expected;
    };
    // Half view 5.625, half word 2: x in [-3.125, 3.125].
    for (Case c : {Case{-5, -3.125f}, Case{4, 3.125f}, Case{1, 1}}) {
        const engine::Vec3 at = ScoreController::PraisePosition({c.x, 3, 0.5f}, 2, 5.625f);
        EXPECT_FLOAT_EQ(at.x, c.expected);
        EXPECT_FLOAT_EQ(at.y, 3 - 1.6f);
        EXPECT_FLOAT_EQ(at.z, 0.5f);
    }
}

}  // namespace
