// The real game on the fixed clock with scripted outside ad services: a Google-style network
// with its consent service, a mediation network and header bidding, the ad settings of a test
// account, and the platform services recording every analytics and attribution event. The
// services are installed before the game scene exists, so its ad manager sets up over them.
// `use` picks which of the four the game is given; Launch starts (or restarts) the game.
#pragma once

#include <memory>
#include <string>

#include "../scene/GamePlayWorld.h"
#include "../services/FakeServices.h"
#include "FakeHeaderBidding.h"
#include "FakeMediation.h"
#include "FakeMobileAds.h"
#include "FakeUserConsent.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/ads/AdManager.h"
#include "game/foundation/Consts.h"
#include "game/services/GameSettings.h"

namespace testing_support {

// Header-bidding values of a test account (UUID texts, as the real ones are).
inline constexpr const char* kBiddingAppKey = "0a1b2c3d-0000-4000-8000-00000000a001";
inline constexpr const char* kBiddingBannerSlot = "0a1b2c3d-0000-4000-8000-00000000b002";
inline constexpr const char* kBiddingInterstitialSlot = "0a1b2c3d-0000-4000-8000-00000000c003";
inline constexpr const char* kBiddingVideoSlot = "0a1b2c3d-0000-4000-8000-00000000d004";

inline std::string TestAdSettings(const std::string& priority) {
    return std::string(
               R"({"admob":{"app_id":"g-app","banner":"g-banner","interstitial":"g-inter","rewarded":"g-video","app_open":"g-open"},)") +
           R"("ironsource":{"app_key":"iron-key"},)" + R"("amazon":{"app_id":")" + kBiddingAppKey + R"(","banner":")" +
           kBiddingBannerSlot + R"(","interstitial":")" + kBiddingInterstitialSlot + R"(","rewarded":")" +
           kBiddingVideoSlot + R"("},"priority":)" + priority + R"(,"rewarded_video_per_day":3})";
}

inline constexpr const char* kGoogleFirst =
    R"({"banner":["Admob","IronSource"],"interstitial":["Admob","IronSource"],"rewarded":["Admob","IronSource"],"app_open":["Admob"]})";

class AdsWorld {
public:
    struct Use {
        bool mobileAds = true, consent = true, mediation = true, headerBidding = true;
    };

    explicit AdsWorld(const std::string& priority = kGoogleFirst) {
        Quarn::GameSettings settings;
        settings.ads = TestAdSettings(priority);
        previousSettings_ = Quarn::InstallSettings(std::move(settings));
        // A returning player who has done the tutorial.
        store.SetInt(Quarn::Consts::PREFS_SHOWN_TUTORIAL, 1);
    }
    ~AdsWorld() {
        world.reset();
        Vantor::Ads::InstallAdServices({});
        Quarn::InstallSettings(std::move(previousSettings_));
    }
    AdsWorld(const AdsWorld&) = delete;
    AdsWorld& operator=(const AdsWorld&) = delete;

    // Starts the game on the store; a second call is a relaunch.
    void Launch() {
        world.reset();
        Vantor::Ads::AdServices services;
        if (use.mobileAds) services.mobileAds = &mobileAds;
        if (use.consent) services.consent = &consent;
        if (use.mediation) services.mediation = &mediation;
        if (use.headerBidding) services.headerBidding = &bidding;
        services.isNetworkReachable = [this] { return reachable; };
        Vantor::Ads::InstallAdServices(services);
        world = std::make_unique<GamePlayWorld>(store);
    }
    // Launches and steps until play starts; framesToPlay says how long that took.
    bool LaunchAndPlay() {
        Launch();
        framesToPlay = world->StepUntilPlaying();
        return framesToPlay > 0;
    }

    Vantor::Ads::AdManager& ads() { return *Vantor::Ads::AdManager::Instance(); }
    Quarn::GameManager& gm() { return *world->gm(); }
    void Step(int frames = 1) { world->w.Step(frames); }
    void StepSeconds(float seconds) { world->w.StepSeconds(seconds); }
    // Steps until `done` holds, at most `maxFrames`; the frames stepped, or -1.
    template <class F>
    int StepUntil(F done, int maxFrames = 60 * 60) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return i;
            Step();
        }
        return done() ? maxFrames : -1;
    }
    int Logged(const std::string& text) const {
        int n = 0;
        for (const std::string& line : world->log) n += line.find(text) != std::string::npos;
        return n;
    }
    int Sent(const std::string& attributionEvent) const {
        int n = 0;
        for (const std::string& name : services.fake->attribution) n += name == attributionEvent;
        return n;
    }
    int Loads(const std::string& prefix) const {
        int n = 0;
        for (const std::string& load : mobileAds.loads) n += load.rfind(prefix, 0) == 0;
        return n;
    }

    ScopedServices services;
    FakeMobileAds mobileAds;
    FakeUserConsent consent;
    FakeMediation mediation;
    FakeHeaderBidding bidding;
    Use use;
    bool reachable = true;
    int framesToPlay = -1;
    engine::MemoryPreferenceStore store;
    std::unique_ptr<GamePlayWorld> world;

private:
    Quarn::GameSettings previousSettings_;
};

}  // namespace testing_support
