// SoundManager is the one place that plays the game's sound effects: one operation per game
// event, each on the main or the second effects source, each silent while the player's sound
// switch is off. The switches live in the preference store and are read on every call, so a
// change acts on the next sound; nothing already playing is cut off by switching.
//
// The scene builder may wire the sources and clips; whatever is missing when it wakes it makes
// itself (three audio sources on its own object) or takes from the shared SoundBook, so one
// created on demand by Instance() works too. It owns nothing: the sources belong to its object,
// the clips are shared.
//
// Background music: a gentle synthesised loop on m_BackgroundSource, quietly under the effects.
// The match asks for it (PlayBackground at its start and at every replay) and PauseBackground
// withdraws the request. It is heard while it is asked for, the music switch is on, the app is
// not paused and no ad is on screen (the game manager's screen type says an ad is showing or
// was clicked); otherwise the loop is stopped, and it starts again from the top once nothing
// holds it back. SwitchMusic() acts at once either way.
//
// Every other sound holds for the same two reasons: while an ad is on screen or the app is
// paused the whole mix fades out (kHoldFadeSeconds; at once for a pause, after which the app
// may get no frame to fade in) and comes back after, so an effect or the continue screen's
// ticking never plays under an ad. A missing m_BackgroundClip is taken
// from the SoundBook at the first play, not at Awake: it is the one long clip to synthesise.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/HoldList.h"
#include "game/foundation/ScreenType.h"
#include "game/foundation/Singleton.h"

namespace engine {
class AudioSource;
}

namespace Quarn {

class SoundManager : public Singleton<SoundManager> {
public:
    // Volume scales of the quieter one-shots.
    static constexpr float kBoxOpeningVolume = 0.5f;
    static constexpr float kStartGameVolume = 0.3f;
    // Music sits under the effects.
    static constexpr float kBackgroundVolume = 0.4f;
    // How long the mix takes to fade out under an ad, and back in after.
    static constexpr float kHoldFadeSeconds = 0.12f;

    // The game's screen type, looked at once a frame (an ad on screen holds the sound); no
    // answer while there is no match. The scene builder wires it.
    std::function<std::optional<ScreenType>()> m_ScreenType;

    // --- sources (borrowed components of this or another object) ---
    engine::AudioSource* m_BackgroundSource = nullptr;
    engine::AudioSource* m_SFXSource = nullptr;
    engine::AudioSource* m_BackupSFXSource = nullptr;

    // --- clips ---
    engine::ClipPtr m_BackgroundClip;
    engine::ClipPtr m_ClickClip;
    engine::ClipPtr m_PlacedBlockClip;
    engine::ClipPtr m_PlacedFailedClip;
    engine::ClipPtr m_BreakBlockStyle1Clip;
    engine::ClipPtr m_BreakBlockStyle2Clip;
    engine::ClipPtr m_HighscoreClip;
    engine::ClipPtr m_LoseClip;
    engine::ClipPtr m_BrokenBlockCollisionClip;
    engine::ClipPtr m_SpinClip;
    engine::ClipPtr m_FireworkClip;
    engine::ClipPtr m_TickTimerClip;
    std::vector<engine::ClipPtr> m_AddStarClips;
    engine::ClipPtr m_GotSpinClip;
    engine::ClipPtr m_BombClip;
    engine::ClipPtr m_BoxOpeningClip;
    engine::ClipPtr m_BoosterIconFlyingClip;
    engine::ClipPtr m_StartGameClip;
    engine::ClipPtr m_GoodClip;
    engine::ClipPtr m_GreatClip;
    engine::ClipPtr m_PerfectClip;

    // Registers the instance, then makes the missing sources and fills the missing clips.
    void Awake() override;

    // --- switches ---
    bool IsSoundOn() const;
    bool IsMusicOn() const;
    void SwitchSound();
    void SwitchMusic();
    void PlayBackground();
    void PauseBackground();
    // Whether the loop is heard right now.
    bool IsBackgroundPlaying() const;
    // Whether the game's sound is held (an ad on screen, the app paused).
    bool IsSoundHeld() const { return m_HoldingSound; }

    // The music holds for a paused app and for ads on screen.
    void OnApplicationPause(bool paused) override;
    void Update() override;

    // --- effects on the main source ---
    void PlayClick();
    void PlayChooseBlock();  // only when "prefs_enable_sound_select_block" is true
    void PlayPlacedBlock();
    void PlayBreakSingleBlock();  // style by "prefs_break_block_style": 0 style 1, else style 2
    void PlayPlacedFailed();
    void PlayLose();
    void PlayHighscore();
    void PlaySpin();
    void PlayFireWork();

    // --- effects on the second source ---
    void PlayParticleCollision();
    void PlayTickTimer();         // looped until StopTickTimer
    void StopTickTimer();         // also with the sound switch off
    void PlayAddStar(int index);  // index clamped to the clips there are
    void PlayGotSpin();
    void PlayBomb();
    void PlayBoxOpening();
    void PlayBoosterIconFlying();
    void PlayVoiceGood();
    void PlayVoiceGreat();
    void PlayVoicePerfect();
    void PlayStartGame();

protected:
    void ReleaseMembers() override;

private:
    void MakeMissingSources();
    void FillMissingClips();
    // Starts or stops the loop to match the request, the switch and the holds.
    void RefreshBackground();
    // Fades the whole mix out or back in to match the holds.
    void RefreshHold();
    bool AdOnScreen() const;
    // One-shot on `source` when the sound switch is on.
    void PlayOn(engine::AudioSource* source, const engine::ClipPtr& clip, float volumeScale = 1);

    bool m_BackgroundWanted = false;
    // Whether the game's sound may play: no while any hold stands.
    engine::HoldList<bool> m_MayPlay{true};
    engine::HoldToken m_PauseHold;  // the app is paused
    engine::HoldToken m_AdHold;     // an ad is on screen
    bool m_HoldingSound = false;    // the mix is faded out for the holds
};

}  // namespace Quarn
