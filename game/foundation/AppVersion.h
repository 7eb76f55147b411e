// AppVersion is the version of this build of the game, as the services that care (the remote
// configuration's conditions on the app version) are told it.
#pragma once

namespace Quarn {

inline constexpr const char* kAppVersion = "1.0.0";

}  // namespace Quarn
