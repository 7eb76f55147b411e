/*
 * Routes game events to three audio sources and decides when the mix and the music may be heard.
 * Effects end in PlayOn, except the looping tick, which drives its source directly. The music has
 * no direct start or stop from outside: callers change the request, the switch or a hold, and
 * RefreshBackground works out the result from all three. Where a hold changes, RefreshHold must
 * run before RefreshBackground, which reads the flag it sets.
 */
#include "game/sound/SoundManager.h"

#include <algorithm>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "game/foundation/Consts.h"
#include "game/foundation/PrefsUtils.h"
#include "game/sound/SoundBook.h"

namespace Quarn {

namespace {

// A clip that is already wired wins; the fallback only goes into an empty pointer.
void FillIfMissing(engine::ClipPtr& clip, const engine::ClipPtr& fallback) {
    if (!clip) clip = fallback;
}

}  // namespace

void SoundManager::Awake() {
    // Runs first because the check below depends on it: a duplicate that is going away must not
    // gain sources or clips.
    Singleton<SoundManager>::Awake();
    if (sceneObject().destroyPending()) return;  // a duplicate: it is going away
    MakeMissingSources();
    FillMissingClips();
}

// The lambda takes each pointer by reference, so a wired source is kept and a missing one is
// stored straight into its field. Running it again adds no further components.
void SoundManager::MakeMissingSources() {
    auto make = [this](engine::AudioSource*& source) {
        if (!source) source = sceneObject().AddComponent<engine::AudioSource>();
    };
    make(m_BackgroundSource);
    make(m_SFXSource);
    make(m_BackupSFXSource);
}

void SoundManager::FillMissingClips() {
    // The first call to Shared() synthesises all the effects, even if every clip here is already
    // wired.
    const SoundBook& book = SoundBook::Shared();
    FillIfMissing(m_ClickClip, book.click);
    FillIfMissing(m_PlacedBlockClip, book.placedBlock);
    FillIfMissing(m_PlacedFailedClip, book.placedFailed);
    FillIfMissing(m_BreakBlockStyle1Clip, book.breakBlockStyle1);
    FillIfMissing(m_BreakBlockStyle2Clip, book.breakBlockStyle2);
    FillIfMissing(m_HighscoreClip, book.highscore);
    FillIfMissing(m_LoseClip, book.lose);
    FillIfMissing(m_BrokenBlockCollisionClip, book.brokenBlockCollision);
    FillIfMissing(m_SpinClip, book.spin);
    FillIfMissing(m_FireworkClip, book.firework);
    FillIfMissing(m_TickTimerClip, book.tickTimer);
    // The list is taken whole or not at all: two wired star clips stay two, and PlayAddStar clamps
    // its index to them.
    if (m_AddStarClips.empty()) m_AddStarClips = book.addStar;
    FillIfMissing(m_GotSpinClip, book.gotSpin);
    FillIfMissing(m_BombClip, book.bomb);
    FillIfMissing(m_BoxOpeningClip, book.boxOpening);
    FillIfMissing(m_BoosterIconFlyingClip, book.boosterIconFlying);
    FillIfMissing(m_StartGameClip, book.startGame);
    FillIfMissing(m_GoodClip, book.good);
    FillIfMissing(m_GreatClip, book.great);
    FillIfMissing(m_PerfectClip, book.perfect);
}

void SoundManager::ReleaseMembers() {
    // The backend outlives the scene: a hold of ours must not silence the next one.
    if (m_HoldingSound) scene().audio().FadeMaster(1, 0);
    // Cleared once the master level has been restored, so a second call does not touch the backend
    // again.
    m_HoldingSound = false;
    m_PauseHold.Release();
    m_AdHold.Release();
    // The pointers are only forgotten, not destroyed; the Play methods check for null and then do
    // nothing.
    m_BackgroundSource = m_SFXSource = m_BackupSFXSource = nullptr;
    for (engine::ClipPtr* clip : {&m_BackgroundClip,
                                  &m_ClickClip,
                                  &m_PlacedBlockClip,
                                  &m_PlacedFailedClip,
                                  &m_BreakBlockStyle1Clip,
                                  &m_BreakBlockStyle2Clip,
                                  &m_HighscoreClip,
                                  &m_LoseClip,
                                  &m_BrokenBlockCollisionClip,
                                  &m_SpinClip,
                                  &m_FireworkClip,
                                  &m_TickTimerClip,
                                  &m_GotSpinClip,
                                  &m_BombClip,
                                  &m_BoxOpeningClip,
                                  &m_BoosterIconFlyingClip,
                                  &m_StartGameClip,
                                  &m_GoodClip,
                                  &m_GreatClip,
                                  &m_PerfectClip})
        clip->reset();
    m_AddStarClips.clear();
    Singleton<SoundManager>::ReleaseMembers();
}

// --- switches ---

bool SoundManager::IsSoundOn() const { return PrefsUtils::GetBool(Consts::PREFS_SOUND_SWITCH, true); }

bool SoundManager::IsMusicOn() const { return PrefsUtils::GetBool(Consts::PREFS_MUSIC_SWITCH, true); }

// Changes only the stored value. A tick loop already running goes on until StopTickTimer.
void SoundManager::SwitchSound() { PrefsUtils::SetBool(Consts::PREFS_SOUND_SWITCH, !IsSoundOn()); }

void SoundManager::SwitchMusic() {
    PrefsUtils::SetBool(Consts::PREFS_MUSIC_SWITCH, !IsMusicOn());
    // Must follow the write, since the refresh reads the switch back from the preferences.
    RefreshBackground();
}

void SoundManager::PlayBackground() {
    // The request is remembered even while the music is switched off or held, so the loop starts
    // later without another call.
    m_BackgroundWanted = true;
    RefreshBackground();
}

void SoundManager::PauseBackground() {
    // With the request gone, the refresh skips the wait for a fade and stops the loop at once.
    m_BackgroundWanted = false;
    RefreshBackground();
}

bool SoundManager::IsBackgroundPlaying() const { return m_BackgroundSource && m_BackgroundSource->isPlaying(); }

void SoundManager::OnApplicationPause(bool paused) {
    // Repeated pause calls take only one hold, and resuming releases it. An ad hold is separate
    // and stays.
    if (!paused)
        m_PauseHold.Release();
    else if (!m_PauseHold.held())
        m_PauseHold = m_MayPlay.Take("app paused", false);
    RefreshHold();
    RefreshBackground();
}

// Ads come and go without telling the sound: the screen type is looked at once a frame.
void SoundManager::Update() {
    const bool adOnScreen = AdOnScreen();
    // The token doubles as the last frame's answer, so the hold and the fade change only when an
    // ad appears or goes, not on each frame.
    if (adOnScreen != m_AdHold.held()) {
        if (adOnScreen)
            m_AdHold = m_MayPlay.Take("ad on screen", false);
        else
            m_AdHold.Release();
        RefreshHold();
        RefreshBackground();
    } else if (m_HoldingSound && IsBackgroundPlaying()) {
        // Repeats each frame until the master level reaches 0 and the loop is stopped; after that
        // IsBackgroundPlaying() is false and this branch rests.
        RefreshBackground();  // the held music goes once the fade has taken it down
    }
}

void SoundManager::RefreshHold() {
    const bool hold = !m_MayPlay.value();
    // Holds can overlap: if the app resumes while an ad is still on screen, the value stays false,
    // nothing changes here and the mix stays down.
    if (hold == m_HoldingSound) return;
    m_HoldingSound = hold;
    // On resume the pause hold is already released, so the mix comes back over 0.12 s; only going
    // into a pause uses 0.
    scene().audio().FadeMaster(hold ? 0.0f : 1.0f, m_PauseHold.held() ? 0.0f : kHoldFadeSeconds);
}

bool SoundManager::AdOnScreen() const {
    // Calling an empty std::function throws, so without a wired callback the answer is simply that
    // no ad is showing.
    if (!m_ScreenType) return false;
    const std::optional<ScreenType> type = m_ScreenType();
    // The optional is tested before it is read; no match means no ad.
    return type && (*type == ScreenType::SHOWING_ADS || *type == ScreenType::CLICKED_ADS);
}

void SoundManager::RefreshBackground() {
    if (!m_BackgroundSource) return;
    // Example: wanted, switched on, but an ad is showing. At a master level of 0.5 the loop is
    // left running under the fade; at 0 it is stopped. If the player turns the music off during
    // that fade, it stops immediately.
    const bool heard = m_BackgroundWanted && IsMusicOn() && m_MayPlay.value();
    if (!heard) {
        // Held, it fades out with every other sound before it stops: a loop cut mid-wave clicks.
        if (m_HoldingSound && m_BackgroundWanted && IsMusicOn() && scene().audio().masterLevel() > 0) return;
        m_BackgroundSource->Stop();
        return;
    }
    // A repeated request, such as one at a replay, leaves the running loop alone instead of
    // restarting it.
    if (m_BackgroundSource->isPlaying()) return;
    FillIfMissing(m_BackgroundClip, SoundBook::Shared().Background());  // the long clip: made when first needed
    m_BackgroundSource->SetClip(m_BackgroundClip);
    m_BackgroundSource->SetLoop(true);
    m_BackgroundSource->SetVolume(kBackgroundVolume);
    m_BackgroundSource->Play();
}

// --- effects ---

void SoundManager::PlayOn(engine::AudioSource* source, const engine::ClipPtr& clip, float volumeScale) {
    // The switch is read for each effect, so a change applies from the next one-shot.
    if (!source || !clip || !IsSoundOn()) return;
    source->PlayOneShot(clip, volumeScale);
}

void SoundManager::PlayClick() { PlayOn(m_SFXSource, m_ClickClip); }

void SoundManager::PlayChooseBlock() {
    // The fallback is false, so choosing a block is silent until this preference is set; PlayOn
    // still applies the sound switch afterwards.
    if (!PrefsUtils::GetBool(Consts::PREFS_ENABLE_SOUND_SELECT_BLOCK, false)) return;
    PlayOn(m_SFXSource, m_BrokenBlockCollisionClip);
}

void SoundManager::PlayPlacedBlock() { PlayOn(m_SFXSource, m_PlacedBlockClip); }

void SoundManager::PlayBreakSingleBlock() {
    // Without a stored choice the value is 1, so style 2 plays; only a stored 0 selects style 1.
    bool style2 = PrefsUtils::GetInt(Consts::PREFS_BREAK_BLOCK_STYLE, 1) != 0;
    PlayOn(m_SFXSource, style2 ? m_BreakBlockStyle2Clip : m_BreakBlockStyle1Clip);
}

void SoundManager::PlayPlacedFailed() { PlayOn(m_SFXSource, m_PlacedFailedClip); }
void SoundManager::PlayLose() { PlayOn(m_SFXSource, m_LoseClip); }
void SoundManager::PlayHighscore() { PlayOn(m_SFXSource, m_HighscoreClip); }
void SoundManager::PlaySpin() { PlayOn(m_SFXSource, m_SpinClip); }
void SoundManager::PlayFireWork() { PlayOn(m_SFXSource, m_FireworkClip); }

void SoundManager::PlayParticleCollision() { PlayOn(m_BackupSFXSource, m_BrokenBlockCollisionClip); }

void SoundManager::PlayTickTimer() {
    // This path bypasses PlayOn, so it has to check the source and the switch itself.
    if (!m_BackupSFXSource || !IsSoundOn()) return;
    // The source's own voice carries the loop; one-shots on it play on their own voices.
    m_BackupSFXSource->SetClip(m_TickTimerClip);
    m_BackupSFXSource->SetLoop(true);
    m_BackupSFXSource->Play();
}

// The switch is not consulted, because the player may have turned the sound off while the loop was
// ticking and it must still end.
void SoundManager::StopTickTimer() {
    if (!m_BackupSFXSource) return;
    m_BackupSFXSource->Stop();
    m_BackupSFXSource->SetLoop(false);
}

void SoundManager::PlayAddStar(int index) {
    if (m_AddStarClips.empty()) return;
    // With five clips last is 4, so index 7 plays clip 4 and -1 plays clip 0. The empty check
    // above is needed because std::clamp requires its lower bound not to exceed the upper, and
    // last would be -1.
    int last = int(m_AddStarClips.size()) - 1;
    PlayOn(m_BackupSFXSource, m_AddStarClips[size_t(std::clamp(index, 0, last))]);
}

void SoundManager::PlayGotSpin() { PlayOn(m_BackupSFXSource, m_GotSpinClip); }
void SoundManager::PlayBomb() { PlayOn(m_BackupSFXSource, m_BombClip); }
void SoundManager::PlayBoxOpening() { PlayOn(m_BackupSFXSource, m_BoxOpeningClip, kBoxOpeningVolume); }
void SoundManager::PlayBoosterIconFlying() { PlayOn(m_BackupSFXSource, m_BoosterIconFlyingClip); }
void SoundManager::PlayVoiceGood() { PlayOn(m_BackupSFXSource, m_GoodClip); }
void SoundManager::PlayVoiceGreat() { PlayOn(m_BackupSFXSource, m_GreatClip); }
void SoundManager::PlayVoicePerfect() { PlayOn(m_BackupSFXSource, m_PerfectClip); }
// Plays at 0.3 and the box opening at 0.5; the other one-shots keep PlayOn's default scale of 1.
void SoundManager::PlayStartGame() { PlayOn(m_BackupSFXSource, m_StartGameClip, kStartGameVolume); }

}  // namespace Quarn
