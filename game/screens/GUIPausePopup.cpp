/*
 * Runs the pause menu and builds its whole panel in code. Create lays out the title, two capsules,
 * a row of round tools, the text links and the optional preset row, and binds each button to a
 * member function through a pointer. A press plays the click and hands the work on, to the match,
 * the sound manager or another screen. The sound and music buttons keep no state of their own:
 * UpdateSwitchSprites redraws them from the sound manager on Show, after a switch and when the
 * settings panel closes. Create leaves the match, consent and settings pointers null for the
 * caller to set.
 */
#include "game/screens/GUIPausePopup.h"
#include "game/foundation/Translate.h"

#include <functional>
#include <iterator>
#include <string>

#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/screens/GUIRating.h"
#include "game/screens/GUISettings.h"
#include "game/screens/MatchControls.h"
#include "game/services/PlatformServices.h"
#include "game/sound/SoundManager.h"
#include "game/ui/CanvasResize.h"
#include "game/ui/GUIConsent.h"
#include "game/ui/StoreLinks.h"
#include "game/ui/UiFactory.h"

namespace Quarn {

namespace {

void Click() { SoundManager::Instance()->PlayClick(); }

}  // namespace

// Nothing is remembered from the last opening: the switch glyphs are read afresh, and the Ad
// Choices link follows whether m_Consent is set at this moment.
void GUIPausePopup::Show(Callback onCompleted) {
    ++m_ShowRequests;
    BasePopup::Show(std::move(onCompleted));
    if (m_Match) m_Match->ScreenHostEnableBoardTouch(false);
    UpdateSwitchSprites();
    if (m_AdChoicesButton) m_AdChoicesButton->SetActive(m_Consent != nullptr);
}

// Gives back the touches that Show took. Resume and ReplayWith only call Hide and leave this step
// to the end of the fade.
void GUIPausePopup::OnHided() {
    BasePopup::OnHided();
    if (m_Match) m_Match->ScreenHostEnableBoardTouch(true);
}

void GUIPausePopup::Resume() {
    Click();
    Hide();
}

void GUIPausePopup::Replay() { ReplayWith(PreloadGameType::CLASSIC); }
void GUIPausePopup::ReplayVideo1() { ReplayWith(PreloadGameType::VIDEO_1); }
void GUIPausePopup::ReplayVideo2() { ReplayWith(PreloadGameType::VIDEO_2); }
void GUIPausePopup::ReplayVideo3() { ReplayWith(PreloadGameType::VIDEO_3); }

// Common path of the four replay buttons; the type picks the board the new match starts from.
// MatchReplay is called right after Hide with no completion callback, so the restart does not wait
// for the popup to be gone. Without a match the popup just closes.
void GUIPausePopup::ReplayWith(PreloadGameType preloadGameType) {
    Click();
    Hide();
    if (m_Match) m_Match->MatchReplay(preloadGameType);
}

// The click comes first, so switching off is still heard and switching on is not.
void GUIPausePopup::SwitchSound() {
    Click();
    SoundManager::Instance()->SwitchSound();
    UpdateSwitchSprites();
}

void GUIPausePopup::SwitchMusic() {
    Click();
    // Flip first, redraw second: UpdateSwitchSprites reads the sound manager, so in the other
    // order the button would show the old state.
    SoundManager::Instance()->SwitchMusic();
    UpdateSwitchSprites();
}

void GUIPausePopup::OpenSettings() {
    Click();
    if (!m_Settings) return;
    // Set before the panel shows, because this popup stays open below it and its own Show does not
    // run again when the panel closes. The lambda keeps a plain pointer to this popup, and each
    // opening replaces the callback that was there.
    m_Settings->m_Closed = [this] { UpdateSwitchSprites(); };
    m_Settings->Show();
}

void GUIPausePopup::OpenLeaderboard() {
    Click();
    if (m_Match) m_Match->MatchShowLeaderboard();
}

void GUIPausePopup::OpenRating() {
    Click();
    // FromPause tells the rating popup that this one is still open below it: GUIRating::OnHided
    // turns the board's touches on only for Type::Normal.
    if (m_Match) m_Match->MatchShowRating(int(GUIRating::Type::FromPause));
}

void GUIPausePopup::OpenPolicy() {
    Click();
    // The hold is taken before the browser opens, because opening it is what may cost the app its
    // focus. The token is stored in a member so that it outlives this call. Without a match the
    // page still opens, just with no hold.
    if (m_Match) m_PolicyHold = m_Match->ScreenHostHoldScreenType(ScreenType::POLICY, "pause: privacy policy");
    Services().OpenUrl(StoreLinks::PrivacyPolicyUrl());
}

void GUIPausePopup::OpenAdChoices() {
    Click();
    // Show displays this button only while m_Consent is set; the check covers a pointer cleared
    // since then.
    if (m_Consent) m_Consent->OpenToChange();
}

namespace {

// A switch's button as its state: the on or off glyph, and greyed while off.
void ShowSwitch(bool on, engine::Image* icon, engine::Image* face, const SpritePtr& onSprite,
                const SpritePtr& offSprite) {
    // Icon and face are tested apart, so a switch wired with just one of them still shows its
    // state through that one. Switching on writes full alpha and white back, which undoes an
    // earlier off state.
    if (icon) {
        icon->SetSprite(on ? onSprite : offSprite);
        icon->SetColor(ArtPalette::kWhite.WithAlpha(on ? 1 : GUIPausePopup::kSwitchedOffIconAlpha));
    }
    if (face) face->SetColor(on ? engine::Color::White() : GUIPausePopup::kSwitchedOffTint);
}

}  // namespace

// The states are read here and not passed in, so the settings panel can change them without
// telling this popup what changed.
void GUIPausePopup::UpdateSwitchSprites() {
    const SoundManager* sound = SoundManager::Instance();
    ShowSwitch(sound->IsSoundOn(), m_SoundImage, m_SoundFace, m_SoundOnSprite, m_SoundOffSprite);
    ShowSwitch(sound->IsMusicOn(), m_MusicImage, m_MusicFace, m_MusicOnSprite, m_MusicOffSprite);
}

// Drops the borrowed pointers and this popup's share of the four sprites, then lets the base
// release its own. A later redraw would skip the cleared images, as ShowSwitch tests for null.
void GUIPausePopup::ReleaseMembers() {
    m_Match = nullptr;
    m_SoundImage = nullptr;
    m_SoundOnSprite = nullptr;
    m_SoundOffSprite = nullptr;
    m_MusicImage = nullptr;
    m_MusicOnSprite = nullptr;
    m_MusicOffSprite = nullptr;
    m_SoundFace = m_MusicFace = nullptr;
    m_Consent = nullptr;
    m_AdChoicesButton = nullptr;
    m_Settings = nullptr;
    BasePopup::ReleaseMembers();
}

// --- the authored popup ---

namespace {

using Press = void (GUIPausePopup::*)();
using Tone = ArtBook::ButtonTone;

using ArtPalette::kPanelPale;
constexpr engine::Vec2 kPanelSize{900, 1280};

// Puts the face image on the button's own object, which is where later code finds it with
// GetComponent. The listener holds the popup by reference, so the popup must live as long as the
// button can be pressed. A null face is allowed; BuildLink uses it.
engine::RectTransform* MakeButton(engine::Scene& scene, engine::Node& parent, const char* name, engine::Vec2 at,
                                  engine::Vec2 size, SpritePtr face, GUIPausePopup& popup, Press press) {
    engine::RectTransform* rect = UiFactory::MakeElement(scene, parent, name, {0.5f, 0.5f}, at, size);
    UiFactory::AddImage(*rect, std::move(face));
    rect->sceneObject().AddComponent<engine::Button>()->AddListener([&popup, press] { (popup.*press)(); });
    return rect;
}

engine::Image* AddIcon(engine::Scene& scene, engine::RectTransform& button, SpritePtr icon, engine::Vec2 at,
                       float size) {
    engine::RectTransform* glyph = UiFactory::MakeElement(scene, button.node(), "Icon", {0.5f, 0.5f}, at, {size, size});
    engine::Image* image = UiFactory::AddImage(*glyph, std::move(icon));
    // Leaves touches on the glyph to the button's own image beneath it.
    image->SetRaycastTarget(false);
    return image;
}

// A wide capsule with its icon at the left and its word beside it.
void BuildCapsule(engine::Scene& scene, engine::Node& panel, const char* name, float y, float height, Tone tone,
                  SpritePtr icon, const char* word, engine::Color wordOutline, GUIPausePopup& popup, Press press) {
    // Icon and text sizes follow from the height, so both capsules keep the same proportions. At
    // height 200 the icon is 120 and the text 86; at 170 they are 102 and about 73.
    const float width = 660;
    engine::RectTransform* button =
        MakeButton(scene, panel, name, {0, y}, {width, height}, ArtBook::Shared().ActionButton(tone), popup, press);
    AddIcon(scene, *button, std::move(icon), {-width * 0.31f, 8}, height * 0.6f);
    engine::RectTransform* label =
        UiFactory::MakeElement(scene, button->node(), "Label", {0.5f, 0.5f}, {55, 8}, {420, height * 0.65f});
    // The word arrives marked with TrNoop by the caller and is translated only here.
    UiFactory::AddOutlinedLabel(*label, Tr(word), height * 0.43f, wordOutline);
}

void BuildToolRow(engine::Scene& scene, engine::Node& panel, GUIPausePopup& popup) {
    const ArtBook& art = ArtBook::Shared();
    struct Tool {
        const char* name;
        const char* caption;
        Tone tone;
        SpritePtr icon;
        Press press;
        engine::Image** image;  // where the popup keeps the icon, for a switch
        engine::Image** face;   // and the disc
    };
    // One entry per button, from left to right. The last two fields are addresses of popup members
    // to fill with the icon and the disc; buttons that show no state pass null for both.
    const Tool tools[] = {
        {"SoundButton", TrNoop("Sound"), Tone::Pink, art.Icon(ArtBook::PopupIcon::SoundOn), &GUIPausePopup::SwitchSound,
         &popup.m_SoundImage, &popup.m_SoundFace},
        {"MusicButton", TrNoop("Music"), Tone::Pink, art.Icon(ArtBook::PopupIcon::MusicOn), &GUIPausePopup::SwitchMusic,
         &popup.m_MusicImage, &popup.m_MusicFace},
        {"SettingsButton", TrNoop("Settings"), Tone::Green, art.Icon(ArtBook::PopupIcon::Settings),
         &GUIPausePopup::OpenSettings, nullptr, nullptr},
        // TRANSLATORS: captions under the pause menu's round buttons; about 7 letters fit.
        {"LeaderboardButton", TrNoop("Ranking"), Tone::Blue, art.Icon(ArtBook::EndIcon::Leaderboard),
         &GUIPausePopup::OpenLeaderboard, nullptr, nullptr},
        {"RatingButton", TrNoop("Rate"), Tone::Orange, art.Icon(ArtBook::EndIcon::Star), &GUIPausePopup::OpenRating,
         nullptr, nullptr},
    };
    constexpr int kCount = int(std::size(tools));
    constexpr float kSpacing = 172, kY = -140, kSize = 150;
    for (int i = 0; i < kCount; ++i) {
        const Tool& t = tools[i];
        // Centres the row for whatever number of tools: five give x of -344, -172, 0, 172 and 344.
        // Discs of 150 at a spacing of 172 leave 22 between neighbours.
        const float x = (float(i) - float(kCount - 1) * 0.5f) * kSpacing;
        engine::RectTransform* button =
            MakeButton(scene, panel, t.name, {x, kY}, {kSize, kSize}, art.RoundButton(t.tone), popup, t.press);
        engine::Image* icon = AddIcon(scene, *button, t.icon, {0, 6}, 92);
        if (t.image) *t.image = icon;
        // Finds the disc and not the icon, which sits on a child object. Both begin in the on look
        // until Show puts the real state in place.
        if (t.face) *t.face = button->sceneObject().GetComponent<engine::Image>();
        engine::RectTransform* caption =
            UiFactory::MakeElement(scene, panel, "Caption", {0.5f, 0.5f}, {x, kY - 115}, {150, 60});
        UiFactory::AddLabel(*caption, Tr(t.caption), 32, kPanelPale)->SetShrinkToFit(true);
    }
}

// A faint text link with its icon, for the policy page and the ad choices.
engine::RectTransform* BuildLink(engine::Scene& scene, engine::Node& panel, const char* name, float y, const char* word,
                                 GUIPausePopup& popup, Press press) {
    // The null face gives an image with no sprite; made fully transparent below, it is unseen but
    // still takes taps over 480 by 90.
    engine::RectTransform* link = MakeButton(scene, panel, name, {0, y}, {480, 90}, nullptr, popup, press);
    link->sceneObject().GetComponent<engine::Image>()->SetColor(ArtPalette::kWhite.WithAlpha(0));  // the touch area
    AddIcon(scene, *link, ArtBook::Shared().Icon(ArtBook::PopupIcon::Privacy), {-175, 0}, 64)->SetColor(kPanelPale);
    engine::RectTransform* label =
        UiFactory::MakeElement(scene, link->node(), "Label", {0.5f, 0.5f}, {30, 0}, {340, 80});
    UiFactory::AddLabel(*label, Tr(word), 42, kPanelPale);
    return link;
}

void BuildPolicyLinks(engine::Scene& scene, engine::Node& panel, GUIPausePopup& popup) {
    // The two links are 90 tall and 90 apart, so their touch areas meet without overlapping.
    BuildLink(scene, panel, "PolicyButton", -400, TrNoop("Privacy Policy"), popup, &GUIPausePopup::OpenPolicy);
    engine::RectTransform* choices =
        BuildLink(scene, panel, "AdChoicesButton", -490, TrNoop("Ad Choices"), popup, &GUIPausePopup::OpenAdChoices);
    popup.m_AdChoicesButton = &choices->sceneObject();
    // Hidden from the start, since m_Consent is not set yet while the popup is being built; Show
    // decides later.
    popup.m_AdChoicesButton->SetActive(false);
}

// The QA row: small and faint at the foot of the panel, out of a player's way.
void BuildVideoReplayRow(engine::Scene& scene, engine::Node& panel, GUIPausePopup& popup) {
    // Entry i gets the label V followed by i + 1, so the order here must follow the match numbers.
    const Press presses[] = {&GUIPausePopup::ReplayVideo1, &GUIPausePopup::ReplayVideo2, &GUIPausePopup::ReplayVideo3};
    for (int i = 0; i < 3; ++i) {
        const std::string name = "ReplayVideo" + std::to_string(i + 1) + "Button";
        engine::RectTransform* button = MakeButton(scene, panel, name.c_str(), {float(i - 1) * 120, 0}, {100, 56},
                                                   ArtBook::Shared().ProgressTrack(), popup, presses[i]);
        // MakeButton anchors to the panel's centre. The anchors move to the bottom edge first and
        // the position is written again after, because it is measured from them: 62 is now a
        // height above the foot.
        button->SetAnchors({0.5f, 0}, {0.5f, 0});
        button->SetAnchoredPosition({float(i - 1) * 120, 62});
        button->sceneObject().GetComponent<engine::Image>()->SetColor(ArtPalette::kWhite.WithAlpha(0.45f));
        engine::RectTransform* label = UiFactory::MakeStretched(scene, button->node(), "Label");
        UiFactory::AddLabel(*label, std::string("V").append(std::to_string(i + 1)), 28, kPanelPale.WithAlpha(0.6f));
    }
}

}  // namespace

GUIPausePopup* GUIPausePopup::Create(engine::Scene& scene, bool presetReplays) {
    const ArtBook& art = ArtBook::Shared();
    auto* popup = BasePopup::Create<GUIPausePopup>(scene, "GUIPausePopup", kPanelSize, kSortingOrder);
    popup->sceneObject().AddComponent<CanvasResize>();
    // The four glyphs are fetched once and kept, so a redraw only swaps sprites the popup already
    // holds.
    popup->m_SoundOnSprite = art.Icon(ArtBook::PopupIcon::SoundOn);
    popup->m_SoundOffSprite = art.Icon(ArtBook::PopupIcon::SoundOff);
    popup->m_MusicOnSprite = art.Icon(ArtBook::PopupIcon::MusicOn);
    popup->m_MusicOffSprite = art.Icon(ArtBook::PopupIcon::MusicOff);
    // BasePopup::Create must have made a child named Contents, as the result is dereferenced at
    // once.
    engine::Node& panel = *popup->node().Find("Contents");
    engine::RectTransform* title = UiFactory::MakeElement(scene, panel, "Title", {0.5f, 1}, {0, -10}, {760, 220});
    UiFactory::AddImage(*title, art.PausedTitle())->SetPreserveAspect(true);
    BuildCapsule(scene, panel, "ResumeButton", 320, 200, Tone::Green, art.Icon(ArtBook::PopupIcon::Resume),
                 TrNoop("Resume"), ArtPalette::kGreenDeep, *popup, &GUIPausePopup::Resume);
    BuildCapsule(scene, panel, "ReplayButton", 100, 170, Tone::Blue, art.Icon(ArtBook::EndIcon::Replay),
                 TrNoop("Replay"), ArtPalette::kBlueDeep, *popup, &GUIPausePopup::Replay);
    BuildToolRow(scene, panel, *popup);
    BuildPolicyLinks(scene, panel, *popup);
    // Without presetReplays the row is not built at all, rather than built and hidden.
    if (presetReplays) BuildVideoReplayRow(scene, panel, *popup);
    return popup;
}

}  // namespace Quarn
