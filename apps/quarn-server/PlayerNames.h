// PlayerNames draws a player's display name from fixed word lists: an adjective, an animal and
// two digits ("Brave Otter 42"). Nobody types a name, so a board never shows free text.
#pragma once

#include <string>

namespace Quarn::Server {

std::string DrawPlayerName();
// Whether a text is a name DrawPlayerName could have drawn.
bool IsPlayerName(const std::string& name);

}  // namespace Quarn::Server
