/*
 * Builds the demo network's ad screen out of UI elements and, every frame, copies the network's
 * state into them. Create makes the canvas and runs the builders, which store the parts in the
 * screen's public pointers; from then on Update does the work. It advances the network, then reads
 * back the consent request, the overlay and the banner and switches the parts to match. Nothing
 * here decides when an ad ends: the buttons only call the network, and the next Update shows the
 * result. The network is borrowed by raw pointer, so it has to outlive the screen.
 */
#include "game/ads/demo/DemoAdScreen.h"

#include <string>

#include "engine/render/Text.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/foundation/Translate.h"
#include "game/ui/CanvasResize.h"
#include "game/ui/GUIConsent.h"
#include "game/ui/UiFactory.h"

namespace Vantor::Ads {

using Quarn::ArtBook;
using Quarn::Format;
using Quarn::Tr;
using Quarn::TrNoop;
namespace UiFactory = Quarn::UiFactory;
namespace Palette = Quarn::ArtPalette;

namespace {

// Holds untranslated strings; ShowOverlay passes them through Tr each time it draws, so they must
// stay usable as translation keys.
struct Words {
    const char* headline;
    const char* tagline;
};

Words WordsFor(DemoFormat format) {
    switch (format) {
        case DemoFormat::Interstitial:
            // TRANSLATORS: the game's own stand-in ad: a headline and a line under it.
            return {TrNoop("Clear the lines!"), TrNoop("Fill a row or a column and watch it burst.")};
        case DemoFormat::Rewarded:
            return {TrNoop("Power up!"), TrNoop("Rotate, switch and bomb your way out of a tight spot.")};
        case DemoFormat::AppOpen:
            return {TrNoop("Welcome back!"), TrNoop("Six stars open the chest. What is inside today?")};
        case DemoFormat::Banner:
            break;
    }
    // Reached for Banner, which leaves the switch without words of its own.
    return {"Quarn Blocks", ""};
}

// The earned reward is tested before the countdown, so the text changes as soon as the network
// sets the flag. Other formats get an empty status, which clears what an earlier rewarded ad left
// in the text.
std::string StatusFor(const DemoAdOverlay& overlay) {
    if (overlay.format != DemoFormat::Rewarded) return "";
    if (overlay.rewardEarned) return Tr("Reward earned!");
    // TRANSLATORS: {n} counts down the seconds to the reward.
    return Format(Tr("Reward in {n} s"), {{"n", std::to_string(overlay.secondsLeft())}});
}

}  // namespace

void DemoAdScreen::Update() {
    if (!m_Network) return;
    // Advancing comes first so that everything below shows this frame's state. The step is
    // unscaled because HoldTimeScale sets the game's scale to 0 during an ad; with scaled time the
    // countdown would stop and the ad could never finish.
    m_Network->Advance(time().unscaledDeltaTime());
    AskForConsent();
    const DemoAdOverlay* overlay = m_Network->overlay();
    ShowOverlay(overlay);
    HoldTimeScale(overlay != nullptr);
    // A full-screen ad hides the strip even while a banner is loaded. m_BannerSeconds grows only
    // while the strip shows, so its animation resumes where it stopped.
    const bool banner = !overlay && m_Network->BannerShown();
    if (m_Banner) m_Banner->SetActive(banner);
    if (banner) m_Creatives.AnimateBanner(m_BannerSeconds += time().unscaledDeltaTime());
}

void DemoAdScreen::AskForConsent() {
    // Update comes here every frame while the form waits, so the IsOpen test keeps an open consent
    // screen from being opened again. Without a consent screen the request simply stays pending.
    if (!m_Network->ConsentFormWanted() || !m_Consent || m_Consent->IsOpen()) return;
    DemoAdNetwork* network = m_Network;
    // The callback captures the network rather than this, so answering does not depend on the ad
    // screen still existing. The answer's value is ignored here; the network only learns that the
    // form is done.
    m_Consent->Open([network](bool) { network->ConsentAnswered(); });
}

// A null overlay only hides the root and leaves the old texts in place; they are rewritten on the
// next frame that has an ad. Past that check the parts are used without null tests, so
// BuildOverlay must have run.
void DemoAdScreen::ShowOverlay(const DemoAdOverlay* overlay) {
    if (m_Overlay) m_Overlay->SetActive(overlay != nullptr);
    if (!overlay) return;
    const bool rewarded = overlay->format == DemoFormat::Rewarded;
    m_Creatives.Animate(overlay->format, overlay->seconds);
    const Words words = WordsFor(overlay->format);
    m_HeadlineText->SetText(Tr(words.headline));
    m_TaglineText->SetText(*words.tagline ? Tr(words.tagline) : std::string());
    m_StatusText->SetText(StatusFor(*overlay));
    m_CloseButton->SetActive(overlay->closeShown());
    // The dial and the close button are exact opposites for interstitial and app-open ads: one
    // second in, the dial shows, and once closeShown turns true the button replaces it. A rewarded
    // video never shows the dial; it has the skip button until the reward is earned.
    m_CloseTimer->SetActive(!rewarded && !overlay->closeShown());
    m_CloseTimerText->SetText(std::to_string(overlay->secondsLeft()));
    m_SkipButton->SetActive(rewarded && !overlay->rewardEarned);
    m_Progress->SetActive(rewarded);
    // Two seconds into a rewarded video gives 2 / 5 = 0.4 of the bar. Other formats set the value
    // too, but their bar is inactive.
    m_ProgressFill->SetFillAmount(overlay->seconds / DemoAdNetwork::kRewardSeconds);
}

void DemoAdScreen::HoldTimeScale(bool hold) {
    // Called every frame, so the hold is taken once when an ad appears and released once when it
    // goes; frames without a change return here.
    if (hold == m_TimeHold.held()) return;
    if (hold)
        m_TimeHold = scene().time().HoldTimeScale("demo ad on screen", 0);
    else
        m_TimeHold.Release();
}

void DemoAdScreen::OnDestroy() {
    // Detaching keeps the network, which lives on, from answering loads into a scene that is being
    // torn down.
    if (m_Network) m_Network->Detach();
    BaseBehaviour::OnDestroy();
}

void DemoAdScreen::ReleaseMembers() {
    // Releasing the hold here keeps the game from staying at time scale 0 when the screen goes
    // away during an ad. The pointers below are borrowed, so they are cleared and nothing is
    // deleted; a null m_Network also turns Update into a no-op.
    m_TimeHold.Release();
    m_Network = nullptr;
    m_Consent = nullptr;
    m_Overlay = m_Banner = m_CloseButton = m_SkipButton = m_CloseTimer = m_Progress = nullptr;
    m_ProgressFill = nullptr;
    m_CloseTimerText = m_HeadlineText = m_TaglineText = m_StatusText = nullptr;
    BaseBehaviour::ReleaseMembers();
}

// --- the authored screen ---

namespace {

using Tone = ArtBook::ButtonTone;

// The element is anchored to the parent's top right corner, so negative offsets in `at` move it
// left and down into view.
engine::RectTransform* MakeButton(engine::Scene& scene, engine::Node& parent, const char* name, engine::Vec2 at,
                                  engine::Vec2 size, Quarn::SpritePtr face, std::function<void()> press) {
    engine::RectTransform* rect = UiFactory::MakeElement(scene, parent, name, {1, 1}, at, size);
    UiFactory::AddImage(*rect, std::move(face));
    rect->sceneObject().AddComponent<engine::Button>()->AddListener(std::move(press));
    return rect;
}

// The "Ad" tag every ad carries, top left.
void BuildBadge(engine::Scene& scene, engine::Node& parent) {
    engine::RectTransform* badge = UiFactory::MakeElement(scene, parent, "AdBadge", {0, 1}, {110, -80}, {150, 80});
    UiFactory::AddImage(*badge, ArtBook::Shared().ProgressFill());
    engine::RectTransform* label = UiFactory::MakeStretched(scene, badge->node(), "Label");
    // TRANSLATORS: the tag on an advertisement; 2 to 4 letters fit.
    UiFactory::AddLabel(*label, Tr("Ad"), 48, Palette::kInk);
}

// The close button and the dial share one spot and the skip button overlaps it, so ShowOverlay has
// to choose which of them is active. The press handlers keep a reference to the screen and read
// m_Network when pressed.
void BuildCorner(engine::Scene& scene, engine::Node& parent, DemoAdScreen& screen) {
    const ArtBook& art = ArtBook::Shared();
    engine::RectTransform* close = MakeButton(scene, parent, "AdCloseButton", {-100, -100}, {130, 130},
                                              art.RoundButton(Tone::Pink), [&screen] { screen.m_Network->Close(); });
    engine::RectTransform* cross = UiFactory::MakeStretched(scene, close->node(), "Cross");
    cross->SetAnchoredPosition({0, 6});
    UiFactory::AddOutlinedLabel(*cross, "\xE2\x9C\x95", 72, Palette::kPinkDeep);  // U+2715, a multiplication x
    screen.m_CloseButton = &close->sceneObject();

    engine::RectTransform* timer =
        UiFactory::MakeElement(scene, parent, "AdCloseTimer", {1, 1}, {-100, -100}, {120, 120});
    UiFactory::AddImage(*timer, art.CountdownDial())->SetRaycastTarget(false);
    engine::RectTransform* count = UiFactory::MakeStretched(scene, timer->node(), "Count", 14);
    // The "3" is a placeholder; ShowOverlay writes the seconds left on every frame with an ad.
    screen.m_CloseTimerText = UiFactory::AddOutlinedLabel(*count, "3", 60, Palette::kInk);
    screen.m_CloseTimerText->SetColor(Palette::kLemon);
    screen.m_CloseTimer = &timer->sceneObject();

    engine::RectTransform* skip = MakeButton(scene, parent, "AdSkipButton", {-170, -100}, {260, 110},
                                             art.ActionButton(Tone::Blue), [&screen] { screen.m_Network->Skip(); });
    engine::RectTransform* word = UiFactory::MakeStretched(scene, skip->node(), "Label", 10);
    word->SetAnchoredPosition({0, 6});
    UiFactory::AddOutlinedLabel(*word, Tr("Skip"), 54, Palette::kBlueDeep);
    screen.m_SkipButton = &skip->sceneObject();
}

void BuildProgress(engine::Scene& scene, engine::Node& parent, DemoAdScreen& screen) {
    const ArtBook& art = ArtBook::Shared();
    engine::RectTransform* track = UiFactory::MakeElement(scene, parent, "AdProgress", {0.5f, 0}, {0, 330}, {800, 60});
    UiFactory::AddImage(*track, art.ProgressTrack())->SetRaycastTarget(false);
    engine::RectTransform* fill = UiFactory::MakeStretched(scene, track->node(), "Fill", 6);
    screen.m_ProgressFill = UiFactory::AddImage(*fill, art.ProgressFill());
    // The Filled type lets SetFillAmount reveal part of the image, so the bar grows without
    // resizing its rectangle.
    screen.m_ProgressFill->SetType(engine::Image::Type::Filled);
    screen.m_ProgressFill->SetRaycastTarget(false);
    screen.m_Progress = &track->sceneObject();
}

void BuildWords(engine::Scene& scene, engine::Node& parent, DemoAdScreen& screen) {
    engine::RectTransform* headline =
        UiFactory::MakeElement(scene, parent, "Headline", {0.5f, 1}, {0, -330}, {960, 150});
    screen.m_HeadlineText = UiFactory::AddOutlinedLabel(*headline, "", 110, Palette::kInk);
    screen.m_HeadlineText->SetColor(Palette::kGoldLight);
    engine::RectTransform* tagline = UiFactory::MakeElement(scene, parent, "Tagline", {0.5f, 0}, {0, 520}, {900, 150});
    screen.m_TaglineText = UiFactory::AddLabel(*tagline, "", 50, Palette::kIce);
    // Taglines are whole sentences and translations vary in length, so the text may break onto
    // further lines within its box.
    screen.m_TaglineText->SetWrap(true);
    engine::RectTransform* status = UiFactory::MakeElement(scene, parent, "Status", {0.5f, 0}, {0, 420}, {800, 80});
    screen.m_StatusText = UiFactory::AddOutlinedLabel(*status, "", 58, Palette::kInk);
    screen.m_StatusText->SetColor(Palette::kLime);
}

void BuildOverlay(engine::Scene& scene, engine::Node& canvas, DemoAdScreen& screen) {
    engine::RectTransform* overlay = UiFactory::MakeStretched(scene, canvas, "AdOverlay");
    // The backdrop takes every touch, so the game under the ad cannot be reached.
    UiFactory::AddImage(*overlay, ArtBook::Shared().Background());
    engine::RectTransform* content = UiFactory::MakeStretched(scene, overlay->node(), "Content");
    // The creatives also build into the banner strip, so m_Banner must already be set when this
    // dereferences it.
    screen.m_Creatives.Build(scene, content->node(), screen.m_Banner->node());
    BuildBadge(scene, content->node());
    BuildWords(scene, content->node(), screen);
    BuildProgress(scene, content->node(), screen);
    BuildCorner(scene, content->node(), screen);
    screen.m_Overlay = &overlay->sceneObject();
    screen.m_Overlay->SetActive(false);
}

// The strip at the foot of the screen, the standard banner's height, full width.
void BuildBanner(engine::Scene& scene, engine::Node& canvas, DemoAdScreen& screen) {
    engine::RectTransform* strip = UiFactory::MakeElement(scene, canvas, "AdBanner", {0.5f, 0}, {0, 0}, {0, 0});
    // The anchors span the parent's bottom edge, so the width follows the canvas: a size delta of
    // 0 adds nothing to it, while the height is the full 150. The pivot at the bottom makes the
    // strip grow upwards from the edge.
    strip->SetAnchors({0, 0}, {1, 0});
    strip->SetPivot({0.5f, 0});
    strip->SetSizeDelta({0, DemoAdScreen::kBannerHeight});
    strip->SetAnchoredPosition({0, 0});
    UiFactory::AddImage(*strip, nullptr, Palette::kBackgroundBottom);
    engine::RectTransform* rim = UiFactory::MakeElement(scene, strip->node(), "Rim", {0.5f, 1}, {0, 0}, {0, 6});
    rim->SetAnchors({0, 1}, {1, 1});
    rim->SetSizeDelta({0, 6});
    UiFactory::AddImage(*rim, nullptr, Palette::kBoardRim)->SetRaycastTarget(false);
    engine::RectTransform* tag = UiFactory::MakeElement(scene, strip->node(), "AdBadge", {1, 0.5f}, {-70, 0}, {90, 50});
    UiFactory::AddImage(*tag, ArtBook::Shared().ProgressFill())->SetRaycastTarget(false);
    engine::RectTransform* label = UiFactory::MakeStretched(scene, tag->node(), "Label");
    UiFactory::AddLabel(*label, Tr("Ad"), 32, Palette::kInk);
    screen.m_Banner = &strip->sceneObject();
    screen.m_Banner->SetActive(false);
}

}  // namespace

// The consent screen may be null; the network may not. BuildBanner must run before BuildOverlay,
// which needs the finished strip. Both roots start inactive, and the first Update decides what
// appears.
DemoAdScreen* DemoAdScreen::Create(engine::Scene& scene, DemoAdNetwork& network, Quarn::GUIConsent* consent) {
    engine::SceneObject* canvas = UiFactory::MakeCanvas(scene, "DemoAdScreen", kSortingOrder, true);
    canvas->AddComponent<Quarn::CanvasResize>();
    auto* screen = canvas->AddComponent<DemoAdScreen>();
    screen->m_Network = &network;
    screen->m_Consent = consent;
    BuildBanner(scene, canvas->node(), *screen);
    BuildOverlay(scene, canvas->node(), *screen);
    return screen;
}

}  // namespace Vantor::Ads
