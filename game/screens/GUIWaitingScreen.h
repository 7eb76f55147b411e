// GUIWaitingScreen is the overlay shown while the game waits on an outside service (an ad):
// a dim full-screen backdrop that swallows touches and a small panel whose "loading" text
// grows a dot every real-time second ("loading.", "loading..", "loading...", again). At
// most one text routine runs. The canvas and its children own the parts; this borrows.
#pragma once

#include <string>

#include "engine/routine/Routine.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Canvas;
class CanvasScaler;
class GraphicRaycaster;
class Scene;
class Text;
}  // namespace engine

namespace Quarn {

class GUIWaitingScreen : public BaseBehaviour {
public:
    static constexpr int kSortingOrder = 150;
    static constexpr float kStepSeconds = 1;

    engine::Canvas* _canvas = nullptr;
    engine::Text* _text = nullptr;
    engine::CanvasScaler* m_CanvasScaler = nullptr;   // the own object's, when not wired
    engine::GraphicRaycaster* m_Raycaster = nullptr;  // the own object's, when not wired

    // Canvas, scaler and input receiver off.
    void Configure();
    // All on; restarts the text routine.
    void Show();
    // Stops the text routine; all off.
    void Hide();

    bool isTextRoutineRunning() const;

    // The overlay on its own canvas, configured (hidden).
    static GUIWaitingScreen* Create(engine::Scene& scene);

    // The text after `step` seconds: "loading." then one more dot a second, three at most.
    static std::string TextFor(int step);

protected:
    void ReleaseMembers() override;

private:
    engine::Routine TextRoutine();
    void FindParts();
    void SetCanvasEnabled(bool enabled);
    void StopTextRoutine();

    engine::RoutineHandle m_TextRoutine{};  // empty when none runs
};

}  // namespace Quarn
