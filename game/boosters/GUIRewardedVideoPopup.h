// GUIRewardedVideoPopup offers one more booster for watching a rewarded video: a demonstration
// of the booster, the offer's message and a watch button that can be pressed only while a video
// is loaded (checked every 10 frames while the popup shows). With no video loaded it says so,
// and a press that gets through asks for one and stays open. The video's outcome closes the
// offer; a video watched to its end gives the booster.
//
// One per scene, on the shared popup base (created hidden); the booster controller opens it and
// hands itself over as the receiver of the reward. Touches on the board are off from Show until
// the popup has faded out. The popup's object owns its parts; this borrows them.
#pragma once

#include "game/rules/BoosterType.h"
#include "game/ui/BasePopup.h"

namespace engine {
class Button;
class Scene;
class Text;
}  // namespace engine

namespace Quarn {

class ScreenHost;
class BoosterController;
class BoosterDemoAnimator;

class GUIRewardedVideoPopup : public BasePopup {
public:
    static constexpr int kSortingOrder = 70;
    static constexpr int kCheckingFrames = 10;

    // --- authored ---
    // Switches the board's touches off while the offer shows; wired by the scene builder.
    ScreenHost* m_Host = nullptr;
    BoosterDemoAnimator* _animator = nullptr;
    engine::Text* _messageText = nullptr;
    engine::Button* _watchVideoButton = nullptr;
    engine::Text* m_NoVideoText = nullptr;  // "no video right now", shown while none is loaded
    // Receives the reward (the booster controller that opens the offer).
    BoosterController* m_BoosterController = nullptr;

    using BasePopup::Show;
    // Base fade-in; touches off; the watch button follows whether a video is loaded.
    void Show(Callback onCompleted) override;
    // The booster on offer: its demonstration and message.
    void InitBoosterType(BoosterType type);
    // The watch button: shows the video when one is loaded, else asks for one.
    void WatchVideo();
    // The close button.
    void Close();
    // Base clean-up; touches on.
    void OnHided() override;
    void LateUpdate() override;
    // The ad manager's report of the video's outcome.
    void HandleOnWatchVideoReward(bool succeed);

    BoosterType boosterType() const { return _boosterType; }
    bool waitingForVideo() const { return m_RewardToken != 0; }

    // The popup on its own canvas, not configured yet.
    static GUIRewardedVideoPopup* Create(engine::Scene& scene);

protected:
    void ReleaseMembers() override;

private:
    void RefreshWatchButton();
    void Reward();

    BoosterType _boosterType = BoosterType::UNKNOWN;
    int _checkingRewardedVideoCounter = 0;
    int m_RewardToken = 0;
};

}  // namespace Quarn
