// ArtBook is the game's sprite library, drawn in code the first time each sprite is asked
// for and kept, read-only, for the rest of the process (the way a shipped asset bundle would
// be). Cells are drawn at kCellPixels per side and carry kCellPixels pixels per unit, so one
// cell is one world unit. Start-up paints the whole book ahead on worker threads (PaintAhead);
// a sprite asked for before its painting is done waits for it. The book itself is unguarded:
// call it from the main thread only.
#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"
#include "game/art/GridElementTypeConfigures.h"
#include "game/art/GridElementTypeData.h"
#include "game/rules/GridElementType.h"

namespace engine {
class SpriteCache;
class WorkerPool;
}  // namespace engine

namespace Quarn {

class BoosterArt;
using SpritePtr = std::shared_ptr<engine::Sprite>;

class ArtBook {
public:
    static constexpr int kCellPixels = 128;

    // The process-wide book.
    static const ArtBook& Shared();
    ~ArtBook();

    // Starts painting every sprite not painted yet on `pool`, the loading screen's first, with
    // the celebration letters given. The painters share nothing, so they may run on workers.
    // With `kept`, a painting is loaded from there when a good copy is kept, and kept there
    // when it had to be painted.
    void PaintAhead(engine::WorkerPool& pool, std::string_view celebrationLetters,
                    std::shared_ptr<const engine::SpriteCache> kept = nullptr) const;
    // Whether every painting started ahead is done (never waits).
    bool PaintedAhead() const;
    // Waits for every painting started ahead (running those no worker has picked up yet).
    void FinishPaintingAhead() const;
    // Finishes one painting started ahead that is not done yet, running it here when no worker
    // has it (a frame's slice where there are no threads); false when none is left.
    bool PaintOneAhead() const;

    // One colour's four cell sprites (normal, star, highlight, star + highlight), with the
    // colour's glyph while the player's Patterns switch is on.
    const GridElementTypeData& Cell(GridElementType type) const;
    // The same, plain or with glyphs whatever the switch says.
    const GridElementTypeData& Cell(GridElementType type, bool patterned) const;
    // The colour catalogue: every colour, Gray first. Its entries stay where they are for the
    // life of the process; their sprites follow the Patterns switch (checked on every call),
    // so a cell holding an entry finds the current look there.
    const GridElementTypeConfigures& Colours() const;
    // `sprite` in the look the Patterns switch asks for now, when it is one of the cell
    // sprites (the same colour and variant, plain or with its glyph); any other sprite as it is.
    SpritePtr CurrentCellLook(const SpritePtr& sprite) const;

    SpritePtr EmptyCell() const;   // an empty board square
    SpritePtr BoardFrame() const;  // the board's backdrop, 9-sliced
    SpritePtr Background() const;  // the play screen's backdrop
    // Woody break flash frames, one per breaking order, for one line and for several.
    const std::vector<SpritePtr>& WoodyFrames(int brokenLines) const;
    SpritePtr Praise(int brokenLines) const;  // "Good" for 2, "Great" for 3, "Perfect" for 4+
    SpritePtr Shard() const;                  // a small splinter for break particles
    SpritePtr BombPiece() const;              // the bomb booster's piece
    SpritePtr RotateMarker() const;           // the rotate booster's badge over a tray slot

    // --- screens (UI sprites at 100 px per unit, world sprites at 128) ---
    SpritePtr RoundedPanel() const;       // popup panel, 9-sliced
    SpritePtr ProgressTrack() const;      // loading bar groove, 9-sliced
    SpritePtr ProgressFill() const;       // loading bar fill, 9-sliced (drawn as a fill)
    SpritePtr PauseButton() const;        // the header's round pause button (world)
    SpritePtr Crown() const;              // the best score's crown (world)
    SpritePtr HeaderBand() const;         // the band behind the header's numbers (world)
    SpritePtr NewBestBadge() const;       // "New Best!" ribbon (world)
    SpritePtr ToggleTrack() const;        // on/off switch groove, 9-sliced, tinted by the switch
    SpritePtr ToggleKnob() const;         // on/off switch knob
    SpritePtr TitleWord(int line) const;  // the game's name: "Quarn" (0), "Blocks" (1)

    // --- end-of-match screens (UI sprites at 100 px per unit) ---
    enum class ButtonTone { Green, Blue, Orange, Pink };
    enum class EndIcon { Replay, Leaderboard, Star, Share, Video };
    SpritePtr ActionButton() const;                  // glossy green capsule, 9-sliced
    SpritePtr RoundButton(ButtonTone tone) const;    // glossy disc
    SpritePtr Icon(EndIcon icon) const;              // white, for the buttons
    SpritePtr CountdownDial() const;                 // the continue screen's dial
    SpritePtr GameOverTitle() const;                 // "Game Over" banner
    SpritePtr ContinueTitle() const;                 // "Continue?" banner
    SpritePtr CelebrationLetter(char letter) const;  // one golden banner letter of the new-best title
    SpritePtr LightRays() const;
    SpritePtr Trophy() const;
    SpritePtr Spark() const;             // a white streak, head up, tinted per firework
    SpritePtr Confetti() const;          // white, tinted per scrap
    SpritePtr CelebrationShade() const;  // white veil, tinted black as the backdrop

    // --- pause, rating and quit popups (UI sprites at 100 px per unit) ---
    enum class PopupIcon { Resume, SoundOn, SoundOff, Privacy, Exit, MusicOn, MusicOff, Settings };
    SpritePtr ActionButton(ButtonTone tone) const;  // the capsule in another tone
    SpritePtr Icon(PopupIcon icon) const;           // white, for the buttons
    SpritePtr RatingStar(bool lit) const;
    SpritePtr PausedTitle() const;  // "Paused" banner
    SpritePtr RatingTitle() const;  // "Rate Us" banner
    SpritePtr QuitTitle() const;    // "Quit?" banner

    // --- the daily challenge ---
    SpritePtr DailyTitle() const;      // "Daily" banner (UI, 100 px per unit)
    SpritePtr CalendarButton() const;  // the header's round calendar button (world), beside the pause button

    // --- the tutorial (world sprites at 128 px per unit) ---
    SpritePtr Hand(bool pressed) const;  // the pointing glove, pivot on the fingertip
    SpritePtr HighlightFrame() const;    // gold frame around a step's target, 9-sliced
    SpritePtr TutorialVeil() const;      // white, stretched and tinted into the dim layer

    // The boosters' page: buttons, star bar, chest, flying icons, bomb frame and blast.
    const BoosterArt& Boosters() const;

private:
    ArtBook();
    struct Cache;
    std::unique_ptr<Cache> cache_;
};

}  // namespace Quarn
