/*
 * Holds the game's painted pictures, each in a slot that is filled at most once, either when a
 * getter first asks for it or from work a thread pool has started. PaintAhead hands the listed
 * slots to workers, and each worker tries the sprite cache before it paints. The getters then take
 * the finished result, wait for one still under way, or paint on the spot if nothing was started.
 * Slots carry no lock of their own, so starting, asking and settling belong on one thread, while
 * workers use only copies of a slot's functions. Cells exist in a plain and a patterned look, and
 * the player's setting picks between them at each call.
 */
#include "game/art/ArtBook.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/WorkerPool.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/SpriteCache.h"
#include "game/art/ArtPalette.h"
#include "game/art/BackdropPainter.h"
#include "game/art/BoosterArt.h"
#include "game/art/CellPainter.h"
#include "game/art/EffectPainter.h"
#include "game/art/EndScreenPainter.h"
#include "game/art/LetteringPainter.h"
#include "game/art/MarkerPainter.h"
#include "game/art/PopupPainter.h"
#include "game/art/TutorialPainter.h"
#include "game/art/UiPainter.h"
#include "game/foundation/PlayerSettings.h"
#include "game/foundation/Translate.h"

namespace Quarn {

using engine::Color;
using namespace ArtPalette;  // the colours, by name

namespace {

// The praise words and their fallback ribbon are both made at this one scale, so swapping one for
// the other does not change how large a pixel appears.
constexpr float kPpu = float(ArtBook::kCellPixels);

// One row of the praise table. PaintPraise picks the row by index, so the order of the rows is the
// order of the clears: row 0 for two lines, row 1 for three, row 2 for four or more.
struct PraiseWord {
    const char* text;
    float pixelsPerEm;
    LetteringPainter::LetterStyle style;
};

// Good for 2 lines, Great for 3, Perfect for 4 or more: warmer and larger as the clear grows.
constexpr PraiseWord kPraise[] = {
    // TRANSLATORS: praise painted over the board after a clear of 2, 3, 4 or more lines.
    {TrNoop("Good"), 184, {kLime, kLeaf, kForest}},
    {TrNoop("Great"), 176, {kLemon, kAmber, kGoldShade}},
    {TrNoop("Perfect"), 164, {kBlush, kHotPink, kViolet}},
};

// Without a font the banner is a plain ribbon, so the effect still shows something.
SpritePtr RibbonFallback(const LetteringPainter::LetterStyle& style) {
    // The corner radius of 64 is half the height of 128, which makes the ends half circles. The
    // inner fill is drawn second and shrinks by 10 on each side, leaving a 10 pixel outline. Its
    // gradient runs from 8 + 10 = 18 to 136 - 10 = 126, exactly the inner shape's top and bottom.
    engine::PixelCanvas c(512, 144);
    engine::Shape ribbon = engine::Shape::RoundedRect({8, 8, 496, 128}, 64);
    c.Fill(ribbon, style.outline);
    c.Fill(ribbon.Grow(-10), engine::Paint::Linear({0, 18}, style.top, {0, 126}, style.bottom));
    return c.ToSprite(kPpu);
}

using Sprites = engine::SpriteCache::Sprites;

// How each kind of painting is kept in the sprite cache: as its list of sprites.
Sprites Pack(const SpritePtr& sprite) { return {sprite}; }
Sprites Pack(const std::vector<SpritePtr>& sprites) { return sprites; }
// The order here is the stored format and must match the indices UnpackCell reads. The type is not
// kept, so the reader has to supply it.
Sprites Pack(const GridElementTypeData& d) {
    return {d.icon, d.iconWithStar, d.iconHighlight, d.iconWithStarHighlight};
}
Sprites Pack(const std::shared_ptr<const BoosterArt>& page) { return page->Sprites(); }

// Turns a kept list of sprites back into a T, or gives nullopt when the list does not fit, in
// which case the slot paints afresh. There is no general definition on purpose of safety at
// compile time: a T without its own version, such as a cell, must hand its slot an unpacker.
template <class T>
struct Keeping;
template <>
struct Keeping<SpritePtr> {
    static std::optional<SpritePtr> Unpack(const Sprites& kept) {
        if (kept.size() != 1 || !kept[0]) return std::nullopt;
        return kept[0];
    }
};
template <>
struct Keeping<std::vector<SpritePtr>> {
    // The number of frames is not known here, so the length is not tested. One null frame rejects
    // the whole list, since a partly kept animation is of no use.
    static std::optional<std::vector<SpritePtr>> Unpack(const Sprites& kept) {
        for (const SpritePtr& s : kept)
            if (!s) return std::nullopt;
        return kept;
    }
};
template <>
struct Keeping<std::shared_ptr<const BoosterArt>> {
    static std::optional<std::shared_ptr<const BoosterArt>> Unpack(const Sprites& kept) {
        // The count is checked before the page is built from the list, so a list of another length
        // leads to a repaint instead of a page with missing pictures.
        if (kept.size() != BoosterArt::kSpriteCount) return std::nullopt;
        for (const SpritePtr& s : kept)
            if (!s) return std::nullopt;
        return std::make_shared<const BoosterArt>(kept);
    }
};
// Cells need this separate function because the type comes from the slot's position, not from the
// kept sprites. It reads the four looks in the order Pack wrote them: plain, with star,
// highlighted, highlighted with star.
std::optional<GridElementTypeData> UnpackCell(GridElementType type, const Sprites& kept) {
    if (kept.size() != 4) return std::nullopt;
    for (const SpritePtr& s : kept)
        if (!s) return std::nullopt;
    return GridElementTypeData{type, kept[0], kept[1], kept[2], kept[3]};
}

// One picture (or page of pictures) of the book: painted the first time it is asked for, or
// taken from the painting PaintAhead started on a worker, which loads it from the sprite
// cache when a good copy is there and keeps a copy there when it had to paint.
class SlotBase {
public:
    virtual ~SlotBase() = default;
    virtual void Start(engine::WorkerPool& pool, std::shared_ptr<const engine::SpriteCache> cache,
                       std::string name) = 0;
    // Whether asking for it would not wait: painted, being painted and done, or never started.
    virtual bool Settled() const = 0;
    // Takes a finished painting, waiting for it when it is still under way.
    virtual void Settle() = 0;
};

// A slot moves from untouched to pending to holding its value, and may skip the middle step. The
// value is never replaced once set, so references from Get stay good as long as the slot itself
// stays where it is.
template <class T>
class Slot final : public SlotBase {
public:
    using Unpacker = std::function<std::optional<T>(const Sprites&)>;
    // The default unpacker is looked up only when a caller leaves the argument out. That is why a
    // slot of cells compiles although Keeping has no version for cells.
    explicit Slot(std::function<T()> paint, Unpacker unpack = Keeping<T>::Unpack)
        : paint_(std::move(paint)), unpack_(std::move(unpack)) {}
    const T& Get() {
        // A started painting is always taken rather than painted a second time. Take may block
        // until the worker is done; with nothing pending, the painting runs here on the calling
        // thread.
        if (!value_) value_.emplace(pending_ ? pending_->Take() : paint_());
        pending_.reset();
        return *value_;
    }
    void Start(engine::WorkerPool& pool, std::shared_ptr<const engine::SpriteCache> cache, std::string name) override {
        // Starting twice is harmless: a slot that has its value or is already under way ignores
        // the call, so overlapping lists of slots can be started one after another.
        if (value_ || pending_) return;
        // The worker gets copies of both functions and shares the cache, and never touches the
        // slot. What the functions themselves point to, such as the Cache that paints the cells,
        // must still outlive the task.
        pending_ = pool.Submit<T>([paint = paint_, unpack = unpack_, cache, name = std::move(name)] {
            if (cache)
                if (std::optional<Sprites> kept = cache->Load(name))
                    if (std::optional<T> value = unpack(*kept)) return std::move(*value);
            // Reached when there is no cache, no kept copy under this name, or a copy that the
            // unpacker turned down. The fresh painting is stored under the same name, which
            // replaces the need to paint it next time.
            T value = paint();
            const Sprites sprites = Pack(value);
            for (const SpritePtr& s : sprites)
                if (s && s->texture()) s->texture()->levelCount();  // the smaller levels, here too
            if (cache) cache->Store(name, sprites);
            return value;
        });
    }
    // A slot that was never started counts as settled, because there is no worker to wait for.
    // Asking for it will still paint it then and there.
    bool Settled() const override { return value_ || !pending_ || pending_->Ready(); }
    // The painting when it was taken already; never paints or waits.
    const T* Peek() const { return value_ ? &*value_ : nullptr; }
    // Does nothing for a slot that was never started, so settling the whole book finishes the work
    // under way without painting extra pictures.
    void Settle() override {
        if (pending_) Get();
    }

private:
    std::function<T()> paint_;  // pure: may run on a worker
    // Also runs on a worker, so like the painter it must not depend on state that changes.
    Unpacker unpack_;
    std::optional<T> value_;
    // Set between Start and the Get that takes the result, and null otherwise.
    std::shared_ptr<engine::WorkerPool::Task<T>> pending_;
};

using SpriteSlot = Slot<SpritePtr>;

// Makes one slot per index, each with its own copy of the painter and its number. SlotsOf(2,
// PaintTitleWord), for example, gives slots that call PaintTitleWord(0) and PaintTitleWord(1). The
// count must not exceed what the painter's table holds, since the painters do not check the index.
template <class Paint>
std::vector<SpriteSlot> SlotsOf(size_t count, Paint paint) {
    std::vector<SpriteSlot> slots;
    for (size_t i = 0; i < count; ++i) slots.emplace_back([paint, i] { return paint(i); });
    return slots;
}

struct Tones {
    Color light, base, dark;
};
// Rows are found by the numeric value of ButtonTone, for both the round and the action buttons, so
// they must stay in that enum's order.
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

// A title word's painter.
std::function<SpritePtr()> Banner(std::string_view word, float pixelsPerEm,
                                  const LetteringPainter::LetterStyle& style) {
    // Neither the word nor the style is copied: the view and the reference point at the caller's
    // own data, and the painting may run much later. Pass only string literals and namespace
    // constants like those above, never a temporary.
    return [word, pixelsPerEm, &style] { return EndScreenPainter::PaintBannerWord(word, pixelsPerEm, style); };
}

SpritePtr PaintPraise(size_t i) {
    const PraiseWord& w = kPraise[i];
    SpritePtr sprite = LetteringPainter::PaintWord(w.text, w.pixelsPerEm, w.style, kPpu);
    // A null sprite from the lettering painter is replaced here, inside the slot's painter, so the
    // fallback ribbon is what gets held and kept.
    return sprite ? sprite : RibbonFallback(w.style);
}

SpritePtr PaintTitleWord(size_t line) {
    return line == 0 ? UiPainter::PaintTitleWord("Quarn", kLemon, kAmber)
                     : UiPainter::PaintTitleWord("Blocks", kPaleCyan, kSkyBlue);
}

SpritePtr PaintEndIcon(size_t i) {
    using PaintFn = SpritePtr (*)();
    // Indexed by the value of EndIcon, so the order must follow that enum. A new icon also needs
    // the count given to SlotsOf in Cache raised from 5.
    constexpr PaintFn kPainters[] = {EndScreenPainter::PaintReplayIcon, EndScreenPainter::PaintLeaderboardIcon,
                                     EndScreenPainter::PaintStarIcon, EndScreenPainter::PaintShareIcon,
                                     EndScreenPainter::PaintVideoIcon};
    return kPainters[i]();
}

SpritePtr PaintPopupIcon(size_t i) {
    using PaintFn = SpritePtr (*)();
    // Indexed by the value of PopupIcon in the same way, with its count of 8 given where
    // popupIcons is made.
    constexpr PaintFn kPainters[] = {PopupPainter::PaintResumeIcon,   PopupPainter::PaintSoundOnIcon,
                                     PopupPainter::PaintSoundOffIcon, PopupPainter::PaintPrivacyIcon,
                                     PopupPainter::PaintExitIcon,     PopupPainter::PaintMusicOnIcon,
                                     PopupPainter::PaintMusicOffIcon, PopupPainter::PaintSettingsIcon};
    return kPainters[i]();
}

SpritePtr PaintCelebrationLetter(char letter) {
    return EndScreenPainter::PaintBannerWord(std::string(1, letter), 200, kNewBestStyle);
}

}  // namespace

// All the state behind the book. Several painters capture its address and Everything hands out
// pointers to its slots, so it must not be moved, and its vectors must not grow after
// construction.
struct ArtBook::Cache {
    // The cells' shared overlays, made once by whichever thread needs them first.
    std::once_flag cellPainterOnce;
    std::optional<CellPainter> cellPainter;
    const CellPainter& painter() {
        // Cells may be painted on several workers at once, and the game's thread may ask for one
        // too. call_once lets one of them build the painter while the others wait, and from then
        // on they all share it.
        std::call_once(cellPainterOnce, [this] { cellPainter.emplace(); });
        return *cellPainter;
    }

