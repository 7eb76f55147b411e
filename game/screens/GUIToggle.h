// GUIToggle is an animated on/off switch (sound, music): a knob that slides to the right end
// when on and the left end when off, crossfading between its on and off looks, and a label
// that reads the state in its colour. The knob overhangs the track ends by design. The
// toggle's object and children own the parts; this borrows them.
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/art/ArtPalette.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Image;
class Node;
class RectTransform;
class Scene;
class Text;
}  // namespace engine

namespace Quarn {

class GUIToggle : public BaseBehaviour {
public:
    static constexpr float ANIMATION_DURATION = 0.2f;
    static constexpr float kKnobInset = 5;
    static constexpr engine::Vec2 kDefaultSize{150, 44};

    engine::RectTransform* m_KnotRectTrans = nullptr;
    engine::Image* m_OnKnotImage = nullptr;
    engine::Image* m_OffKnotImage = nullptr;
    engine::Text* m_InfoText = nullptr;
    engine::Color m_OnColor = ArtPalette::kToggleOn;
    engine::Color m_OffColor = ArtPalette::kToggleOff;
    engine::RectTransform* m_RectTrans = nullptr;  // the own object's, looked up on first use

    // Sets the look of the state at once: label "On" / "OFF".
    void Configure(bool isOn);
    // Slides and fades to on over ANIMATION_DURATION; label "ON" at once.
    void AnimateOn();
    // The mirror: label "OFF".
    void AnimateOff();

    // A switch under `parent` (a UI element) at `position`, the track `size` canvas units.
    static GUIToggle* Create(engine::Scene& scene, engine::Node& parent, engine::Vec2 position,
                             engine::Vec2 size = kDefaultSize);

protected:
    void ReleaseMembers() override;

private:
    float KnobX(bool isOn);
    void Animate(bool isOn, const char* label);
    void KillTweens();

    engine::Tween m_Tweens[4];
};

}  // namespace Quarn
