// GUILoading is the loading screen shown while the game starts: the game's name over a
// little cluster of blocks, and a rounded progress bar whose fill tweens towards each
// reported percentage (tween id "loading_animation_id", so a newer report replaces an older
// one from where the bar stands). The canvas and its children own the parts; this borrows.
#pragma once

#include <functional>

#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Canvas;
class CanvasScaler;
class Image;
class Scene;
}  // namespace engine

namespace Quarn {

class GUILoading : public BaseBehaviour {
public:
    using Callback = std::function<void()>;
    static constexpr const char* kTweenId = "loading_animation_id";
    static constexpr int kSortingOrder = 100;

    engine::Image* m_ProgressImage = nullptr;  // horizontal fill, 0 to 1
    engine::Canvas* m_Canvas = nullptr;        // the own object's, when not wired
    engine::CanvasScaler* m_CanvasScaler = nullptr;

    void Awake() override;

    // Canvas and scaler on, bar empty.
    void Show();
    // Tweens the bar from where it is to progressPercentage / 100 over `duration` seconds.
    void UpdateProgress(float progressPercentage, float duration, Callback onComplete = nullptr);
    // Canvas and scaler off.
    void Hide();

    // The full loading screen on its own canvas, hidden until Show.
    static GUILoading* Create(engine::Scene& scene, int sortingOrder = kSortingOrder);

protected:
    void ReleaseMembers() override;

private:
    void SetCanvasEnabled(bool enabled);
};

}  // namespace Quarn
