// GUIConsent is the game's own consent screen: it asks whether the ad networks may personalise
// the ads the player sees, shows the privacy policy link from the settings, and stores the
// answer ("prefs_ads_consent", 1 or 0) with a flush, so it survives a kill right after. The ad
// layer's consent service opens it on the first launch that has an ad network; the pause
// popup opens it again to change the answer. It shows and hides at once, without a fade: it
// may open while the game's time scale is held at 0.
//
// One per scene, built by the scene builder above every popup; the canvas object owns its
// parts, this borrows them.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/HoldList.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Scene;
class SceneObject;
class Text;
}  // namespace engine

namespace Quarn {

class ScreenHost;
class GUIConsent : public BaseBehaviour {
public:
    // Above the popups and the demo ad overlays, under the preload scene's loading screen.
    static constexpr int kSortingOrder = 700;
    using Answered = std::function<void(bool personalised)>;

    // The stored answer; none when the player has not been asked yet.
    static std::optional<bool> StoredAnswer();

    // Opens the screen; `answered` (may be empty) runs once the player has answered.
    void Open(Answered answered);
    // Opens the screen to change the answer given before (the pause popup's Ad Choices).
    void OpenToChange();
    bool IsOpen() const;
    // The player's answer: stored and flushed, the screen closes, then the caller hears it.
    void Answer(bool personalised);
    void OpenPolicy();

    engine::SceneObject* m_Root = nullptr;  // everything shown, under the canvas
    // Holds the screen type while the privacy policy is open; wired by the scene builder.
    ScreenHost* m_Host = nullptr;
    engine::Text* m_CurrentText = nullptr;  // the answer given so far, when changing it
    engine::Text* m_HintText = nullptr;

    static GUIConsent* Create(engine::Scene& scene);

protected:
    void ReleaseMembers() override;

private:
    Answered m_Answered;
    // The privacy policy is why the app may lose focus next.
    engine::HoldToken m_PolicyHold;
};

}  // namespace Quarn