    // Both lists are indexed by the number of the GridElementType, one for the plain look and one
    // for the patterned.
    std::vector<Slot<GridElementTypeData>> cells, patternedCells;
    // Empty until Colours is first called, then kept at the same address for good.
    std::optional<GridElementTypeConfigures> colours;
    bool coloursPatterned = false;      // the look the catalogue's entries hold now
    bool patternsPaintedAhead = false;  // PaintAhead started the patterned cells too
    SpriteSlot empty{[this] { return painter().PaintEmpty(); }};
    SpriteSlot frame{BackdropPainter::PaintBoardFrame}, background{BackdropPainter::PaintBackground};
    SpriteSlot shard{EffectPainter::PaintShard}, bomb{EffectPainter::PaintBomb},
        rotateMarker{MarkerPainter::PaintRotateMarker};
    std::vector<SpriteSlot> praise = SlotsOf(std::size(kPraise), PaintPraise);
    std::vector<Slot<std::vector<SpritePtr>>> woody;  // one, two, three lines
    // Screens.
    SpriteSlot panel{UiPainter::PaintRoundedPanel}, track{UiPainter::PaintProgressTrack},
        fill{UiPainter::PaintProgressFill}, pause{UiPainter::PaintPauseButton}, crown{UiPainter::PaintCrown},
        band{UiPainter::PaintHeaderBand}, newBest{UiPainter::PaintNewBestBadge},
        toggleTrack{UiPainter::PaintToggleTrack}, toggleKnob{UiPainter::PaintToggleKnob};
    std::vector<SpriteSlot> title = SlotsOf(2, PaintTitleWord);
    // End-of-match screens.
    SpriteSlot dial{EndScreenPainter::PaintCountdownDial},
        // TRANSLATORS: the screens' painted titles, in big letters: keep them as short as English.
        gameOverTitle{Banner(TrNoop("Game Over"), 170, kGameOverStyle)},
        continueTitle{Banner(TrNoop("Continue?"), 150, kSkyStyle)}, rays{EndScreenPainter::PaintLightRays},
        trophy{EndScreenPainter::PaintTrophy}, spark{EndScreenPainter::PaintSpark},
        confetti{EndScreenPainter::PaintConfetti}, shade{EndScreenPainter::PaintCelebrationShade};
    std::vector<SpriteSlot> roundButtons = SlotsOf(std::size(kToneColours), [](size_t i) {
        return EndScreenPainter::PaintRoundButton(kToneColours[i].light, kToneColours[i].base, kToneColours[i].dark);
    });
    std::vector<SpriteSlot> icons = SlotsOf(5, PaintEndIcon);
    // Filled as letters are asked for. A map keeps its entries in place when others are added, so
    // slot pointers and references from Letter stay valid.
    std::map<char, SpriteSlot> letters;
    // Pause, rating and quit popups.
    std::vector<SpriteSlot> actionButtons = SlotsOf(std::size(kToneColours), [](size_t i) {
        return EndScreenPainter::PaintActionButton(kToneColours[i].light, kToneColours[i].base, kToneColours[i].dark);
    });
    std::vector<SpriteSlot> popupIcons = SlotsOf(8, PaintPopupIcon);
    // Position 0 is the unlit star and position 1 the lit one, as RatingStar expects.
    std::vector<SpriteSlot> ratingStars =
        SlotsOf(2, [](size_t lit) { return PopupPainter::PaintRatingStar(lit == 1); });
    SpriteSlot pausedTitle{Banner(TrNoop("Paused"), 170, kSkyStyle)},
        ratingTitle{Banner(TrNoop("Rate Us"), 160, kRatingStyle)}, quitTitle{Banner(TrNoop("Quit?"), 170, kQuitStyle)};
    // The daily challenge's screen and its header button (painted when first asked for).
    // TRANSLATORS: the painted title of the daily challenge's calendar.
    SpriteSlot dailyTitle{Banner(TrNoop("Daily"), 170, kGameOverStyle)}, calendarButton{UiPainter::PaintCalendarButton};
    // The tutorial.
    std::vector<SpriteSlot> hands = SlotsOf(2, [](size_t pressed) { return TutorialPainter::PaintHand(pressed == 1); });
    SpriteSlot highlightFrame{TutorialPainter::PaintHighlightFrame}, veil{TutorialPainter::PaintVeil};
    // With no usable kept copy, the page paints itself in its default constructor; the constructor
    // that takes a list is used for kept sprites.
    Slot<std::shared_ptr<const BoosterArt>> boosters{[] { return std::make_shared<const BoosterArt>(); }};

