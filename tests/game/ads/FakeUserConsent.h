// A user-consent service for tests: the update and the form answer at once with the scripted
// error (or none), or are held back for the test to answer; CanRequestAds answers `canRequestAds`.
#pragma once

#include <optional>

#include "game/ads/services/UserConsentService.h"

namespace testing_support {

struct FakeUserConsent : Vantor::Ads::IUserConsentService {
    // --- how requests are answered ---
    std::optional<Vantor::Ads::FormError> updateError;
    std::optional<Vantor::Ads::FormError> formError;
    bool answerUpdate = true;
    bool answerForm = true;
    bool canRequestAds = true;

    // --- what was asked ---
    int updates = 0;
    int forms = 0;
    std::optional<bool> underAgeTag;  // the tag of the last update
    Done pendingUpdate;
    Done pendingForm;

    void Update(const Vantor::Ads::ConsentRequestParameters& parameters, Done done) override {
        ++updates;
        underAgeTag = parameters.tagForUnderAgeOfConsent;
        if (answerUpdate)
            done(updateError);
        else
            pendingUpdate = std::move(done);
    }
    void LoadAndShowConsentFormIfRequired(Done done) override {
        ++forms;
        if (answerForm)
            done(formError);
        else
            pendingForm = std::move(done);
    }
    bool CanRequestAds() const override { return canRequestAds; }
};

}  // namespace testing_support
