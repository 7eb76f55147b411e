// GUIToast is the short note that rises over the bottom of the screen to say something has
// happened outside the game (a share card saved, its text copied) and fades away by itself.
// It takes no touches. One per scene; the scene owns it, the share borrows it.
#pragma once

#include <string>

#include "engine/tween/Sequence.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Scene;
class Text;
}  // namespace engine

namespace Quarn {

class GUIToast : public BaseBehaviour {
public:
    static constexpr int kSortingOrder = 400;  // over every popup
    static constexpr float kFadeIn = 0.2f, kHold = 2.8f, kFadeOut = 0.35f;
    static constexpr float kRise = 60;

    engine::CanvasGroup* m_Group = nullptr;
    engine::RectTransform* m_Panel = nullptr;
    engine::Text* m_Label = nullptr;

    // Shows `text` (replacing a note still up) and hides it after kHold seconds.
    void Show(const std::string& text);
    bool showing() const { return m_Showing; }
    const std::string& text() const { return m_Text; }

    static GUIToast* Create(engine::Scene& scene);

protected:
    void ReleaseMembers() override;

private:
    engine::Sequence m_Animation;
    std::string m_Text;
    bool m_Showing = false;
};

}  // namespace Quarn
