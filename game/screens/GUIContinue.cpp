/*
 * Runs the "Continue?" screen: Show opens it and starts a countdown routine, and the player either
 * watches a video, declines or lets the time run out. Each of these paths ends in Answer, which
 * passes yes or no to the callback given to Show, and in Hide, which stops the ticking sound, the
 * routine, the ad listener and the tweens. The score travels as one line with a colour tag, which
 * is split over two labels laid side by side. The Build helpers at the end fill in the parts the
 * methods work on.
 */
#include "game/screens/GUIContinue.h"
#include "game/foundation/Translate.h"

#include <cstdlib>
#include <string_view>

#include "engine/render/Text.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdManager.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/sound/SoundManager.h"
#include "game/ui/CanvasResize.h"
#include "game/ui/UiFactory.h"

namespace Quarn {

using Vantor::Ads::AdManager;

namespace {

constexpr float kCountdownStep = 1;  // one number of the countdown

constexpr std::string_view kColourOpen = "<color=#", kColourClose = "</color>";

// A line with one colour tag: the plain text before it, the tagged text and its colour.
struct ColouredLine {
    std::string before, tagged;
    engine::Color colour = engine::Color::White();
};

// For "Score  <color=#FFEF00>120</color>" the tag opens at 7, the hex digits start at 15 and the
// ">" is at 21, so the parts are "Score  ", "120" and FFEF00. Text after the closing tag is
// dropped.
ColouredLine SplitColourTag(std::string_view line) {
    const size_t open = line.find(kColourOpen);
    // Without an opening tag this sum wraps round, but it is then not used: the "not found" value
    // is passed on through end and close.
    const size_t hex = open + kColourOpen.size();
    const size_t end = open == std::string_view::npos ? open : line.find('>', hex);
    const size_t close = end == std::string_view::npos ? end : line.find(kColourClose, end);
    // A missing tag part, or a colour that is not exactly six characters long, gives the whole
    // line back as plain text with nothing tagged.
    if (close == std::string_view::npos || end - hex != 6) return {std::string(line), {}, engine::Color::White()};
    const auto rgb = uint32_t(std::strtoul(std::string(line.substr(hex, 6)).c_str(), nullptr, 16));
    return {std::string(line.substr(0, open)), std::string(line.substr(end + 1, close - end - 1)),
            engine::Color::Hex(rgb)};
}

// The font measures at size 1, so the result is scaled by the label's size. A label without a font
// counts as zero wide.
float Width(const engine::Text& label, const std::string& text) {
    auto font = label.font();
    return font ? font->MeasureLine(text) * label.fontSize() : 0;
}

}  // namespace

std::string GUIContinue::ScoreLine(int score) {
    // TRANSLATORS: before the score on the "Continue?" screen, which follows in gold.
    return Tr("Score") + "  " + std::string(kColourOpen) + "FFEF00>" + std::to_string(score) +
           std::string(kColourClose);
}

// Create does not call this, so whoever builds the screen must, to have it start closed.
void GUIContinue::Configure() {
    FindParts();
    SetCanvasEnabled(false);
}

void GUIContinue::Show(int currentScore, std::function<void(bool)> onGotRewarded) {
    FindParts();
    // A callback left from an earlier Show is replaced without being called.
    m_OnGotRewarded = std::move(onGotRewarded);
    SetScoreLine(ScoreLine(currentScore));
    SetCanvasEnabled(true);
    if (m_ShadowImage) {
        m_ShadowImage->SetColor(ArtPalette::kBlack.WithAlpha(kShadowAlpha));
        m_ShadowImage->SetEnabled(true);
    }
    if (m_PanelRectTrans) {
        m_PanelPop.Kill();
        m_PanelRectTrans->node().SetLocalScale(0.8f);
        m_PanelPop =
            engine::DOScale(scene().tweens(), m_PanelRectTrans->node(), 1, kPopTime).SetEase(engine::Ease::OutBack);
    }
    // An older countdown has to end first, or two routines would count on the same label and both
    // would answer.
    StopCountdown();
    m_Countdown = StartRoutine(DoCountdown());
}

// Shows the full number at once, then one less after each step. From 3 it would show 3, 2, 1, 0
// and answer no three seconds after the start.
engine::Routine GUIContinue::DoCountdown() {
    SoundManager::Instance()->PlayTickTimer();
    int count = WAITING_DURATION;
    ShowCount(count);
    while (count > 0) {
        co_await engine::Seconds(kCountdownStep);
        --count;
        ShowCount(count);
    }
    ShowCount(0);
    Answer(false);
    // Hide stops this very routine through StopCountdown, so it stays the last statement.
    Hide();
}

// Without a loaded video no outcome would ever come, so the answer is no at once. Listening
// starts before the video is asked for: a network may report the outcome at once.
void GUIContinue::WatchVideo() {
    AdManager* ads = AdManager::Instance();
    if (!ads->IsRewardedVideoLoaded()) {
        HandleOnWatchVideoReward(false);
        return;
    }
    // A token that is already set means a listener is in place. A second press then adds no other
    // one, so one outcome is not handled twice.
    if (!m_RewardToken)
        m_RewardToken = ads->onWatchVideoReward.Add([this](bool succeed) { HandleOnWatchVideoReward(succeed); });
    ads->ShowRewardedVideo();
}

// The screen is closed before the answer goes out, so a callback that calls Show again is not
// hidden straight afterwards. NoThanks keeps the same order.
void GUIContinue::HandleOnWatchVideoReward(bool succeed) {
    StopListening();
    Hide();
    Answer(succeed);
}

void GUIContinue::NoThanks() {
    Hide();
    Answer(false);
}

// An outcome arriving after the screen has ended is not wanted any more.
void GUIContinue::Hide() {
    // Each step below does nothing harmful when its part is not active, so this may be called on a
    // closed screen. It does not answer: the stored callback stays until Answer or the next Show.
    SoundManager::Instance()->StopTickTimer();
    StopCountdown();
    StopListening();
    m_PanelPop.Kill();
    m_CountPop.Kill();
    SetCanvasEnabled(false);
}

// The handle only tells that a routine was started; the scheduler knows whether it is still
// running.
bool GUIContinue::isCountingDown() const { return m_Countdown && scene().routines().IsRunning(m_Countdown); }

void GUIContinue::Answer(bool rewarded) {
    // The member is emptied before the call, so one Show gets at most one answer, and a callback
    // that opens the screen again can store a new one without losing it.
    std::function<void(bool)> answer = std::move(m_OnGotRewarded);
    m_OnGotRewarded = nullptr;
    if (answer) answer(rewarded);
}

// The single label gets the line with its tag, while the caption and value labels get the split
// parts. With either of those two absent, the layout is skipped.
void GUIContinue::SetScoreLine(const std::string& line) {
    if (m_ScoreText) m_ScoreText->SetText(line);
    if (!m_ScoreCaptionText || !m_ScoreValueText) return;
    const ColouredLine parts = SplitColourTag(line);
    m_ScoreCaptionText->SetText(parts.before);
    m_ScoreValueText->SetText(parts.tagged);
    m_ScoreValueText->SetColor(parts.colour);
    // The two labels sit side by side, centred together on the line.
    const float caption = Width(*m_ScoreCaptionText, parts.before), value = Width(*m_ScoreValueText, parts.tagged);
    // With a caption 200 wide and a value 100 wide, left is -150. The caption is then centred at
    // -50 and the value at 100, so together they span -150 to 150.
    const float left = -(caption + value) * 0.5f;
    // Fits a label's box to its text and puts the left edge at x. The position is that of the
    // box's centre, hence the half width; height and vertical place are kept.
    auto place = [](engine::Text& label, float x, float width) {
        if (auto* rect = label.sceneObject().GetComponent<engine::RectTransform>()) {
            rect->SetSizeDelta({width, rect->sizeDelta().y});
            rect->SetAnchoredPosition({x + width * 0.5f, rect->anchoredPosition().y});
        }
    };
    place(*m_ScoreCaptionText, left, caption);
    place(*m_ScoreValueText, left + caption, value);
}

void GUIContinue::ShowCount(int count) {
    if (!m_TimeCountText) return;
    m_TimeCountText->SetText(std::to_string(count));
    // The previous pop has to go before the scale is set, or it could overwrite the new start. A
    // pop takes 0.25 seconds, well within the one second step.
    m_CountPop.Kill();
    engine::Node& number = m_TimeCountText->node();
    number.SetLocalScale(1.3f);
    m_CountPop = engine::DOScale(scene().tweens(), number, 1, 0.25f).SetEase(engine::Ease::OutBack);
}

// Fills only what is still null, so references wired by hand are kept. Show calls it too and
// therefore works without Configure.
void GUIContinue::FindParts() {
    engine::SceneObject& self = sceneObject();
    if (!m_Canvas) m_Canvas = self.GetComponent<engine::Canvas>();
    if (!m_GraphicRaycaster) m_GraphicRaycaster = self.GetComponent<engine::GraphicRaycaster>();
    if (!m_CanvasScaler) m_CanvasScaler = self.GetComponent<engine::CanvasScaler>();
}

void GUIContinue::SetCanvasEnabled(bool enabled) {
    if (m_Canvas) m_Canvas->SetEnabled(enabled);
    if (m_GraphicRaycaster) m_GraphicRaycaster->SetEnabled(enabled);
    if (m_CanvasScaler) m_CanvasScaler->SetEnabled(enabled);
}

// Clearing the handle lets this be called repeatedly and makes isCountingDown false at once.
void GUIContinue::StopCountdown() {
    if (m_Countdown) StopRoutine(m_Countdown);
    m_Countdown = {};
}

// A token of 0 stands for "not listening", so a second call returns early.
void GUIContinue::StopListening() {
    if (!m_RewardToken) return;
    // At shutdown the ad manager may already be gone; asking for it then would make a new one.
    if (AdManager::s_InstanceExists()) AdManager::Instance()->onWatchVideoReward.Remove(m_RewardToken);
    m_RewardToken = 0;
}

void GUIContinue::ReleaseMembers() {
    // The listener holds this object's pointer, so it is removed before anything else is let go.
    StopListening();
    m_PanelPop.Kill();
    m_CountPop.Kill();
    m_OnGotRewarded = nullptr;
    m_Countdown = {};
    m_ShadowImage = nullptr;
    m_ScoreText = nullptr;
    m_TimeCountText = nullptr;
    m_Canvas = nullptr;
    m_GraphicRaycaster = nullptr;
    m_CanvasScaler = nullptr;
    m_ScoreCaptionText = nullptr;
    m_ScoreValueText = nullptr;
    m_PanelRectTrans = nullptr;
    BaseBehaviour::ReleaseMembers();
}

// --- the authored screen ---

namespace {

using ArtPalette::kInk;
using ArtPalette::kPanelPale;

engine::Button* AddButton(engine::RectTransform& rect, std::function<void()> onClick) {
    auto* button = rect.sceneObject().AddComponent<engine::Button>();
    button->AddListener(std::move(onClick));
    return button;
}

void BuildScoreLine(engine::Scene& scene, engine::Node& panel, GUIContinue& screen) {
    engine::RectTransform* line = UiFactory::MakeElement(scene, panel, "ScoreLine", {0.5f, 1}, {0, -250}, {820, 100});
    screen.m_ScoreText = UiFactory::AddLabel(*line, GUIContinue::ScoreLine(0), 68);
    // Kept switched off: it holds the raw line with the colour tag, and the caption and value
    // labels below are the ones that show it.
    screen.m_ScoreText->SetEnabled(false);
    engine::RectTransform* caption =
        UiFactory::MakeElement(scene, line->node(), "Caption", {0.5f, 0.5f}, {}, {400, 100});
    screen.m_ScoreCaptionText = UiFactory::AddOutlinedLabel(*caption, "", 68, kInk);
    // Both labels start their text at the left edge of their box, which is the edge SetScoreLine
    // computes. The sizes and positions given here last only until then.
    screen.m_ScoreCaptionText->SetAlignment(engine::TextAlign::Left);
    engine::RectTransform* value = UiFactory::MakeElement(scene, line->node(), "Value", {0.5f, 0.5f}, {}, {400, 100});
    screen.m_ScoreValueText = UiFactory::AddOutlinedLabel(*value, "", 68, kInk);
    screen.m_ScoreValueText->SetAlignment(engine::TextAlign::Left);
}

void BuildCountdown(engine::Scene& scene, engine::Node& panel, GUIContinue& screen) {
    engine::RectTransform* dial = UiFactory::MakeElement(scene, panel, "Dial", {0.5f, 0.5f}, {0, 60}, {360, 360});
    UiFactory::AddImage(*dial, ArtBook::Shared().CountdownDial());
    engine::RectTransform* count = UiFactory::MakeStretched(scene, dial->node(), "TimeCount", 30);
    // The starting number fills the label until the countdown calls ShowCount.
    screen.m_TimeCountText =
        UiFactory::AddOutlinedLabel(*count, std::to_string(GUIContinue::WAITING_DURATION), 190, kInk);
    screen.m_TimeCountText->SetColor(ArtPalette::kPopupGold);
    engine::RectTransform* hint = UiFactory::MakeElement(scene, panel, "Hint", {0.5f, 0.5f}, {0, -175}, {800, 70});
    UiFactory::AddLabel(*hint, Tr("Watch a video to keep playing"), 42, kPanelPale);
}

void BuildButtons(engine::Scene& scene, engine::Node& panel, GUIContinue& screen) {
    const ArtBook& art = ArtBook::Shared();
    engine::RectTransform* watch =
        UiFactory::MakeElement(scene, panel, "WatchVideoButton", {0.5f, 0.5f}, {0, -330}, {660, 180});
    UiFactory::AddImage(*watch, art.ActionButton());
    // The listener refers to the screen itself, so the screen must live as long as its buttons.
    // They are children of the canvas that carries it.
    AddButton(*watch, [&screen] { screen.WatchVideo(); });
    engine::RectTransform* icon =
        UiFactory::MakeElement(scene, watch->node(), "Icon", {0.5f, 0.5f}, {-215, 8}, {116, 116});
    // The icon lies over the button and takes no raycast, so a press on it reaches the button.
    UiFactory::AddImage(*icon, art.Icon(ArtBook::EndIcon::Video))->SetRaycastTarget(false);
    engine::RectTransform* label =
        UiFactory::MakeElement(scene, watch->node(), "Label", {0.5f, 0.5f}, {65, 8}, {420, 120});
    // TRANSLATORS: the button that watches a video to play on; about 10 letters fit.
    UiFactory::AddOutlinedLabel(*label, Tr("Continue"), 76, ArtPalette::kGreenDeep);

    engine::RectTransform* decline =
        UiFactory::MakeElement(scene, panel, "NoThanksButton", {0.5f, 0}, {0, 80}, {440, 100});
    UiFactory::AddImage(*decline, nullptr, ArtPalette::kWhite.WithAlpha(0));  // the touch area
    AddButton(*decline, [&screen] { screen.NoThanks(); });
    engine::RectTransform* text = UiFactory::MakeStretched(scene, decline->node(), "Label");
    UiFactory::AddLabel(*text, Tr("No thanks"), 54, kPanelPale);
}

}  // namespace

GUIContinue* GUIContinue::Create(engine::Scene& scene) {
    engine::SceneObject* canvas = UiFactory::MakeCanvas(scene, "GUIContinue", kSortingOrder, true);
    canvas->AddComponent<CanvasResize>();
    // The dim backdrop is a raycast target, so the play screen takes no touch under it.
    auto* shadow = canvas->AddComponent<engine::Image>();
    shadow->SetColor(ArtPalette::kBlack.WithAlpha(kShadowAlpha));
    engine::RectTransform* panel =
        UiFactory::MakeElement(scene, canvas->node(), "Contents", {0.5f, 0.5f}, {0, -20}, {920, 1120});
    UiFactory::AddImage(*panel, ArtBook::Shared().RoundedPanel());
    engine::RectTransform* title =
        UiFactory::MakeElement(scene, panel->node(), "Title", {0.5f, 1}, {0, -10}, {820, 220});
    // The box is 820 by 220; keeping the aspect stops the title art from being stretched to fill
    // it.
    UiFactory::AddImage(*title, ArtBook::Shared().ContinueTitle())->SetPreserveAspect(true);

    // Added to the canvas object itself, because FindParts looks for the canvas, raycaster and
    // scaler on the screen's own object.
    auto* screen = canvas->AddComponent<GUIContinue>();
    screen->m_ShadowImage = shadow;
    screen->m_PanelRectTrans = panel;
    BuildScoreLine(scene, panel->node(), *screen);
    BuildCountdown(scene, panel->node(), *screen);
    BuildButtons(scene, panel->node(), *screen);
    return screen;
}

}  // namespace Quarn