    Cache() {
        for (int i = 0; i < kGridElementTypeCount; ++i) {
            // The index is captured by value, as the loop variable is gone by the time the slot
            // paints. The painter and the unpacker must be given the same type, because the kept
            // sprites do not say which one they belong to.
            cells.emplace_back([this, i] { return painter().Paint(GridElementType(i)); },
                               [i](const Sprites& kept) { return UnpackCell(GridElementType(i), kept); });
            patternedCells.emplace_back([this, i] { return painter().Paint(GridElementType(i), true); },
                                        [i](const Sprites& kept) { return UnpackCell(GridElementType(i), kept); });
        }
        for (int lines = 1; lines <= 3; ++lines)
            woody.emplace_back([lines] { return EffectPainter::PaintWoodyFrames(lines); });
    }

    SpriteSlot& Letter(char c) {
        // The slot is built only when the character is new, so a word with a repeated letter
        // paints that letter once.
        return letters.try_emplace(c, [c] { return PaintCelebrationLetter(c); }).first->second;
    }

    // Every picture, those of the loading screen first and the slowest next, so that the
    // loading screen is ready soonest and the last painting ends early.
    std::vector<SlotBase*> Everything() {
        // The order matters twice over: it is the order in which work is handed to the pool, and
        // the position of a slot becomes the name of its kept copy. A picture added in the middle
        // shifts the names of those after it.
        std::vector<SlotBase*> all{&title[0], &title[1], &background};
        for (GridElementType logo :
             {GridElementType::Yellow, GridElementType::Pink, GridElementType::Cyan, GridElementType::Green})
            all.push_back(&cells[size_t(logo)]);
        for (SlotBase* s : std::initializer_list<SlotBase*>{&track, &fill, &boosters, &gameOverTitle, &continueTitle,
                                                            &pausedTitle, &ratingTitle, &quitTitle, &rays, &trophy})
            all.push_back(s);
        auto add = [&all](auto& slots) {
            for (auto& s : slots) all.push_back(&s);
        };
        add(praise), add(woody), add(cells), add(roundButtons), add(icons), add(actionButtons), add(popupIcons),
            add(ratingStars), add(hands);
        // The map yields letters in character order, so the list comes out the same however the
        // celebration words order them.
        for (auto& [c, s] : letters) all.push_back(&s);
        for (SlotBase* s : std::initializer_list<SlotBase*>{&empty, &frame, &shard, &bomb, &rotateMarker, &panel,
                                                            &pause, &crown, &band, &newBest, &toggleTrack, &toggleKnob,
                                                            &dial, &spark, &confetti, &shade, &highlightFrame, &veil})
            all.push_back(s);
        // Started on their own (PaintPatternsAhead), once the player's switches can be read.
        if (patternsPaintedAhead) add(patternedCells);
        // Each once, in order of first mention.
        std::vector<SlotBase*> once;
        // The four logo cells are listed early and come up again with the rest of the cells.
        // Keeping the first mention preserves their early start and gives each slot a single name.
        for (SlotBase* s : all)
            if (std::find(once.begin(), once.end(), s) == once.end()) once.push_back(s);
        return once;
    }
};

// The cache sits on the heap, so the addresses its painters captured stay right for the book's
// whole life. It also lets the const methods fill slots, since a const pointer member does not
// make what it points to const.
ArtBook::ArtBook() : cache_(std::make_unique<Cache>()) {}
ArtBook::~ArtBook() = default;

const ArtBook& ArtBook::Shared() {
    // Built on the first call, and the language makes that safe even if two threads arrive
    // together.
    static const ArtBook book;
    return book;
}

void ArtBook::PaintAhead(engine::WorkerPool& pool, std::string_view celebrationLetters,
                         std::shared_ptr<const engine::SpriteCache> kept) const {
    // The letters' slots have to exist before Everything is called below, or they would be left
    // out of the list and painted only when a screen asks for them.
    for (char c : celebrationLetters)
        if (c != ' ') cache_->Letter(c);  // words are laid out letter by letter; a space is a gap
    // Kept copies are named by their place in the list; a changed program has another key anyway.
    int place = 0;
    // The number goes up for every slot, even one that Start ignores, so pictures painted earlier
    // do not shift the names of the others. The first title word is art-0, the second art-1, the
    // background art-2 and the yellow logo cell art-3. A null cache is allowed and means that
    // every slot is painted.
    for (SlotBase* slot : cache_->Everything()) slot->Start(pool, kept, "art-" + std::to_string(place++));
}

void ArtBook::PaintPatternsAhead(engine::WorkerPool& pool, std::shared_ptr<const engine::SpriteCache> kept) const {
    // From here on Everything includes the patterned cells, so the waiting methods below take them
    // into account. They are started under their own names and come last in the list, which leaves
    // the numbering of the other pictures as it was.
    cache_->patternsPaintedAhead = true;
    int place = 0;
    for (auto& slot : cache_->patternedCells) slot.Start(pool, kept, "art-patterned-" + std::to_string(place++));
}

// Only asks and never blocks, so it suits a check made each frame. It is also true before anything
// was started, so it tells that no work is outstanding, not that every picture exists.
bool ArtBook::PaintedAhead() const {
    for (SlotBase* slot : cache_->Everything())
        if (!slot->Settled()) return false;
    return true;
}

void ArtBook::FinishPaintingAhead() const {
    // Blocks until every started painting is done and taken, after which getters for those
    // pictures return at once.
    for (SlotBase* slot : cache_->Everything()) slot->Settle();
}

bool ArtBook::PaintOneAhead() const {
    for (SlotBase* slot : cache_->Everything()) {
        // Paintings that are finished but not yet taken are passed over, and Get collects them
        // later. The wait is thus for one unfinished picture per call, and a caller can repeat it,
        // doing other work in between, until the result is false.
        if (slot->Settled()) continue;
        slot->Settle();
        return true;
    }
    return false;
}

// The setting is read at each call, so the same type can give another look after the player flips
// the switch. References given out earlier still show the old one.
const GridElementTypeData& ArtBook::Cell(GridElementType type) const { return Cell(type, PlayerSettings::Patterns()); }

const GridElementTypeData& ArtBook::Cell(GridElementType type, bool patterned) const {
    // An unknown colour reads as Blue, as the catalogue's own lookup falls back.
    int i = int(type);
    if (i < 0 || i >= kGridElementTypeCount) i = int(GridElementType::Blue);
    return (patterned ? cache_->patternedCells : cache_->cells)[size_t(i)].Get();
}

// Callers get a reference to one catalogue that lives as long as the book. After the patterns
// setting changes, its entries keep the old look until the next call here, so this has to be
// called again for the switch to take effect. The first call needs every cell of the current look,
// and paints or waits for those not ready.
const GridElementTypeConfigures& ArtBook::Colours() const {
    const bool patterned = PlayerSettings::Patterns();
    if (!cache_->colours) {
        GridElementTypeConfigures catalogue;
        for (int i = 0; i < kGridElementTypeCount; ++i)
            catalogue.m_Configures.push_back(Cell(GridElementType(i), patterned));
        cache_->colours = std::move(catalogue);
        cache_->coloursPatterned = patterned;
    } else if (cache_->coloursPatterned != patterned) {
        // Re-skinned in place: cells and pieces keep pointing at the same entries.
        for (GridElementTypeData& entry : cache_->colours->m_Configures) entry = Cell(entry.type, patterned);
        cache_->coloursPatterned = patterned;
    }
    return *cache_->colours;
}

// Finds which cell picture this is by comparing sprite pointers, and returns the same picture in
// the current look. If patterns were just switched on and the sprite is the highlighted icon in
// cells[2], the result is the highlighted icon in patternedCells[2]. A sprite that is no cell
// picture, or null, comes back unchanged.
SpritePtr ArtBook::CurrentCellLook(const SpritePtr& sprite) const {
    if (!sprite) return sprite;
    const bool patterned = PlayerSettings::Patterns();
    // Only a look that was painted can be on screen, so only those are compared.
    for (bool from : {!patterned, patterned}) {
        // The look just left is searched first, as a sprite in need of change comes from there.
        // The second pass finds sprites that are already current and returns them as they are.
        auto& slots = from ? cache_->patternedCells : cache_->cells;
        for (size_t i = 0; i < slots.size(); ++i) {
            const GridElementTypeData* d = slots[i].Peek();
            if (!d) continue;
            // This goes through Get, so it can paint the current look of a colour on the spot if
            // that was not done ahead.
            const GridElementTypeData& now = Cell(GridElementType(i), patterned);
            if (sprite == d->icon) return now.icon;
            if (sprite == d->iconWithStar) return now.iconWithStar;
            if (sprite == d->iconHighlight) return now.iconHighlight;
            if (sprite == d->iconWithStarHighlight) return now.iconWithStarHighlight;
        }
    }
    return sprite;
}

SpritePtr ArtBook::EmptyCell() const { return cache_->empty.Get(); }
SpritePtr ArtBook::BoardFrame() const { return cache_->frame.Get(); }
SpritePtr ArtBook::Background() const { return cache_->background.Get(); }

const std::vector<SpritePtr>& ArtBook::WoodyFrames(int brokenLines) const {
    // Counts outside 1 to 3 use the nearest animation: 0 gives the frames for one line, and 5
    // those for three.
    return cache_->woody[size_t(std::clamp(brokenLines, 1, 3) - 1)].Get();
}

SpritePtr ArtBook::Praise(int brokenLines) const {
    // A clear of 2 gives index 0, 3 gives 1, and 4 or more gives 2. A count below 2 also gets the
    // first word, so whether praise is due at all is the caller's decision.
    return cache_->praise[size_t(std::clamp(brokenLines, 2, 4) - 2)].Get();
}
SpritePtr ArtBook::Shard() const { return cache_->shard.Get(); }
SpritePtr ArtBook::BombPiece() const { return cache_->bomb.Get(); }
SpritePtr ArtBook::RotateMarker() const { return cache_->rotateMarker.Get(); }

// --- screens ---

SpritePtr ArtBook::RoundedPanel() const { return cache_->panel.Get(); }
SpritePtr ArtBook::ProgressTrack() const { return cache_->track.Get(); }
SpritePtr ArtBook::ProgressFill() const { return cache_->fill.Get(); }
SpritePtr ArtBook::PauseButton() const { return cache_->pause.Get(); }
SpritePtr ArtBook::Crown() const { return cache_->crown.Get(); }
SpritePtr ArtBook::HeaderBand() const { return cache_->band.Get(); }
SpritePtr ArtBook::NewBestBadge() const { return cache_->newBest.Get(); }
SpritePtr ArtBook::ToggleTrack() const { return cache_->toggleTrack.Get(); }
SpritePtr ArtBook::ToggleKnob() const { return cache_->toggleKnob.Get(); }
// Zero or less is the first title word, and anything above is the second, so no value runs past
// the two slots.
SpritePtr ArtBook::TitleWord(int line) const { return cache_->title[line <= 0 ? 0 : 1].Get(); }

// --- end-of-match screens ---

SpritePtr ArtBook::ActionButton() const { return ActionButton(ButtonTone::Green); }
// The tone is used as an index without a range check, here and in RoundButton, so a new ButtonTone
// needs a row in kToneColours first.
SpritePtr ArtBook::ActionButton(ButtonTone tone) const { return cache_->actionButtons[size_t(tone)].Get(); }

SpritePtr ArtBook::RoundButton(ButtonTone tone) const { return cache_->roundButtons[size_t(tone)].Get(); }

SpritePtr ArtBook::Icon(EndIcon icon) const { return cache_->icons[size_t(icon)].Get(); }
SpritePtr ArtBook::CountdownDial() const { return cache_->dial.Get(); }
SpritePtr ArtBook::GameOverTitle() const { return cache_->gameOverTitle.Get(); }
SpritePtr ArtBook::ContinueTitle() const { return cache_->continueTitle.Get(); }
// Works for any character, including one not passed to PaintAhead; that one is painted during this
// call and held from then on.
SpritePtr ArtBook::CelebrationLetter(char letter) const { return cache_->Letter(letter).Get(); }
SpritePtr ArtBook::LightRays() const { return cache_->rays.Get(); }
SpritePtr ArtBook::Trophy() const { return cache_->trophy.Get(); }
SpritePtr ArtBook::Spark() const { return cache_->spark.Get(); }
SpritePtr ArtBook::Confetti() const { return cache_->confetti.Get(); }
SpritePtr ArtBook::CelebrationShade() const { return cache_->shade.Get(); }

// --- pause, rating and quit popups ---

SpritePtr ArtBook::Icon(PopupIcon icon) const { return cache_->popupIcons[size_t(icon)].Get(); }
SpritePtr ArtBook::RatingStar(bool lit) const { return cache_->ratingStars[lit ? 1 : 0].Get(); }
SpritePtr ArtBook::PausedTitle() const { return cache_->pausedTitle.Get(); }
// This title and the calendar button are not in Everything, so no worker prepares them and the
// first call for each paints on the calling thread.
SpritePtr ArtBook::DailyTitle() const { return cache_->dailyTitle.Get(); }
SpritePtr ArtBook::CalendarButton() const { return cache_->calendarButton.Get(); }
SpritePtr ArtBook::RatingTitle() const { return cache_->ratingTitle.Get(); }
SpritePtr ArtBook::QuitTitle() const { return cache_->quitTitle.Get(); }

// --- the tutorial ---

SpritePtr ArtBook::Hand(bool pressed) const { return cache_->hands[pressed ? 1 : 0].Get(); }
SpritePtr ArtBook::HighlightFrame() const { return cache_->highlightFrame.Get(); }
SpritePtr ArtBook::TutorialVeil() const { return cache_->veil.Get(); }

// The reference points into the page the slot holds, so it is good for as long as the book.
const BoosterArt& ArtBook::Boosters() const { return *cache_->boosters.Get(); }

}  // namespace Quarn
