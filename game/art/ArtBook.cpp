#include "game/art/ArtBook.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/PixelCanvas.h"
#include "game/art/ArtPalette.h"
#include "game/art/BackdropPainter.h"
#include "game/art/BoosterArt.h"
#include "game/art/CellPainter.h"
#include "game/art/EffectPainter.h"
#include "game/art/EndScreenPainter.h"
#include "game/art/LetteringPainter.h"
#include "game/art/MarkerPainter.h"
#include "game/art/PopupPainter.h"
#include "game/art/UiPainter.h"

namespace Quarn {

using engine::Color;
using namespace ArtPalette;  // the colours, by name

namespace {

constexpr float kPpu = float(ArtBook::kCellPixels);

struct PraiseWord {
    const char* text;
    float pixelsPerEm;
    LetteringPainter::LetterStyle style;
};

// Good for 2 lines, Great for 3, Perfect for 4 or more: warmer and larger as the clear grows.
constexpr PraiseWord kPraise[] = {
    {"Good", 184, {kLime, kLeaf, kForest}},
    {"Great", 176, {kLemon, kAmber, kGoldShade}},
    {"Perfect", 164, {kBlush, kHotPink, kViolet}},
};

// Without a font the banner is a plain ribbon, so the effect still shows something.
SpritePtr RibbonFallback(const LetteringPainter::LetterStyle& style) {
    engine::PixelCanvas c(512, 144);
    engine::Shape ribbon = engine::Shape::RoundedRect({8, 8, 496, 128}, 64);
    c.Fill(ribbon, style.outline);
    c.Fill(ribbon.Grow(-10), engine::Paint::Linear({0, 18}, style.top, {0, 126}, style.bottom));
    return c.ToSprite(kPpu);
}

// Paints a sprite on first use and keeps it.
SpritePtr Lazy(SpritePtr& slot, SpritePtr (*paint)()) {
    if (!slot) slot = paint();
    return slot;
}

}  // namespace

struct ArtBook::Cache {
    std::optional<CellPainter> cellPainter;
    std::array<std::optional<GridElementTypeData>, kGridElementTypeCount> cells;
    std::optional<GridElementTypeConfigures> colours;
    SpritePtr empty, frame, background, shard, bomb, rotateMarker;
    std::array<SpritePtr, 3> praise;
    SpritePtr panel, track, fill, pause, crown, band, newBest, toggleTrack, toggleKnob;  // screens
    std::array<SpritePtr, 2> title;
    std::array<std::vector<SpritePtr>, 3> woody;  // one, two, three lines
    // End-of-match screens.
    SpritePtr dial, gameOverTitle, continueTitle, rays, trophy, spark, confetti, shade;
    std::array<SpritePtr, 4> roundButtons;
    std::array<SpritePtr, 5> icons;
    std::map<char, SpritePtr> letters;
    // Pause, rating and quit popups.
    std::array<SpritePtr, 4> actionButtons;
    std::array<SpritePtr, 7> popupIcons;
    std::array<SpritePtr, 2> ratingStars;  // unlit, lit
    SpritePtr pausedTitle, ratingTitle, quitTitle;
    std::unique_ptr<BoosterArt> boosters;

