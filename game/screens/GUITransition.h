// GUITransition is the full-screen fade to black used at start-up: it covers the loading
// screen while it is hidden and uncovers the play screen. Its image is a plain black UI
// image over a canvas drawn above every screen; the object owns it, this borrows it.
#pragma once

#include <functional>

#include "engine/tween/Tween.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Image;
class Scene;
}  // namespace engine

namespace Quarn {

class GUITransition : public BaseBehaviour {
public:
    using Callback = std::function<void()>;
    static constexpr float ANIMATION_DURATION = 0.2f;
    static constexpr int kSortingOrder = 200;

    engine::Image* m_ShadowImage = nullptr;

    // Image off and transparent black.
    void Configure();
    // Image on, fades to opaque, then the callback.
    void Show(Callback onCompleted = nullptr);
    // Fades to transparent, then the callback, then the image off.
    void Hide(Callback onCompleted = nullptr);

    // A canvas above every screen with one full-screen image, configured.
    static GUITransition* Create(engine::Scene& scene);

protected:
    void ReleaseMembers() override;

private:
    // Stops the fade in flight and hands back its caller's callback, so it still runs once.
    Callback TakeSuperseded();

    engine::Tween m_Fade;
    Callback m_PendingCallback;  // of the fade in flight
};

}  // namespace Quarn
