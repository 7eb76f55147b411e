// GUIBoosterPrompt is the small panel shown over the board when nothing in the tray fits but the
// player still holds a switch or a bomb: it says which booster can make room and offers a
// "No thanks" that gives the dead end up. It has no backdrop: the booster buttons under the
// board stay in reach while it is open, and the game manager lights them. It decides nothing;
// the game manager opens it, hides it while a booster is at work, and hears the decline.
//
// One per scene, on its own canvas; the game manager borrows it. The canvas and its children
// own the parts; this borrows them.
#pragma once

#include <functional>
#include <string>

#include "engine/tween/Tween.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Canvas;
class GraphicRaycaster;
class RectTransform;
class Scene;
class Text;
}  // namespace engine

namespace Quarn {

class GUIBoosterPrompt : public BaseBehaviour {
public:
    static constexpr int kSortingOrder = 50;  // over the play screen, under every popup
    static constexpr float kPopTime = 0.25f;
    static constexpr const char* kNoThanksButton = "BoosterNoThanksButton";

    // --- authored parts ---
    engine::Canvas* m_Canvas = nullptr;
    engine::GraphicRaycaster* m_Raycaster = nullptr;
    engine::RectTransform* m_PanelRectTrans = nullptr;
    engine::Text* m_MessageText = nullptr;

    // Hidden, taking no touch.
    void Configure();
    // Opens the panel naming the boosters held; `onDeclined` hears a "No thanks" (once).
    void Show(bool switchHeld, bool bombHeld, std::function<void()> onDeclined);
    // Closes it; a decline after this is not heard.
    void Hide();
    // The "No thanks" button.
    void NoThanks();

    bool isOpen() const { return m_Open; }
    bool offersSwitch() const { return m_Open && m_Switch; }
    bool offersBomb() const { return m_Open && m_Bomb; }

    // "Use your Switch or your Bomb to play on", or the one held.
    static std::string Message(bool switchHeld, bool bombHeld);

    // The panel on its own canvas, not configured yet.
    static GUIBoosterPrompt* Create(engine::Scene& scene);

protected:
    void ReleaseMembers() override;

private:
    void SetCanvasEnabled(bool enabled);

    std::function<void()> m_OnDeclined;
    engine::Tween m_Pop;
    bool m_Open = false;
    bool m_Switch = false;
    bool m_Bomb = false;
};

}  // namespace Quarn