    const CellPainter& painter() {
        if (!cellPainter) cellPainter.emplace();
        return *cellPainter;
    }
};

ArtBook::ArtBook() : cache_(std::make_unique<Cache>()) {}

const ArtBook& ArtBook::Shared() {
    static const ArtBook book;
    return book;
}

const GridElementTypeData& ArtBook::Cell(GridElementType type) const {
    // An unknown colour reads as Blue, as the catalogue's own lookup falls back.
    int i = int(type);
    if (i < 0 || i >= kGridElementTypeCount) i = int(GridElementType::Blue);
    auto& slot = cache_->cells[size_t(i)];
    if (!slot) slot = cache_->painter().Paint(GridElementType(i));
    return *slot;
}

const GridElementTypeConfigures& ArtBook::Colours() const {
    if (!cache_->colours) {
        GridElementTypeConfigures catalogue;
        for (int i = 0; i < kGridElementTypeCount; ++i) catalogue.m_Configures.push_back(Cell(GridElementType(i)));
        cache_->colours = std::move(catalogue);
    }
    return *cache_->colours;
}

SpritePtr ArtBook::EmptyCell() const {
    if (!cache_->empty) cache_->empty = cache_->painter().PaintEmpty();
    return cache_->empty;
}

SpritePtr ArtBook::BoardFrame() const { return Lazy(cache_->frame, BackdropPainter::PaintBoardFrame); }
SpritePtr ArtBook::Background() const { return Lazy(cache_->background, BackdropPainter::PaintBackground); }

const std::vector<SpritePtr>& ArtBook::WoodyFrames(int brokenLines) const {
    const int lines = std::clamp(brokenLines, 1, 3);
    auto& frames = cache_->woody[size_t(lines - 1)];
    if (frames.empty()) frames = EffectPainter::PaintWoodyFrames(lines);
    return frames;
}

SpritePtr ArtBook::Praise(int brokenLines) const {
    const size_t i = size_t(std::clamp(brokenLines, 2, 4) - 2);
    auto& sprite = cache_->praise[i];
    if (!sprite) {
        const PraiseWord& w = kPraise[i];
        sprite = LetteringPainter::PaintWord(w.text, w.pixelsPerEm, w.style, kPpu);
        if (!sprite) sprite = RibbonFallback(w.style);
    }
    return sprite;
}

SpritePtr ArtBook::Shard() const { return Lazy(cache_->shard, EffectPainter::PaintShard); }
SpritePtr ArtBook::BombPiece() const { return Lazy(cache_->bomb, EffectPainter::PaintBomb); }
SpritePtr ArtBook::RotateMarker() const { return Lazy(cache_->rotateMarker, MarkerPainter::PaintRotateMarker); }

// --- screens ---

SpritePtr ArtBook::RoundedPanel() const { return Lazy(cache_->panel, UiPainter::PaintRoundedPanel); }
SpritePtr ArtBook::ProgressTrack() const { return Lazy(cache_->track, UiPainter::PaintProgressTrack); }
SpritePtr ArtBook::ProgressFill() const { return Lazy(cache_->fill, UiPainter::PaintProgressFill); }
SpritePtr ArtBook::PauseButton() const { return Lazy(cache_->pause, UiPainter::PaintPauseButton); }
SpritePtr ArtBook::Crown() const { return Lazy(cache_->crown, UiPainter::PaintCrown); }
SpritePtr ArtBook::HeaderBand() const { return Lazy(cache_->band, UiPainter::PaintHeaderBand); }
SpritePtr ArtBook::NewBestBadge() const { return Lazy(cache_->newBest, UiPainter::PaintNewBestBadge); }
SpritePtr ArtBook::ToggleTrack() const { return Lazy(cache_->toggleTrack, UiPainter::PaintToggleTrack); }
SpritePtr ArtBook::ToggleKnob() const { return Lazy(cache_->toggleKnob, UiPainter::PaintToggleKnob); }

SpritePtr ArtBook::TitleWord(int line) const {
    const size_t i = line <= 0 ? 0 : 1;
    auto& sprite = cache_->title[i];
    if (!sprite)
        sprite = i == 0 ? UiPainter::PaintTitleWord("Quarn", kLemon, kAmber)
                        : UiPainter::PaintTitleWord("Blocks", kPaleCyan, kSkyBlue);
    return sprite;
}

// --- end-of-match screens ---

namespace {

struct Tones {
    Color light, base, dark;
};
constexpr Tones kToneColours[] = {
    {kGreenLight, kGreen, kGreenDeep},
    {kBlueLight, kBlue, kBlueDeep},
    {kApricot, kAmber, kBronze},
    {kPinkLight, kHotPink, kPinkDeep},
};

const LetteringPainter::LetterStyle kGameOverStyle{kGoldLight, kTangerine, kWine};
// "Continue?" and "Paused": the blue of the title's second word.
const LetteringPainter::LetterStyle kSkyStyle{kPaleCyan, kSkyBlue, kInk};
const LetteringPainter::LetterStyle kNewBestStyle{kGoldPale, kAmber, kViolet};
const LetteringPainter::LetterStyle kRatingStyle{kLemon, kAmber, kWine};
const LetteringPainter::LetterStyle kQuitStyle{kBlush, kHotPink, kAubergine};

// A title word painted on first use and kept.
SpritePtr LazyBanner(SpritePtr& slot, std::string_view word, float pixelsPerEm,
                     const LetteringPainter::LetterStyle& style) {
    if (!slot) slot = EndScreenPainter::PaintBannerWord(word, pixelsPerEm, style);
    return slot;
}

}  // namespace

SpritePtr ArtBook::ActionButton() const { return ActionButton(ButtonTone::Green); }

SpritePtr ArtBook::ActionButton(ButtonTone tone) const {
    const size_t i = size_t(tone);
    auto& sprite = cache_->actionButtons[i];
    if (!sprite) sprite = EndScreenPainter::PaintActionButton(kToneColours[i].light, kToneColours[i].base, kToneColours[i].dark);
    return sprite;
}

SpritePtr ArtBook::RoundButton(ButtonTone tone) const {
    const size_t i = tone == ButtonTone::Green ? size_t(ButtonTone::Blue) : size_t(tone);
    auto& sprite = cache_->roundButtons[i];
    if (!sprite) sprite = EndScreenPainter::PaintRoundButton(kToneColours[i].light, kToneColours[i].base, kToneColours[i].dark);
    return sprite;
}

SpritePtr ArtBook::Icon(EndIcon icon) const {
    using PaintFn = SpritePtr (*)();
    constexpr PaintFn kPainters[] = {EndScreenPainter::PaintReplayIcon, EndScreenPainter::PaintLeaderboardIcon,
                                     EndScreenPainter::PaintStarIcon, EndScreenPainter::PaintShareIcon,
                                     EndScreenPainter::PaintVideoIcon};
    const size_t i = size_t(icon);
    return Lazy(cache_->icons[i], kPainters[i]);
}

SpritePtr ArtBook::CountdownDial() const { return Lazy(cache_->dial, EndScreenPainter::PaintCountdownDial); }

SpritePtr ArtBook::GameOverTitle() const {
    return LazyBanner(cache_->gameOverTitle, "Game Over", 170, kGameOverStyle);
}

SpritePtr ArtBook::ContinueTitle() const {
    return LazyBanner(cache_->continueTitle, "Continue?", 150, kSkyStyle);
}

SpritePtr ArtBook::CelebrationLetter(char letter) const {
    return LazyBanner(cache_->letters[letter], std::string(1, letter), 200, kNewBestStyle);
}

SpritePtr ArtBook::LightRays() const { return Lazy(cache_->rays, EndScreenPainter::PaintLightRays); }
SpritePtr ArtBook::Trophy() const { return Lazy(cache_->trophy, EndScreenPainter::PaintTrophy); }
SpritePtr ArtBook::Spark() const { return Lazy(cache_->spark, EndScreenPainter::PaintSpark); }
SpritePtr ArtBook::Confetti() const { return Lazy(cache_->confetti, EndScreenPainter::PaintConfetti); }
SpritePtr ArtBook::CelebrationShade() const { return Lazy(cache_->shade, EndScreenPainter::PaintCelebrationShade); }

// --- pause, rating and quit popups ---

SpritePtr ArtBook::Icon(PopupIcon icon) const {
    using PaintFn = SpritePtr (*)();
    constexpr PaintFn kPainters[] = {PopupPainter::PaintResumeIcon, PopupPainter::PaintSoundOnIcon,
                                     PopupPainter::PaintSoundOffIcon, PopupPainter::PaintPrivacyIcon,
                                     PopupPainter::PaintExitIcon, PopupPainter::PaintMusicOnIcon,
                                     PopupPainter::PaintMusicOffIcon};
    const size_t i = size_t(icon);
    return Lazy(cache_->popupIcons[i], kPainters[i]);
}

SpritePtr ArtBook::RatingStar(bool lit) const {
    auto& sprite = cache_->ratingStars[lit ? 1 : 0];
    if (!sprite) sprite = PopupPainter::PaintRatingStar(lit);
    return sprite;
}

SpritePtr ArtBook::PausedTitle() const {
    return LazyBanner(cache_->pausedTitle, "Paused", 170, kSkyStyle);
}

SpritePtr ArtBook::RatingTitle() const {
    return LazyBanner(cache_->ratingTitle, "Rate Us", 160, kRatingStyle);
}

SpritePtr ArtBook::QuitTitle() const {
    return LazyBanner(cache_->quitTitle, "Quit?", 170, kQuitStyle);
}

const BoosterArt& ArtBook::Boosters() const {
    if (!cache_->boosters) cache_->boosters = std::make_unique<BoosterArt>();
    return *cache_->boosters;
}

}  // namespace Quarn
