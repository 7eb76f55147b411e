/*
 * Holds the one registered ad host, unowned, and passes calls on only while it reports itself
 * live.
 */
#include "game/ads/InGameAdReturn.h"

#include "game/ads/AdHost.h"

namespace Vantor::Ads {

namespace {
AdHost* s_Host = nullptr;
}  // namespace

AdHost::~AdHost() {
    // A newer host may already be registered, so only the host's own entry is cleared.
    if (s_Host == this) s_Host = nullptr;
}

void SetAdHost(AdHost* host) { s_Host = host; }

AdHost* CurrentAdHost() { return s_Host && s_Host->AdHostLive() ? s_Host : nullptr; }

void ReturnFromInGameAd() {
    if (AdHost* host = CurrentAdHost()) host->AdHostEndAdScreenTypeHolds();
}

bool GameStartingUp() {
    AdHost* host = CurrentAdHost();
    return host && host->AdHostStartingUp();
}

}  // namespace Vantor::Ads
