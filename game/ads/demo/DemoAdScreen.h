// DemoAdScreen draws what the demo ad network shows and lets the player answer it: the
// full-screen ad on top of the game (an interstitial or app-open ad with its close button after
// three seconds, a rewarded video with its countdown, progress and skip button), the banner
// strip at the foot of the screen, and the consent screen when the network's consent form
// waits for an answer. Every frame it moves the network's time on by the frame's real seconds.
// While a full-screen ad is up it holds the game's time scale at 0, as a phone pauses the game
// under an ad; the hold ends when the ad closes or the screen is destroyed.
//
// Built by the game scene's builder when the run has the demo network; borrows the network
// (the app owns it) and the consent screen, and detaches the network when destroyed.
#pragma once

#include "engine/core/HoldList.h"
#include "game/ads/demo/DemoAdCreatives.h"
#include "game/ads/demo/DemoAdNetwork.h"
#include "game/foundation/BaseBehaviour.h"

namespace engine {
class Image;
class Scene;
class SceneObject;
class Text;
}  // namespace engine

namespace Quarn {
class GUIConsent;
}

namespace Vantor::Ads {

class DemoAdScreen : public Quarn::BaseBehaviour {
public:
    // Above the popups, under the consent screen.
    static constexpr int kSortingOrder = 600;
    // The standard banner's 50 points on the 1080-wide layout of a 360-point-wide phone.
    static constexpr float kBannerHeight = 150;

    DemoAdNetwork* m_Network = nullptr;
    Quarn::GUIConsent* m_Consent = nullptr;

    void Update() override;
    void OnDestroy() override;

    // --- authored parts ---
    engine::SceneObject* m_Overlay = nullptr;
    engine::SceneObject* m_Banner = nullptr;
    engine::SceneObject* m_CloseButton = nullptr;
    engine::SceneObject* m_SkipButton = nullptr;
    engine::SceneObject* m_CloseTimer = nullptr;
    engine::SceneObject* m_Progress = nullptr;
    engine::Image* m_ProgressFill = nullptr;
    engine::Text* m_CloseTimerText = nullptr;
    engine::Text* m_HeadlineText = nullptr;
    engine::Text* m_TaglineText = nullptr;
    engine::Text* m_StatusText = nullptr;
    DemoAdCreatives m_Creatives;

    static DemoAdScreen* Create(engine::Scene& scene, DemoAdNetwork& network, Quarn::GUIConsent* consent);

protected:
    void ReleaseMembers() override;

private:
    void AskForConsent();
    void ShowOverlay(const DemoAdOverlay* overlay);
    void HoldTimeScale(bool hold);

    float m_BannerSeconds = 0;
    engine::HoldToken m_TimeHold;
};

}  // namespace Vantor::Ads
