// GUIHighscore celebrates a new best score for 3.8 seconds before the game-over screen: the
// play screen dims, a golden trophy pops in before slowly turning light rays, the letters of
// "NEW BEST" spring up one after another, fireworks burst around it and paper scraps rain
// down; then everything shrinks away and the caller is told.
//
// The fireworks and the paper are the two effect objects: each burst is a child of the
// fireworks object with its sparks as children, each scrap a child of the paper object. While
// an object is on, this moves its pieces every frame (their paths are worked out from the time
// since it came on). One per scene; the game manager borrows it. The canvas and its children own
// the parts; this borrows them.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "game/foundation/BaseBehaviour.h"
#include "game/foundation/Translate.h"

namespace engine {
class Canvas;
class CanvasScaler;
class Image;
class RectTransform;
class Scene;
class SceneObject;
}  // namespace engine

namespace Quarn {

class GUIHighscore : public BaseBehaviour {
public:
    static constexpr const char* kHighlightTweenId = "highscore_highlight_rotate";
    // TRANSLATORS: painted letter by letter over the trophy; capitals.
    static constexpr const char* kTitle = TrNoop("NEW BEST");
    static constexpr float kRaySeconds = 10;  // one full turn
    static constexpr float kCupStartScale = 0.6f;
    static constexpr int kSortingOrder = 120;

    // --- authored parts ---
    engine::RectTransform* m_CupContainerRectTrans = nullptr;
    engine::Image* m_ShadowImage = nullptr;
    engine::RectTransform* m_HighlightRectTrans = nullptr;
    engine::RectTransform* m_CupRectTrans = nullptr;
    std::vector<engine::RectTransform*> m_TitleArrayRectTrans;  // in order
    engine::SceneObject* m_FireworkObject = nullptr;
    engine::SceneObject* m_PaperObject = nullptr;
    engine::Canvas* m_Canvas = nullptr;              // the own object's, when not wired
    engine::CanvasScaler* m_CanvasScaler = nullptr;  // optional; the own object's, when not wired

    // Plays the celebration; `onCompleted` is called once at its end, when all is off again.
    void Show(std::function<void()> onCompleted);
    // Moves the fireworks and the paper while they are on.
    void Update() override;

    bool isCelebrating() const { return m_Sequence.IsActive(); }

    // The screen on its own canvas, hidden.
    static GUIHighscore* Create(engine::Scene& scene);

protected:
    void ReleaseMembers() override;

private:
    struct Spark {
        engine::RectTransform* rect;
        engine::Image* image;
        int burst;
        engine::Vec2 direction;  // unit vector, times the burst's reach
        float reach;
    };
    struct Scrap {
        engine::RectTransform* rect;
        float x, lead, speed, sway, swayRate, spin;
    };

    void FindParts();
    void CollectEffects();
    void StartRays();
    engine::Sequence BuildSequence(std::function<void()> onCompleted);
    void Finish();
    void MoveSparks(float time);
    void MoveScraps(float time);

    engine::Sequence m_Sequence;
    std::vector<Spark> m_Sparks;
    std::vector<Scrap> m_Scraps;
    float m_FireworkTime = 0, m_PaperTime = 0;
    bool m_EffectsCollected = false;
};

}  // namespace Quarn
