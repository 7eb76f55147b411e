/*
 * Builds the consent screen in code, hidden, and then runs it: Open shows it and keeps the
 * caller's callback, and the yes and no buttons end in Answer, which stores the choice, closes the
 * screen and reports back. Create makes the canvas and its parts, while the builders attach the
 * button listeners and hand the two changeable labels to the component. Showing and hiding only
 * switch the Root object, whose active state is also what IsOpen reads, so there is no separate
 * flag to keep in step.
 */
#include "game/ui/GUIConsent.h"
#include "game/foundation/Translate.h"

#include <utility>

#include "engine/render/Text.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/foundation/Consts.h"
#include "game/foundation/Logger.h"
#include "game/foundation/PrefsUtils.h"
#include "game/services/AdsConsent.h"
#include "game/services/PlatformServices.h"
#include "game/sound/SoundManager.h"
#include "game/ui/CanvasResize.h"
#include "game/ui/ScreenHost.h"
#include "game/ui/StoreLinks.h"
#include "game/ui/UiFactory.h"

namespace Quarn {

namespace {

// A scene without a sound manager stays silent; the check comes first so that Instance() is not
// asked for one that does not exist.
void Click() {
    if (SoundManager::s_InstanceExists()) SoundManager::Instance()->PlayClick();
}

std::string AnswerText(std::optional<bool> answer) {
    if (!answer) return "";
    return *answer ? Tr("Now: personalised ads") : Tr("Now: ads that are not personalised");
}

// Kept untranslated here and passed through Tr where it is shown, so Open looks it up anew each
// time.
constexpr const char* kFirstHint = TrNoop("You can change this in the pause menu.");

}  // namespace

std::optional<bool> GUIConsent::StoredAnswer() { return StoredAdsConsent(); }

void GUIConsent::Open(Answered answered) {
    // A callback still waiting from an earlier Open is replaced and will not be called.
    m_Answered = std::move(answered);
    if (m_CurrentText) m_CurrentText->SetText("");
    if (m_HintText) m_HintText->SetText(Tr(kFirstHint));
    if (m_Root) m_Root->SetActive(true);
    Logger::d("[GUIConsent] Asking whether ads may be personalised");
}

// Open must come first: it resets both labels to their first-time wording, which the lines after
// it overwrite. Nobody waits for this answer, so the callback is empty.
void GUIConsent::OpenToChange() {
    Open(nullptr);
    if (m_CurrentText) m_CurrentText->SetText(AnswerText(StoredAnswer()));
    // The ad networks are set up at start, with the answer stored then.
    if (m_HintText) m_HintText->SetText(Tr("A change applies from the next start."));
}

bool GUIConsent::IsOpen() const { return m_Root && m_Root->activeSelf(); }

void GUIConsent::Answer(bool personalised) {
    // Once the screen is closed a further press is ignored, so one opening yields at most one
    // stored answer. IsOpen also proves m_Root is not null for the use below.
    if (!IsOpen()) return;
    Click();
    PrefsUtils::SetBool(Consts::PREFS_ADS_CONSENT, personalised);
    // Saved before the callback runs, so whatever the caller does next already finds the new
    // answer in the settings.
    PrefsUtils::Save();
    Logger::d({"[GUIConsent] Ads may be personalised:", personalised});
    m_Root->SetActive(false);
    // The member is emptied before the call and the screen is already closed, so the callback may
    // open it again with a new callback without losing that one.
    if (Answered answered = std::exchange(m_Answered, nullptr)) answered(personalised);
}

void GUIConsent::OpenPolicy() {
    Click();
    // The hold is taken before the link opens, because opening it may take the focus from the app.
    // The token is kept in a member so that the hold outlasts this call.
    if (m_Host) m_PolicyHold = m_Host->ScreenHostHoldScreenType(ScreenType::POLICY, "consent: privacy policy");
    Services().OpenUrl(StoreLinks::PrivacyPolicyUrl());
}

void GUIConsent::ReleaseMembers() {
    m_Host = nullptr;
    m_Root = nullptr;
    m_CurrentText = nullptr;
    m_HintText = nullptr;
    m_Answered = nullptr;
    BaseBehaviour::ReleaseMembers();
}

// --- the authored screen ---

namespace {

namespace Palette = ArtPalette;
using Tone = ArtBook::ButtonTone;
constexpr engine::Color kPale = ArtPalette::kIce;

// Makes a centred picture button without a word on it; the rectangle is returned so that
// AddCaption can put the label inside.
engine::RectTransform* MakeButton(engine::Scene& scene, engine::Node& parent, const char* name, engine::Vec2 at,
                                  engine::Vec2 size, SpritePtr face, std::function<void()> press) {
    engine::RectTransform* rect = UiFactory::MakeElement(scene, parent, name, {0.5f, 0.5f}, at, size);
    UiFactory::AddImage(*rect, std::move(face));
    rect->sceneObject().AddComponent<engine::Button>()->AddListener(std::move(press));
    return rect;
}

void AddCaption(engine::Scene& scene, engine::RectTransform& button, const std::string& word, float fontSize,
                engine::Color outline) {
    engine::RectTransform* label = UiFactory::MakeStretched(scene, button.node(), "Label", 20);
    label->SetAnchoredPosition({0, 8});
    UiFactory::AddOutlinedLabel(*label, word, fontSize, outline);
}

// Lays the texts out from two edges: the title, shield and body hang from the panel's top with
// negative y, while the hint and the current answer stand on its bottom with positive y. The last
// two are kept in the screen, since Open and OpenToChange rewrite them.
void BuildText(engine::Scene& scene, engine::Node& panel, GUIConsent& screen) {
    engine::RectTransform* title = UiFactory::MakeElement(scene, panel, "Title", {0.5f, 1}, {0, -120}, {800, 130});
    UiFactory::AddOutlinedLabel(*title, Tr("Your Privacy"), 96, Palette::kInk)->SetColor(Palette::kGoldLight);
    engine::RectTransform* icon = UiFactory::MakeElement(scene, panel, "Shield", {0.5f, 1}, {0, -290}, {150, 150});
    UiFactory::AddImage(*icon, ArtBook::Shared().Icon(ArtBook::PopupIcon::Privacy), Palette::kPaleCyan);
    engine::RectTransform* body = UiFactory::MakeElement(scene, panel, "Body", {0.5f, 1}, {0, -520}, {760, 260});
    engine::Text* text =
        UiFactory::AddLabel(*body,
                            Tr("Quarn Blocks is free thanks to ads. May our ad partners use data about this device "
                               "to show you ads that suit you?"),
                            46, Palette::kWhite);
    text->SetWrap(true);
    text->SetLineSpacing(1.1f);
    engine::RectTransform* hint = UiFactory::MakeElement(scene, panel, "Hint", {0.5f, 0}, {0, 250}, {760, 60});
    screen.m_HintText = UiFactory::AddLabel(*hint, Tr(kFirstHint), 36, kPale);
    engine::RectTransform* current = UiFactory::MakeElement(scene, panel, "Current", {0.5f, 0}, {0, 200}, {760, 50});
    screen.m_CurrentText = UiFactory::AddLabel(*current, "", 34, Palette::kGoldPale);
}

// The listeners hold a reference to screen, so it has to live as long as the buttons; both belong
// to the same canvas object. Yes and no share one handler and differ only in the value they pass.
void BuildButtons(engine::Scene& scene, engine::Node& panel, GUIConsent& screen) {
    const ArtBook& art = ArtBook::Shared();
    engine::RectTransform* yes = MakeButton(scene, panel, "ConsentYesButton", {0, -130}, {680, 170},
                                            art.ActionButton(Tone::Green), [&screen] { screen.Answer(true); });
    AddCaption(scene, *yes, Tr("Yes, personalise"), 62, Palette::kGreenDeep);
    engine::RectTransform* no = MakeButton(scene, panel, "ConsentNoButton", {0, -320}, {680, 150},
                                           art.ActionButton(Tone::Blue), [&screen] { screen.Answer(false); });
    AddCaption(scene, *no, Tr("No, thanks"), 56, Palette::kBlueDeep);

    engine::RectTransform* link =
        UiFactory::MakeElement(scene, panel, "ConsentPolicyButton", {0.5f, 0}, {0, 90}, {480, 90});
    UiFactory::AddImage(*link, nullptr, ArtPalette::kWhite.WithAlpha(0));  // the touch area
    link->sceneObject().AddComponent<engine::Button>()->AddListener([&screen] { screen.OpenPolicy(); });
    engine::RectTransform* glyph =
        UiFactory::MakeElement(scene, link->node(), "Icon", {0.5f, 0.5f}, {-175, 0}, {64, 64});
    // The glyph lets touches through to the transparent image of the link under it, which carries
    // the button.
    UiFactory::AddImage(*glyph, art.Icon(ArtBook::PopupIcon::Privacy), kPale)->SetRaycastTarget(false);
    engine::RectTransform* label =
        UiFactory::MakeElement(scene, link->node(), "Label", {0.5f, 0.5f}, {30, 0}, {340, 80});
    UiFactory::AddLabel(*label, Tr("Privacy Policy"), 42, kPale);
}

}  // namespace

// The component is added before the parts because the builders store labels in it and the
// listeners refer to it.
GUIConsent* GUIConsent::Create(engine::Scene& scene) {
    engine::SceneObject* canvas = UiFactory::MakeCanvas(scene, "GUIConsent", kSortingOrder, true);
    canvas->AddComponent<CanvasResize>();
    auto* screen = canvas->AddComponent<GUIConsent>();
    engine::RectTransform* root = UiFactory::MakeStretched(scene, canvas->node(), "Root");
    // The backdrop takes every touch, so nothing under the screen can be reached.
    UiFactory::AddImage(*root, nullptr, Palette::kShadow.WithAlpha(0.88f));
    engine::RectTransform* panel =
        UiFactory::MakeElement(scene, root->node(), "Contents", {0.5f, 0.5f}, {0, 0}, {900, 1400});
    UiFactory::AddImage(*panel, ArtBook::Shared().RoundedPanel());
    BuildText(scene, panel->node(), *screen);
    BuildButtons(scene, panel->node(), *screen);
    screen->m_Root = &root->sceneObject();
    // Only Root is switched off, not the canvas object that carries this component, so Open has a
    // single object to switch on again.
    screen->m_Root->SetActive(false);
    return screen;
}

}  // namespace Quarn
