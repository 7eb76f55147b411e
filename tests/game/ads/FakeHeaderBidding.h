// A header-bidding service for tests: records the set-up and every bid request; a request is
// answered at once with a bid (`bidData`) or a failure as `answer` says, or held for the test
// to answer through `requests`.
#pragma once

#include <string>
#include <vector>

#include "game/ads/services/HeaderBiddingService.h"

namespace testing_support {

struct FakeHeaderBidding : Vantor::Ads::IHeaderBiddingService {
    enum class Answer { Bid, Fail, Hold };
    struct Request {
        std::string kind;  // "banner", "interstitial", "video"
        int width = 0, height = 0;
        std::string slotId;
        OnBid onBid;
        OnFail onFail;
    };

    // --- how requests are answered ---
    Answer answer = Answer::Bid;
    std::string bidData = R"({"bid":"fake"})";
    Vantor::Ads::BidError failure{204, "no bid"};

    // --- what was asked ---
    std::string appKey;
    bool geoLocation = false;
    Vantor::Ads::MraidPolicy mraidPolicy = Vantor::Ads::MraidPolicy::Default;
    std::vector<std::string> mraidVersions;
    std::string mediationName;
    std::vector<Request> requests;

    void Initialize(const std::string& key) override { appKey = key; }
    void SetUseGeoLocation(bool use) override { geoLocation = use; }
    void SetMraidPolicy(Vantor::Ads::MraidPolicy policy) override { mraidPolicy = policy; }
    void SetMraidSupportedVersions(const std::vector<std::string>& versions) override { mraidVersions = versions; }
    void SetMediationName(const std::string& name) override { mediationName = name; }
    std::string MediationNetworkKey() const override { return "fake_bidder"; }

    void RequestBanner(int width, int height, const std::string& slotId, OnBid onBid, OnFail onFail) override {
        Ask({"banner", width, height, slotId, std::move(onBid), std::move(onFail)});
    }
    void RequestInterstitial(const std::string& slotId, OnBid onBid, OnFail onFail) override {
        Ask({"interstitial", 0, 0, slotId, std::move(onBid), std::move(onFail)});
    }
    void RequestVideo(int width, int height, const std::string& slotId, OnBid onBid, OnFail onFail) override {
        Ask({"video", width, height, slotId, std::move(onBid), std::move(onFail)});
    }

private:
    void Ask(Request request) {
        requests.push_back(request);
        if (answer == Answer::Bid)
            request.onBid({bidData});
        else if (answer == Answer::Fail)
            request.onFail(failure);
    }
};

}  // namespace testing_support
