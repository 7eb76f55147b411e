/*
 * Runs the celebration as one timed sequence of tweens plus a clock for each of the two effects.
 * Create builds the tree switched off; Show collects the effect pieces on its first call, puts the
 * animated parts in their starting poses, then starts the rays and the sequence. While it runs,
 * Update works out each piece's pose afresh from its effect's clock, so nothing builds up from
 * frame to frame. The sequence switches the paper on partway, and at its end Finish turns the
 * screen off before the caller's function runs. CollectEffects reads back the child order and
 * sizes that the builders set.
 */
#include "game/screens/GUIHighscore.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/scene/Scene.h"
#include "engine/tween/ComponentShortcuts.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/foundation/Motion.h"
#include "game/sound/SoundManager.h"
#include "game/ui/CanvasResize.h"
#include "game/ui/UiFactory.h"

namespace Quarn {

using engine::Ease;

namespace {

// Fireworks: every burst flies out and fades within its period, the bursts a little apart.
constexpr float kBurstPeriod = 1.25f, kBurstStagger = 0.22f, kBurstDroop = 70;
// Paper scraps start this far above the top edge at most, and wrap below the bottom.
constexpr float kScrapLead = 700, kScrapMargin = 80;

// A repeatable value in [0, 1) for piece `i`, so the pieces need no random source.
float Hash01(int i, int salt) {
    // Unsigned arithmetic wraps by definition, so a given piece and salt give the same value on
    // every run. The salt keeps a piece's properties apart: with one salt for all, a scrap with a
    // long lead would also be a fast one.
    uint32_t h = uint32_t(i) * 747796405u + uint32_t(salt) * 2891336453u;
    h = ((h >> ((h >> 28u) + 4u)) ^ h) * 277803737u;
    return float((h >> 22u) ^ h) / 4294967296.0f;
}

}  // namespace

// Sets the starting poses itself because a finished run leaves the cup and the letters at scale 0.
// The pieces have to be collected before MoveSparks(0), which walks the list they are put in. An
// empty onCompleted is allowed.
void GUIHighscore::Show(std::function<void()> onCompleted) {
    FindParts();
    CollectEffects();
    // A run still in progress would go on scaling and fading the same parts as the new one.
    m_Sequence.Kill();
    if (m_Canvas) m_Canvas->SetEnabled(true);
    if (m_CanvasScaler) m_CanvasScaler->SetEnabled(true);
    if (m_ShadowImage) {
        // Made transparent before it is enabled, so the shade fades in from nothing whatever alpha
        // the last run left.
        m_ShadowImage->SetColor(ArtPalette::kBlack.WithAlpha(0));
        m_ShadowImage->SetEnabled(true);
    }
    if (m_CupContainerRectTrans) m_CupContainerRectTrans->node().SetLocalScale({kCupStartScale, kCupStartScale, 1});
    m_FireworkTime = m_PaperTime = 0;
    // With motion reduced the cup and the title say it alone: no fireworks, confetti or turning rays.
    if (m_FireworkObject) m_FireworkObject->SetActive(!Motion::Reduced());
    // The paper waits for the callback BuildSequence places at 0.3 seconds.
    if (m_PaperObject) m_PaperObject->SetActive(false);
    // At time 0 every spark gets alpha 0: burst 0 is at the very start of its fade-in and the
    // later bursts are still waiting. Without this the sparks would keep their last pose until the
    // next Update.
    MoveSparks(0);
    SoundManager::Instance()->PlayFireWork();
    for (engine::RectTransform* part : m_TitleArrayRectTrans) part->node().SetLocalScale(0);
    StartRays();
    m_Sequence = BuildSequence(std::move(onCompleted));
}

// Through the full turn, not the shortest way round, so the rays keep turning the same way.
void GUIHighscore::StartRays() {
    // The ray tween loops without end and is no part of m_Sequence, so it is reached by its id. It
    // is killed before a new one starts, or two tweens would turn the same node.
    auto& tweens = scene().tweens();
    tweens.Kill(kHighlightTweenId);
    if (!m_HighlightRectTrans) return;
    m_HighlightRectTrans->node().SetLocalRotation(0);
    if (Motion::Reduced()) return;
    // Each loop runs from 0 to -360 degrees, which look the same, so the restart shows no jump. At
    // 10 seconds a turn the rays move 36 degrees a second.
    engine::DOLocalRotate(tweens, m_HighlightRectTrans->node(), -360, kRaySeconds)
        .SetEase(Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart)
        .SetId(kHighlightTweenId);
}

// Places everything at absolute times: shade and cup come in at 0, letters from 0.2, paper at 0.3;
// letters leave from 3.0, cup and shade at 3.5. The cup's exit, at its full 0.3 seconds, ends last
// at 3.8 and so decides when onCompleted runs. Motion::Duration is applied to the scale tweens'
// lengths only; the start times stay fixed.
engine::Sequence GUIHighscore::BuildSequence(std::function<void()> onCompleted) {
    auto& tweens = scene().tweens();
    engine::Sequence s = tweens.CreateSequence();
    if (m_ShadowImage) s.Insert(0, engine::DOFade(tweens, *m_ShadowImage, 1, 0.2f));
    if (m_CupContainerRectTrans)
        s.Insert(
            0,
            engine::DOScale(tweens, m_CupContainerRectTrans->node(), 1, Motion::Duration(0.4f)).SetEase(Ease::OutBack));
    s.InsertCallback(0.3f, [this] {
        if (m_PaperObject && !Motion::Reduced()) m_PaperObject->SetActive(true);
    });
    const int n = int(m_TitleArrayRectTrans.size());
    for (int i = 0; i < n; ++i) {
        engine::Node& part = m_TitleArrayRectTrans[size_t(i)]->node();
        // The letters start 0.02 seconds apart, so the last of the title's seven starts at 0.32.
        s.Insert(0.2f + 0.02f * float(i),
                 engine::DOScale(tweens, part, 1, Motion::Duration(0.5f)).SetEase(Ease::OutElastic));
        // On the way out the stagger runs backwards: the last of seven letters leaves at 3.0, the
        // first at 3.12.
        s.Insert(3.0f + 0.02f * float(n - 1 - i),
                 engine::DOScale(tweens, part, 0, Motion::Duration(0.2f)).SetEase(Ease::InBack));
    }
    if (m_CupContainerRectTrans)
        s.Insert(
            3.5f,
            engine::DOScale(tweens, m_CupContainerRectTrans->node(), 0, Motion::Duration(0.3f)).SetEase(Ease::InBack));
    if (m_ShadowImage) s.Insert(3.5f, engine::DOFade(tweens, *m_ShadowImage, 0, 0.2f));
    // Finish goes first so that the caller finds the screen off. The other way round, a
    // celebration started again from onCompleted would be switched off at once.
    s.OnComplete([this, onCompleted = std::move(onCompleted)] {
        Finish();
        if (onCompleted) onCompleted();
    });
    return s;
}

// The rays would turn on for ever behind the disabled canvas, so their tween is killed here by id.
// Switching the effect objects off is what makes Update stop moving their pieces. Scales stay as
// they are, since Show sets them again.
void GUIHighscore::Finish() {
    if (m_ShadowImage) m_ShadowImage->SetEnabled(false);
    if (m_Canvas) m_Canvas->SetEnabled(false);
    if (m_CanvasScaler) m_CanvasScaler->SetEnabled(false);
    if (m_FireworkObject) m_FireworkObject->SetActive(false);
    if (m_PaperObject) m_PaperObject->SetActive(false);
    scene().tweens().Kill(kHighlightTweenId);
}

void GUIHighscore::Update() {
    const float dt = time().deltaTime();
    // Each clock advances only while its object is on, so the scraps begin their fall at the
    // moment the paper appears, not 0.3 seconds into it.
    if (m_FireworkObject && m_FireworkObject->activeSelf()) MoveSparks(m_FireworkTime += dt);
    if (m_PaperObject && m_PaperObject->activeSelf()) MoveScraps(m_PaperTime += dt);
}

// Each spark flies out from its burst's centre, slowing, sagging a little and fading.
void GUIHighscore::MoveSparks(float time) {
    for (const Spark& spark : m_Sparks) {
        // Bursts start in index order: at 0.3 seconds burst 0 has run for 0.3 and burst 1 for
        // 0.08, while burst 2 stands at -0.14 and stays hidden.
        const float local = time - kBurstStagger * float(spark.burst);
        if (local < 0) {
            spark.image->SetAlpha(0);
            continue;
        }
        // Progress through the current flight, from 0 to just under 1. The fmod sets the burst off
        // again every 1.25 seconds, so burst 0 fires at 0, 1.25, 2.5 and 3.75.
        const float t = std::fmod(local, kBurstPeriod) / kBurstPeriod;
        // A cubic ease-out that reaches full distance after three quarters of the flight; at t =
        // 0.375 the spark is already 87.5% of the way. Without the min the cube would turn
        // negative after that and carry the spark past its reach.
        const float out = 1 - std::pow(1 - std::min(t / 0.75f, 1.0f), 3.0f);
        // The sag grows with the square of t: 17.5 units at half time, nearly 70 at the end.
        const engine::Vec2 at = spark.direction * (spark.reach * out) - engine::Vec2{0, kBurstDroop * t * t};
        spark.rect->SetAnchoredPosition(at);
        // Head first, pointing the way it flies; the tail shortens as it slows.
        spark.rect->node().SetLocalRotation(std::atan2(spark.direction.y, spark.direction.x) * engine::kRad2Deg - 90);
        spark.rect->node().SetLocalScale({1.1f - 0.6f * t, 1.2f - 0.9f * t, 1});
        // Alpha starts at 0 and nears 0 again as t nears 1, which hides the jump from the end of
        // one flight back to the centre.
        spark.image->SetAlpha(t < 0.06f ? t / 0.06f : std::pow(1 - t, 0.8f));
    }
}

// Each scrap falls from above the top edge, swaying and fluttering, and starts over from the top.
void GUIHighscore::MoveScraps(float time) {
    if (!m_PaperObject) return;
    const auto* area = m_PaperObject->GetComponent<engine::RectTransform>();
    // Read each frame, so the wrap point follows the paper's present height.
    const float height = area ? area->rect().height : 1920;
    for (const Scrap& scrap : m_Scraps) {
        // Counted from the scrap's start above the edge to the margin below the bottom. With
        // height 1920, lead 400 and speed 320 the way is 2400 units, so the scrap starts over
        // after 7.5 seconds.
        const float fall = std::fmod(scrap.speed * time, height + scrap.lead + kScrapMargin);
        // The lead also serves as the phase of the sway, so the scraps do not swing in step.
        const float x = scrap.x + scrap.sway * std::sin(scrap.swayRate * time + scrap.lead);
        scrap.rect->SetAnchoredPosition({x, scrap.lead - fall});
        scrap.rect->node().SetLocalRotation(scrap.spin * time);
        // The width swings between 0.35 and 1 as if the scrap turned over; the floor keeps it from
        // vanishing edge-on.
        scrap.rect->node().SetLocalScale({0.35f + 0.65f * std::abs(std::cos(scrap.swayRate * 1.7f * time)), 1, 1});
    }
}

// Fills only pointers that are still null, so wired parts win. Either may stay null, which is why
// users of both check first.
void GUIHighscore::FindParts() {
    if (!m_Canvas) m_Canvas = sceneObject().GetComponent<engine::Canvas>();
    if (!m_CanvasScaler) m_CanvasScaler = sceneObject().GetComponent<engine::CanvasScaler>();
}

// The effect pieces are the effect objects' children; their paths follow from their order.
void GUIHighscore::CollectEffects() {
    // Runs once: a second pass would add every piece again, and would read the scraps' x after
    // MoveScraps has shifted it. Pieces added to the effect objects after the first Show are
    // therefore not animated.
    if (m_EffectsCollected) return;
    m_EffectsCollected = true;
    if (m_FireworkObject) {
        int burst = 0;
        for (engine::Node* b : m_FireworkObject->node().children()) {
            const auto* area = b->sceneObject()->GetComponent<engine::RectTransform>();
            // BuildFireworks makes each burst's square twice its reach wide, so half the width
            // gives the reach back: 500 becomes 250.
            const float reach = area ? area->sizeDelta().x * 0.5f : 200;
            const int count = b->childCount();
            for (int i = 0; i < count; ++i) {
                engine::SceneObject* piece = b->GetChild(i)->sceneObject();
                auto* rect = piece->GetComponent<engine::RectTransform>();
                auto* image = piece->GetComponent<engine::Image>();
                if (!rect || !image) continue;
                // Sparks are spread evenly over the circle, and each burst is turned 11 degrees
                // further than the one before, so they do not look like copies. Spark 4 of 16 in
                // burst 2 flies at 90 + 22 = 112 degrees.
                const float angle = (360.0f * float(i) / float(count) + 11.0f * float(burst)) * engine::kDeg2Rad;
                const float length = i % 2 ? 0.78f : 1.0f;  // two rings of sparks
                m_Sparks.push_back({rect, image, burst, {std::cos(angle), std::sin(angle)}, reach * length});
            }
            ++burst;
        }
    }
    if (m_PaperObject) {
        int i = 0;
        for (engine::Node* piece : m_PaperObject->node().children()) {
            auto* rect = piece->sceneObject()->GetComponent<engine::RectTransform>();
            if (!rect) continue;
            const float spin = 120 + 220 * Hash01(i, 5);
            // The values follow the field order of Scrap. Lead lies between 40 and 740 units,
            // speed 320 and 520 a second, sway 20 and 65, sway rate 2 and 4.5, and spin 120 and
            // 340 degrees a second, with neighbours spinning opposite ways.
            m_Scraps.push_back({rect, rect->anchoredPosition().x, 40 + kScrapLead * Hash01(i, 1),
                                320 + 200 * Hash01(i, 2), 20 + 45 * Hash01(i, 3), 2 + 2.5f * Hash01(i, 4),
                                i % 2 ? spin : -spin});
            ++i;
        }
    }
}

// The sequence is killed first because its callbacks hold this object and use the pointers cleared
// below. The parts are only let go of, not destroyed.
void GUIHighscore::ReleaseMembers() {
    m_Sequence.Kill();
    m_Sequence = {};
    m_Sparks.clear();
    m_Scraps.clear();
    m_TitleArrayRectTrans.clear();
    m_CupContainerRectTrans = nullptr;
    m_ShadowImage = nullptr;
    m_HighlightRectTrans = nullptr;
    m_CupRectTrans = nullptr;
    m_FireworkObject = nullptr;
    m_PaperObject = nullptr;
    m_Canvas = nullptr;
    m_CanvasScaler = nullptr;
    BaseBehaviour::ReleaseMembers();
}

// --- the authored screen ---

namespace {

// The centre is measured from the middle of the screen, and reach is the radius that the outer
// ring of sparks flies to.
struct Burst {
    engine::Vec2 centre;
    float reach;
    engine::Color colour;
};
// The order here is the firing order: each entry's index times 0.22 seconds is its delay, so the
// fifth burst starts at 0.88.
constexpr Burst kBursts[] = {
    {{-320, 660}, 250, ArtPalette::kScoreGold},
    {{340, 560}, 280, ArtPalette::BaseOf(GridElementType::Pink)},
    {{-360, 100}, 220, ArtPalette::BaseOf(GridElementType::Cyan)},
    {{350, 40}, 240, ArtPalette::kGreenLight},
    {{30, 830}, 200, ArtPalette::BaseOf(GridElementType::Orange)},
};
constexpr int kSparksPerBurst = 16;
constexpr int kScraps = 40;
constexpr engine::Color kPaperColours[] = {
    ArtPalette::kGold,
    ArtPalette::BaseOf(GridElementType::Red),
    ArtPalette::BaseOf(GridElementType::Blue),
    ArtPalette::BaseOf(GridElementType::Green),
    ArtPalette::BaseOf(GridElementType::Pink),
    ArtPalette::BaseOf(GridElementType::Cyan),
    ArtPalette::BaseOf(GridElementType::Purple),
};
// Letters overlap by their banner padding.
constexpr float kLetterAdvance = 0.7f, kRowHeight = 235;

// Decoration takes no touches, which leaves the shade as the one image here that catches them.
engine::Image* AddDecor(engine::RectTransform& rect, SpritePtr sprite, engine::Color colour = engine::Color::White()) {
    engine::Image* image = UiFactory::AddImage(rect, std::move(sprite), colour);
    image->SetRaycastTarget(false);
    return image;
}

engine::SceneObject* BuildFireworks(engine::Scene& scene, engine::Node& root) {
    engine::RectTransform* fireworks = UiFactory::MakeStretched(scene, root, "Fireworks");
    for (const Burst& b : kBursts) {
        engine::RectTransform* burst = UiFactory::MakeElement(scene, fireworks->node(), "Burst", {0.5f, 0.5f}, b.centre,
                                                              {b.reach * 2, b.reach * 2});
        for (int i = 0; i < kSparksPerBurst; ++i) {
            // Odd sparks are the smaller ones, matching CollectEffects, which gives odd indices
            // the shorter reach. Change the parity in both places or neither.
            engine::RectTransform* spark = UiFactory::MakeElement(scene, burst->node(), "Spark", {0.5f, 0.5f}, {},
                                                                  i % 2 ? engine::Vec2{30, 80} : engine::Vec2{40, 106});
            // Sparks 3, 7, 11 and 15 are white; being odd, they all belong to the inner ring.
            AddDecor(*spark, ArtBook::Shared().Spark(), i % 4 == 3 ? engine::Color::White() : b.colour);
        }
    }
    return &fireworks->sceneObject();
}

engine::SceneObject* BuildPaper(engine::Scene& scene, engine::Node& root) {
    engine::RectTransform* paper = UiFactory::MakeStretched(scene, root, "Paper");
    for (int i = 0; i < kScraps; ++i) {
        // Gives each of the 40 scraps its own column 26 units wide, from -520 to 520. The random
        // shift is at most 10 either way, less than half a column, so the spread stays even.
        const float x = -520 + 1040 * (float(i) + 0.5f) / kScraps + 20 * (Hash01(i, 7) - 0.5f);
        const float size = 0.8f + 0.5f * Hash01(i, 8);
        // Anchored to the top edge and resting 80 above it. MoveScraps relies on that anchor: its
        // y of 0 is the top edge.
        engine::RectTransform* scrap =
            UiFactory::MakeElement(scene, paper->node(), "Scrap", {0.5f, 1}, {x, 80}, {28 * size, 44 * size});
        AddDecor(*scrap, ArtBook::Shared().Confetti(), kPaperColours[size_t(i) % std::size(kPaperColours)]);
    }
    return &paper->sceneObject();
}

void BuildTitle(engine::Scene& scene, engine::Node& root, GUIHighscore& screen) {
    engine::RectTransform* title = UiFactory::MakeElement(scene, root, "Title", {0.5f, 0.5f}, {0, -400}, {1000, 480});
    const std::string_view words = GUIHighscore::kTitle;
    int row = 0;
    size_t start = 0;
    // One row per word. For "NEW BEST" the words start at 0 and 4; the second ends at 8, the
    // text's length, so start becomes 9 and the loop stops. The min turns a failed find into the
    // end of the text.
    while (start <= words.size()) {
        const size_t end = std::min(words.find(' ', start), words.size());
        const std::string_view word = words.substr(start, end - start);
        float width = 0;
        // The row is measured before any letter is placed, so that it can be centred. Three
        // letters 200 wide advance 140 each: the row is 420 wide, x starts at -210 and the centres
        // fall at -140, 0 and 140.
        for (char c : word) width += ArtBook::Shared().CelebrationLetter(c)->rect().width * kLetterAdvance;
        float x = -width * 0.5f;
        for (char c : word) {
            SpritePtr letter = ArtBook::Shared().CelebrationLetter(c);
            const engine::Vec2 size{letter->rect().width, letter->rect().height};
            const float advance = size.x * kLetterAdvance;
            engine::RectTransform* part =
                UiFactory::MakeElement(scene, title->node(), "TitlePart", {0.5f, 0.5f},
                                       {x + advance * 0.5f, kRowHeight * (0.5f - float(row))}, size);
            AddDecor(*part, letter);
            // Kept in reading order, which BuildSequence turns into the order of the letters'
            // start times.
            screen.m_TitleArrayRectTrans.push_back(part);
            x += advance;
        }
        ++row;
        start = end + 1;
    }
}

}  // namespace

// Wires every part that Show uses, so FindParts has nothing left to look up, and leaves canvas,
// shade and effects off until Show.
GUIHighscore* GUIHighscore::Create(engine::Scene& scene) {
    const ArtBook& art = ArtBook::Shared();
    engine::SceneObject* canvas = UiFactory::MakeCanvas(scene, "GUIHighscore", kSortingOrder, true);
    canvas->AddComponent<CanvasResize>();
    engine::Node& root = canvas->node();
    auto* screen = canvas->AddComponent<GUIHighscore>();

    // The backdrop is a raycast target: nothing under the celebration takes a touch.
    engine::RectTransform* shadow = UiFactory::MakeStretched(scene, root, "Shadow");
    screen->m_ShadowImage = UiFactory::AddImage(*shadow, art.CelebrationShade(), {0, 0, 0, 0});
    screen->m_ShadowImage->SetEnabled(false);
    screen->m_FireworkObject = BuildFireworks(scene, root);
    screen->m_CupContainerRectTrans =
        UiFactory::MakeElement(scene, root, "CupContainer", {0.5f, 0.5f}, {0, 250}, {800, 800});
    engine::Node& cups = screen->m_CupContainerRectTrans->node();
    // The rays share the cup's container, so both scale together, but StartRays turns only this
    // node and the cup stays upright.
    screen->m_HighlightRectTrans = UiFactory::MakeElement(scene, cups, "Highlight", {0.5f, 0.5f}, {}, {1300, 1300});
    AddDecor(*screen->m_HighlightRectTrans, art.LightRays());
    screen->m_CupRectTrans = UiFactory::MakeElement(scene, cups, "Cup", {0.5f, 0.5f}, {0, 10}, {440, 550});
    AddDecor(*screen->m_CupRectTrans, art.Trophy())->SetPreserveAspect(true);
    BuildTitle(scene, root, *screen);
    screen->m_PaperObject = BuildPaper(scene, root);

    screen->m_FireworkObject->SetActive(false);
    screen->m_PaperObject->SetActive(false);
    screen->m_Canvas = canvas->GetComponent<engine::Canvas>();
    screen->m_CanvasScaler = canvas->GetComponent<engine::CanvasScaler>();
    screen->m_Canvas->SetEnabled(false);
    screen->m_CanvasScaler->SetEnabled(false);
    return screen;
}

}  // namespace Quarn
