// IUserConsentService is the Google-style network's user-consent service: it refreshes the
// player's consent information, shows the consent form when one is required, and answers
// whether ads may be requested under the answer given.
//
// Owned by the app beside the mobile ads service; the ad manager holds a pointer. Callbacks
// run on the main thread, now or later, once each.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Vantor::Ads {

struct ConsentRequestParameters {
    // Whether the player is to be treated as under the age of consent.
    bool tagForUnderAgeOfConsent = false;
};

struct FormError {
    int errorCode = 0;
    std::string message;
};

class IUserConsentService {
public:
    using Done = std::function<void(std::optional<FormError> error)>;
    virtual ~IUserConsentService() = default;

    // Refreshes the consent information; `done` gets an error, or none on success.
    virtual void Update(const ConsentRequestParameters& parameters, Done done) = 0;
    // Loads the consent form and shows it if the player must still answer; `done` runs when it
    // is dismissed (or at once when no form is required), with an error or none.
    virtual void LoadAndShowConsentFormIfRequired(Done done) = 0;
    // Whether the consent given allows ads to be requested.
    virtual bool CanRequestAds() const = 0;
};

}  // namespace Vantor::Ads
