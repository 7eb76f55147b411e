/*
 * Draws names from two word tables and checks a text against the same tables, so both functions
 * must agree on the form. 48 adjectives, 48 animals and 100 numbers make 230400 names, so two
 * players can draw the same one.
 */
#include "PlayerNames.h"

#include <array>
#include <string_view>

#include "Secrets.h"

namespace Quarn::Server {

namespace {

// An adjective may not contain a space, since IsPlayerName cuts at the first one. Taking a word
// out of either table makes it reject names drawn earlier.
constexpr std::array<std::string_view, 48> kAdjectives = {
    "Brave",  "Calm",   "Clever",   "Cosy",   "Daring", "Eager",  "Fancy",  "Fast",   "Gentle", "Glad",
    "Golden", "Grand",  "Happy",    "Jolly",  "Keen",   "Kind",   "Lively", "Lucky",  "Merry",  "Mighty",
    "Nimble", "Noble",  "Plucky",   "Polite", "Proud",  "Quick",  "Quiet",  "Rapid",  "Ready",  "Shiny",
    "Silent", "Smart",  "Snowy",    "Sunny",  "Swift",  "Tidy",   "Witty",  "Wise",   "Zesty",  "Bold",
    "Bright", "Cheery", "Fearless", "Frosty", "Jazzy",  "Mellow", "Rosy",   "Stellar"};
constexpr std::array<std::string_view, 48> kAnimals = {
    "Otter",  "Badger", "Beaver", "Bison",   "Camel", "Crane",   "Dolphin", "Eagle",   "Falcon", "Ferret",
    "Finch",  "Fox",    "Gecko",  "Giraffe", "Heron", "Ibis",    "Koala",   "Lemur",   "Lynx",   "Marten",
    "Moose",  "Newt",   "Ocelot", "Owl",     "Panda", "Parrot",  "Pelican", "Penguin", "Puffin", "Quail",
    "Rabbit", "Raven",  "Robin",  "Salmon",  "Seal",  "Sparrow", "Squid",   "Swan",    "Tapir",  "Tiger",
    "Toucan", "Turtle", "Walrus", "Weasel",  "Whale", "Wolf",    "Wombat",  "Yak"};

template <size_t N>
bool Among(const std::array<std::string_view, N>& words, std::string_view word) {
    for (std::string_view w : words)
        if (w == word) return true;
    return false;
}

}  // namespace

std::string DrawPlayerName() {
    std::string name(kAdjectives[RandomBelow(kAdjectives.size())]);
    name += ' ';
    name += kAnimals[RandomBelow(kAnimals.size())];
    name += ' ';
    // Both digits are written even below ten, so 7 becomes "07".
    const uint32_t digits = RandomBelow(100);
    name += char('0' + digits / 10);
    name += char('0' + digits % 10);
    return name;
}

bool IsPlayerName(const std::string& name) {
    const size_t first = name.find(' ');
    const size_t last = name.rfind(' ');
    // In "Brave Otter 42" the spaces are at 5 and 11 and the size is 14, which is 11 + 3. This
    // test also keeps the two digit reads below in range.
    if (first == std::string::npos || last == first || name.size() != last + 3) return false;
    if (!(std::isdigit((unsigned char)name[last + 1]) && std::isdigit((unsigned char)name[last + 2]))) return false;
    return Among(kAdjectives, std::string_view(name).substr(0, first)) &&
           Among(kAnimals, std::string_view(name).substr(first + 1, last - first - 1));
}

}  // namespace Quarn::Server
