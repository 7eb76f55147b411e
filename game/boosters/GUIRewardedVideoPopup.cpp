/*
 * Runs the offer of a booster for a rewarded video, from the popup's appearance to the reward.
 * InitBoosterType chooses the demonstration and the message, and the watch button follows the ad
 * manager's loaded state through RefreshWatchButton. WatchVideo subscribes to the outcome and
 * starts the video; HandleOnWatchVideoReward then unsubscribes, hides the popup and, on success,
 * passes the reward to the booster controller. m_RewardToken ties these steps together: it is
 * nonzero exactly while a subscription is held.
 */
#include "game/boosters/GUIRewardedVideoPopup.h"

#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdManager.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/art/BoosterArt.h"
#include "game/boosters/BoosterController.h"
#include "game/boosters/BoosterDemoAnimator.h"
#include "game/foundation/Logger.h"
#include "game/foundation/Translate.h"
#include "game/sound/SoundManager.h"
#include "game/ui/CanvasResize.h"
#include "game/ui/ScreenHost.h"
#include "game/ui/UiFactory.h"

namespace Quarn {

namespace {

bool VideoLoaded() { return Vantor::Ads::AdManager::Instance()->IsRewardedVideoLoaded(); }

// The untranslated message and the animator state for one booster kind; both are null for a kind
// that has no offer.
struct Offer {
    const char* message;
    const char* state;
};

// TrNoop only marks the text for translation here; InitBoosterType passes it through Tr when it is
// shown, so the table itself can stay constexpr.
constexpr Offer OfferOf(BoosterType type) {
    switch (type) {
        case BoosterType::ROTATE:
            // TRANSLATORS: the Spin Bonus is one more use of the Rotate booster.
            return {TrNoop("Watch a video to get a Spin Bonus!"), BoosterDemoAnimator::kRotateState};
        case BoosterType::SWITCH:
            return {TrNoop("Watch a video to get a Switch Bonus!"), BoosterDemoAnimator::kSwitchState};
        case BoosterType::BOMB:
            return {TrNoop("Watch a video to get a Bomb Bonus!"), BoosterDemoAnimator::kBombState};
        default:
            return {nullptr, nullptr};
    }
}

}  // namespace

void GUIRewardedVideoPopup::Show(Callback onCompleted) {
    BasePopup::Show(std::move(onCompleted));
    // Paired with OnHided, which gives the board its touches back.
    if (m_Host) m_Host->ScreenHostEnableBoardTouch(false);
    _checkingRewardedVideoCounter = 0;
    // Refreshed at once, so the button does not show a stale state for the first ten frames.
    RefreshWatchButton();
}

void GUIRewardedVideoPopup::InitBoosterType(BoosterType type) {
    _boosterType = type;
    const Offer offer = OfferOf(type);
    // A kind without an offer is still remembered in _boosterType, but the demonstration and
    // message keep their earlier content.
    if (!offer.message) return;
    if (_animator) _animator->Play(offer.state);
    if (_messageText) _messageText->SetText(Tr(offer.message));
}

void GUIRewardedVideoPopup::LateUpdate() {
    // Polling runs only in the Shown state; while the popup fades in or out the button keeps its
    // last state.
    if (pStatus() != StatusEnums::Shown) return;
    // The counter goes 1, 2, … 9 without a check, and the tenth frame resets it to 0 and
    // refreshes.
    if (++_checkingRewardedVideoCounter > kCheckingFrames - 1) {
        _checkingRewardedVideoCounter = 0;
        RefreshWatchButton();
    }
}

void GUIRewardedVideoPopup::RefreshWatchButton() {
    const bool loaded = VideoLoaded();
    if (_watchVideoButton) _watchVideoButton->SetInteractable(loaded);
    // The note and the button are opposites: the note is visible exactly when the button cannot be
    // pressed.
    if (m_NoVideoText) m_NoVideoText->sceneObject().SetActive(!loaded);
}

// The outcome is listened for before the video is asked to show: a network may report it at once.
void GUIRewardedVideoPopup::WatchVideo() {
    SoundManager::Instance()->PlayClick();
    auto* ads = Vantor::Ads::AdManager::Instance();
    // Asked afresh, because the button may be up to ten frames behind the ad manager.
    if (!ads->IsRewardedVideoLoaded()) {
        ads->RequestRewardedVideo();
        RefreshWatchButton();
        return;
    }
    if (m_RewardToken) return;  // a video is already on its way
    // The token is stored before the video is shown, so an outcome reported from within
    // ShowRewardedVideo already finds it and can unsubscribe.
    m_RewardToken = ads->onWatchVideoReward.Add([this](bool succeed) { HandleOnWatchVideoReward(succeed); });
    ads->ShowRewardedVideo();
}

void GUIRewardedVideoPopup::HandleOnWatchVideoReward(bool succeed) {
    // One subscription serves one video: dropping it here keeps a later outcome from rewarding
    // twice and lets WatchVideo subscribe again.
    if (m_RewardToken) Vantor::Ads::AdManager::Instance()->onWatchVideoReward.Remove(m_RewardToken);
    m_RewardToken = 0;
    // The popup closes on success and failure alike; only the reward depends on the outcome.
    Hide();
    if (succeed) Reward();
}

void GUIRewardedVideoPopup::Reward() {
    // With no receiver the reward cannot be given, so the loss is logged with the booster's
    // number.
    if (!m_BoosterController) {
        Logger::w({"[GUIRewardedVideoPopup] A video watched with no booster controller to reward, booster:",
                   int(_boosterType)});
        return;
    }
    switch (_boosterType) {
        case BoosterType::ROTATE:
            m_BoosterController->RewardRotateByWatchingVideo();
            break;
        case BoosterType::SWITCH:
            m_BoosterController->RewardSwitchByWatchingVideo();
            break;
        case BoosterType::BOMB:
            m_BoosterController->RewardBombByWatchingVideo();
            break;
        default:
            break;
    }
}

void GUIRewardedVideoPopup::Close() {
    SoundManager::Instance()->PlayClick();
    Hide();
}

// Touches return here rather than in Hide, so a tap during the fade-out does not reach the board.
void GUIRewardedVideoPopup::OnHided() {
    BasePopup::OnHided();
    if (m_Host) m_Host->ScreenHostEnableBoardTouch(true);
}

void GUIRewardedVideoPopup::ReleaseMembers() {
    m_Host = nullptr;
    // The listener captures this, so it must not outlive the popup. At shutdown the ad manager may
    // already be gone, hence the check before it is asked for.
    if (m_RewardToken && Vantor::Ads::AdManager::s_InstanceExists())
        Vantor::Ads::AdManager::Instance()->onWatchVideoReward.Remove(m_RewardToken);
    m_RewardToken = 0;
    _animator = nullptr;
    _messageText = nullptr;
    _watchVideoButton = nullptr;
    m_NoVideoText = nullptr;
    m_BoosterController = nullptr;
    BasePopup::ReleaseMembers();
}

// --- the authored popup ---

namespace {

using ArtPalette::kInk;
using ArtPalette::kPanelPale;
constexpr engine::Vec2 kPanelSize{900, 1180};

}  // namespace

// Builds the panel's parts and keeps pointers to those that change later. m_Host and
// m_BoosterController are not set here; whoever creates the popup must supply them.
GUIRewardedVideoPopup* GUIRewardedVideoPopup::Create(engine::Scene& scene) {
    const ArtBook& art = ArtBook::Shared();
    auto* popup = BasePopup::Create<GUIRewardedVideoPopup>(scene, "GUIRewardedVideoPopup", kPanelSize, kSortingOrder);
    popup->sceneObject().AddComponent<CanvasResize>();
    engine::Node& panel = *popup->node().Find("Contents");

    engine::RectTransform* banner = UiFactory::MakeElement(scene, panel, "Title", {0.5f, 1}, {-20, -10}, {660, 190});
    UiFactory::AddImage(*banner, art.Boosters().offerTitle)->SetPreserveAspect(true);

    engine::RectTransform* close = UiFactory::MakeElement(scene, panel, "CloseButton", {1, 1}, {-30, -30}, {110, 110});
    UiFactory::AddImage(*close, art.Boosters().cancelMark);
    close->sceneObject().AddComponent<engine::Button>()->AddListener([popup] { popup->Close(); });

    popup->_animator = BoosterDemoAnimator::Create(scene, panel, {0, 170}, {620, 420});

    engine::RectTransform* message =
        UiFactory::MakeElement(scene, panel, "Message", {0.5f, 0.5f}, {0, -130}, {780, 150});
    // Empty until InitBoosterType fills in the offer's message.
    popup->_messageText = UiFactory::AddOutlinedLabel(*message, "", 60, kInk);
    popup->_messageText->SetWrap(true);

    engine::RectTransform* note = UiFactory::MakeElement(scene, panel, "NoVideo", {0.5f, 0.5f}, {0, -245}, {780, 60});
    popup->m_NoVideoText = UiFactory::AddLabel(*note, Tr("No video right now. Try again in a moment."), 38, kPanelPale);
    popup->m_NoVideoText->SetShrinkToFit(true);  // the panel's width, not the text's

    engine::RectTransform* watch =
        UiFactory::MakeElement(scene, panel, "WatchButton", {0.5f, 0.5f}, {0, -400}, {560, 180});
    UiFactory::AddImage(*watch, art.ActionButton(ArtBook::ButtonTone::Green));
    popup->_watchVideoButton = watch->sceneObject().AddComponent<engine::Button>();
    popup->_watchVideoButton->AddListener([popup] { popup->WatchVideo(); });
    engine::RectTransform* glyph =
        UiFactory::MakeElement(scene, watch->node(), "Icon", {0.5f, 0.5f}, {-150, 10}, {110, 110});
    // The icon lies over the button, so it ignores raycasts and leaves the press to the button
    // beneath.
    UiFactory::AddImage(*glyph, art.Icon(ArtBook::EndIcon::Video))->SetRaycastTarget(false);
    engine::RectTransform* label =
        UiFactory::MakeElement(scene, watch->node(), "Label", {0.5f, 0.5f}, {50, 10}, {300, 120});
    // TRANSLATORS: the button that plays the video; about 7 letters fit.
    UiFactory::AddOutlinedLabel(*label, Tr("Watch"), 80, ArtPalette::kGreenDeep)->SetShrinkToFit(true);
    return popup;
}

}  // namespace Quarn
