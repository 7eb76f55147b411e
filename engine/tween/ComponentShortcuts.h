// ComponentShortcuts make the everyday tweens of renderer and UI components in one call: the
// colour or alpha of any graphic (sprite renderer, image, text), an image's fill amount, a
// canvas group's alpha, and a UI element's anchored position. Each reads its start when the
// tween starts and carries the component as its target, so destroying the component's object
// kills it silently. Kept apart from the node shortcuts so those need no rendering code.
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class TweenManager;

// Colour, alpha included, of a sprite renderer, image or text.
Tween DOColor(TweenManager& tweens, Graphic& graphic, Color end, float duration);
// Alpha alone; the other channels are left as they are while it runs.
Tween DOFade(TweenManager& tweens, Graphic& graphic, float endAlpha, float duration);
Tween DOFade(TweenManager& tweens, CanvasGroup& group, float endAlpha, float duration);
Tween DOFillAmount(TweenManager& tweens, Image& image, float end, float duration);

Tween DOAnchorPos(TweenManager& tweens, RectTransform& rect, Vec2 end, float duration);
Tween DOAnchorPosX(TweenManager& tweens, RectTransform& rect, float endX, float duration);
Tween DOAnchorPosY(TweenManager& tweens, RectTransform& rect, float endY, float duration);

}  // namespace engine
