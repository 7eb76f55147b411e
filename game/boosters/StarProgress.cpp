/*
 * Counts stars towards a chest and shows them on a bar, keeping the two apart. EarnStars changes
 * and stores the real count at once and pays any chest, while CollectedStars reports stars that
 * have landed on screen. A star enters the display queue once it has been both earned and landed,
 * in either order. One routine then works through that queue, growing the bar star by star and
 * emptying it after each opened chest. Init must run before either call, since it sets the bar's
 * width and loads the stored count.
 */
#include "game/boosters/StarProgress.h"

#include <algorithm>

#include "engine/render/SpriteRenderer.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "game/art/ArtBook.h"
#include "game/art/BoosterArt.h"
#include "game/foundation/PrefsUtils.h"
#include "game/sound/SoundManager.h"

namespace Quarn {

// Loads the stored state and draws it without animation. The order matters: the width is needed by
// SpawnIndicators, and a valid booster kind must exist before an owed chest is paid. The two
// callbacks must be set beforehand, or an owed chest would be cleared with nobody told.
void StarProgress::Init() {
    if (_containerRenderer && _containerRenderer->sprite()) {
        const engine::Sprite& track = *_containerRenderer->sprite();
        _containerWidth = track.rect().width / track.pixelsPerUnit();
    }
    if (_receivedStarEffectObject) _receivedStarEffectObject->SetActive(false);
    SpawnIndicators();
    _currentBoosterType = BoosterTypeFromInt(PrefsUtils::GetInt(PREFS_CHEST_REWARD_BOOSTER_TYPE, -1));
    if (_currentBoosterType == BoosterType::UNKNOWN) DrawNextBoosterType();
    _collectingStarCommandQueue = {};
    m_FlyingStars = {};
    m_ArrivedUnearned = 0;
    // An edited store is brought back into range.
    _chestCollectedStars = PrefsUtils::GetIntInRange(PREFS_CHEST_COLLECTED_STARS, 0, 0, STAR_AMOUNT_PER_CHEST);
    // The range check lets a full count through on purpose, so that it is paid rather than cut
    // down.
    if (_chestCollectedStars == STAR_AMOUNT_PER_CHEST) PayOwedChest();
    // Read after PayOwedChest, so a paid chest leaves the bar empty.
    m_ShownStars = _chestCollectedStars;
    UpdateProgress(float(_chestCollectedStars) / float(STAR_AMOUNT_PER_CHEST));
}

// A store from an older version may hold the sixth star of a chest that never opened: it is
// paid now, and the chest opens on screen.
void StarProgress::PayOwedChest() {
    // Copied first, because DrawNextBoosterType replaces the current kind before the chest is
    // shown.
    const BoosterType kind = _currentBoosterType;
    _chestCollectedStars = 0;
    // The cleared count is stored before the reward is given, so the next Init does not pay the
    // same chest again.
    PrefsUtils::SetInt(PREFS_CHEST_COLLECTED_STARS, 0);
    if (onRewardingBooster) onRewardingBooster(kind);
    DrawNextBoosterType();
    if (onShowingChest) onShowingChest(kind);
}

// The container's first child is the tick template; ticks 1 … 5 divide the bar into sixths.
void StarProgress::SpawnIndicators() {
    _indicatorTransformList.clear();
    if (!_indicatorContainer) return;
    // Every existing child is hidden and listed first; the loop below then reuses them and creates
    // only the ticks that are lacking. Child 0 stays hidden as the template, as does any child
    // past the fifth tick.
    for (engine::Node* child : _indicatorContainer->children()) {
        child->sceneObject()->SetActive(false);
        _indicatorTransformList.push_back(child);
    }
    if (_indicatorTransformList.empty()) return;
    engine::SceneObject* model = _indicatorTransformList[0]->sceneObject();
    for (size_t k = 1; k < size_t(STAR_AMOUNT_PER_CHEST); ++k) {
        if (_indicatorTransformList.size() <= k) {
            engine::SceneObject* tick = scene().CreateObject(model->name(), _indicatorContainer);
            if (auto* look = model->GetComponent<engine::SpriteRenderer>()) {
                auto* copy = tick->AddComponent<engine::SpriteRenderer>(look->sprite());
                copy->SetSortingOrder(look->sortingOrder());
                copy->SetColor(look->color());
            }
            tick->node().SetLocalScale(1);
            tick->SetActive(false);
            _indicatorTransformList.push_back(&tick->node());
        }
        engine::Node* tick = _indicatorTransformList[k];
        tick->sceneObject()->SetActive(true);
        // With a bar 6 units wide the ticks land at 1, 2, 3, 4 and 5; the two ends get none.
        tick->SetLocalPosition({_containerWidth / float(STAR_AMOUNT_PER_CHEST) * float(k), 0, 0});
    }
}

void StarProgress::DrawNextBoosterType() {
    _currentBoosterType = BoosterType(scene().random().Range(0, kBoosterTypeCount));
    // Stored as soon as it is drawn, so a restart keeps the kind already promised for the next
    // chest.
    PrefsUtils::SetInt(PREFS_CHEST_REWARD_BOOSTER_TYPE, int(_currentBoosterType));
}

// Jumps straight to a fraction of the bar, for example 3 of 6 stars to half its width. Zero also
// hides the star.
void StarProgress::UpdateProgress(float progress) {
    SetProgressWidth(_containerWidth * progress);
    if (!_starTransform) return;
    if (progress != 0) {
        _starTransform->SetLocalPosition({_containerWidth * progress, kStarRestHeight, 0});
        ShowStar(true);
    } else {
        _starTransform->SetLocalPosition({0, 0, 0});
        ShowStar(false);
    }
}

void StarProgress::SetProgressWidth(float width) {
    // Remembered even without a renderer, because YieldAnimateProgress starts from this width.
    m_ProgressWidth = width;
    if (!_progressRenderer) return;
    _progressRenderer->SetSize({width, _progressRenderer->size().y});
    _progressRenderer->SetEnabled(width > 0);
}

void StarProgress::ShowStar(bool show) {
    if (_starTransform) _starTransform->sceneObject()->SetActive(show);
}

engine::Vec3 StarProgress::currentStarPosition() const {
    return _starTransform ? _starTransform->position() : node().position();
}

CollectingStarCommand StarProgress::EarnStar() {
    CollectingStarCommand star;
    // Five of six stars become six here: the chest opens, the count returns to 0 and the star
    // carries the chest's kind. Any earlier star returns with UNKNOWN.
    if (++_chestCollectedStars < STAR_AMOUNT_PER_CHEST) return star;
    star.openedChest = _currentBoosterType;
    _chestCollectedStars = 0;
    if (onRewardingBooster) onRewardingBooster(star.openedChest);
    // Drawn after the reward, so the next star already counts towards a new kind.
    DrawNextBoosterType();
    return star;
}

void StarProgress::EarnStars(int count) {
    if (count <= 0) return;
    for (int i = 0; i < count; ++i) {
        const CollectingStarCommand star = EarnStar();
        // A star that landed before it was earned goes straight to display; otherwise it waits in
        // m_FlyingStars. After one early landing, earning two stars queues the first and leaves
        // the second flying.
        if (m_ArrivedUnearned > 0) {
            --m_ArrivedUnearned;
            _collectingStarCommandQueue.push(star);
        } else {
            m_FlyingStars.push(star);
        }
    }
    // Stored once for the whole batch: from 4 stars, earning 3 gives 5, then 0 with an opened
    // chest, then 1, and 1 is written.
    PrefsUtils::SetInt(PREFS_CHEST_COLLECTED_STARS, _chestCollectedStars);
    StartCounting();
}

void StarProgress::CollectedStars(int count) {
    for (int i = 0; i < count; ++i) {
        // A landing with no earned star to match is only counted, and EarnStars settles it later.
        // So m_ArrivedUnearned is above 0 only while m_FlyingStars is empty.
        if (m_FlyingStars.empty()) {
            ++m_ArrivedUnearned;
            continue;
        }
        _collectingStarCommandQueue.push(m_FlyingStars.front());
        m_FlyingStars.pop();
    }
    // Restarting the routine lets the glow last its full time from the latest landing; an older
    // one would switch it off early.
    if (m_GlowRoutine) StopRoutine(m_GlowRoutine);
    m_GlowRoutine = StartRoutine(YieldShowReceivedStarEffect());
    SoundManager::Instance()->PlayAddStar(count);
    StartCounting();
}

void StarProgress::StartCounting() {
    // A running display routine picks up new stars itself, so a second one, which would fight over
    // the same bar, is not started.
    if (!_isAnimating && !_collectingStarCommandQueue.empty()) StartRoutine(YieldCollectedStars());
}

engine::Routine StarProgress::YieldShowReceivedStarEffect() {
    if (_receivedStarEffectObject) _receivedStarEffectObject->SetActive(true);
    co_await engine::Seconds(kReceivedGlowTime);
    if (_receivedStarEffectObject) _receivedStarEffectObject->SetActive(false);
}

// Shows what was stored when the stars were earned; it stores nothing.
engine::Routine StarProgress::YieldCollectedStars() {
    _isAnimating = true;
    ShowStar(true);
    co_await engine::Seconds(kCountingDelay);
    while (!_collectingStarCommandQueue.empty()) {
        const CollectingStarCommand star = _collectingStarCommandQueue.front();
        _collectingStarCommandQueue.pop();
        // m_ShownStars trails the real count, which may already belong to the next chest while
        // older stars still wait to be shown.
        m_ShownStars = std::min(m_ShownStars + 1, STAR_AMOUNT_PER_CHEST);
        ShowStar(true);
        AnimateProgress(float(m_ShownStars) / float(STAR_AMOUNT_PER_CHEST));
        // The bar must finish growing before the next star or the chest, or AnimateProgress would
        // cut the current growth off.
        co_await engine::Until([this] { return !scene().routines().IsRunning(_progressCoroutine); });
        if (star.openedChest == BoosterType::UNKNOWN) continue;
        if (onShowingChest) onShowingChest(star.openedChest);
        // The full bar stays visible for a moment after the chest is announced, then empties so
        // that the next star shows as 1 of 6.
        co_await engine::Seconds(kEmptyingDelay);
        m_ShownStars = 0;
        UpdateProgress(0);
    }
    _isAnimating = false;
}

void StarProgress::AnimateProgress(float progress) {
    if (_progressCoroutine) StopRoutine(_progressCoroutine);
    _progressCoroutine = StartRoutine(YieldAnimateProgress(progress));
}

// The bar only grows here; it empties only when a chest opens.
engine::Routine StarProgress::YieldAnimateProgress(float progress) {
    progress = std::min(progress, 1.0f);
    ShowStar(true);
    const float target = progress * _containerWidth;
    // Growth starts from the width now on screen, so it continues smoothly from the previous star.
    float width = m_ProgressWidth;
    while (width < target) {
        // The clamp keeps a long frame from carrying the bar past its target.
        width = std::clamp(width + PROGRESS_SPEED * time().deltaTime(), 0.0f, target);
        SetProgressWidth(width);
        if (_starTransform) _starTransform->SetLocalPosition({width, 0, 0});
        // Leaves without waiting another frame once the target is reached.
        if (width >= target) break;
        co_await engine::NextFrame();
    }
    SetProgressWidth(target);
    if (_starTransform) _starTransform->SetLocalPosition({target, 0, 0});
}

void StarProgress::ReleaseMembers() {
    // Dropping the callbacks first releases whatever they captured.
    onRewardingBooster = nullptr;
    onShowingChest = nullptr;
    _containerRenderer = nullptr;
    _progressRenderer = nullptr;
    _starTransform = nullptr;
    _receivedStarEffectObject = nullptr;
    _indicatorContainer = nullptr;
    _indicatorTransformList.clear();
    _collectingStarCommandQueue = {};
    m_FlyingStars = {};
    BaseBehaviour::ReleaseMembers();
}

// --- the authored bar ---

StarProgress* StarProgress::Create(engine::Scene& scene, engine::Node* parent) {
    const BoosterArt& art = ArtBook::Shared().Boosters();
    constexpr int order = kSortingOrder;
    engine::SceneObject* object = scene.CreateObject("Star Progress", parent);
    auto* bar = object->AddComponent<StarProgress>();

    // Everything hangs from the bar's left end, so widths and star positions read from 0.
    const float length = art.starBarTrack->size().x;
    engine::SceneObject* track = scene.CreateObject("Track", &object->node());
    track->node().SetLocalPosition({-length * 0.5f, 0, 0});

    engine::SceneObject* container = scene.CreateObject("Container", &track->node());
    // Half a length right of the track's left end, which puts the container back at the bar's
    // centre.
    container->node().SetLocalPosition({length * 0.5f, 0, 0});
    bar->_containerRenderer = container->AddComponent<engine::SpriteRenderer>(art.starBarTrack);
    bar->_containerRenderer->SetSortingOrder(order);

    engine::SceneObject* fill = scene.CreateObject("Progress", &track->node());
    auto* fillRenderer = fill->AddComponent<engine::SpriteRenderer>(art.starBarFill);
    fillRenderer->SetDrawMode(engine::SpriteDrawMode::Sliced);
    // Starts at zero width with the art's own height; SetProgressWidth later changes the width
    // alone.
    fillRenderer->SetSize({0, art.starBarFill->size().y});
    fillRenderer->SetSortingOrder(order + 1);
    bar->_progressRenderer = fillRenderer;

    engine::SceneObject* ticks = scene.CreateObject("Indicators", &track->node());
    bar->_indicatorContainer = &ticks->node();
    // The single template tick; SpawnIndicators hides it and copies its look for the visible ones.
    scene.CreateObject("Indicator", &ticks->node())
        ->AddComponent<engine::SpriteRenderer>(art.starBarTick)
        ->SetSortingOrder(order + 2);

    engine::SceneObject* star = scene.CreateObject("Star", &track->node());
    star->AddComponent<engine::SpriteRenderer>(art.star)->SetSortingOrder(order + 4);
    star->node().SetLocalScale(0.72f);
    bar->_starTransform = &star->node();
    engine::SceneObject* glow = scene.CreateObject("Received Star Effect", &star->node());
    // The glow is a child of the star, so it travels with it, but draws one order below it. It
    // also inherits the star's scale: 0.72 × 1.6 is about 1.15.
    glow->AddComponent<engine::SpriteRenderer>(art.starGlow)->SetSortingOrder(order + 3);
    glow->node().SetLocalScale(1.6f);
    bar->_receivedStarEffectObject = glow;
    return bar;
}

}  // namespace Quarn
