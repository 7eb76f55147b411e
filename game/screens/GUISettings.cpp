/*
 * Keeps a panel of switch rows and a language chooser in step with the stored settings. A press
 * plays the click, stores the new value and calls Refresh, which reads everything back from
 * SoundManager and PlayerSettings instead of relying on what was pressed. Refresh also records
 * what it drew in m_ShownOn and m_ShownVersion; Update compares those with the live values while
 * the panel is up, so a change from elsewhere is drawn too. Create only builds the parts, and the
 * first Show fills in their state.
 */
#include "game/screens/GUISettings.h"

#include <utility>

#include "engine/render/Font.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/foundation/PlayerSettings.h"
#include "game/foundation/PrefsUtils.h"
#include "game/foundation/Translate.h"
#include "game/screens/GUIToggle.h"
#include "game/sound/SoundManager.h"
#include "game/ui/CanvasResize.h"
#include "game/ui/UiFactory.h"

namespace Quarn {

namespace {

struct SwitchInfo {
    GUISettings::Switch which;
    const char* name;     // state document and script
    const char* object;   // the row's object: its tap target
    const char* caption;  // English, through Tr
};

// Entries must stand in the order of the Switch enum: NameOf and Refresh index the table by the
// enum's value, and Create builds row i from entry i, so Haptics, value 2, is the third row. A new
// switch also needs a case in IsOn and in Set, and a larger kSwitchCount.
constexpr SwitchInfo kSwitches[GUISettings::kSwitchCount] = {
    {GUISettings::Switch::Sound, "sound", "SettingsSoundToggle", TrNoop("Sound")},
    {GUISettings::Switch::Music, "music", "SettingsMusicToggle", TrNoop("Music")},
    {GUISettings::Switch::Haptics, "haptics", "SettingsHapticsToggle", TrNoop("Haptics")},
    {GUISettings::Switch::Patterns, "patterns", "SettingsPatternsToggle", TrNoop("Patterns on cells")},
    {GUISettings::Switch::ReducedMotion, "reducedMotion", "SettingsReducedMotionToggle", TrNoop("Reduced motion")},
};

void Click() { SoundManager::Instance()->PlayClick(); }

// A language under its own name, or under its tag while the face lacks the name's letters (a
// face cut to the Latin script draws nothing for them).
std::string NameShown(const engine::Text& label, const std::string& tag) {
    std::string_view name = tag;
    for (const ShippedLanguage& l : ShippedLanguages())
        if (l.tag == tag) name = l.name;
    const std::shared_ptr<const engine::Font> font = label.font();
    // NextCodepoint moves i past each character it decodes, which is the loop's only step. One
    // missing glyph is enough to fall back to the tag; a label without a font is not checked and
    // gets the full name.
    for (size_t i = 0; font && i < name.size();)
        if (!font->HasGlyph(engine::NextCodepoint(name, i))) return tag;
    return std::string(name);
}

// A popup that is still fading in counts as up; in any state other than these two it does not, so
// Close and Update leave it alone.
bool Up(BasePopup::StatusEnums s) { return s == BasePopup::StatusEnums::Shown || s == BasePopup::StatusEnums::Showing; }

}  // namespace

std::string_view GUISettings::NameOf(Switch s) { return kSwitches[int(s)].name; }

std::optional<GUISettings::Switch> GUISettings::SwitchNamed(std::string_view name) {
    for (const SwitchInfo& info : kSwitches)
        if (name == info.name) return info.which;
    return std::nullopt;
}

bool GUISettings::IsOn(Switch s) {
    // Checks that the manager exists before asking for it; without one, Sound and Music read as
    // off.
    const SoundManager* sound = SoundManager::s_InstanceExists() ? SoundManager::Instance() : nullptr;
    switch (s) {
        case Switch::Sound:
            return sound && sound->IsSoundOn();
        case Switch::Music:
            return sound && sound->IsMusicOn();
        case Switch::Haptics:
            return PlayerSettings::Haptics();
        case Switch::Patterns:
            return PlayerSettings::Patterns();
        case Switch::ReducedMotion:
            return PlayerSettings::ReducedMotion();
    }
    return false;
}

void GUISettings::Set(Switch s, bool on) {
    // SwitchSound and SwitchMusic below take no target state, so they may be reached only when the
    // present state differs from the wanted one.
    if (IsOn(s) == on) return;
    switch (s) {
        // The sound manager's switches are kept at once too, as PlayerSettings' are.
        case Switch::Sound:
            if (SoundManager::s_InstanceExists()) SoundManager::Instance()->SwitchSound();
            PrefsUtils::Save();
            break;
        case Switch::Music:
            if (SoundManager::s_InstanceExists()) SoundManager::Instance()->SwitchMusic();
            PrefsUtils::Save();
            break;
        case Switch::Haptics:
            PlayerSettings::SetHaptics(on);
            break;
        case Switch::Patterns:
            PlayerSettings::SetPatterns(on);
            break;
        case Switch::ReducedMotion:
            PlayerSettings::SetReducedMotion(on);
            break;
    }
}

void GUISettings::Show(Callback onCompleted) {
    BasePopup::Show(std::move(onCompleted));
    // Nothing slides on opening: each toggle is put straight into its present state, and the
    // record that Update compares with is brought up to date.
    Refresh(false);
}

// The click comes first, so switching the sound off is still heard and switching it on is not.
void GUISettings::PressedSwitch(Switch s) {
    Click();
    Set(s, !IsOn(s));
    // m_ShownOn still holds the state from before the press, so Refresh sees the difference and
    // can slide this toggle.
    Refresh(true);
}

void GUISettings::PressedLanguage(const std::string& tag) {
    Click();
    PlayerSettings::SetLanguage(tag);
    Refresh(true);
}

void GUISettings::Close() {
    if (!IsOpen()) return;
    Click();
    // m_Closed is handed over as a copy and stays set for the next closing.
    Hide(m_Closed);
}

bool GUISettings::IsOpen() const { return Up(pStatus()); }

void GUISettings::Update() {
    if (!IsOpen()) return;
    // The version stands for PlayerSettings and is the only sign here of a changed language. The
    // loop also catches sound and music, which live in the sound manager, and stops at the first
    // difference.
    bool changed = m_ShownVersion != PlayerSettings::Version();
    for (int i = 0; i < kSwitchCount && !changed; ++i) changed = m_ShownOn[size_t(i)] != IsOn(Switch(i));
    if (changed) Refresh(true);
}

void GUISettings::Refresh(bool animate) {
    // Texts again too: the language may be what changed.
    if (m_Title) m_Title->SetText(Tr("Settings"));
    if (m_LanguageCaption) m_LanguageCaption->SetText(Tr("Language"));
    if (m_CloseLabel) m_CloseLabel->SetText(Tr("Close"));
    // Read after the new value was stored, so turning reduced motion on already places its own
    // toggle without a slide, while turning it off slides it.
    const bool still = PlayerSettings::ReducedMotion();
    for (int i = 0; i < kSwitchCount; ++i) {
        const Row& row = m_Rows[size_t(i)];
        const bool on = IsOn(Switch(i));
        if (row.caption) row.caption->SetText(Tr(kSwitches[i].caption));
        if (row.toggle) {
            // Only a toggle whose state differs from the last one drawn slides; the others are set
            // outright, so pressing Music does not set Sound moving.
            if (animate && !still && on != m_ShownOn[size_t(i)])
                on ? row.toggle->AnimateOn() : row.toggle->AnimateOff();
            else
                row.toggle->Configure(on);
            // One spelling in either case, in the player's language.
            if (row.toggle->m_InfoText) row.toggle->m_InfoText->SetText(on ? Tr("ON") : Tr("OFF"));
        }
        m_ShownOn[size_t(i)] = on;
    }
    const std::string chosen = PlayerSettings::Language();
    const ArtBook& art = ArtBook::Shared();
    for (const LanguageEntry& entry : m_Languages) {
        // The System entry has an empty tag, so it is the one picked when the stored language is
        // empty.
        const bool picked = entry.tag == chosen;
        if (entry.face)
            entry.face->SetSprite(art.ActionButton(picked ? ArtBook::ButtonTone::Green : ArtBook::ButtonTone::Blue));
        if (entry.label) entry.label->SetText(entry.tag.empty() ? Tr("System") : NameShown(*entry.label, entry.tag));
        if (entry.label) entry.label->SetOutline(picked ? ArtPalette::kGreenDeep : ArtPalette::kBlueDeep, 0.07f);
    }
    // Marks these settings as drawn; after a change Update would otherwise refresh again on every
    // frame.
    m_ShownVersion = PlayerSettings::Version();
}

void GUISettings::ReleaseMembers() {
    // The rows, labels and faces are borrowed, so forgetting the pointers is enough; clearing
    // m_Closed also lets go of whatever it captured.
    m_Rows = {};
    m_Languages.clear();
    m_Title = m_LanguageCaption = m_CloseLabel = nullptr;
    m_Closed = nullptr;
    BasePopup::ReleaseMembers();
}

// --- the authored panel ---

namespace {

using ArtPalette::kPanelPale;
constexpr engine::Vec2 kPanelSize{900, 1520};
constexpr float kTitleY = -20;  // from the panel's top
// Rows go down from 500 to 388, 276, 164 and 52; a step of 112 with rows 100 high leaves 12
// between them.
constexpr float kFirstRowY = 500, kRowStep = 112;
constexpr engine::Vec2 kRowSize{800, 100};
constexpr float kLanguageCaptionY = -88;
// Buttons 256 wide at a step of 272 leave 16 between columns, and three of them span 800, the
// width of a switch row.
constexpr float kFirstLanguageY = -170, kLanguageStepY = 92, kLanguageStepX = 272;
constexpr engine::Vec2 kLanguageSize{256, 80};
constexpr int kLanguageColumns = 3;
constexpr float kCloseY = -640;

engine::RectTransform* MakeButton(engine::Scene& scene, engine::Node& parent, std::string name, engine::Vec2 at,
                                  engine::Vec2 size, std::function<void()> press) {
    engine::RectTransform* rect = UiFactory::MakeElement(scene, parent, std::move(name), {0.5f, 0.5f}, at, size);
    rect->sceneObject().AddComponent<engine::Button>()->AddListener(std::move(press));
    return rect;
}

// A row: a faint plate that takes the touch, the caption at the left, the switch at the right.
void BuildRow(engine::Scene& scene, engine::Node& panel, int i, GUISettings& popup) {
    const SwitchInfo& info = kSwitches[i];
    const GUISettings::Switch which = info.which;
    // The button keeps a reference to the popup and its own copy of the switch, so the popup has
    // to live as long as its rows.
    engine::RectTransform* row = MakeButton(scene, panel, info.object, {0, kFirstRowY - float(i) * kRowStep}, kRowSize,
                                            [&popup, which] { popup.PressedSwitch(which); });
    UiFactory::AddImage(*row, ArtBook::Shared().ProgressTrack(), ArtPalette::kWhite.WithAlpha(0.10f));
    engine::RectTransform* caption =
        UiFactory::MakeElement(scene, row->node(), "Caption", {0, 0.5f}, {230, 0}, {400, kRowSize.y});
    engine::Text* text = UiFactory::AddLabel(*caption, Tr(info.caption), 46, ArtPalette::kIceWhite);
    text->SetAlignment(engine::TextAlign::Left);
    text->SetShrinkToFit(true);
    GUIToggle* toggle = GUIToggle::Create(scene, row->node(), {170, 0});
    // The row takes the touch, not the switch's parts.
    std::vector<engine::Image*> parts;
    toggle->sceneObject().GetComponentsInChildren<engine::Image>(parts, true);
    for (engine::Image* image : parts) image->SetRaycastTarget(false);
    popup.m_Rows[size_t(i)] = {text, toggle};
}

void BuildLanguages(engine::Scene& scene, engine::Node& panel, GUISettings& popup) {
    engine::RectTransform* caption =
        UiFactory::MakeElement(scene, panel, "LanguageCaption", {0.5f, 0.5f}, {0, kLanguageCaptionY}, {800, 70});
    popup.m_LanguageCaption = UiFactory::AddLabel(*caption, Tr("Language"), 44, kPanelPale);
    std::vector<std::pair<std::string, std::string>> entries{{"", Tr("System")}};
    for (const ShippedLanguage& l : ShippedLanguages()) entries.emplace_back(l.tag, l.name);
    for (size_t i = 0; i < entries.size(); ++i) {
        const int column = int(i) % kLanguageColumns, line = int(i) / kLanguageColumns;
        // A copy for the press handler, which outlives the entries vector.
        const std::string tag = entries[i].first;
        const engine::Vec2 at{float(column - 1) * kLanguageStepX, kFirstLanguageY - float(line) * kLanguageStepY};
        engine::RectTransform* button =
            MakeButton(scene, panel, "SettingsLanguage_" + (tag.empty() ? std::string("system") : tag), at,
                       kLanguageSize, [&popup, tag] { popup.PressedLanguage(tag); });
        engine::Image* face = UiFactory::AddImage(*button, ArtBook::Shared().ActionButton(ArtBook::ButtonTone::Blue));
        engine::RectTransform* label = UiFactory::MakeElement(scene, button->node(), "Label", {0.5f, 0.5f}, {0, 4},
                                                              {kLanguageSize.x * 0.86f, kLanguageSize.y * 0.7f});
        engine::Text* text = UiFactory::AddOutlinedLabel(*label, entries[i].second, 34, ArtPalette::kBlueDeep);
        text->SetShrinkToFit(true);
        popup.m_Languages.push_back({tag, face, text});
    }
}

}  // namespace

GUISettings* GUISettings::Create(engine::Scene& scene) {
    auto* popup = BasePopup::Create<GUISettings>(scene, "GUISettings", kPanelSize, kSortingOrder);
    popup->sceneObject().AddComponent<CanvasResize>();
    // Relies on BasePopup::Create having made a child named Contents, under which all the parts
    // below are placed.
    engine::Node& panel = *popup->node().Find("Contents");
    engine::RectTransform* title =
        UiFactory::MakeElement(scene, panel, "Title", {0.5f, 1}, {0, kTitleY - 80}, {760, 150});
    popup->m_Title = UiFactory::AddOutlinedLabel(*title, Tr("Settings"), 110, ArtPalette::kInk);
    popup->m_Title->SetColor(ArtPalette::kPopupGold);
    for (int i = 0; i < kSwitchCount; ++i) BuildRow(scene, panel, i, *popup);
    BuildLanguages(scene, panel, *popup);
    engine::RectTransform* close =
        MakeButton(scene, panel, "SettingsCloseButton", {0, kCloseY}, {440, 130}, [popup] { popup->Close(); });
    UiFactory::AddImage(*close, ArtBook::Shared().ActionButton(ArtBook::ButtonTone::Blue));
    engine::RectTransform* label =
        UiFactory::MakeElement(scene, close->node(), "Label", {0.5f, 0.5f}, {0, 8}, {360, 90});
    popup->m_CloseLabel = UiFactory::AddOutlinedLabel(*label, Tr("Close"), 58, ArtPalette::kBlueDeep);
    return popup;
}

}  // namespace Quarn
