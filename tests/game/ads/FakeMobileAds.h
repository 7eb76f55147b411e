// A Google-style mobile ads network for tests. Initialisation and every load are answered at
// once as `script` says for the format (an ad, an error, neither, or held back for the test to
// answer with AnswerHeld); a banner view answers its load as `bannerLoad` says; every ad object made is kept so a test
// can raise its events (Open, Close, Click, FailToShow, Pay, EarnReward). App-state notifications are sent with
// SendAppState.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/services/MobileAdsService.h"

namespace testing_support {

// Turns ad requests into a log, kept objects and scripted answers. The three full-screen load
// methods meet in one Load template, which records the request, looks up the script and either
// queues the callback or passes it to Deliver; AnswerHeld reaches Deliver later for a queued one.
// The ads made are shared with the lists kept here, so a test raises events on the very object the
// game was given. Banners go another way: the view answers its own load through a pointer into the
// service, so the service must outlive loads on its views.
enum class FakeLoad { Ad, Error, Neither, Hold };

// Holds what the three full-screen formats share; Show is left to the derived fakes because the
// rewarded one takes a callback. `events` is reached through `this->` since an unqualified name is
// not looked up in a base that depends on a template parameter.
template <class Base>
struct FakeFullScreenAd : Base {
    bool canShow = true;
    bool destroyed = false;
    int shows = 0;
    Vantor::Ads::ResponseInfo response{"fake response", {"fake source", "fake instance", "fake-instance-id"}};

    // A destroyed ad stays unshowable even if a test sets canShow back to true.
    bool CanShowAd() const override { return canShow && !destroyed; }
    Vantor::Ads::ResponseInfo GetResponseInfo() const override { return response; }
    // Marks the ad without freeing anything: the service's list still owns it, so a test can read
    // the flag afterwards.
    void Destroy() override { destroyed = true; }

    // Events as the network would raise them (only while a handler is set).
    void Open() { Raise(this->events.OnAdFullScreenContentOpened); }
    void Close() { Raise(this->events.OnAdFullScreenContentClosed); }
    void Click() { Raise(this->events.OnAdClicked); }
    void FailToShow(std::string message) {
        if (this->events.OnAdFullScreenContentFailed) this->events.OnAdFullScreenContentFailed({1, std::move(message)});
    }
    void Pay(int64_t micros, std::string currency) {
        if (this->events.OnAdPaid) this->events.OnAdPaid({micros, std::move(currency)});
    }

protected:
    // Calling an empty std::function throws, hence the check before each event.
    static void Raise(const std::function<void()>& f) {
        if (f) f();
    }
};

struct FakeInterstitialAd : FakeFullScreenAd<Vantor::Ads::IInterstitialAd> {
    // Raises no event by itself; the test follows with Open, Close or FailToShow. The call is
    // counted even when canShow is already false, so a second show is visible as shows == 2.
    void Show() override {
        ++shows;
        canShow = false;
    }
};

struct FakeAppOpenAd : FakeFullScreenAd<Vantor::Ads::IAppOpenAd> {
    void Show() override {
        ++shows;
        canShow = false;
    }
};

struct FakeRewardedAd : FakeFullScreenAd<Vantor::Ads::IRewardedAd> {
    std::function<void(const Vantor::Ads::Reward&)> onReward;
    // The reward callback is kept, not called, so a test decides when or whether the reward comes.
    void Show(std::function<void(const Vantor::Ads::Reward&)> onUserEarnedReward) override {
        ++shows;
        canShow = false;
        onReward = std::move(onUserEarnedReward);
    }
    // Does nothing before Show; the callback is not cleared afterwards, so calling this twice
    // rewards twice.
    void EarnReward(double amount = 1, std::string type = "coins") {
        if (onReward) onReward({amount, std::move(type)});
    }
};

struct FakeBannerView : Vantor::Ads::IBannerView {
    std::string unitId;
    Vantor::Ads::AdSize size;
    Vantor::Ads::AdPosition position = Vantor::Ads::AdPosition::Bottom;
    int loads = 0;
    bool shown = false;
    bool destroyed = false;
    const FakeLoad* answer = nullptr;  // how a load is answered; null: held
    std::string errorMessage = "No fill.";

    void LoadAd(const Vantor::Ads::AdRequest&) override {
        ++loads;
        // With no answer set the load is counted and left open until the test calls Loaded or
        // FailToLoad.
        if (!answer || *answer == FakeLoad::Hold) return;
        // Anything but Ad fails here, so Neither behaves as Error does for a banner.
        if (*answer == FakeLoad::Ad)
            Loaded();
        else
            FailToLoad(errorMessage);
    }
    void Show() override { shown = true; }
    void Hide() override { shown = false; }
    void Destroy() override { destroyed = true; }
    Vantor::Ads::ResponseInfo GetResponseInfo() const override { return {"fake banner response", {}}; }

    void Loaded() {
        if (OnBannerAdLoaded) OnBannerAdLoaded();
    }
    void FailToLoad(std::string message) {
        if (OnBannerAdLoadFailed) OnBannerAdLoadFailed({2, std::move(message)});
    }
    void Click() {
        if (OnAdClicked) OnAdClicked();
    }
};

struct FakeMobileAds : Vantor::Ads::IMobileAdsService {
    enum class Format { Interstitial, Rewarded, AppOpen };

    // --- how requests are answered ---
    bool answerInit = true;
    // How each load is answered; a banner answers `bannerLoad` (Ad: loaded, Error: failed,
    // Hold: the test calls Loaded or FailToLoad on the view).
    std::map<Format, FakeLoad> script{
        {Format::Interstitial, FakeLoad::Ad}, {Format::Rewarded, FakeLoad::Ad}, {Format::AppOpen, FakeLoad::Ad}};
    FakeLoad bannerLoad = FakeLoad::Ad;
    // Full-screen loads read this when they are answered, while a banner view copies it when
    // created; a later change does not reach existing views.
    std::string errorMessage = "No fill.";

