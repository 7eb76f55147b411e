/*
 * Builds one star of a rating row and turns a press on it into a call with the star's index.
 * Create stacks a lit image over the unlit button face and leaves it switched off; Highlight then
 * shows or hides that image. A press reaches OnPressed and goes on to whatever ConfigureData
 * stored, until Reset or the clean-up drops it.
 */
#include "game/screens/GUIRatingStarButton.h"

#include <string>

#include "engine/scene/Scene.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/ArtBook.h"
#include "game/ui/UiFactory.h"

namespace Quarn {

void GUIRatingStarButton::ConfigureData(int index, Callback callback) {
    _index = index;
    _callback = std::move(callback);
}

void GUIRatingStarButton::OnPressed() {
    if (_callback) _callback(_index);
}

void GUIRatingStarButton::Highlight(bool enabled) {
    if (!_highlightStarImage) return;
    // Read before SetEnabled, since highlighted() looks at the same flag; a star that is already
    // lit is thus not popped again.
    const bool lightsUp = enabled && !highlighted();
    _highlightStarImage->SetEnabled(enabled);
    if (!lightsUp) return;
    // Ends a pop still running, so that two tweens do not write the scale together. The new one
    // starts at 1.25, dips slightly under 1 through OutBack and settles at 1 after 0.2 s.
    m_Pop.Kill();
    engine::Node& star = _highlightStarImage->node();
    star.SetLocalScale(kPopScale);
    m_Pop = engine::DOScale(scene().tweens(), star, 1, kPopTime).SetEase(engine::Ease::OutBack);
}

bool GUIRatingStarButton::highlighted() const { return _highlightStarImage && _highlightStarImage->enabled(); }

void GUIRatingStarButton::Reset() { _callback = nullptr; }

void GUIRatingStarButton::ReleaseMembers() {
    m_Pop.Kill();
    m_Pop = {};
    _callback = nullptr;
    _highlightStarImage = nullptr;
    BaseBehaviour::ReleaseMembers();
}

GUIRatingStarButton* GUIRatingStarButton::Create(engine::Scene& scene, engine::Node& parent, engine::Vec2 position,
                                                 float size) {
    const ArtBook& art = ArtBook::Shared();
    engine::RectTransform* rect =
        UiFactory::MakeElement(scene, parent, "StarButton", {0.5f, 0.5f}, position, {size, size});
    UiFactory::AddImage(*rect, art.RatingStar(false));
    auto* star = rect->sceneObject().AddComponent<GUIRatingStarButton>();
    rect->sceneObject().AddComponent<engine::Button>()->AddListener([star] { star->OnPressed(); });
    engine::RectTransform* lit = UiFactory::MakeStretched(scene, rect->node(), "HighlightStar");
    star->_highlightStarImage = UiFactory::AddImage(*lit, art.RatingStar(true));
    // It covers the whole button, so touches must pass through it to the face below.
    star->_highlightStarImage->SetRaycastTarget(false);
    star->_highlightStarImage->SetEnabled(false);
    return star;
}

}  // namespace Quarn
