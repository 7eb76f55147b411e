// GUIPausePopup is the pause menu, on the shared popup base with its 0.2 s fades: a big resume
// button, replay, the sound and music switches (each button shows its switch's state, greyed
// while off), the settings panel (every switch and the language), the leaderboard, rating and
// the privacy policy, and, in a run with an ad network, "Ad Choices":
// the consent screen again, to change the answer given at the first launch. In a debug run only,
// a small, faint row of three buttons restarts on the preset boards of the video matches, for QA
// and recording: a tap drops the match in play, so a player never sees it. Every button plays
// the click sound first.
// Touches on the board are off from Show until the popup has faded out.
//
// One per scene; the game manager borrows it and opens it through ShowPausePopup. The popup's
// object owns the buttons and images; this borrows them and shares the switches' sprites.
#pragma once

#include "engine/core/HoldList.h"
#include "engine/render/Sprite.h"
#include "game/art/ArtPalette.h"
#include "game/board/PreloadGameType.h"
#include "game/ui/BasePopup.h"

namespace engine {
class Image;
class Scene;
}  // namespace engine

namespace Quarn {

class MatchControls;
class GUIConsent;
class GUISettings;

class GUIPausePopup : public BasePopup {
public:
    static constexpr int kSortingOrder = 60;

    // --- authored ---
    // The match the buttons act on; wired by the scene builder.
    MatchControls* m_Match = nullptr;
    engine::Image* m_SoundImage = nullptr;  // the sound button's icon
    std::shared_ptr<engine::Sprite> m_SoundOnSprite;
    std::shared_ptr<engine::Sprite> m_SoundOffSprite;
    engine::Image* m_MusicImage = nullptr;  // the music button's icon
    // The two switches' discs: greyed, with a faded icon, while their switch is off.
    engine::Image* m_SoundFace = nullptr;
    engine::Image* m_MusicFace = nullptr;
    static constexpr engine::Color kSwitchedOffTint = ArtPalette::kSwitchedOffTint;
    static constexpr float kSwitchedOffIconAlpha = 0.45f;
    std::shared_ptr<engine::Sprite> m_MusicOnSprite;
    std::shared_ptr<engine::Sprite> m_MusicOffSprite;
    // The consent screen (the scene's); null in a run without an ad network, which has no
    // answer to change, and the Ad Choices button then stays hidden.
    GUIConsent* m_Consent = nullptr;
    engine::SceneObject* m_AdChoicesButton = nullptr;
    // The settings panel (the scene's), opened above this popup; null hides nothing, the
    // button then does nothing.
    GUISettings* m_Settings = nullptr;

    using BasePopup::Show;
    // Base fade-in; touches off; the sound and music buttons show their switches' states.
    void Show(Callback onCompleted) override;
    // Base clean-up; touches on.
    void OnHided() override;

    // --- the buttons ---
    void Resume();
    // Closes and starts a new match on an empty board.
    void Replay();
    // Close and start a new match on the preset board and tray of video match 1, 2 or 3.
    void ReplayVideo1();
    void ReplayVideo2();
    void ReplayVideo3();
    // Flips the sound switch and shows its new state.
    void SwitchSound();
    // Flips the music switch (the loop stops or starts at once) and shows its new state.
    void SwitchMusic();
    // Opens the settings panel above this popup; the sound and music buttons show what it
    // changed once it closes.
    void OpenSettings();
    void OpenLeaderboard();
    // Opens the rating popup above this one.
    void OpenRating();
    // Opens the privacy policy in the system browser; the next focus loss is the policy page's.
    void OpenPolicy();
    // Opens the consent screen above this popup, to change the answer.
    void OpenAdChoices();

    // Show calls so far.
    int showRequests() const { return m_ShowRequests; }

    // The popup on its own canvas, not configured yet; with `presetReplays` (a debug run) it has
    // the row of preset replays.
    static GUIPausePopup* Create(engine::Scene& scene, bool presetReplays = false);

protected:
    void ReleaseMembers() override;

private:
    void ReplayWith(PreloadGameType preloadGameType);
    void UpdateSwitchSprites();

    int m_ShowRequests = 0;
    // The privacy policy is why the app may lose focus next.
    engine::HoldToken m_PolicyHold;
};

}  // namespace Quarn
