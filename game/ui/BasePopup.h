// BasePopup is the base of every modal popup (pause, rating, rewarded-video offer): the
// popup's own canvas with a dim full-screen backdrop (the shadow image, on the popup's
// object) and a content panel named "Contents" with a CanvasGroup. Showing and hiding fade
// both over ANIMATION_DURATION; a hidden popup draws nothing, takes no touch and parks its
// panel one screen width to the left. A Show or Hide during a running fade replaces it, and the
// replaced call's callback runs at once, so every callback runs exactly once. The scene builder (or Create) wires the
// parts; Configure finds what is missing. The popup's object owns every part it borrows here.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Canvas;
class CanvasGroup;
class CanvasScaler;
class GraphicRaycaster;
class Image;
class RectTransform;
class Scene;
}  // namespace engine

namespace Quarn {

class BasePopup : public BaseBehaviour {
public:
    using Callback = std::function<void()>;
    enum class StatusEnums { Shown = 0, Showing = 1, Hided = 2, Hiding = 3 };

    static constexpr float ANIMATION_DURATION = 0.2f;
    static constexpr float kShadowAlpha = 0.78f;
    static constexpr int kDefaultSortingOrder = 50;

    // --- authored parts (borrowed components of this object and its "Contents" child) ---
    engine::Canvas* m_Canvas = nullptr;
    engine::CanvasScaler* m_CanvasScaler = nullptr;
    engine::GraphicRaycaster* m_Raycaster = nullptr;
    engine::RectTransform* m_ContainerRectTrans = nullptr;
    engine::CanvasGroup* m_ContainerCanvasGroup = nullptr;
    engine::Image* m_ShadowImage = nullptr;

    // Finds the missing parts and puts the popup in its hidden state; logs and stays
    // unconfigured when a part cannot be found.
    virtual void Configure();
    virtual void Show() { Show(nullptr); }
    virtual void Show(Callback onCompleted);
    // End of the fade-in, before the caller's callback.
    virtual void OnShown();
    virtual void Hide() { Hide(nullptr); }
    virtual void Hide(Callback onCompleted);
    // End of the fade-out, before the caller's callback: puts the popup away.
    virtual void OnHided();

    StatusEnums pStatus() const { return m_Status; }
    bool hasConfigured() const { return m_HasConfigured; }
    float screenWidth() const { return m_ScreenWidth; }

    // Builds a popup object of type T (a BasePopup) as an editor would author it: canvas,
    // scaler, raycaster and dim backdrop on the object, and a rounded "Contents" panel of
    // `panelSize` canvas units (1080 x 1920 reference layout). Not configured yet.
    template <class T = BasePopup>
    static T* Create(engine::Scene& scene, std::string name, engine::Vec2 panelSize = {880, 960},
                     int sortingOrder = kDefaultSortingOrder) {
        return BuildObject(scene, std::move(name), panelSize, sortingOrder)->template AddComponent<T>();
    }

protected:
    void ReleaseMembers() override;

private:
    static engine::SceneObject* BuildObject(engine::Scene& scene, std::string name, engine::Vec2 panelSize,
                                            int sortingOrder);
    void FindParts();
    void SetCanvasEnabled(bool enabled);
    void ParkPanel();
    void KillFades();
    // Stops the fade in flight, for a Show or Hide that replaces it, and hands back its
    // caller's callback so that it still runs once.
    Callback TakeSuperseded();

    float m_ScreenWidth = 0;
    bool m_HasConfigured = false;
    StatusEnums m_Status = StatusEnums::Hided;
    engine::Tween m_PanelFade, m_ShadowFade;
    Callback m_PendingCallback;
};

}  // namespace Quarn
