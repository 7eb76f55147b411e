/*
 * Builds each tween from a getter, a setter, an end value and a duration, all handed to
 * TweenManager::To. The lambdas capture a plain pointer to the component, which keeps nothing
 * alive, and SetTarget tags the tween with the same component so that it can be found and killed
 * by address.
 */
#include "engine/tween/ComponentShortcuts.h"

#include "engine/render/Graphic.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// The scene kills by the Component pointer it holds; name the target by that same address.
const void* TargetOf(const Component& component) { return &component; }
}  // namespace

// Drives the whole colour, so a DOFade running on the same graphic competes with it for alpha, and
// the later write of a frame wins.
Tween DOColor(TweenManager& tweens, Graphic& graphic, Color end, float duration) {
    Graphic* g = &graphic;
    return tweens.To([g] { return g->color(); }, [g](Color c) { g->SetColor(c); }, end, duration)
        .SetTarget(TargetOf(graphic));
}

// Goes through the alpha accessors alone, so colour changes made elsewhere meanwhile are not
// overwritten with stale values.
Tween DOFade(TweenManager& tweens, Graphic& graphic, float endAlpha, float duration) {
    Graphic* g = &graphic;
    return tweens.To([g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, endAlpha, duration)
        .SetTarget(TargetOf(graphic));
}

Tween DOFade(TweenManager& tweens, CanvasGroup& group, float endAlpha, float duration) {
    CanvasGroup* cg = &group;
    return tweens.To([cg] { return cg->alpha(); }, [cg](float a) { cg->SetAlpha(a); }, endAlpha, duration)
        .SetTarget(TargetOf(group));
}

Tween DOFillAmount(TweenManager& tweens, Image& image, float end, float duration) {
    Image* im = &image;
    return tweens.To([im] { return im->fillAmount(); }, [im](float f) { im->SetFillAmount(f); }, end, duration)
        .SetTarget(TargetOf(image));
}

// Writes both axes at each step, unlike the X and Y forms below, so it should not overlap with
// them on one element.
Tween DOAnchorPos(TweenManager& tweens, RectTransform& rect, Vec2 end, float duration) {
    RectTransform* r = &rect;
    return tweens.To([r] { return r->anchoredPosition(); }, [r](Vec2 p) { r->SetAnchoredPosition(p); }, end, duration)
        .SetTarget(TargetOf(rect));
}

Tween DOAnchorPosX(TweenManager& tweens, RectTransform& rect, float endX, float duration) {
    RectTransform* r = &rect;
    return tweens
        .To([r] { return r->anchoredPosition().x; },
            [r](float x) {
                // Takes y afresh at each step instead of capturing it once, so an X and a Y tween
                // can run together on one element.
                r->SetAnchoredPosition({x, r->anchoredPosition().y});
            },
            endX, duration)
        .SetTarget(TargetOf(rect));
}

Tween DOAnchorPosY(TweenManager& tweens, RectTransform& rect, float endY, float duration) {
    RectTransform* r = &rect;
    return tweens
        .To([r] { return r->anchoredPosition().y; },
            [r](float y) {
                // The mirror case: with x at 30 by now, a step to y = 5 writes {30, 5}.
                r->SetAnchoredPosition({r->anchoredPosition().x, y});
            },
            endY, duration)
        .SetTarget(TargetOf(rect));
}

}  // namespace engine
