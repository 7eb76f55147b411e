// How a word from outside (a flag, a script word, a settings key) is quoted in a message: whole
// when short, else its first bytes and "...", so a hostile or mistaken megabyte never fills a
// log line.
#pragma once

#include <string>
#include <string_view>

namespace engine {

std::string ShortForMessage(std::string_view word);

}  // namespace engine
