/*
 * Runs one booster button: the number on its badge, whether it takes taps, its pulsing ring, the
 * look of an armed bomb and the glow when a booster arrives. The badge shows the owned count less
 * the boosters still on their way, so AwaitBooster and ReceiveAwaitedBooster have to be called in
 * pairs around a flight. The pulses live in the scene's tween manager under fixed ids, so buttons
 * can stop each other's. Create assembles the parts, and a part left null just skips its step.
 */
#include "game/boosters/ButtonBooster.h"

#include <algorithm>
#include <string>

#include "engine/input/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/scene/Scene.h"
#include "engine/tween/ComponentShortcuts.h"
#include "engine/tween/TweenManager.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/art/BoosterArt.h"
#include "game/sound/SoundManager.h"
#include "game/ui/IdleDecorations.h"

namespace Quarn {

// Create leaves the glow showing, so this has to run before the button is first seen.
void ButtonBooster::Init() {
    if (_receivedEffect) _receivedEffect->SetActive(false);
}

void ButtonBooster::UpdateBoosterRemainingCount(int count) {
    m_Count = count;
    ShowCount();
}

// With 3 owned, a chest's booster makes the count 4 and the awaited 1, so the badge still reads 3;
// when the icon lands the awaited falls to 0 and it reads 4.
void ButtonBooster::AwaitBooster() {
    ++m_Awaited;
    ShowCount();
}

void ButtonBooster::ReceiveAwaitedBooster() {
    // Held at 0, since a landing nobody announced would otherwise make the badge show more than is
    // owned.
    m_Awaited = std::max(m_Awaited - 1, 0);
    ShowCount();
}

// Spending one while another flies here can leave fewer than are awaited: the badge shows 0 then.
void ButtonBooster::ShowCount() {
    if (_rotateCountText) _rotateCountText->SetText(std::to_string(std::max(m_Count - m_Awaited, 0)));
}

void ButtonBooster::Enable() {
    if (m_DisableRenderer) m_DisableRenderer->SetEnabled(false);
    if (m_Collider) m_Collider->SetEnabled(true);
    if (m_PlusObject) m_PlusObject->SetActive(true);
}

void ButtonBooster::Disable() {
    if (m_DisableRenderer) m_DisableRenderer->SetEnabled(true);
    if (m_Collider) m_Collider->SetEnabled(false);
    // The plus has a collider of its own, so switching off the button's would not stop taps on it;
    // the whole object goes inactive.
    if (m_PlusObject) m_PlusObject->SetActive(false);
}

// The collider's state is the button's state, with no flag kept beside it; a button without a
// collider reads as disabled.
bool ButtonBooster::enabled() const { return m_Collider && m_Collider->enabled(); }

// One pulse for all three buttons: starting this one's stops any other, whose ring stays drawn
// at the alpha it had.
void ButtonBooster::TurnOnHighlight() {
    if (!m_HighlightRenderer) return;
    // The fade starts from the ring's current alpha, so it is cleared first to let the pulse rise
    // from invisible.
    m_HighlightRenderer->SetColor(ArtPalette::kWhite.WithAlpha(0));
    m_HighlightRenderer->SetEnabled(true);
    auto& tweens = scene().tweens();
    tweens.Kill(kHighlightTweenId);
    engine::Sequence pulse = tweens.CreateSequence();
    pulse.Append(engine::DOFade(tweens, *m_HighlightRenderer, 1, kHighlightFadeTime))
        .Append(engine::DOFade(tweens, *m_HighlightRenderer, 0, kHighlightFadeTime))
        .SetLoops(-1)
        .SetId(kHighlightTweenId);
    if (auto* idle = IdleDecorations::Find(scene())) idle->Add(pulse);
}

void ButtonBooster::TurnOffHighlight() {
    // The kill goes by the shared id, so it stops the pulse even if another button started it,
    // while the ring hidden below is this button's own.
    scene().tweens().Kill(kHighlightTweenId);
    if (m_HighlightRenderer) m_HighlightRenderer->SetEnabled(false);
}

void ButtonBooster::PulseHint(engine::Scene& scene, std::initializer_list<ButtonBooster*> buttons) {
    auto& tweens = scene.tweens();
    tweens.Kill(kHintTweenId);
    engine::Sequence pulse = tweens.CreateSequence();
    // One pass fades the rings in, the next fades them out. For switch and bomb that is switch
    // appended and bomb joined at 1, then the same at 0, so both move together and a cycle takes
    // twice kHighlightFadeTime.
    for (float alpha : {1.0f, 0.0f}) {
        bool first = true;
        for (ButtonBooster* button : buttons) {
            engine::SpriteRenderer* ring = button ? button->m_HighlightRenderer : nullptr;
            // Skipped before the first flag is cleared, so a missing leading button still leaves
            // the next ring to open the pass with Append.
            if (!ring) continue;
            // True in the fade-in pass alone, so each ring is cleared and shown once, before its
            // first fade is made.
            if (alpha > 0) {
                ring->SetColor(ArtPalette::kWhite.WithAlpha(0));
                ring->SetEnabled(true);
            }
            engine::Tween fade = engine::DOFade(tweens, *ring, alpha, kHighlightFadeTime);
            if (first)
                pulse.Append(fade);
            else
                pulse.Join(fade);
            first = false;
        }
    }
    pulse.SetLoops(-1).SetId(kHintTweenId);
    if (auto* idle = IdleDecorations::Find(scene)) idle->Add(pulse);
}

// Stops the motion but leaves the rings drawn at the alpha they had; HideHighlight puts them away
// button by button, so a caller can spare one.
void ButtonBooster::StopHint(engine::Scene& scene) { scene.tweens().Kill(kHintTweenId); }

// Unlike TurnOffHighlight this kills no tween, so a pulse running on another button goes on.
void ButtonBooster::HideHighlight() {
    if (m_HighlightRenderer) m_HighlightRenderer->SetEnabled(false);
}

void ButtonBooster::UseBomb() {
    // The group holds badge, number and plus, so all three make way for the cancel mark, which
    // sits where the badge was.
    if (m_InfoGroupObject) m_InfoGroupObject->SetActive(false);
    if (m_CancelButtonRenderer) m_CancelButtonRenderer->SetEnabled(true);
    TurnOnHighlight();
}

void ButtonBooster::CancelBomb() {
    if (m_InfoGroupObject) m_InfoGroupObject->SetActive(true);
    if (m_CancelButtonRenderer) m_CancelButtonRenderer->SetEnabled(false);
    TurnOffHighlight();
}

void ButtonBooster::AnimateReceivingBoosterIcon() { StartRoutine(YieldAnimateReceivingBoosterIcon()); }

engine::Routine ButtonBooster::YieldAnimateReceivingBoosterIcon() {
    SoundManager::Instance()->PlayGotSpin();
    if (_receivedEffect) _receivedEffect->SetActive(true);
    co_await engine::Seconds(kReceivedGlowTime);
    // Checked again after the wait, because ReleaseMembers may have cleared the pointer in the
    // meantime.
    if (_receivedEffect) _receivedEffect->SetActive(false);
}

// Each text must begin with "Use ", as Create skips four characters to name the object: "Use Bomb"
// gives "Booster Button Bomb". Any type but switch and bomb counts as rotate.
const char* ButtonBooster::UseTag(BoosterType type) {
    switch (type) {
        case BoosterType::SWITCH:
            return "Use Switch";
        case BoosterType::BOMB:
            return "Use Bomb";
        default:
            return "Use Rotate";
    }
}

// Worn by the plus, so that a tap there can be told from a tap on the disc, which carries the use
// tag.
const char* ButtonBooster::BuyTag(BoosterType type) {
    switch (type) {
        case BoosterType::SWITCH:
            return "Buy Switch";
        case BoosterType::BOMB:
            return "Buy Bomb";
        default:
            return "Buy Rotate";
    }
}

// Only the borrowed pointers are dropped; the objects behind them are not destroyed here.
void ButtonBooster::ReleaseMembers() {
    m_Collider = nullptr;
    _boosterIconTransform = nullptr;
    m_PlusObject = nullptr;
    m_DisableRenderer = nullptr;
    m_HighlightRenderer = nullptr;
    m_InfoGroupObject = nullptr;
    m_CancelButtonRenderer = nullptr;
    _rotateCountText = nullptr;
    _receivedEffect = nullptr;
    BaseBehaviour::ReleaseMembers();
}

// --- the authored button ---

namespace {

constexpr float kDiscRadius = 0.78f;
constexpr engine::Vec3 kBadgeAt{0.6f, 0.56f, 0};
constexpr engine::Vec3 kPlusAt{0.62f, -0.5f, 0};
// The plus lies about 0.80 from the button's centre, so with this radius it reaches in to about
// 0.46, well inside the disc's 0.78; the two tap areas overlap.
constexpr float kPlusRadius = 0.34f;

engine::SpriteRenderer* AddSprite(engine::Scene& scene, engine::Node& parent, const char* name,
                                  std::shared_ptr<engine::Sprite> sprite, int order, engine::Vec3 at = {}) {
    engine::SceneObject* object = scene.CreateObject(name, &parent);
    object->node().SetLocalPosition(at);
    auto* renderer = object->AddComponent<engine::SpriteRenderer>(std::move(sprite));
    renderer->SetSortingOrder(order);
    return renderer;
}

}  // namespace

ButtonBooster* ButtonBooster::Create(engine::Scene& scene, engine::Node* parent, BoosterType type,
                                     engine::Vec3 localPosition) {
    const BoosterArt& art = ArtBook::Shared().Boosters();
    constexpr int order = kSortingOrder;
    engine::SceneObject* object = scene.CreateObject(std::string("Booster Button ") + (UseTag(type) + 4), parent);
    object->SetTag(UseTag(type));
    object->node().SetLocalPosition(localPosition);
    auto* button = object->AddComponent<ButtonBooster>();
    button->m_Collider = object->AddComponent<engine::CircleCollider2D>(kDiscRadius);
    engine::Node& root = object->node();

    engine::SceneObject* glow = scene.CreateObject("Received Effect", &root);
    // Draw order from back to front: glow, ring, disc, icon, disabled cover, then badge, plus and
    // cancel mark, and the number on top. The cover therefore dims disc and icon but leaves the
    // count readable.
    glow->AddComponent<engine::SpriteRenderer>(art.receivedGlow)->SetSortingOrder(order - 2);
    glow->node().SetLocalScale(1.2f);
    button->_receivedEffect = glow;
    button->m_HighlightRenderer = AddSprite(scene, root, "Highlight", art.buttonHighlight, order - 1);
    button->m_HighlightRenderer->SetEnabled(false);
    AddSprite(scene, root, "Disc", art.buttonDisc, order);
    engine::SpriteRenderer* icon = AddSprite(scene, root, "Icon", art.ButtonIcon(type), order + 1, {0, 0.04f, 0});
    button->_boosterIconTransform = &icon->node();
    button->m_DisableRenderer = AddSprite(scene, root, "Disabled", art.buttonDisabled, order + 2);
    button->m_DisableRenderer->SetEnabled(false);

    engine::SceneObject* info = scene.CreateObject("Info", &root);
    button->m_InfoGroupObject = info;
    AddSprite(scene, info->node(), "Count Badge", art.countBadge, order + 3, kBadgeAt);
    engine::SceneObject* count = scene.CreateObject("Count", &info->node());
    count->node().SetLocalPosition(kBadgeAt + engine::Vec3{0, 0.01f, 0});
    // Reads 0 until UpdateBoosterRemainingCount brings the real count.
    auto* text = count->AddComponent<engine::Text>("0", 0.36f);
    text->SetAlignment(engine::TextAlign::Center);
    text->SetVerticalAlignment(engine::TextVerticalAlign::Middle);
    text->SetSortingOrder(order + 4);
    button->_rotateCountText = text;

    // The plus is made after the disc, so a tap on it wins over the disc below it.
    engine::SceneObject* plus = scene.CreateObject("Plus", &info->node());
    plus->SetTag(BuyTag(type));
    plus->node().SetLocalPosition(kPlusAt);
    plus->AddComponent<engine::SpriteRenderer>(art.plusMark)->SetSortingOrder(order + 3);
    plus->AddComponent<engine::CircleCollider2D>(kPlusRadius);
    button->m_PlusObject = plus;

    // Hung from the root and not from the info group, since it must show just when that group is
    // hidden.
    button->m_CancelButtonRenderer = AddSprite(scene, root, "Cancel", art.cancelMark, order + 3, kBadgeAt);
    button->m_CancelButtonRenderer->SetEnabled(false);
    return button;
}

}  // namespace Quarn
