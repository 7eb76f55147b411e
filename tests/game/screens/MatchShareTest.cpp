// Sharing at the end of a match, through the real scene on the fixed clock: the game-over
// screen's Share button paints a card of the final board with the score and best, writes it
// where the platform's sharer puts pictures, hands its text over and says where with a note;
// a share that fails says so and leaves the screen as it was. The lines of text are a table.
#include "game/screens/MatchShare.h"

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../match/DeadEndBoards.h"
#include "../scene/GamePlayWorld.h"
#include "../services/FakeServices.h"
#include "CaseName.h"
#include "TestFiles.h"
#include "engine/platform/FileSharer.h"
#include "game/app/TapTargets.h"
#include "game/art/ArtPalette.h"
#include "game/art/ShareCardPainter.h"
#include "game/board/Block.h"
#include "game/board/GridElement.h"
#include "game/foundation/Consts.h"
#include "game/screens/GUIGameOver.h"
#include "game/screens/GUIToast.h"
#include "game/supply/BlockSpawner.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec3;
using Quarn::Consts;

// The held piece rides kLift above the finger, so taking the lift off puts the piece itself at y =
// 1.05, the board's centre.
constexpr Vec3 kFingerUnderBoardCentre{0, 1.05f - Quarn::Block::kLift, 0};

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Pixels lie row by row, four bytes each. The coordinates are cut to whole pixels: in a
    // picture 100 wide, (3.7, 2.2) starts at byte (2 * 100 + 3) * 4 = 812. There is no range
    // check, so a caller checks the size first. Alpha is given as 1, whatever the picture holds.
    engine::Color At(float x, float y) const {
        const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
        return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, 1};
    }
};

Picture Decode(const std::string& bytes) {
    Picture p;
    int channels = 0;
    // The last argument asks stb for four channels whatever the file has, which is the layout At
    // reads. Bytes it can't decode leave rgba empty.
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()),
                                                &p.width, &p.height, &channels, 4);
    if (!data) return p;
    p.rgba.assign(data, data + size_t(p.width) * size_t(p.height) * 4);
    stbi_image_free(data);
    return p;
}

