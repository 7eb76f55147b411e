/*
 * Runs the popup that asks for a star rating and opens the store page only when the full row is
 * chosen. Show selects and lights all the stars and gives each one its index and a callback; a tap
 * comes back through HandleOnStarButtonPressed, which updates the lights, the stored choice and
 * the hint together. Rate acts on that stored choice and then closes. Create builds the panel with
 * its stars, and Configure looks up by name any star not stored yet.
 */
#include "game/screens/GUIRating.h"
#include "game/foundation/Translate.h"

#include <string>

#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/screens/GUIRatingStarButton.h"
#include "game/screens/MatchControls.h"
#include "game/services/PlatformServices.h"
#include "game/sound/SoundManager.h"
#include "game/ui/CanvasResize.h"
#include "game/ui/StoreLinks.h"
#include "game/ui/UiFactory.h"

namespace Quarn {

void GUIRating::Configure() {
    BasePopup::Configure();
    FindStarButtons();
}

// The type is stored before the popup opens, as OnHided reads it to decide whether to give the
// touches back. A direct call to Show(Callback) leaves the type and the count as they were.
void GUIRating::Show(Type type) {
    ++m_ShowRequests;
    _type = type;
    Show();
}

void GUIRating::Show(Callback onCompleted) {
    BasePopup::Show(std::move(onCompleted));
    if (m_Match) m_Match->ScreenHostEnableBoardTouch(false);
    // Each opening starts from the full row, so a lower choice from last time is not carried over;
    // the loop lights the stars to match.
    Select(kStarCount);
    for (int i = 0; i < kStarCount; ++i) {
        GUIRatingStarButton* star = _starButtons[size_t(i)];
        if (!star) continue;
        star->ConfigureData(i, [this](int starIndex) { HandleOnStarButtonPressed(starIndex); });
        star->Highlight(true);
    }
}

// Indexes count from 0 and choices from 1: a tap on the third star arrives as 2, lights indexes 0
// to 2 and stores 3.
void GUIRating::HandleOnStarButtonPressed(int starIndex) {
    LightStars(starIndex + 1);
    Select(starIndex + 1);
    SoundManager::Instance()->PlayClick();
}

// The stars open already chosen, so the line says so rather than asking for a first tap.
std::string GUIRating::HintFor(int stars) {
    // TrN picks the singular or plural text by the count and Format fills in {n}, so 3 gives "3
    // stars. Tap a star to change."
    return Format(TrN("{n} star. Tap a star to change.", "{n} stars. Tap a star to change.", stars),
                  {{"n", std::to_string(stars)}});
}

// Sets the choice and its hint together, so the line cannot drift from what Rate will act on.
void GUIRating::Select(int stars) {
    _currentSelectedStar = stars;
    if (m_HintText) m_HintText->SetText(HintFor(stars));
}

void GUIRating::Rate() {
    SoundManager::Instance()->PlayClick();
    // With fewer stars the press just closes the popup, and the number goes nowhere from here.
    // With all of them, the hold comes before the page opens, since opening it may take the app's
    // focus.
    if (_currentSelectedStar == kStarCount) {
        if (m_Match) m_StoreHold = m_Match->ScreenHostHoldScreenType(ScreenType::RATING, "rating: store page");
        Services().OpenUrl(StoreLinks::StorePageUrl());
    }
    Hide();
}

void GUIRating::RemindLaterPressed() {
    SoundManager::Instance()->PlayClick();
    Hide();
}

void GUIRating::Hide(Callback onCompleted) {
    BasePopup::Hide(std::move(onCompleted));
    // The next Show configures and lights the stars again, so nothing set on them here has to
    // last.
    for (GUIRatingStarButton* star : _starButtons)
        if (star) star->Reset();
    SoundManager::Instance()->PlayClick();
}

// The pause popup or the game-over screen below keeps touches off until it closes itself.
void GUIRating::OnHided() {
    BasePopup::OnHided();
    if (_type == Type::Normal && m_Match) m_Match->ScreenHostEnableBoardTouch(true);
}

void GUIRating::LightStars(int count) {
    // Stars from count upwards are switched off as well, which is how a lower choice takes effect.
    // Empty slots are skipped.
    for (int i = 0; i < kStarCount; ++i)
        if (GUIRatingStarButton* star = _starButtons[size_t(i)]) star->Highlight(i < count);
}

// Fills only empty slots, so stars stored by BuildStars stay. Names count from 1 and slots from 0:
// StarButton1 goes to slot 0. Without a Contents or Stars node the slots stay as they are, and the
// methods that use them skip the empty ones.
void GUIRating::FindStarButtons() {
    engine::Node* contents = node().Find("Contents");
    engine::Node* stars = contents ? contents->Find("Stars") : nullptr;
    if (!stars) return;
    for (int i = 0; i < kStarCount; ++i) {
        if (_starButtons[size_t(i)]) continue;
        if (engine::Node* star = stars->Find(("StarButton" + std::to_string(i + 1)).c_str()))
            _starButtons[size_t(i)] = star->sceneObject()->GetComponent<GUIRatingStarButton>();
    }
}

void GUIRating::ReleaseMembers() {
    m_Match = nullptr;
    _starButtons.fill(nullptr);
    m_HintText = nullptr;
    BasePopup::ReleaseMembers();
}

// --- the authored popup ---

namespace {

using ArtPalette::kInk;
using ArtPalette::kPanelPale;
constexpr engine::Vec2 kPanelSize{900, 1000};
// Leaves 10 between neighbouring stars.
constexpr float kStarSize = 160, kStarSpacing = 170;

void AddButton(engine::RectTransform& rect, std::function<void()> onClick) {
    rect.sceneObject().AddComponent<engine::Button>()->AddListener(std::move(onClick));
}

void BuildQuestion(engine::Scene& scene, engine::Node& panel) {
    engine::RectTransform* title = UiFactory::MakeElement(scene, panel, "Title", {0.5f, 1}, {0, -10}, {760, 210});
    UiFactory::AddImage(*title, ArtBook::Shared().RatingTitle())->SetPreserveAspect(true);
    engine::RectTransform* question = UiFactory::MakeElement(scene, panel, "Question", {0.5f, 1}, {0, -215}, {820, 90});
    UiFactory::AddOutlinedLabel(*question, Tr("Enjoying Quarn Blocks?"), 62, kInk)->SetShrinkToFit(true);
}

void BuildStars(engine::Scene& scene, engine::Node& panel, GUIRating& popup) {
    engine::RectTransform* row = UiFactory::MakeElement(scene, panel, "Stars", {0.5f, 0.5f}, {0, 80},
                                                        {kStarSpacing * GUIRating::kStarCount, kStarSize});
    for (int i = 0; i < GUIRating::kStarCount; ++i) {
        // Centres the row for whatever count; three stars, for example, would sit at -170, 0 and
        // 170.
        const float x = (float(i) - float(GUIRating::kStarCount - 1) * 0.5f) * kStarSpacing;
        GUIRatingStarButton* star = GUIRatingStarButton::Create(scene, row->node(), {x, 0}, kStarSize);
        // FindStarButtons looks for exactly this name under Stars, so the two must change
        // together.
        star->sceneObject().SetName("StarButton" + std::to_string(i + 1));
        popup._starButtons[size_t(i)] = star;
    }
    engine::RectTransform* hint = UiFactory::MakeElement(scene, panel, "Hint", {0.5f, 0.5f}, {0, -60}, {800, 70});
    popup.m_HintText = UiFactory::AddLabel(*hint, GUIRating::HintFor(GUIRating::kStarCount), 42, kPanelPale);
}

void BuildButtons(engine::Scene& scene, engine::Node& panel, GUIRating& popup) {
    const ArtBook& art = ArtBook::Shared();
    engine::RectTransform* rate =
        UiFactory::MakeElement(scene, panel, "RateButton", {0.5f, 0.5f}, {0, -220}, {620, 180});
    UiFactory::AddImage(*rate, art.ActionButton());
    // Holds the popup by reference, as the later button does, so the popup must outlive both.
    AddButton(*rate, [&popup] { popup.Rate(); });
    engine::RectTransform* icon =
        UiFactory::MakeElement(scene, rate->node(), "Icon", {0.5f, 0.5f}, {-150, 8}, {112, 112});
    // Leaves touches on the icon to the button beneath it.
    UiFactory::AddImage(*icon, art.Icon(ArtBook::EndIcon::Star))->SetRaycastTarget(false);
    engine::RectTransform* label =
        UiFactory::MakeElement(scene, rate->node(), "Label", {0.5f, 0.5f}, {50, 8}, {300, 120});
    UiFactory::AddOutlinedLabel(*label, Tr("Rate"), 84, ArtPalette::kGreenDeep);

    engine::RectTransform* later = UiFactory::MakeElement(scene, panel, "LaterButton", {0.5f, 0}, {0, 80}, {440, 100});
    UiFactory::AddImage(*later, nullptr, ArtPalette::kWhite.WithAlpha(0));  // the touch area
    AddButton(*later, [&popup] { popup.RemindLaterPressed(); });
    engine::RectTransform* text = UiFactory::MakeStretched(scene, later->node(), "Label");
    UiFactory::AddLabel(*text, Tr("Later"), 54, kPanelPale);
}

}  // namespace

GUIRating* GUIRating::Create(engine::Scene& scene) {
    auto* popup = BasePopup::Create<GUIRating>(scene, "GUIRating", kPanelSize, kSortingOrder);
    popup->sceneObject().AddComponent<CanvasResize>();
    // The base must have made Contents, as it is dereferenced at once; FindStarButtons searches
    // under the same name.
    engine::Node& panel = *popup->node().Find("Contents");
    BuildQuestion(scene, panel);
    BuildStars(scene, panel, *popup);
    BuildButtons(scene, panel, *popup);
    return popup;
}

}  // namespace Quarn
