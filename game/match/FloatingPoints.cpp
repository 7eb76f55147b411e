/*
 * Runs the "+N" labels as a small ring. Create makes them disabled; Show takes the next one, stops
 * its old tweens, resets it and starts a rise and a fade, whose end disables it again. The enabled
 * flag is thus what showing() reads.
 */
#include "game/match/FloatingPoints.h"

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

constexpr engine::Color kPointsColour = ArtPalette::kGoldPale;

}  // namespace

FloatingPoints* FloatingPoints::Create(engine::Scene& scene) {
    engine::SceneObject* object = scene.CreateObject("Floating Points");
    auto* points = object->AddComponent<FloatingPoints>();
    for (engine::Text*& label : points->m_Labels) {
        engine::SceneObject* child = scene.CreateObject("Points", &object->node());
        label = child->AddComponent<engine::Text>("", kFontSize);
        label->SetAlignment(engine::TextAlign::Center);
        label->SetVerticalAlignment(engine::TextVerticalAlign::Middle);
        label->SetColor(kPointsColour);
        label->SetOutline(ArtPalette::kInk.WithAlpha(0.85f), 0.07f);
        label->SetShadow(ArtPalette::kLetterShadow.WithAlpha(0.5f), {0, -0.06f});
        label->SetSortingOrder(kSortingOrder);
        label->SetEnabled(false);
    }
    return points;
}

void FloatingPoints::Show(int points, engine::Vec3 at) {
    // Built in place: GCC 12 at -O3 warns falsely (-Wrestrict) on "+" + string and on
    // assigning a one-letter literal to a string.
    m_LastText.assign(1, '+');
    m_LastText += std::to_string(points);
    m_LastPosition = at;
    m_LastShownAt = time().time();
    engine::Text* label = m_Labels[m_Next];
    // The turn goes 0, 1, 0, so a third drop within 0.9 seconds takes over the first label.
    m_Next = (m_Next + 1) % m_Labels.size();
    if (!label) return;
    engine::TweenManager& tweens = scene().tweens();
    engine::Node& node = label->sceneObject().node();
    // The rise runs on the node and the fade on the label, so both are stopped; an old fade left
    // running would disable the label during its new show.
    tweens.KillTarget(&node);
    tweens.KillTarget(label);
    node.SetPosition(at);
    label->SetText(m_LastText);
    // The previous fade left the label transparent, so its full colour is put back.
    label->SetColor(kPointsColour);
    label->SetEnabled(true);
    engine::DOMoveY(tweens, node, at.y + kRise, kSeconds).SetEase(engine::Ease::OutQuad);
    // Waits 0.45 seconds, then fades for 0.45, ending together with the rise.
    engine::DOFade(tweens, *label, 0, kSeconds * 0.5f).SetDelay(kSeconds * 0.5f).OnComplete([label] {
        label->SetEnabled(false);
    });
}

// Gives -1 until something has been shown.
float FloatingPoints::secondsSinceLast() const { return m_LastShownAt < 0 ? -1 : time().time() - m_LastShownAt; }

bool FloatingPoints::showing() const {
    for (const engine::Text* label : m_Labels)
        if (label && label->enabled()) return true;
    return false;
}

void FloatingPoints::ReleaseMembers() {
    m_Labels = {};
    BaseBehaviour::ReleaseMembers();
}

}  // namespace Quarn
