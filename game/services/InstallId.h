// InstallId is this install's identifier: a random version-4 UUID made on the first launch and
// kept in the preference store, used where the services want "the device's identifier" (the
// crash reports' user id, the analytics client id). It is never derived from the machine or
// any hardware identifier, so it says nothing about the player's computer and goes away with
// the game's data.
#pragma once

#include <string>

namespace Quarn::InstallId {

inline constexpr const char* kPrefsKey = "quarn_install_id";

// The stored identifier, made and stored first when there is none (the store's next flush
// keeps it; the app flushes at once).
std::string GetOrCreate();
// A fresh random identifier, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
std::string Make();
bool IsWellFormed(const std::string& text);

}  // namespace Quarn::InstallId
