/*
 * Runs the screen at the end of a match: it dims the board, slides a panel in, counts the score up
 * and passes presses on to m_Match and m_Share. One sequence at a time lives in m_Animation, and
 * whatever starts another kills the one before. ShowBackdrop can dim the board ahead of Show,
 * whose fade then goes on from the alpha it finds. Hide only starts the leaving animation; the
 * canvas goes off in OnHided, once that animation has completed. The functions from MakeButton on
 * build the objects, under the names and on the nodes where FindParts looks for them.
 */
#include "game/screens/GUIGameOver.h"
#include "game/foundation/Translate.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

#include "engine/render/Text.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/tween/ComponentShortcuts.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/foundation/Motion.h"
#include "game/screens/GUIGameOverEvent.h"
#include "game/screens/GUIRating.h"
#include "game/screens/MatchControls.h"
#include "game/screens/MatchShare.h"
#include "game/sound/SoundManager.h"
#include "game/ui/CanvasResize.h"
#include "game/ui/UiFactory.h"

namespace Quarn {

namespace {
constexpr engine::Vec2 kPanelRise{0, -260};  // where the panel slides in from
constexpr float kPanelStartScale = 0.85f;
constexpr float kPopStart = 0.25f, kPopStagger = 0.07f, kPopTime = 0.35f;
}  // namespace

// The parts come first, since both later steps pass over a part that is still null.
void GUIGameOver::Configure() {
    FindParts();
    SetCanvasEnabled(false);
    Play(kHidedState);
}

// Turns the canvas on for the backdrop alone: after Configure or a finished hide the panel has
// alpha 0 and takes no presses. It goes around Play, so it must kill the running sequence itself,
// and m_AnimatorState keeps its old name.
void GUIGameOver::ShowBackdrop() {
    FindParts();
    SetCanvasEnabled(true);
    m_Animation.Kill();
    m_Animation = {};
    if (!m_ShadowImage) return;
    auto& tweens = scene().tweens();
    m_Animation = tweens.CreateSequence();
    m_Animation.Insert(0, engine::DOFade(tweens, *m_ShadowImage, kShadowAlpha, kBackdropTime));
}

void GUIGameOver::Show(int score, int highscore) {
    FindParts();
    SetCanvasEnabled(true);
    Play(kShowState);
    // Both numbers must be stored before the routine starts below, because DoAnimateScore reads
    // m_Score and not a parameter.
    m_Score = score;
    m_Highscore = highscore;
    // No share object, or one without m_DailyOf, counts as an ordinary match. For a daily, the
    // caption and the lower row change their meaning: the row shows the streak in place of the
    // best score.
    const std::optional<DailyShare> daily = m_Share && m_Share->m_DailyOf ? m_Share->m_DailyOf() : std::nullopt;
    m_DailyDate = daily ? daily->date : std::string();
    if (m_CaptionText) m_CaptionText->SetText(daily ? DailyCaption(*daily) : Tr("SCORE"));
    if (m_BestLabelText) m_BestLabelText->SetText(daily ? Tr("STREAK") : Tr("BEST"));
    if (m_CurrentScoreText) m_CurrentScoreText->SetText("0");
    if (m_HighscoreText) m_HighscoreText->SetText(std::to_string(daily ? daily->streak : highscore));
    // A count left from an earlier showing would go on writing to the same label as the new one.
    StopCountUp();
    m_CountUp = StartRoutine(DoAnimateScore());
}

// d = clamp(score / 1000, 0, 2) seconds and step = score / d x 0.02. Below the 2 s cap the
// rate is 1000 points a second; it is written in that form so 20-point steps stay whole
// numbers (score / (score / 1000) is not exactly 1000 in floating point). A score of 0 has no
// step: it shows "0" after one pass.
engine::Routine GUIGameOver::DoAnimateScore() {
    if (Motion::Reduced()) {
        // The final score at once, without the ticking that counts it up.
        if (m_CurrentScoreText) m_CurrentScoreText->SetText(std::to_string(m_Score));
        co_return;
    }
    const float score = float(m_Score);
    // A score of 500 gives d = 0.5 and steps of 20, so 26 passes from 0 to 500. A score of 5000 is
    // capped at d = 2, which makes 2500 points a second, steps of 50 and 101 passes.
    const float d = std::clamp(score / 1000.0f, 0.0f, 2.0f);
    // The division happens only at the cap, where d is 2, so a score of 0 never leads to 0 / 0.
    const float pointsPerSecond = d < 2 ? 1000.0f : score / d;
    const float step = d > 0 ? pointsPerSecond * kScoreStepSeconds : std::numeric_limits<float>::infinity();
    float value = 0;
    int count = 0;
    while (value <= score) {
        if (m_CurrentScoreText) m_CurrentScoreText->SetText(std::to_string(int(value)));
        value += step;
        // Ticks on every second pass, starting with the second, so the sound comes at half the
        // rate of the number.
        if (count % 2 == 1) SoundManager::Instance()->PlaySpin();
        ++count;
        co_await engine::Seconds(kScoreStepSeconds);
    }
    // The loop stops at the last whole step, which may fall short: 1230 gets as far as 1220 and
    // this line writes the rest. A negative score skips the loop altogether and is written only
    // here.
    if (m_CurrentScoreText) m_CurrentScoreText->SetText(std::to_string(m_Score));
}

void GUIGameOver::Hide() { Play(kHideState); }

void GUIGameOver::Replay() {
    SoundManager::Instance()->PlayClick();
    // This only starts the leaving animation, so the match hears of the replay while the panel is
    // still on its way out.
    Hide();
    if (m_Match) m_Match->MatchReplayAfterGameOver();
}

void GUIGameOver::ShowLeaderboard() {
    SoundManager::Instance()->PlayClick();
    if (m_Match) m_Match->MatchShowLeaderboard();
}

void GUIGameOver::ShowRating() {
    SoundManager::Instance()->PlayClick();
    if (m_Match) m_Match->MatchShowRating(int(GUIRating::Type::FromGameOver));
}

void GUIGameOver::Share() {
    SoundManager::Instance()->PlayClick();
    // Shares the stored final score, so a press during the count-up does not send the number on
    // the label at that moment.
    if (m_Share) m_Share->ShareMatch(m_Board, m_Score, m_Highscore);
}

// The end of the leaving animation. The count-up is stopped here and not in Hide, so it may run on
// while the panel fades.
void GUIGameOver::OnHided() {
    StopCountUp();
    SetCanvasEnabled(false);
}

// The handle stays set after the count has finished by itself, so the scheduler has to be asked as
// well.
bool GUIGameOver::isCountingUp() const { return m_CountUp && scene().routines().IsRunning(m_CountUp); }

// --- the animator ---

void GUIGameOver::Play(std::string_view stateName) {
    // An unknown name changes nothing: the running animation goes on and the state keeps its name.
    if (stateName != kShowState && stateName != kHideState && stateName != kHidedState) return;
    m_Animation.Kill();
    m_Animation = {};
    // Copied into a string, because the view does not own its characters.
    m_AnimatorState = std::string(stateName);
    if (stateName == kHidedState)
        PlayHided();
    else
        m_Animation = stateName == kShowState ? PlayShow() : PlayHide();
}

// Sets the resting state at once, without tweens. The buttons go back to full scale and are hidden
// by the panel's alpha alone.
void GUIGameOver::PlayHided() {
    if (m_ShadowImage) m_ShadowImage->SetAlpha(0);
    if (m_PanelCanvasGroup) m_PanelCanvasGroup->SetAlpha(0);
    if (m_PanelRectTrans) {
        m_PanelRectTrans->SetAnchoredPosition({0, 0});
        m_PanelRectTrans->node().SetLocalScale(1);
    }
    for (engine::Node* node : m_PopInNodes) node->SetLocalScale(1);
    SetPanelInteractive(false);
}

engine::Sequence GUIGameOver::PlayShow() {
    auto& tweens = scene().tweens();
    engine::Sequence s = tweens.CreateSequence();
    // Presses count from the first moment, so a quick player need not wait for the panel to
    // settle.
    SetPanelInteractive(true);
    // From where it is: hidden, or already dimming the board (ShowBackdrop).
    if (m_ShadowImage) s.Insert(0, engine::DOFade(tweens, *m_ShadowImage, kShadowAlpha, kBackdropTime));
    if (m_PanelCanvasGroup) {
        // The start values are written now and not left to the tweens, so a showing that
        // interrupts a hide begins from the same pose as any other.
        m_PanelCanvasGroup->SetAlpha(0);
        s.Insert(0, engine::DOFade(tweens, *m_PanelCanvasGroup, 1, 0.25f));
    }
    if (m_PanelRectTrans) {
        m_PanelRectTrans->SetAnchoredPosition(kPanelRise);
        m_PanelRectTrans->node().SetLocalScale(kPanelStartScale);
        // OutBack runs a little past the target and comes back, which gives the panel its bounce.
        s.Insert(0, engine::DOAnchorPos(tweens, *m_PanelRectTrans, {0, 0}, kShowTime).SetEase(engine::Ease::OutBack));
        s.Insert(0, engine::DOScale(tweens, m_PanelRectTrans->node(), 1, kShowTime).SetEase(engine::Ease::OutBack));
    }
    for (size_t i = 0; i < m_PopInNodes.size(); ++i) {
        // Shrunk at once, although the tween starts later; otherwise the button would stand at
        // full size until its turn.
        m_PopInNodes[i]->SetLocalScale(0);
        // The four buttons that BuildButtons lists start at 0.25, 0.32, 0.39 and 0.46 s, and the
        // last one is done at 0.81 s.
        s.Insert(kPopStart + kPopStagger * float(i),
                 engine::DOScale(tweens, *m_PopInNodes[i], 1, kPopTime).SetEase(engine::Ease::OutBack));
    }
    return s;
}

engine::Sequence GUIGameOver::PlayHide() {
    auto& tweens = scene().tweens();
    engine::Sequence s = tweens.CreateSequence();
    SetPanelInteractive(false);  // no second press while it leaves
    // The panel fades and shrinks where it stands; its position is left alone, and PlayShow or
    // PlayHided sets it again.
    if (m_PanelCanvasGroup) s.Insert(0, engine::DOFade(tweens, *m_PanelCanvasGroup, 0, kHideTime));
    if (m_PanelRectTrans)
        s.Insert(0, engine::DOScale(tweens, m_PanelRectTrans->node(), 0.9f, kHideTime).SetEase(engine::Ease::InQuad));
    if (m_ShadowImage) s.Insert(0, engine::DOFade(tweens, *m_ShadowImage, 0, kHideTime));
    s.AppendInterval(0);  // an empty hide still ends, one frame later
    // The animation event at the end of the clip; without a receiver the screen is told itself.
    s.OnComplete([this] {
        if (m_AnimationEvents)
            m_AnimationEvents->OnHided();
        else
            OnHided();
    });
    return s;
}

// Both flags go together: one decides whether the panel catches touches, the other whether its
// buttons answer them.
void GUIGameOver::SetPanelInteractive(bool on) {
    if (!m_PanelCanvasGroup) return;
    m_PanelCanvasGroup->SetBlocksRaycasts(on);
    m_PanelCanvasGroup->SetInteractable(on);
}

// Fills only what is still null, so parts wired by hand are kept and the calls from Configure,
// ShowBackdrop and Show can repeat it.
void GUIGameOver::FindParts() {
    engine::SceneObject& self = sceneObject();
    if (!m_Canvas) m_Canvas = self.GetComponent<engine::Canvas>();
    if (!m_GraphicRaycaster) m_GraphicRaycaster = self.GetComponent<engine::GraphicRaycaster>();
    if (!m_CanvasScaler) m_CanvasScaler = self.GetComponent<engine::CanvasScaler>();
    if (!m_ShadowImage) m_ShadowImage = self.GetComponent<engine::Image>();
    // The canvas group and the event receiver are looked up only along with the panel: whoever
    // wires the panel by hand has to wire these two as well.
    if (!m_PanelRectTrans) {
        if (engine::Node* panel = node().Find("Panel")) {
            engine::SceneObject* object = panel->sceneObject();
            m_PanelRectTrans = object->GetComponent<engine::RectTransform>();
            if (!m_PanelCanvasGroup) m_PanelCanvasGroup = object->GetComponent<engine::CanvasGroup>();
            if (!m_AnimationEvents) m_AnimationEvents = object->GetComponent<GUIGameOverEvent>();
        }
    }
}

// Input and drawing are switched together; a screen with only its canvas off could still hold an
// active raycaster.
void GUIGameOver::SetCanvasEnabled(bool enabled) {
    if (m_GraphicRaycaster) m_GraphicRaycaster->SetEnabled(enabled);
    if (m_CanvasScaler) m_CanvasScaler->SetEnabled(enabled);
    if (m_Canvas) m_Canvas->SetEnabled(enabled);
}

void GUIGameOver::StopCountUp() {
    if (m_CountUp) StopRoutine(m_CountUp);
    m_CountUp = {};
}

void GUIGameOver::ReleaseMembers() {
    m_Match = nullptr;
    // The leaving sequence's completion callback holds this screen, so the sequence must not
    // outlive the release.
    m_Animation.Kill();
    m_Animation = {};
    m_CountUp = {};
    m_AnimatorState.clear();
    // These are plain pointers to nodes the screen does not own, and both PlayShow and PlayHided
    // would follow them.
    m_PopInNodes.clear();
    m_Share = nullptr;
    m_Canvas = nullptr;
    m_HighscoreText = nullptr;
    m_CurrentScoreText = nullptr;
    m_CaptionText = nullptr;
    m_BestLabelText = nullptr;
    m_GraphicRaycaster = nullptr;
    m_CanvasScaler = nullptr;
    m_PanelRectTrans = nullptr;
    m_PanelCanvasGroup = nullptr;
    m_AnimationEvents = nullptr;
    m_ShadowImage = nullptr;
    BaseBehaviour::ReleaseMembers();
}

// --- the authored screen ---

namespace {

using ArtPalette::kInk;
using ArtPalette::kPanelPale;

// A button with its image, an icon and, when given, a label beside it.
engine::RectTransform* MakeButton(engine::Scene& scene, engine::Node& parent, const char* name, engine::Vec2 at,
                                  engine::Vec2 size, SpritePtr face, ArtBook::EndIcon icon,
                                  std::function<void()> onClick) {
    engine::RectTransform* rect = UiFactory::MakeElement(scene, parent, name, {0.5f, 0.5f}, at, size);
    UiFactory::AddImage(*rect, std::move(face));
    rect->sceneObject().AddComponent<engine::Button>()->AddListener(std::move(onClick));
    // A button more than one and a half times as wide as it is high leaves room for a word: at 660
    // by 200 the icon moves left by about 205, at 200 by 200 it stays in the middle.
    const bool wide = size.x > size.y * 1.5f;
    engine::RectTransform* glyph =
        UiFactory::MakeElement(scene, rect->node(), "Icon", {0.5f, 0.5f}, {wide ? -size.x * 0.31f : 0, 8}, {120, 120});
    // Without this the icon would catch the touch in place of the button beneath it.
    UiFactory::AddImage(*glyph, ArtBook::Shared().Icon(icon))->SetRaycastTarget(false);
    return rect;
}

void BuildScoreCard(engine::Scene& scene, engine::Node& panel, GUIGameOver& screen) {
    const ArtBook& art = ArtBook::Shared();
    engine::RectTransform* card = UiFactory::MakeElement(scene, panel, "ScoreCard", {0.5f, 0.5f}, {0, 100}, {860, 640});
    UiFactory::AddImage(*card, art.RoundedPanel());
    engine::RectTransform* caption =
        UiFactory::MakeElement(scene, card->node(), "Caption", {0.5f, 1}, {0, -100}, {700, 80});
    screen.m_CaptionText = UiFactory::AddLabel(*caption, Tr("SCORE"), 58, kPanelPale);
    screen.m_CaptionText->SetShrinkToFit(true);
    engine::RectTransform* score =
        UiFactory::MakeElement(scene, card->node(), "CurrentScore", {0.5f, 0.5f}, {0, 40}, {800, 240});
    screen.m_CurrentScoreText = UiFactory::AddOutlinedLabel(*score, "0", 200, kInk);
    screen.m_CurrentScoreText->SetShrinkToFit(true);

    engine::RectTransform* best = UiFactory::MakeElement(scene, card->node(), "Best", {0.5f, 0}, {0, 110}, {640, 120});
    UiFactory::AddImage(*best, art.ProgressTrack(), ArtPalette::kWhite.WithAlpha(0.85f));
    engine::RectTransform* crown = UiFactory::MakeElement(scene, best->node(), "Crown", {0, 0.5f}, {70, 6}, {96, 96});
    UiFactory::AddImage(*crown, art.Crown())->SetPreserveAspect(true);
    engine::RectTransform* label =
        UiFactory::MakeElement(scene, best->node(), "Label", {0, 0.5f}, {215, 0}, {170, 100});
    // TRANSLATORS: beside the crown and the best score; about 5 capitals fit.
    screen.m_BestLabelText = UiFactory::AddLabel(*label, Tr("BEST"), 54, kPanelPale);
    screen.m_BestLabelText->SetShrinkToFit(true);
    engine::RectTransform* value =
        UiFactory::MakeElement(scene, best->node(), "Highscore", {0, 0.5f}, {460, 0}, {300, 100});
    screen.m_HighscoreText = UiFactory::AddOutlinedLabel(*value, "0", 76, kInk);
    screen.m_HighscoreText->SetColor(ArtPalette::kScoreGold);
    screen.m_HighscoreText->SetShrinkToFit(true);
}

void BuildButtons(engine::Scene& scene, engine::Node& panel, GUIGameOver& screen) {
    const ArtBook& art = ArtBook::Shared();
    engine::RectTransform* replay = MakeButton(scene, panel, "ReplayButton", {0, -370}, {660, 200}, art.ActionButton(),
                                               ArtBook::EndIcon::Replay, [&screen] { screen.Replay(); });
    engine::RectTransform* label =
        UiFactory::MakeElement(scene, replay->node(), "Label", {0.5f, 0.5f}, {60, 8}, {400, 130});
    // TRANSLATORS: the button that starts a new match; about 8 letters fit.
    UiFactory::AddOutlinedLabel(*label, Tr("Replay"), 92, ArtPalette::kGreenDeep);
    // The order of these pushes is the order in which the buttons pop in, so Replay comes first.
    screen.m_PopInNodes.push_back(&replay->node());

    struct Tool {
        const char* name;
        float x;
        ArtBook::ButtonTone tone;
        ArtBook::EndIcon icon;
        // A pointer to a member function lets each row of the table name the method its button
        // calls. The listener copies it, because the table is gone once this function returns.
        void (GUIGameOver::*press)();
    };
    constexpr Tool kTools[] = {
        {"LeaderboardButton", -260, ArtBook::ButtonTone::Blue, ArtBook::EndIcon::Leaderboard,
         &GUIGameOver::ShowLeaderboard},
        {"RatingButton", 0, ArtBook::ButtonTone::Orange, ArtBook::EndIcon::Star, &GUIGameOver::ShowRating},
        {"ShareButton", 260, ArtBook::ButtonTone::Pink, ArtBook::EndIcon::Share, &GUIGameOver::Share},
    };
    for (const Tool& t : kTools) {
        engine::RectTransform* button =
            MakeButton(scene, panel, t.name, {t.x, -650}, {200, 200}, art.RoundButton(t.tone), t.icon,
                       [&screen, press = t.press] { (screen.*press)(); });
        screen.m_PopInNodes.push_back(&button->node());
    }
}

}  // namespace

GUIGameOver* GUIGameOver::Create(engine::Scene& scene) {
    engine::SceneObject* canvas = UiFactory::MakeCanvas(scene, "GUIGameOver", kSortingOrder, true);
    canvas->AddComponent<CanvasResize>();
    // The dim backdrop is a raycast target, so the board takes no touch under the screen.
    canvas->AddComponent<engine::Image>()->SetColor(ArtPalette::kBlack.WithAlpha(kShadowAlpha));
    // FindParts searches for this child by the name "Panel" and reads the canvas group and the
    // event receiver from the same object.
    engine::RectTransform* panel = UiFactory::MakeStretched(scene, canvas->node(), "Panel");
    panel->sceneObject().AddComponent<engine::CanvasGroup>();
    auto* events = panel->sceneObject().AddComponent<GUIGameOverEvent>();
    engine::RectTransform* title =
        UiFactory::MakeElement(scene, panel->node(), "Title", {0.5f, 0.5f}, {0, 570}, {940, 260});
    UiFactory::AddImage(*title, ArtBook::Shared().GameOverTitle())->SetPreserveAspect(true);

    auto* screen = canvas->AddComponent<GUIGameOver>();
    // Can only be set now, since the receiver is created before the screen it reports to.
    events->m_Manager = screen;
    BuildScoreCard(scene, panel->node(), *screen);
    BuildButtons(scene, panel->node(), *screen);
    // Create does not call Configure, so the backdrop still has its full dimming alpha and no part
    // is hidden until the caller does.
    return screen;
}

}  // namespace Quarn
