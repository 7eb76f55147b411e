/*
 * Keeps a list of the buttons that can be pressed now, moves a focus through it and draws a ring
 * on the focused one. Refresh builds the list at most once per frame number, and the queries and
 * Step go through it first. Update turns the frame's keys into a move or a press; LateUpdate then
 * throws the list away, so the ring follows what Update changed. Focus and ring are remembered by
 * object id rather than by pointer, so they hold across rebuilds and cannot dangle when a button
 * is destroyed.
 */
#include "game/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/UiPainter.h"
#include "game/foundation/PlayerSettings.h"
#include "game/ui/NavInput.h"

namespace Quarn {

namespace {

constexpr float kPulseSpeed = 4;  // radians a second of the ring's breathing
constexpr float kPulseDepth = 0.12f;

}  // namespace

void FocusNavigator::Refresh() {
    const uint64_t frame = scene().time().frameCount();
    // The stored frame number is the cache key; LateUpdate sets it to UINT64_MAX to force a
    // rebuild within the same frame.
    if (frame == m_RefreshedFrame) return;
    m_RefreshedFrame = frame;
    m_Candidates.clear();
    m_Buttons.clear();
    // The lists are emptied before this return, so with no working event system nothing is
    // focusable, instead of last frame's buttons.
    if (!m_EventSystem || !m_EventSystem->enabled()) return;
    // Where the buttons are now: a headless run lays canvases out only when it draws.
    m_Canvases.clear();
    for (engine::SceneObject* root : scene().roots()) root->GetComponentsInChildren(m_Canvases, false);
    for (engine::Canvas* canvas : m_Canvases)
        if (canvas->enabled()) canvas->Layout();
    m_AllButtons.clear();
    for (engine::SceneObject* root : scene().roots()) root->GetComponentsInChildren(m_AllButtons, false);
    const engine::Screen& screen = scene().screen();
    for (engine::Button* button : m_AllButtons) {
        if (!button->focusable() || !button->enabled() || !button->IsInteractable()) continue;
        const auto* rect = button->sceneObject().GetComponent<engine::RectTransform>();
        if (!rect) continue;
        engine::Vec3 corners[4];
        rect->GetWorldCorners(corners);
        // Corners 0 and 2 are opposite, so their midpoint is the centre and their y difference,
        // below, the height.
        const engine::Vec2 centre = ((corners[0] + corners[2]) * 0.5f).xy();
        if (centre.x < 0 || centre.y < 0 || centre.x >= float(screen.width) || centre.y >= float(screen.height))
            continue;
        // A button covered at its centre by something else, such as a popup's backdrop, is not the
        // one found there and drops out.
        if (m_EventSystem->ButtonAt(centre) != button) continue;
        m_Candidates.push_back({button, centre, std::abs(corners[2].y - corners[0].y)});
    }
    // Reading order: rows from the top, each left to right.
    std::stable_sort(m_Candidates.begin(), m_Candidates.end(), [](const Candidate& a, const Candidate& b) {
        // Buttons 100 and 60 high give a tolerance of 0.25 * 60 = 15: centres 10 apart vertically
        // are one row and go by x, centres 20 apart are two rows and the larger y, the upper one,
        // comes first.
        const float tolerance = kRowTolerance * std::max(1.0f, std::min(a.height, b.height));
        if (std::abs(a.centre.y - b.centre.y) > tolerance) return a.centre.y > b.centre.y;
        return a.centre.x < b.centre.x;
    });
    for (const Candidate& c : m_Candidates) m_Buttons.push_back(c.button);
}

bool FocusNavigator::HasFocusables() {
    Refresh();
    return !m_Candidates.empty();
}

const std::vector<engine::Button*>& FocusNavigator::Focusables() {
    Refresh();
    return m_Buttons;
}

// Returns an index into m_Candidates, or -1 only when that is empty. It also repairs the focus: an
// id no longer in the list is replaced by the first button's, so asking can move the focus.
int FocusNavigator::FocusedIndex() {
    Refresh();
    if (m_Candidates.empty()) return -1;
    for (size_t i = 0; i < m_Candidates.size(); ++i)
        if (m_Candidates[i].button->sceneObject().id() == m_FocusedId) return int(i);
    // The focus went away (its popup closed) or never was: the first button takes it.
    m_FocusedId = m_Candidates.front().button->sceneObject().id();
    return 0;
}

engine::Button* FocusNavigator::Focused() {
    const int i = FocusedIndex();
    return i < 0 ? nullptr : m_Candidates[size_t(i)].button;
}

std::string FocusNavigator::FocusedName() {
    engine::Button* button = Focused();
    return button ? button->sceneObject().name() : std::string();
}

// Needs a filled list and a valid from. For a step right, a button at (100, 0) from the origin
// scores 100 and one at (60, 40) scores 60 + 2 * 40 = 140, so the first wins though the second is
// nearer. Returns -1 when nothing lies that way, and Step then leaves the focus where it was.
int FocusNavigator::Nearest(int from, int dx, int dy) const {
    const engine::Vec2 origin = m_Candidates[size_t(from)].centre;
    int best = -1;
    float bestScore = 0;
    for (size_t i = 0; i < m_Candidates.size(); ++i) {
        if (int(i) == from) continue;
        const engine::Vec2 d = m_Candidates[i].centre - origin;
        const float along = d.x * float(dx) + d.y * float(dy);
        const float across = std::abs(d.x * float(dy)) + std::abs(d.y * float(dx));
        if (along <= 1) continue;  // not that way
        // Straight ahead beats nearer but off to the side.
        const float score = along + 2 * across;
        if (best < 0 || score < bestScore) {
            best = int(i);
            bestScore = score;
        }
    }
    return best;
}

void FocusNavigator::Step(const NavInput& nav) {
    const int focused = FocusedIndex();
    if (focused < 0) return;
    const int count = int(m_Candidates.size());
    int next = focused;
    if (nav.Has(NavIntent::Next)) next = (focused + 1) % count;
    // Adding count keeps the remainder from going negative: with 3 buttons, Previous from 0 gives
    // (0 + 2) % 3 = 2, the last one.
    if (nav.Has(NavIntent::Previous)) next = (focused + count - 1) % count;
    if (nav.dx() != 0 || nav.dy() != 0) {
        // An arrow is looked at last, so when it finds a button it overrides Tab in the same
        // frame.
        const int nearest = Nearest(focused, nav.dx(), nav.dy());
        if (nearest >= 0) next = nearest;
    }
    m_FocusedId = m_Candidates[size_t(next)].button->sceneObject().id();
    // Confirm presses the button the focus has just moved to. The click comes last because its
    // listeners may change what is on screen.
    if (nav.Has(NavIntent::Confirm)) m_Candidates[size_t(next)].button->Click();
}

void FocusNavigator::Update() {
    const engine::Input& input = scene().input();
    // Tested before the keys, so a touch and a key in one frame leave keyboard mode on.
    if (input.touchCount() > 0) m_KeyboardMode = false;
    if (!input.anyKeyOrPad()) return;
    m_KeyboardMode = true;
    const NavInput nav(input);
    const bool moves = nav.dx() != 0 || nav.dy() != 0 || nav.Has(NavIntent::Next) || nav.Has(NavIntent::Previous) ||
                       nav.Has(NavIntent::Confirm);
    // Only a focus intent is worth the layout and search behind HasFocusables; other keys just
    // switch keyboard mode on.
    if (moves && HasFocusables()) Step(nav);
}

void FocusNavigator::LateUpdate() {
    // What Update did (a popup shown or gone) is seen from here on: the ring now, and whoever
    // asks between frames.
    m_RefreshedFrame = UINT64_MAX;
    // Nothing to find while the ring is hidden and none is on.
    if (!m_KeyboardMode) {
        // ShowRing(nullptr) sets m_RingId to 0, so this runs once and later frames return straight
        // away.
        if (m_RingId) ShowRing(nullptr);
        return;
    }
    engine::Button* focused = Focused();
    // Focused() has just cached the list for this frame; dropping it again makes a later caller
    // see the buttons as they are then.
    m_RefreshedFrame = UINT64_MAX;
    ShowRing(focused);
    if (engine::Image* ring = focused ? RingOf(*focused, false) : nullptr) {
        // It breathes a little, unless the player asked for less motion.
        float alpha = 1;
        // The sine swings the alpha between 1 and 1 - 0.12 = 0.88, one breath in 2 * pi / 4, about
        // 1.6 seconds. Realtime keeps it going while the game's time is stopped.
        if (!PlayerSettings::ReducedMotion())
            alpha = 1 - kPulseDepth * 0.5f * (1 + std::sin(scene().time().realtimeSinceStartup() * kPulseSpeed));
        ring->SetColor(engine::Color::White().WithAlpha(alpha));
    }
}

// The ring is found again by its name among the button's children, so no table of rings is kept.
// With create false a button that never had one gives null.
engine::Image* FocusNavigator::RingOf(engine::Button& button, bool create) {
    engine::Node& node = button.node();
    if (engine::Node* child = node.Find(kRingName)) return child->sceneObject()->GetComponent<engine::Image>();
    if (!create) return nullptr;
    // A round button (as wide as high) wears a round ring, any other the rounded frame.
    const auto* buttonRect = button.sceneObject().GetComponent<engine::RectTransform>();
    const engine::Rect r = buttonRect ? buttonRect->rect() : engine::Rect{};
    // 200 x 190 differs by 10, within 0.1 * 200 = 20, and counts as round; 200 x 170 differs by 30
    // and does not.
    const bool round = r.width > 0 && std::abs(r.width - r.height) <= kRoundTolerance * std::max(r.width, r.height);
    std::shared_ptr<engine::Sprite>& sprite = round ? m_RoundRingSprite : m_RingSprite;
    if (!sprite) sprite = round ? UiPainter::PaintRoundFocusRing() : UiPainter::PaintFocusRing();
    engine::SceneObject* object = scene().CreateObject(kRingName, &node);
    auto* rect = object->AddComponent<engine::RectTransform>();
    auto* image = object->AddComponent<engine::Image>(sprite);
    if (round) {
        // Sized so that the ring's circle stands kRingOutset clear of the button.
        const float side = (std::max(r.width, r.height) * 0.5f + kRingOutset) * float(sprite->rect().width) /
                           UiPainter::kRoundFocusRingRadius;
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetSizeDelta({side, side});
        rect->SetAnchoredPosition({0, 0});
    } else {
        // The negative inset pushes the frame 26 units out past the button's edges; slicing keeps
        // its corners unstretched at any button size.
        rect->Stretch(-kRingOutset);
        image->SetType(engine::Image::Type::Sliced);
    }
    // The ring lies over its button, so it must not take the touches meant for it.
    image->SetRaycastTarget(false);
    return image;
}

// Moves the ring to this button, or takes it off for null (id 0). Asking for the same button again
// does nothing, so LateUpdate can call it every frame. The old button is searched for by id, since
// it may be gone by now.
void FocusNavigator::ShowRing(engine::Button* button) {
    const uint64_t id = button ? button->sceneObject().id() : 0;
    if (id == m_RingId) return;
    // The last ring off, when its button is still there.
    if (m_RingId && scene().IsAlive(m_RingId))
        for (engine::Button* b : scene().FindObjectsOfType<engine::Button>(true))
            if (b->sceneObject().id() == m_RingId)
                if (engine::Image* ring = RingOf(*b, false)) ring->sceneObject().SetActive(false);
    m_RingId = id;
    if (!button) return;
    if (engine::Image* ring = RingOf(*button, true)) ring->sceneObject().SetActive(true);
}

void FocusNavigator::ReleaseMembers() {
    m_EventSystem = nullptr;
    m_Candidates.clear();
    m_Buttons.clear();
    m_Canvases.clear();
    m_AllButtons.clear();
    m_RingSprite.reset();
    m_RoundRingSprite.reset();
    BaseBehaviour::ReleaseMembers();
}

}  // namespace Quarn
