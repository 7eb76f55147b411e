// Button is a clickable UI element: the EventSystem presses it when a finger goes down on one
// of its graphics (or their children's) and clicks it when that finger is released over it
// again. While pressed with the finger over it, the button shrinks a little (pressedScale),
// easing in and out over a few frames in real time. A button that is not interactable, or
// below a CanvasGroup that is not, takes no press, and its graphics are drawn with the
// disabled tint. Listeners run on the main thread from the EventSystem's Update.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Button : public Behaviour {
public:
    CanvasRole canvasRole() const override { return CanvasRole::Button; }
    using Callback = std::function<void()>;

    // Returns an id for RemoveListener.
    int AddListener(Callback callback);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.clear(); }

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Interactable itself and under no group that is not.
    bool IsInteractable() const;

    // Keys and pads may focus it (FocusNavigator); on unless its maker says otherwise.
    bool focusable() const { return focusable_; }
    void SetFocusable(bool on) { focusable_ = on; }

    float pressedScale() const { return pressedScale_; }
    void SetPressedScale(float s) { pressedScale_ = s; }
    Color disabledTint() const { return disabledTint_; }
    void SetDisabledTint(Color c) { disabledTint_ = c; }

    bool isPressed() const { return pressed_; }
    // Runs the listeners (the EventSystem calls this on a completed tap).
    void Click();

    // --- EventSystem side ---
    void PointerDown();
    void PointerOver(bool inside);
    void PointerUp();

    void Update() override;
    void OnDisable() override;

    static constexpr float kPressSeconds = 0.06f;

private:
    void ApplyScale();

    std::vector<std::pair<int, Callback>> listeners_;
    int nextId_ = 1;
    bool interactable_ = true;
    bool focusable_ = true;
    bool pressed_ = false;
    bool inside_ = false;
    float pressedScale_ = 0.92f;
    Color disabledTint_{0.78f, 0.78f, 0.78f, 0.6f};
    float factor_ = 1;  // current press scale
    Vec3 baseScale_{1, 1, 1};
};

}  // namespace engine
