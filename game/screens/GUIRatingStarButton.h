// GUIRatingStarButton is one of the rating popup's five stars: a button showing an unlit star,
// with the lit star laid over it when highlighted. Pressing it reports its 0-based position to
// the callback the popup gave it; without a callback (a hidden popup) a press does nothing.
//
// The rating popup borrows five of them, in order from the first star; the star's object owns
// its images and button.
#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Image;
class Node;
class Scene;
}  // namespace engine

namespace Quarn {

class GUIRatingStarButton : public BaseBehaviour {
public:
    using Callback = std::function<void(int)>;

    static constexpr float kPopScale = 1.25f;
    static constexpr float kPopTime = 0.2f;

    // --- authored ---
    engine::Image* _highlightStarImage = nullptr;  // the lit star

    // Stores the star's position and whom to tell when it is pressed.
    void ConfigureData(int index, Callback callback);
    // The star's button: tells the callback the index, if one is set.
    void OnPressed();
    // Shows (with a small pop when it lights up) or hides the lit star.
    void Highlight(bool enabled);
    // Forgets the callback.
    void Reset();

    int index() const { return _index; }
    bool hasCallback() const { return bool(_callback); }
    bool highlighted() const;

    // A star button under `parent` (a UI element) at `position`, `size` canvas units square.
    static GUIRatingStarButton* Create(engine::Scene& scene, engine::Node& parent, engine::Vec2 position, float size);

protected:
    void ReleaseMembers() override;

private:
    Callback _callback;
    int _index = 0;
    engine::Tween m_Pop;
};

}  // namespace Quarn
