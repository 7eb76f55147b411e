// EventSystem is the scene's one UI pointer router. Each frame (in its Update, with the other
// behaviours) it reads the scene's touches: a finger going down on a button presses it, moving
// tells the button whether the finger is still over it, and lifting the finger over the same
// button clicks it (a cancelled touch never clicks). Game code asks it whether a pointer is
// over the UI, to ignore world touches under popups.
//
// A pointer is over the UI when, at its position, there is an enabled, raycast-target graphic
// on an active object of an enabled canvas that has an enabled GraphicRaycaster, with no
// CanvasGroup above the graphic that has blocksRaycasts false. Finger ids are Input's: the
// mouse is finger 0 (Input::kMouseFinger), and -1 also means the mouse, read at its last
// position even when no button is down.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Canvas.h"

namespace engine {

class Button;
class Graphic;
class SceneObject;

struct RaycastResult {
    SceneObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

class EventSystem : public Behaviour {
public:
    static constexpr int kMousePointer = -1;

    bool IsPointerOverUI(int fingerId = kMousePointer) const;
    bool IsPointerOverGameObject(int fingerId = kMousePointer) const { return IsPointerOverUI(fingerId); }
    bool IsScreenPointOverUI(Vec2 screen) const;
    // Every graphic hit at a screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vec2 screen) const;

    // The button a press at this point would go to (the nearest button at or above the
    // topmost hit), or null.
    Button* ButtonAt(Vec2 screen) const;

    void Update() override;
    void OnDisable() override;

private:
    struct Press {
        int fingerId;
        Button* button;
        uint64_t objectId;  // to notice the button's object going away
    };
    // Visits hits topmost first until `fn` returns true; returns whether it did.
    template <class Fn>
    bool Raycast(Vec2 screen, Fn&& fn) const;
    void CollectCanvases() const;
    bool PointerPosition(int fingerId, Vec2& out) const;
    Press* FindPress(int fingerId);
    bool Alive(const Press& p) const;

    std::vector<Press> presses_;
    // The root canvases in hierarchy order, found again only when the tree has changed.
    mutable std::vector<Canvas*> rootCanvases_;
    mutable uint64_t rootCanvasesVersion_ = 0;
    mutable bool rootCanvasesKnown_ = false;
    // Scratch lists reused by every query.
    mutable std::vector<Canvas*> canvases_;
    mutable std::vector<CanvasItem> items_;
};

}  // namespace engine