    // --- what was asked and made ---
    std::function<void(const Vantor::Ads::InitializationStatus&)> pendingInit;
    int initCalls = 0;
    std::vector<std::string> loads;  // "<format>:<unit id>", in order
    std::vector<std::shared_ptr<FakeInterstitialAd>> interstitials;
    std::vector<std::shared_ptr<FakeRewardedAd>> rewardeds;
    std::vector<std::shared_ptr<FakeAppOpenAd>> appOpens;
    std::vector<std::shared_ptr<FakeBannerView>> banners;
    std::map<int, std::function<void(Vantor::Ads::AppState)>> appStateListeners;

    // While answerInit is false a second call replaces the callback held from the first.
    void Initialize(std::function<void(const Vantor::Ads::InitializationStatus&)> done) override {
        ++initCalls;
        if (answerInit)
            done({"ready"});
        else
            pendingInit = std::move(done);
    }

    std::shared_ptr<Vantor::Ads::IBannerView> CreateBannerView(const std::string& unitId, Vantor::Ads::AdSize size,
                                                               Vantor::Ads::AdPosition position) override {
        auto view = std::make_shared<FakeBannerView>();
        view->unitId = unitId;
        view->size = size;
        view->position = position;
        // A pointer rather than a copy, so changing bannerLoad also changes the next load of views
        // made earlier.
        view->answer = &bannerLoad;
        view->errorMessage = errorMessage;
        banners.push_back(view);
        return view;
    }

    void LoadInterstitialAd(const std::string& unitId, const Vantor::Ads::AdRequest&,
                            LoadCallback<Vantor::Ads::IInterstitialAd> done) override {
        Load(Format::Interstitial, "interstitial:" + unitId, interstitials, std::move(done), heldInterstitial);
    }
    void LoadRewardedAd(const std::string& unitId, const Vantor::Ads::AdRequest&,
                        LoadCallback<Vantor::Ads::IRewardedAd> done) override {
        Load(Format::Rewarded, "rewarded:" + unitId, rewardeds, std::move(done), heldRewarded);
    }
    void LoadAppOpenAd(const std::string& unitId, const Vantor::Ads::AdRequest&,
                       LoadCallback<Vantor::Ads::IAppOpenAd> done) override {
        Load(Format::AppOpen, "app_open:" + unitId, appOpens, std::move(done), heldAppOpen);
    }

    int AddAppStateListener(std::function<void(Vantor::Ads::AppState)> listener) override {
        // Tokens count up from 1, so 0 is not handed out, and the map calls listeners in the order
        // they were added.
        appStateListeners[++lastToken] = std::move(listener);
        return lastToken;
    }
    void RemoveAppStateListener(int token) override { appStateListeners.erase(token); }
    void SendAppState(Vantor::Ads::AppState state) {
        // Iterates over a copy so a listener may add or remove listeners while it runs; one
        // removed during the round is still called in it.
        auto copy = appStateListeners;
        for (auto& [token, listener] : copy) listener(state);
    }

    // Answers a held load of `format` as `how` (Ad, Error or Neither); false if none is held.
    bool AnswerHeld(Format format, FakeLoad how) {
        switch (format) {
            case Format::Interstitial:
                return Answer(how, interstitials, heldInterstitial);
            case Format::Rewarded:
                return Answer(how, rewardeds, heldRewarded);
            case Format::AppOpen:
                return Answer(how, appOpens, heldAppOpen);
        }
        return false;
    }

private:
    template <class Ad, class Callback>
    bool Answer(FakeLoad how, std::vector<std::shared_ptr<Ad>>& made, std::vector<Callback>& held) {
        if (held.empty()) return false;
        // The oldest held load is answered first. It leaves the queue before its callback runs,
        // because the callback may start another load that is queued in the same vector.
        Callback done = std::move(held.front());
        held.erase(held.begin());
        Deliver(how, made, done);
        return true;
    }
    template <class Ad, class Callback>
    void Deliver(FakeLoad how, std::vector<std::shared_ptr<Ad>>& made, const Callback& done) {
        if (how == FakeLoad::Ad) {
            made.push_back(std::make_shared<Ad>());
            done(made.back(), nullptr);
        } else if (how == FakeLoad::Error) {
            // The error lives on this stack frame, so the pointer is valid only until the callback
            // returns.
            Vantor::Ads::AdError error{3, errorMessage};
            done(nullptr, &error);
        } else {
            // Reports neither an ad nor an error. A Hold passed through AnswerHeld also ends here,
            // as the callback has already left the queue.
            done(nullptr, nullptr);
        }
    }
    template <class Ad, class Callback>
    void Load(Format format, std::string what, std::vector<std::shared_ptr<Ad>>& made, Callback done,
              std::vector<Callback>& held) {
        loads.push_back(std::move(what));
        // If a test has erased the format from the script, operator[] inserts the enum's zero
        // value, Ad.
        FakeLoad how = script[format];
        if (how == FakeLoad::Hold)
            held.push_back(std::move(done));
        else
            Deliver(how, made, done);
    }

    std::vector<LoadCallback<Vantor::Ads::IInterstitialAd>> heldInterstitial;
    std::vector<LoadCallback<Vantor::Ads::IRewardedAd>> heldRewarded;
    std::vector<LoadCallback<Vantor::Ads::IAppOpenAd>> heldAppOpen;
    int lastToken = 0;
};

}  // namespace testing_support
