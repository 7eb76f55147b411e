/*
 * Shows one line of tutorial text at a time and clears it again. Showing and hiding both pass
 * through Put, which first cancels what an earlier caption left running and then sets text, place,
 * size and colour afresh. ShowReady adds a routine that pops the words in, waits, fades them and
 * hides them.
 */
#include "game/tutorial/TutorialCaption.h"
#include "game/foundation/Translate.h"

#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/ComponentShortcuts.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"
#include "game/art/ArtPalette.h"

namespace Quarn {

namespace {

constexpr engine::Color kCaptionColour = ArtPalette::kWhite;
constexpr engine::Color kReadyColour = ArtPalette::kHeaderGold;  // the header's best-score gold

}  // namespace

TutorialCaption* TutorialCaption::Create(engine::Scene& scene) {
    engine::SceneObject* object = scene.CreateObject("Tutorial Caption");
    auto* caption = object->AddComponent<TutorialCaption>();
    auto* label = object->AddComponent<engine::Text>("", kFontSize);
    label->SetAlignment(engine::TextAlign::Center);
    label->SetVerticalAlignment(engine::TextVerticalAlign::Middle);
    label->SetOutline(ArtPalette::kInk.WithAlpha(0.8f), 0.06f);
    label->SetShadow(ArtPalette::kLetterShadow.WithAlpha(0.6f), {0, -0.05f});
    label->SetSortingOrder(kSortingOrder);
    caption->m_Label = label;
    label->SetEnabled(false);
    return caption;
}

// `words` are the English caption; the player reads them in their language.
void TutorialCaption::Put(const std::string& words, engine::Vec3 at, float fontSize, engine::Color color) {
    // Must come first: a ready routine still waiting would later call Hide and blank the new
    // words, and its tweens would go on changing the scale and alpha set below.
    StopRoutine(m_ReadyRoutine);
    scene().tweens().KillTarget(&node());
    if (m_Label) scene().tweens().KillTarget(m_Label);
    m_Caption = words.empty() ? std::string() : Tr(words);
    node().SetPosition(at);
    node().SetLocalScale(1.0f);
    if (!m_Label) return;
    m_Label->SetText(m_Caption);
    m_Label->SetFontSize(fontSize);
    // Also undoes the alpha that DoReady's fade left on the label.
    m_Label->SetColor(color);
    m_Label->SetEnabled(!words.empty());
}

void TutorialCaption::Show(const std::string& words, engine::Vec3 at) { Put(words, at, kFontSize, kCaptionColour); }

void TutorialCaption::ShowReady(engine::Vec3 at) {
    Put(kReadyCaption, at, kReadyFontSize, kReadyColour);
    m_ReadyRoutine = StartRoutine(DoReady());
}

engine::Routine TutorialCaption::DoReady() {
    node().SetLocalScale(0.6f);
    engine::DOScale(scene().tweens(), node(), 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
    // Waits 1.6 - 0.3 = 1.3 seconds, during which the 0.3 second pop finishes, then fades for the
    // last 0.3 so that the words go at 1.6.
    co_await engine::Seconds(kReadySeconds - kReadyFade);
    if (m_Label) engine::DOFade(scene().tweens(), *m_Label, 0, kReadyFade);
    co_await engine::Seconds(kReadyFade);
    Hide();
}

void TutorialCaption::Hide() { Put("", node().position(), kFontSize, kCaptionColour); }

// The scene owns the label, so the pointer is dropped and not deleted.
void TutorialCaption::ReleaseMembers() {
    m_Label = nullptr;
    m_Caption.clear();
    BaseBehaviour::ReleaseMembers();
}

}  // namespace Quarn
