// CanvasGroup controls a UI subtree as one: its alpha multiplies the alpha of everything
// drawn below it (groups nest by multiplying), blocksRaycasts false lets the pointer pass
// through every graphic below it, and interactable false stops the buttons below it.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    CanvasRole canvasRole() const override { return CanvasRole::Group; }
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = Clamp01(a); }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }

private:
    float alpha_ = 1;
    bool blocksRaycasts_ = true;
    bool interactable_ = true;
};

}  // namespace engine