// Straight-line distance in RGB, without alpha: 0 for equal colours, about 1.73 from black to
// white. The card test takes anything under 0.25 as the same colour, which leaves room for shading
// on a cell.
float Distance(engine::Color a, engine::Color b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

class SharingAtGameOver : public testing::Test {
protected:
    void SetUp() override {
        store.SetInt(Consts::PREFS_SHOWN_TUTORIAL, 1);
        store.SetInt(Consts::PREFS_PLAYED_MATCH_COUNT, 1);
        // The share text is expected to say best 500, so the match has to end at or below this
        // score.
        store.SetInt(Consts::PREFS_HIGH_SCORE, 500);
        // The braces make this a temporary that works on the store; with round brackets the line
        // would declare a new local called store. It comes before the world is built on that
        // store.
        testing_support::NoBoostersLeft{store};
        world = std::make_unique<testing_support::GamePlayWorld>(store, 5);
        world->w.scene.SetSharer(&sharer);
        ASSERT_GT(world->StepUntilPlaying(), 0);
        // The first piece on the board's centre, every other cell filled while it glides in.
        Quarn::GameManager& gm = *world->gm();
        gm.SelectBlock(0, gm.spawner()->spawningPositions()[0]->position());
        for (int i = 0; i < 30; ++i) {
            gm.MoveBlock(0, kFingerUnderBoardCentre);
            world->w.Step();
        }
        // Read while the piece is still held: these are the cells it is about to fill, and they
        // are the ones FillAllBut leaves free.
        std::vector<Quarn::GridElement*> target = gm.checkingElements();
        gm.UnselectBlock(0, kFingerUnderBoardCentre, false);
        testing_support::FillAllBut(*gm.board(), target);
        world->w.StepSeconds(9);  // the grey-out, then the screen
        ASSERT_EQ(gm.guiGameOver()->animatorState(), Quarn::GUIGameOver::kShowState);
    }
    // A finger's tap on the screen's Share button.
    void TapShare() {
        const auto targets = Quarn::FindTapTargets(world->w.scene);
        const Quarn::TapTarget* share = Quarn::ChooseTapTarget(targets, "ShareButton");
        ASSERT_TRUE(share && share->interactive);
        world->w.input().PointerDown(0, share->screen);
        world->w.Step();
        world->w.input().PointerUp(0, share->screen);
        // The share is finished by the end of this frame, so a test can read the record and the
        // note right after the tap.
        world->w.Step();
    }
    const Quarn::MatchShare& Share() { return *world->w.scene.FindObjectOfType<Quarn::MatchShare>(); }
    const Quarn::GUIToast& Toast() { return *world->w.scene.FindObjectOfType<Quarn::GUIToast>(); }

    // Order matters here: the sharer's initialiser uses dir and its callback writes to copied, so
    // both come first, and the world comes last so that it is destroyed before the sharer it was
    // given.
    testing_support::ScopedServices services;
    engine::MemoryPreferenceStore store;
    testing_support::ScratchDir dir;
    std::vector<std::string> copied;
    engine::FileSharer sharer{dir.path() / "Pictures", [this](const std::string& text, std::string&) {
                                  copied.push_back(text);
                                  return true;
                              }};
    std::unique_ptr<testing_support::GamePlayWorld> world;
};

TEST_F(SharingAtGameOver, TheShareButtonWritesACardOfTheFinalBoardAndCopiesItsText) {
    TapShare();
    const Quarn::MatchShare::Record last = Share().lastShare();  // a copy: the next share replaces it
    ASSERT_TRUE(last.ok) << last.error;
    EXPECT_EQ(fs::path(last.file).parent_path(), dir.path() / "Pictures");
    const int score = world->gm()->guiGameOver()->score();
    ASSERT_GT(score, 0);
    const std::string text = "Quarn Blocks: " + std::to_string(score) + " points, best 500";
    EXPECT_EQ(copied, std::vector<std::string>{text});
    EXPECT_TRUE(Toast().showing());
    // rfind from position 0 can only match at the start, so this is a prefix check.
    EXPECT_EQ(Toast().text().rfind("Card saved to ", 0), 0u) << Toast().text();
    EXPECT_NE(Toast().text().find(fs::path(last.file).filename().string()), std::string::npos);

    // The card is the board as it ended, in its colours (not the grey of the loss).
    const Picture card = Decode(testing_support::ReadBytes(last.file));
    // These stop the test before At reads pixels from a card that failed to decode or has another
    // size.
    ASSERT_EQ(card.width, Quarn::ShareCardPainter::kWidth);
    ASSERT_EQ(card.height, Quarn::ShareCardPainter::kHeight);
    const Quarn::Board& board = *world->gm()->board();
    int filled = 0;
    for (int x = 0; x < Quarn::Board::GRID_NUMBER; ++x)
        for (int y = 0; y < Quarn::Board::GRID_NUMBER; ++y) {
            const engine::Rect r = Quarn::ShareCardPainter::CellRect(x, y);
            const engine::Color seen = card.At(r.center().x, r.center().y);
            const Quarn::GridElement* cell = board.GetElement(x, y);
            if (!cell->IsFilled()) {
                EXPECT_LT(Distance(seen, Quarn::ArtPalette::kEmpty), 0.25f) << x << "," << y;
                continue;
            }
            ++filled;
            const engine::Color base = Quarn::ArtPalette::BaseOf(cell->typeData->type);
            EXPECT_LT(Distance(seen, base), 0.25f) << x << "," << y;
        }
    // Every cell has to be filled, since SetUp filled all but the piece's own and the piece then
    // landed there.
    EXPECT_EQ(filled, Quarn::Board::GRID_NUMBER * Quarn::Board::GRID_NUMBER);

    world->w.StepSeconds(4);
    EXPECT_FALSE(Toast().showing()) << "the note goes by itself";
    TapShare();
    EXPECT_EQ(Share().lastShare().count, 2);
    EXPECT_NE(Share().lastShare().file, last.file) << "a second card never replaces the first";
    EXPECT_TRUE(fs::exists(last.file));
}

TEST_F(SharingAtGameOver, AShareThatCannotBeWrittenSaysSoAndTheScreenStaysAsItWas) {
    // A plain file where the sharer needs a folder: Pictures can't be created below it, so the
    // write fails without depending on permissions.
    testing_support::WriteBytes(dir.path() / "blocked", "x");
    engine::FileSharer blocked(dir.path() / "blocked" / "Pictures", {});
    world->w.scene.SetSharer(&blocked);
    TapShare();
    EXPECT_FALSE(Share().lastShare().ok);
    EXPECT_FALSE(Share().lastShare().error.empty());
    EXPECT_EQ(Toast().text(), "Could not share the card");
    EXPECT_NE(world->LogIndex("Share failed: "), -1);
    EXPECT_EQ(world->gm()->guiGameOver()->animatorState(), Quarn::GUIGameOver::kShowState);
    const auto targets = Quarn::FindTapTargets(world->w.scene);
    const Quarn::TapTarget* replay = Quarn::ChooseTapTarget(targets, "ReplayButton");
    ASSERT_TRUE(replay);
    EXPECT_TRUE(replay->interactive);
}

struct TextCase {
    const char* name;
    int score, best;
    std::optional<Quarn::DailyShare> daily;
    const char* text;
    const char* file;
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

class ShareLines : public testing::TestWithParam<TextCase> {};

TEST_P(ShareLines, NameTheMatchItsPointsAndTheBestOrTheStreak) {
    const TextCase& c = GetParam();
    // A null pointer means an endless match: the text then gives the best, and the file is named
    // by the score. With a daily the text gives the date and the streak, and the file is named by
    // the date.
    const Quarn::DailyShare* daily = c.daily ? &*c.daily : nullptr;
    EXPECT_EQ(Quarn::MatchShare::TextOf(c.score, c.best, daily), c.text);
    EXPECT_EQ(Quarn::MatchShare::FileNameOf(c.score, daily), c.file);
}

// OnePoint and DailyFirstDay pin the plural: 1 reads "point" and 0 reads "points", while a streak
// of one stays "1-day".
INSTANTIATE_TEST_SUITE_P(
    Cases, ShareLines,
    testing::Values(
        TextCase{"Endless", 412, 1200, std::nullopt, "Quarn Blocks: 412 points, best 1200", "quarn-blocks-412.png"},
        TextCase{"OnePoint", 1, 1, std::nullopt, "Quarn Blocks: 1 point, best 1", "quarn-blocks-1.png"},
        TextCase{"Daily", 412, 0, Quarn::DailyShare{"2027-01-03", 5, false, "AQID"},
                 "Quarn Blocks daily 2027-01-03: 412 points, 5-day streak", "quarn-blocks-daily-2027-01-03.png"},
        TextCase{"DailyFirstDay", 0, 0, Quarn::DailyShare{"2027-01-04", 1, false, ""},
                 "Quarn Blocks daily 2027-01-04: 0 points, 1-day streak", "quarn-blocks-daily-2027-01-04.png"}),
    testing_support::CaseName());

}  // namespace
