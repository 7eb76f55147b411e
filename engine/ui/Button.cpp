/*
 * Keeps a button's click listeners and animates its press scale. The pointer calls record state,
 * Update moves factor_ towards the scale that state asks for, and ApplyScale writes it to the node
 * on top of baseScale_.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

int Button::AddListener(Callback callback) {
    listeners_.emplace_back(nextId_, std::move(callback));
    return nextId_++;
}

void Button::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Button::SetInteractable(bool on) {
    interactable_ = on;
    if (!on) PointerUp();
}

bool Button::IsInteractable() const {
    if (!interactable_) return false;
    for (Node* n = &node(); n; n = n->parent())
        for (const auto& c : n->sceneObject()->components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (g && g->enabled() && !g->interactable()) return false;
        }
    return true;
}

void Button::Click() {
    // A listener may remove listeners or destroy the button: run a copy.
    auto listeners = listeners_;
    for (auto& [id, cb] : listeners)
        if (cb) cb();
}

void Button::PointerDown() {
    // Sampled only at full size: a new press while the button is still easing back would otherwise
    // take the shrunken scale as its base, and quick taps would make it smaller and smaller.
    if (!pressed_ && factor_ == 1) baseScale_ = node().localScale();
    pressed_ = true;
    inside_ = true;
}

void Button::PointerOver(bool inside) { inside_ = inside; }

void Button::PointerUp() {
    pressed_ = false;
    inside_ = false;
}

void Button::Update() {
    float target = pressed_ && inside_ ? pressedScale_ : 1.0f;
    if (factor_ == target) return;
    // At 0.92 the whole way is 0.08, so a frame of 0.03 s moves 0.08 * 0.03 / 0.06 = 0.04, half of
    // it.
    float step = std::abs(1.0f - pressedScale_) * time().unscaledDeltaTime() / kPressSeconds;
    factor_ = factor_ < target ? std::min(target, factor_ + step) : std::max(target, factor_ - step);
    // With pressedScale_ set to 1 mid-press the step is 0, and factor_ would never arrive.
    if (step == 0) factor_ = target;
    ApplyScale();
}

void Button::ApplyScale() { node().SetLocalScale(baseScale_ * factor_); }

void Button::OnDisable() {
    PointerUp();
    if (factor_ != 1) {
        factor_ = 1;
        ApplyScale();
    }
}

}  // namespace engine
