// IHeaderBiddingService is the Amazon-style header-bidding service: before the mediation
// network loads a banner, interstitial or video, it is asked for a bid on a slot; the bid's
// data then goes to the mediation network with the load. Set up once with the game's
// header-bidding app key, geolocation, the rich-media (MRAID) policy and versions and the name
// of the mediation network it bids into.
//
// The app owns the service and keeps it alive longer than the ad manager. Bid and fail
// callbacks run on the main thread, now or later, one of the two once per request.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Vantor::Ads {

// A bid: its document of network data for the mediation network's load.
struct BidResponse {
    std::string networkData;
};

struct BidError {
    int code = 0;
    std::string message;
};

enum class MraidPolicy { Default, Custom };

class IHeaderBiddingService {
public:
    using OnBid = std::function<void(const BidResponse&)>;
    using OnFail = std::function<void(const BidError&)>;
    virtual ~IHeaderBiddingService() = default;

    virtual void Initialize(const std::string& appKey) = 0;
    virtual void SetUseGeoLocation(bool use) = 0;
    virtual void SetMraidPolicy(MraidPolicy policy) = 0;
    virtual void SetMraidSupportedVersions(const std::vector<std::string>& versions) = 0;
    virtual void SetMediationName(const std::string& name) = 0;
    // The key under which the mediation network takes this service's bid data.
    virtual std::string MediationNetworkKey() const = 0;

    virtual void RequestBanner(int width, int height, const std::string& slotId, OnBid onBid, OnFail onFail) = 0;
    virtual void RequestInterstitial(const std::string& slotId, OnBid onBid, OnFail onFail) = 0;
    virtual void RequestVideo(int width, int height, const std::string& slotId, OnBid onBid, OnFail onFail) = 0;
};

}  // namespace Vantor::Ads
