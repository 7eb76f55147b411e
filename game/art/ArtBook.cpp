#include "game/art/ArtBook.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "engine/render/PixelCanvas.h"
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

namespace {

constexpr float kPpu = float(ArtBook::kCellPixels);

struct PraiseWord {
    const char* text;
    float pixelsPerEm;
    LetteringPainter::LetterStyle style;
};

// Good for 2 lines, Great for 3, Perfect for 4 or more: warmer and larger as the clear grows.
constexpr PraiseWord kPraise[] = {
    {"Good", 184, {Color::Hex(0xb8ff6a), Color::Hex(0x22c45a), Color::Hex(0x0b4a3a)}},
    {"Great", 176, {Color::Hex(0xfff36a), Color::Hex(0xff9f1a), Color::Hex(0x7a2c08)}},
    {"Perfect", 164, {Color::Hex(0xffd0f4), Color::Hex(0xff3fa8), Color::Hex(0x4e0f6e)}},
};

// Without a font the banner is a plain ribbon, so the effect still shows something.
SpritePtr RibbonFallback(const LetteringPainter::LetterStyle& style) {
    engine::PixelCanvas c(512, 144);
    engine::Shape ribbon = engine::Shape::RoundedRect({8, 8, 496, 128}, 64);
    c.Fill(ribbon, style.outline);
    c.Fill(ribbon.Grow(-10), engine::Paint::Linear({0, 18}, style.top, {0, 126}, style.bottom));
    return c.ToSprite(kPpu);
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
    std::array<SpritePtr, 5> popupIcons;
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

SpritePtr ArtBook::BoardFrame() const {
    if (!cache_->frame) cache_->frame = BackdropPainter::PaintBoardFrame();
    return cache_->frame;
}

SpritePtr ArtBook::Background() const {
    if (!cache_->background) cache_->background = BackdropPainter::PaintBackground();
    return cache_->background;
}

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

SpritePtr ArtBook::Shard() const {
    if (!cache_->shard) cache_->shard = EffectPainter::PaintShard();
    return cache_->shard;
}

SpritePtr ArtBook::BombPiece() const {
    if (!cache_->bomb) cache_->bomb = EffectPainter::PaintBomb();
    return cache_->bomb;
}

SpritePtr ArtBook::RotateMarker() const {
    if (!cache_->rotateMarker) cache_->rotateMarker = MarkerPainter::PaintRotateMarker();
    return cache_->rotateMarker;
}

// --- screens ---

namespace {
SpritePtr Lazy(SpritePtr& slot, SpritePtr (*paint)()) {
    if (!slot) slot = paint();
    return slot;
}
}  // namespace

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
        sprite = i == 0 ? UiPainter::PaintTitleWord("Quarn", 0xfff27a, 0xffa21a)
                        : UiPainter::PaintTitleWord("Blocks", 0x9ff0ff, 0x2f9bff);
    return sprite;
}

// --- end-of-match screens ---

namespace {

struct Tones {
    Color light, base, dark;
};
constexpr Tones kToneColours[] = {
    {Color::Hex(0x8ef06a), Color::Hex(0x2cb845), Color::Hex(0x137a3a)},  // Green
    {Color::Hex(0x7fb2ff), Color::Hex(0x2f6ee8), Color::Hex(0x1a3d9a)},  // Blue
    {Color::Hex(0xffd36a), Color::Hex(0xff9a1a), Color::Hex(0xb0520c)},  // Orange
    {Color::Hex(0xff9ad8), Color::Hex(0xf0459e), Color::Hex(0x9a1a62)},  // Pink
};

const LetteringPainter::LetterStyle kGameOverStyle{Color::Hex(0xffe36a), Color::Hex(0xff6a2a), Color::Hex(0x5a1030)};
const LetteringPainter::LetterStyle kContinueStyle{Color::Hex(0x9ff0ff), Color::Hex(0x2f9bff), Color::Hex(0x141a5c)};
const LetteringPainter::LetterStyle kNewBestStyle{Color::Hex(0xfff6a0), Color::Hex(0xffab1a), Color::Hex(0x5a1a6e)};
const LetteringPainter::LetterStyle kPausedStyle{Color::Hex(0x9ff0ff), Color::Hex(0x2f9bff), Color::Hex(0x141a5c)};
const LetteringPainter::LetterStyle kRatingStyle{Color::Hex(0xfff36a), Color::Hex(0xff9f1a), Color::Hex(0x5a1a3e)};
const LetteringPainter::LetterStyle kQuitStyle{Color::Hex(0xffd0f4), Color::Hex(0xff4fa8), Color::Hex(0x4e0f4e)};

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
    if (!cache_->gameOverTitle) cache_->gameOverTitle = EndScreenPainter::PaintBannerWord("Game Over", 170, kGameOverStyle);
    return cache_->gameOverTitle;
}

SpritePtr ArtBook::ContinueTitle() const {
    if (!cache_->continueTitle) cache_->continueTitle = EndScreenPainter::PaintBannerWord("Continue?", 150, kContinueStyle);
    return cache_->continueTitle;
}

SpritePtr ArtBook::CelebrationLetter(char letter) const {
    SpritePtr& sprite = cache_->letters[letter];
    if (!sprite) sprite = EndScreenPainter::PaintBannerWord(std::string(1, letter), 200, kNewBestStyle);
    return sprite;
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
                                     PopupPainter::PaintExitIcon};
    const size_t i = size_t(icon);
    return Lazy(cache_->popupIcons[i], kPainters[i]);
}

SpritePtr ArtBook::RatingStar(bool lit) const {
    auto& sprite = cache_->ratingStars[lit ? 1 : 0];
    if (!sprite) sprite = PopupPainter::PaintRatingStar(lit);
    return sprite;
}

SpritePtr ArtBook::PausedTitle() const {
    if (!cache_->pausedTitle) cache_->pausedTitle = EndScreenPainter::PaintBannerWord("Paused", 170, kPausedStyle);
    return cache_->pausedTitle;
}

SpritePtr ArtBook::RatingTitle() const {
    if (!cache_->ratingTitle) cache_->ratingTitle = EndScreenPainter::PaintBannerWord("Rate Us", 160, kRatingStyle);
    return cache_->ratingTitle;
}

SpritePtr ArtBook::QuitTitle() const {
    if (!cache_->quitTitle) cache_->quitTitle = EndScreenPainter::PaintBannerWord("Quit?", 170, kQuitStyle);
    return cache_->quitTitle;
}

const BoosterArt& ArtBook::Boosters() const {
    if (!cache_->boosters) cache_->boosters = std::make_unique<BoosterArt>();
    return *cache_->boosters;
}

}  // namespace Quarn
