// GUIRating asks the player to rate the game: five stars (all lit when it opens), a line
// telling how many are chosen and that a tap changes it, a "Rate" button and a "Later" one, on
// the shared popup base with its 0.2 s fades. Rating with five
// stars opens the game's store page; fewer stars, or "Later", only close the popup. Touches
// on the board are off while it is open; it switches them back on when it closes only when
// nothing else is open below it (a Normal opening), since the pause popup or the game-over
// screen it was opened from keeps them off.
//
// One per scene; the game manager borrows it. The popup's object owns the star buttons and
// the other parts; this borrows them.
#pragma once

#include <array>

#include "engine/core/HoldList.h"
#include "game/ui/BasePopup.h"

#include <string>

namespace engine {
class Scene;
class Text;
}  // namespace engine

namespace Quarn {

class MatchControls;
class GUIRatingStarButton;

class GUIRating : public BasePopup {
public:
    // Where the popup was opened from.
    enum class Type { Normal = 0, FromGameOver = 1, FromPause = 2 };

    static constexpr int kStarCount = 5;
    // Above the game-over screen (100) and the new-best celebration (120).
    static constexpr int kSortingOrder = 130;

    // --- authored: the stars in order from the first ---
    // The match the buttons act on; wired by the scene builder.
    MatchControls* m_Match = nullptr;
    std::array<GUIRatingStarButton*, kStarCount> _starButtons{};
    engine::Text* m_HintText = nullptr;  // under the stars

    // The base's set-up, and the star buttons looked up when not wired.
    void Configure() override;
    using BasePopup::Show;
    // Remembers where the popup is opened from, then Show().
    void Show(Type type);
    // Base fade-in; touches off; five stars selected, every star lit and told to report here.
    void Show(Callback onCompleted) override;
    // A star was pressed: it and the stars before it light up; click sound.
    void HandleOnStarButtonPressed(int starIndex);
    // Click sound; with five stars the store page opens; the popup closes in every case.
    void Rate();
    // Click sound; closes.
    void RemindLaterPressed();
    using BasePopup::Hide;
    // Base fade-out; the stars stop reporting; click sound.
    void Hide(Callback onCompleted) override;
    // Base clean-up; touches on after a Normal opening only.
    void OnHided() override;

    int currentSelectedStar() const { return _currentSelectedStar; }
    // The line under the stars for `stars` chosen.
    static std::string HintFor(int stars);
    Type type() const { return _type; }
    // Show(type) calls so far.
    int showRequests() const { return m_ShowRequests; }

    // The popup on its own canvas, not configured yet.
    static GUIRating* Create(engine::Scene& scene);

protected:
    void ReleaseMembers() override;

private:
    void FindStarButtons();
    void LightStars(int count);
    void Select(int stars);

    int _currentSelectedStar = kStarCount;
    Type _type = Type::Normal;
    int m_ShowRequests = 0;
    // The store page is why the app may lose focus next.
    engine::HoldToken m_StoreHold;
};

}  // namespace Quarn
