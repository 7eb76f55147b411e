/*
 * Shows a bubble with a booster icon and an amount, and moves it in and out by tweening the scale
 * of its own node between 0 and 1. Show, Hide and Init share one scale tween, each killing the
 * last before going on, and _showing tells Update whether touches matter. ShowThenAutomaticHide
 * wraps Show and Hide in a timed routine. Create leaves the bubble at scale 0, so nothing is seen
 * until Show runs.
 */
#include "game/boosters/ChestPopup.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Shortcuts.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/art/BoosterArt.h"

namespace Quarn {

void ChestPopup::Init() {
    m_ScaleTween.Kill();
    node().SetLocalScale(0);
    _showing = false;
}

// The amount is written for any kind, while the icon changes only for the three known ones;
// another kind leaves the previous icon in place.
void ChestPopup::UpdateInfo(BoosterType type, int amount) {
    if (_amountText) _amountText->SetText(std::string("x").append(std::to_string(amount)));
    if (!_iconRenderer) return;
    switch (type) {
        case BoosterType::ROTATE:
            _iconRenderer->SetSprite(_iconRotateSprite);
            break;
        case BoosterType::SWITCH:
            _iconRenderer->SetSprite(_iconSwitchSprite);
            break;
        case BoosterType::BOMB:
            _iconRenderer->SetSprite(_iconBombSprite);
            break;
        default:
            break;
    }
}

void ChestPopup::Show() {
    if (_showing) return;
    _showing = true;
    m_ScaleTween.Kill();
    // OutBack carries the scale a little past 1 before it settles, which gives the pop.
    m_ScaleTween = engine::DOScale(scene().tweens(), node(), 1, kShowTime).SetEase(engine::Ease::OutBack);
}

void ChestPopup::Hide() {
    m_ScaleTween.Kill();
    m_ScaleTween =
        engine::DOScale(scene().tweens(), node(), 0, kHideTime).SetEase(engine::Ease::InBack).OnComplete([this] {
            // _showing stays true through the 0.3 seconds of shrinking and is cleared only once
            // the tween completes.
            _showing = false;
        });
}

void ChestPopup::ShowThenAutomaticHide() {
    // Without this stop an earlier routine would cut the new showing short: called at 0 and again
    // at 2 seconds, the bubble would go at 3 instead of 5.
    if (m_AutomaticHide) StopRoutine(m_AutomaticHide);
    m_AutomaticHide = StartRoutine(YieldShowThenAutomaticHide());
}

engine::Routine ChestPopup::YieldShowThenAutomaticHide() {
    Show();
    // The wait starts together with the growth, so of the 3 seconds about 2.5 are at full size.
    co_await engine::Seconds(kAutomaticHideDelay);
    Hide();
}

// Any touch that begins while the bubble shows puts it away.
void ChestPopup::Update() {
    if (!_showing) return;
    for (const engine::Touch& touch : scene().input().touches()) {
        if (touch.phase == engine::TouchPhase::Began) {
            // One new touch is enough; leaving here keeps several touches in the same frame from
            // restarting the shrink.
            Hide();
            return;
        }
    }
}

void ChestPopup::ReleaseMembers() {
    m_ScaleTween.Kill();
    _iconRenderer = nullptr;
    _amountText = nullptr;
    _iconRotateSprite = _iconSwitchSprite = _iconBombSprite = nullptr;
    BaseBehaviour::ReleaseMembers();
}

ChestPopup* ChestPopup::Create(engine::Scene& scene, engine::Node* parent, engine::Vec3 localPosition) {
    const BoosterArt& art = ArtBook::Shared().Boosters();
    engine::SceneObject* object = scene.CreateObject("Chest Popup", parent);
    object->node().SetLocalPosition(localPosition);
    auto* popup = object->AddComponent<ChestPopup>();
    object->AddComponent<engine::SpriteRenderer>(art.chestBubble)->SetSortingOrder(kSortingOrder);

    engine::SceneObject* icon = scene.CreateObject("Icon", &object->node());
    icon->node().SetLocalPosition({-0.46f, 0.04f, 0});
    icon->node().SetLocalScale(0.9f);
    popup->_iconRenderer = icon->AddComponent<engine::SpriteRenderer>(art.FlyingIcon(BoosterType::ROTATE));
    // Icon and label draw one order above the bubble, which would otherwise compete with them at
    // the same order.
    popup->_iconRenderer->SetSortingOrder(kSortingOrder + 1);
    popup->_iconRotateSprite = art.FlyingIcon(BoosterType::ROTATE);
    popup->_iconSwitchSprite = art.FlyingIcon(BoosterType::SWITCH);
    popup->_iconBombSprite = art.FlyingIcon(BoosterType::BOMB);

    engine::SceneObject* amount = scene.CreateObject("Amount", &object->node());
    amount->node().SetLocalPosition({0.28f, 0.04f, 0});
    auto* text = amount->AddComponent<engine::Text>("x1", 0.46f);
    text->SetAlignment(engine::TextAlign::Center);
    text->SetVerticalAlignment(engine::TextVerticalAlign::Middle);
    text->SetColor(ArtPalette::kBlueDeep);
    text->SetSortingOrder(kSortingOrder + 1);
    popup->_amountText = text;
    object->node().SetLocalScale(0);
    return popup;
}

}  // namespace Quarn
