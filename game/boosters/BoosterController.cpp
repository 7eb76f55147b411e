/*
 * Keeps the rotate, switch and bomb counts, runs the rotate and bomb modes, and plays the star and
 * chest rewards. Count changes go through SetCount, which updates the member, the stored value and
 * the button together. Rewards are split in two: the gain is booked at once, and a routine then
 * plays the show, so an interrupted animation loses nothing. Init loads the counts before starting
 * the star bar, because the bar may pay out a booster during its own Init.
 */
#include "game/boosters/BoosterController.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"
#include "game/boosters/BoosterControllerDefinition.h"
#include "game/boosters/ButtonBooster.h"
#include "game/boosters/ChestAnimator.h"
#include "game/boosters/ChestPopup.h"
#include "game/boosters/FlyingBoosterIcon.h"
#include "game/boosters/GUIRewardedVideoPopup.h"
#include "game/boosters/StarProgress.h"
#include "game/foundation/Consts.h"
#include "game/foundation/Logger.h"
#include "game/foundation/Motion.h"
#include "game/foundation/PrefsUtils.h"
#include "game/services/AnalyticsHelper.h"
#include "game/sound/SoundManager.h"
#include "game/supply/BlockSpawner.h"

namespace Quarn {

using Vantor::Analytics::AnalyticsHelper;

namespace {

// A stored count out of range (an edited store) is logged and read within it.
int ReadCount(const char* key, int defaultValue) {
    return PrefsUtils::GetIntInRange(key, defaultValue, 0, BoosterController::kMaxBoosterCount);
}

const char* YesNo(bool value) { return value ? "True" : "False"; }

}  // namespace

void BoosterController::Init() {
    m_EnabledRotate = false;
    // These reads must come before _starProgress->Init(). A chest paid there adds one to the
    // member and writes the result, so with the counts not yet loaded it would overwrite the
    // stored number.
    _rotateRemainingCount = ReadCount(PREFS_ROTATE_COUNT, kDefaultRotateCount);
    _switchRemainingCount = ReadCount(PREFS_SWITCH_COUNT, kDefaultSwitchCount);
    _bombRemainingCount = ReadCount(PREFS_BOMB_COUNT, kDefaultBombCount);
    // Idle first: a chest owed from an earlier run opens in the bar's Init.
    if (_chestAnimator) _chestAnimator->Play(ChestAnimator::kIdleState);
    if (_starProgress) {
        // Both callbacks are set before the bar's Init, which can already call them for an owed
        // chest.
        _starProgress->onRewardingBooster = [this](BoosterType type) { HandleOnRewardingBooster(type); };
        _starProgress->onShowingChest = [this](BoosterType type) { HandleOnShowingChest(type); };
        _starProgress->Init();
    }
    if (_rewardedVideoPopup) {
        _rewardedVideoPopup->m_BoosterController = this;
        _rewardedVideoPopup->Configure();
    }
    if (_chestPopup) {
        _chestPopup->Init();
        _chestPopup->UpdateInfo(_starProgress ? _starProgress->currentBoosterType() : BoosterType::UNKNOWN, 1);
    }
    if (_boosterRotateButton) {
        _boosterRotateButton->Init();
        // Runs after the bar's Init, so the number passed on already includes a booster paid
        // there.
        _boosterRotateButton->UpdateBoosterRemainingCount(_rotateRemainingCount);
        _boosterRotateButton->Enable();
        _boosterRotateButton->TurnOffHighlight();
    }
    if (_boosterSwitchButton) {
        _boosterSwitchButton->Init();
        _boosterSwitchButton->UpdateBoosterRemainingCount(_switchRemainingCount);
        _boosterSwitchButton->Enable();
    }
    if (_boosterBombButton) {
        _boosterBombButton->Init();
        _boosterBombButton->UpdateBoosterRemainingCount(_bombRemainingCount);
        _boosterBombButton->CancelBomb();
    }
    m_Initialized = true;
}

void BoosterController::DisableAllRotate() {
    for (ButtonBooster* button : {_boosterRotateButton, _boosterSwitchButton, _boosterBombButton})
        if (button) button->Disable();
}

void BoosterController::EnableAllRotate() {
    for (ButtonBooster* button : {_boosterRotateButton, _boosterSwitchButton, _boosterBombButton})
        if (button) button->Enable();
}

void BoosterController::EnableRotateButton() {
    if (_boosterRotateButton) _boosterRotateButton->Enable();
}

// --- counts ---

// Counts stay within 0 … kMaxBoosterCount, so one more never overflows.
void BoosterController::SetCount(int& count, const char* key, ButtonBooster* button, int value) {
    // Clamping makes a use at 0 stay at 0 and a reward at the cap add nothing. Because count
    // refers to the member itself, the clamped value is what gets stored and shown.
    count = std::clamp(value, 0, kMaxBoosterCount);
    PrefsUtils::SetInt(key, count);
    if (button) button->UpdateBoosterRemainingCount(count);
}

void BoosterController::LogUse(const char* eventName) const {
    // The event's level parameter carries the number of matches played, 0 when none is stored.
    const int matches = PrefsUtils::GetInt(Consts::PREFS_PLAYED_MATCH_COUNT, 0);
    AnalyticsHelper::LogEvent(eventName, AnalyticsParameters{{"level", std::to_string(matches)}});
}

// --- rotate ---

void BoosterController::SetRotateMode(bool on) {
    // The flag changes even when there is no button, since ConfirmPlacedRotatedBlock decides by
    // the flag and the button merely shows it.
    m_EnabledRotate = on;
    if (!_boosterRotateButton) return;
    if (on)
        _boosterRotateButton->TurnOnHighlight();
    else
        _boosterRotateButton->TurnOffHighlight();
}

// Works as a toggle: a press while the mode is on turns it off, and a press while it is off turns
// it on only if a rotate is left. Nothing is spent here; ConfirmPlacedRotatedBlock does that once
// a turned piece is placed.
void BoosterController::SelectBoosterRotate() { SetRotateMode(!m_EnabledRotate && _rotateRemainingCount > 0); }

void BoosterController::HandleJustUsedRotatedBlock() {
    SetCount(_rotateRemainingCount, PREFS_ROTATE_COUNT, _boosterRotateButton, _rotateRemainingCount - 1);
    // Using the last rotate ends the mode. Going from 2 to 1 leaves it on, so the next piece can
    // be turned without another press.
    if (_rotateRemainingCount == 0) SetRotateMode(false);
    LogUse("use_spin");
}

// Called once a piece has been placed, to settle whether a rotate was used. With the mode on, a
// rotate is charged only if the spawner reports that the user turned this piece; one placed
// unturned costs nothing.
void BoosterController::ConfirmPlacedRotatedBlock(int blockIndex, BlockAngle angle) {
    BlockSpawner* spawner = m_Spawner;
    if (!spawner) return;
    if (!m_EnabledRotate) {
        spawner->DisableRotate();
        return;
    }
    if (spawner->CheckIfUserRotatedBlock(blockIndex, angle)) {
        HandleJustUsedRotatedBlock();
        // The flag is tested again because HandleJustUsedRotatedBlock clears it when the count
        // reaches 0. Without this test the spawner would stay in rotate mode with no rotates left.
        if (!m_EnabledRotate) spawner->DisableRotate();
    }
    spawner->UpdateRotateStateOfAllBlocks();
}

// --- switch and bomb ---

void BoosterController::UseBoosterSwitch() {
    // Expects a switch to be left, as the count is not checked here. Unlike rotate and bomb, a
    // switch has no mode to enter or leave.
    SetCount(_switchRemainingCount, PREFS_SWITCH_COUNT, _boosterSwitchButton, _switchRemainingCount - 1);
    LogUse("use_switch");
}

// Arms the bomb without spending it. The other two buttons stay disabled until CancelBoosterBomb,
// which both a cancel and a confirmed blast go through, so the count falls only in
// ConfirmUsedBomb.
void BoosterController::UseBoosterBomb() {
    m_EnabledBomb = true;
    if (_boosterBombButton) _boosterBombButton->UseBomb();
    if (_boosterRotateButton) _boosterRotateButton->Disable();
    if (_boosterSwitchButton) _boosterSwitchButton->Disable();
}

void BoosterController::CancelBoosterBomb() {
    m_EnabledBomb = false;
    if (_boosterBombButton) _boosterBombButton->CancelBomb();
    if (_boosterRotateButton) _boosterRotateButton->Enable();
    if (_boosterSwitchButton) _boosterSwitchButton->Enable();
}

void BoosterController::ConfirmUsedBomb() {
    SetCount(_bombRemainingCount, PREFS_BOMB_COUNT, _boosterBombButton, _bombRemainingCount - 1);
    // Disarms through the cancel path, which also enables the rotate and switch buttons again.
    CancelBoosterBomb();
    LogUse("use_bomb");
}

void BoosterController::HintWayOn(bool on) {
    // The old hint is cleared whichever way the call goes, so repeated calls with true start
    // afresh instead of stacking. An armed bomb keeps its highlight, since that marks the bomb in
    // use and not a hint.
    ButtonBooster::StopHint(scene());
    if (_boosterSwitchButton) _boosterSwitchButton->HideHighlight();
    if (_boosterBombButton && !m_EnabledBomb) _boosterBombButton->HideHighlight();
    if (!on) return;
    ButtonBooster* switchButton = _switchRemainingCount > 0 ? _boosterSwitchButton : nullptr;
    ButtonBooster* bombButton = _bombRemainingCount > 0 && !m_EnabledBomb ? _boosterBombButton : nullptr;
    // A booster with none left, or a bomb already armed, is passed as null, so PulseHint has to
    // accept null entries. Rotate is not among the hinted boosters.
    ButtonBooster::PulseHint(scene(), {switchButton, bombButton});
}

// --- rewards ---

void BoosterController::ShowRewardedVideoPopup(BoosterType boosterType) {
    if (!_rewardedVideoPopup) return;
    _rewardedVideoPopup->Show();
    _rewardedVideoPopup->InitBoosterType(boosterType);
}

void BoosterController::RewardRotateByWatchingVideo() {
    // The animation is only for show; the turn is added and stored within this same call, as in
    // the switch and bomb versions below.
    if (_boosterRotateButton) _boosterRotateButton->AnimateReceivingBoosterIcon();
    AddOneRotateTurn();
}

void BoosterController::RewardSwitchByWatchingVideo() {
    if (_boosterSwitchButton) _boosterSwitchButton->AnimateReceivingBoosterIcon();
    AddOneSwitchTurn();
}

void BoosterController::RewardBombByWatchingVideo() {
    if (_boosterBombButton) _boosterBombButton->AnimateReceivingBoosterIcon();
    AddOneBombTurn();
}

void BoosterController::AddOneRotateTurn() {
    SetCount(_rotateRemainingCount, PREFS_ROTATE_COUNT, _boosterRotateButton, _rotateRemainingCount + 1);
}

void BoosterController::AddOneSwitchTurn() {
    SetCount(_switchRemainingCount, PREFS_SWITCH_COUNT, _boosterSwitchButton, _switchRemainingCount + 1);
}

void BoosterController::AddOneBombTurn() {
    SetCount(_bombRemainingCount, PREFS_BOMB_COUNT, _boosterBombButton, _bombRemainingCount + 1);
}

// Anything but switch and bomb gives a rotate, as the chest's fallback kind.
void BoosterController::AddOneTurn(BoosterType type) {
    if (type == BoosterType::SWITCH)
        AddOneSwitchTurn();
    else if (type == BoosterType::BOMB)
        AddOneBombTurn();
    else
        AddOneRotateTurn();
}

ButtonBooster* BoosterController::ButtonOf(BoosterType type) const {
    // Must use the same fallback as AddOneTurn, so that the button that plays the reward is the
    // one whose count rose.
    if (type == BoosterType::SWITCH) return _boosterSwitchButton;
    if (type == BoosterType::BOMB) return _boosterBombButton;
    return _boosterRotateButton;
}

// --- stars ---

void BoosterController::CollectStars(std::vector<engine::Vec3> starPositions) {
    // Stars are earned before they fly, so progress does not depend on the flight finishing. The
    // size also has to be read before the vector is moved into FlyStars.
    EarnStars(int(starPositions.size()));
    FlyStars(std::move(starPositions));
}

void BoosterController::FlyStars(std::vector<engine::Vec3> starPositions) {
    // Plays the flight without earning anything; a caller using this directly must call EarnStars
    // itself.
    StartRoutine(YieldCollectStars(std::move(starPositions)));
}

void BoosterController::EarnStars(int count) {
    if (_starProgress) _starProgress->EarnStars(count);
}

// Returns null when no star could be made, and the caller goes on without it. With a definition
// but no star prefab the log reads "definition null? False, starPrefab null? True".
engine::SceneObject* BoosterController::LaunchStar(engine::Vec3 from) {
    if (!_definition || !_definition->starPrefab) {
        const std::string message = std::string("[CollectStars] Error: definition null? ") + YesNo(!_definition) +
                                    ", starPrefab null? " + YesNo(!_definition || !_definition->starPrefab);
        Logger::e(message);
        Logger::CrashlyticsException(std::runtime_error(message));
        return nullptr;
    }
    engine::SceneObject* star = scene().pool().Spawn(*_definition->starPrefab, {0, 0, 0});
    if (!star) return nullptr;
    engine::Node& node = star->node();
    // A pooled star may still carry the place, scale and turn of its last flight, so all three are
    // set before the tweens start.
    node.SetPosition(from);
    node.SetLocalScale(1);
    node.SetLocalRotation(0);
    // Without a star bar the target is the starting point, so the star just spins in place.
    const engine::Vec3 target = _starProgress ? _starProgress->currentStarPosition() : from;
    auto& tweens = scene().tweens();
    auto& random = scene().random();
    // Drawn separately for x and y, so stars take different curved paths. With InCubic on x and
    // InBack on y, a star first backs away vertically while it starts to move sideways.
    auto ease = [&random] { return random.Range(0, 2) == 0 ? engine::Ease::InCubic : engine::Ease::InBack; };
    engine::Sequence flight = tweens.CreateSequence();
    flight.Append(engine::DORotate(tweens, node, 360, kStarFlightTime))
        .Insert(0, engine::DOMoveX(tweens, node, target.x, kStarFlightTime).SetEase(ease()))
        .Insert(0, engine::DOMoveY(tweens, node, target.y, kStarFlightTime).SetEase(ease()));
    // With motion reduced the star waits on the bar instead of flying there; the count keeps
    // its time.
    Motion::Settle(flight);
    return star;
}

// The positions are taken by value because the routine reads them again after its wait, when the
// caller's vector may be gone.
engine::Routine BoosterController::YieldCollectStars(std::vector<engine::Vec3> starPositions) {
    m_CollectedStars += int(starPositions.size());
    std::vector<engine::SceneObject*> stars;
    for (const engine::Vec3& position : starPositions)
        if (engine::SceneObject* star = LaunchStar(position)) stars.push_back(star);
    // Waits for the flight time rather than for the tweens, so the stars are still reported to the
    // bar when none could be launched. LaunchStar gives its tweens this same length.
    co_await engine::Seconds(kStarFlightTime);
    // Every star shows, flown or not.
    if (_starProgress) _starProgress->CollectedStars(int(starPositions.size()));
    for (engine::SceneObject* star : stars) scene().pool().Despawn(star);
    co_await engine::NextFrame();
}

// --- chest ---

void BoosterController::HandleOnRewardingBooster(BoosterType type) {
    // The button is told to wait before the count changes, and YieldCollectBoosterIcon ends that
    // wait with ReceiveAwaitedBooster. The booster itself is stored here, before the chest opens.
    if (ButtonBooster* button = ButtonOf(type)) button->AwaitBooster();
    AddOneTurn(type);
}

void BoosterController::HandleOnShowingChest(BoosterType type) { StartRoutine(YieldCollectBoosterIcon(type)); }

// Shows a booster already stored; it stores nothing.
engine::Routine BoosterController::YieldCollectBoosterIcon(BoosterType type) {
    // A chest paid at start opens once the loading screen has gone, where it can be seen.
    co_await engine::Until([this] { return !m_MatchStartingUp || !m_MatchStartingUp(); });
    if (_chestAnimator) _chestAnimator->Play(ChestAnimator::kOpenState);
    co_await engine::Seconds(kChestOpeningWait);
    SoundManager::Instance()->PlayBoxOpening();
    co_await engine::Seconds(kBoxOpeningWait);

    // Stays null without a definition. The flight is then skipped, but the button and the popup
    // are still brought up to date below. Kinds other than switch and bomb use the rotate icon,
    // matching ButtonOf.
    const engine::Prefab* prefab = nullptr;
    if (_definition) {
        prefab = type == BoosterType::SWITCH ? _definition->switchIconPrefab
                 : type == BoosterType::BOMB ? _definition->bombIconPrefab
                                             : _definition->rotateIconPrefab;
    }
    ButtonBooster* button = ButtonOf(type);
    const engine::Vec3 from = _chestRewardingPoint ? _chestRewardingPoint->position() : node().position();
    engine::SceneObject* icon = prefab ? scene().pool().Spawn(*prefab, from) : nullptr;
    if (icon) {
        engine::Node& n = icon->node();
        n.SetLocalScale(0);
        n.SetPosition(from);
        n.SetRotation(0);
        auto* flying = icon->GetComponent<FlyingBoosterIcon>();
        // The trail stays off while the icon is placed and rises out of the chest; the callback at
        // kIconFlightStart turns it on for the flight to the button.
        if (flying) flying->EnableTrail(false);
        const engine::Vec3 to =
            button && button->pBoosterIconTransform() ? button->pBoosterIconTransform()->position() : from;
        auto& tweens = scene().tweens();
        // Lives in the routine's frame, so the completion callback can set it by reference while
        // the routine is suspended.
        bool arrived = false;
        engine::Sequence flight = tweens.CreateSequence();
        // The inserts use absolute times: growth and rise both start at 0, and the move to the
        // button starts at kIconFlightStart along with the change to scale 1.
        flight.Insert(0, engine::DOScale(tweens, n, kIconRiseScale, kIconRiseTime).SetEase(engine::Ease::OutBack))
            .Insert(0,
                    engine::DOMoveY(tweens, n, from.y + kIconRiseHeight, kIconRiseTime).SetEase(engine::Ease::OutBack))
            .InsertCallback(kIconFlightStart,
                            [flying] {
                                if (flying) flying->EnableTrail(true);
                                SoundManager::Instance()->PlayBoosterIconFlying();
                            })
            .Insert(kIconFlightStart, engine::DOMove(tweens, n, to, kIconFlightTime).SetEase(engine::Ease::Linear))
            .Insert(kIconFlightStart, engine::DOScale(tweens, n, 1, kIconLandingScaleTime))
            .OnComplete([&arrived] { arrived = true; });
        Motion::Settle(flight);
        // The second test covers a flight that was killed and so never completes. Without it the
        // routine would wait forever, the icon would stay out of the pool and the button would go
        // on waiting.
        co_await engine::Until([&] { return arrived || !flight.IsActive(); });
        scene().pool().Despawn(icon);
    }
    // Outside the icon block on purpose: the button must leave its waiting state even when no icon
    // was spawned.
    if (button) {
        button->ReceiveAwaitedBooster();
        button->AnimateReceivingBoosterIcon();
    }
    if (_chestPopup) {
        // Asks the bar for its current kind instead of using type, which is the booster just
        // delivered.
        _chestPopup->UpdateInfo(_starProgress ? _starProgress->currentBoosterType() : BoosterType::UNKNOWN, 1);
        _chestPopup->ShowThenAutomaticHide();
    }
}

void BoosterController::OnChestPressed() {
    if (!_chestPopup) return;
    if (_chestPopup->pIsShowing())
        _chestPopup->Hide();
    else
        _chestPopup->Show();
}

engine::Vec3 BoosterController::GetButtonRotatePosition() const {
    if (_boosterRotateButton && _boosterRotateButton->pBoosterIconTransform())
        return _boosterRotateButton->pBoosterIconTransform()->position();
    // Without a rotate button or its icon the caller gets a default vector, which the value alone
    // does not reveal.
    return {};
}

void BoosterController::ReleaseMembers() {
    // Clears the pointers without destroying what they point to; the checks for null elsewhere in
    // the class then skip those parts.
    _definition = nullptr;
    _starProgress = nullptr;
    _rewardedVideoPopup = nullptr;
    m_Spawner = nullptr;
    _chestRewardingPoint = nullptr;
    _chestAnimator = nullptr;
    _chestPopup = nullptr;
    _boosterRotateButton = _boosterSwitchButton = _boosterBombButton = nullptr;
    BaseBehaviour::ReleaseMembers();
}

// --- the authored parts ---

BoosterController* BoosterController::Create(engine::Scene& scene, const Parts& parts) {
    // Each part is optional, and a missing one leaves its pointers null. The definition and the
    // spawner are not set here: without the first no star or icon can fly, and without the second
    // ConfirmPlacedRotatedBlock does nothing. Init is left to the caller as well.
    auto* controller = scene.CreateObject("BoosterController")->AddComponent<BoosterController>();
    if (parts.starProgressBar) controller->_starProgress = StarProgress::Create(scene, parts.starProgressBar);
    if (parts.chest) {
        controller->_chestAnimator = ChestAnimator::Create(scene, parts.chest);
        controller->_chestPopup = ChestPopup::Create(scene, parts.chest, kChestPopupOffset);
        engine::SceneObject* point = scene.CreateObject("Chest Rewarding Point", parts.chest);
        point->node().SetLocalPosition(kRewardingPointOffset);
        controller->_chestRewardingPoint = &point->node();
    }
    if (parts.bonusGroup) {
        // The three buttons sit in a row centred on the group: rotate on the left, switch in the
        // middle, bomb on the right.
        controller->_boosterRotateButton =
            ButtonBooster::Create(scene, parts.bonusGroup, BoosterType::ROTATE, {-kButtonSpacing, 0, 0});
        controller->_boosterSwitchButton =
            ButtonBooster::Create(scene, parts.bonusGroup, BoosterType::SWITCH, {0, 0, 0});
        controller->_boosterBombButton =
            ButtonBooster::Create(scene, parts.bonusGroup, BoosterType::BOMB, {kButtonSpacing, 0, 0});
    }
    controller->_rewardedVideoPopup = GUIRewardedVideoPopup::Create(scene);
    return controller;
}

}  // namespace Quarn
