#pragma once
#include <string>
#include <vector>

namespace korvane {

// What a script may set up through the game's own rules where the screens that would do it
// are not what the script is about: a mission launched with a chosen team, as the offer,
// team selection and accept screens launch it.
class ScriptStaging {
public:
    // The first offer of catalogue mission `key` gets, slot by slot, the first free troop of
    // each card in `troopCards` (the first is its leader), the camp's free tools are handed
    // out as the team selection hands them out, and it is launched. False, with the reason,
    // when there is no such offer, a troop is missing, or the launch checks refuse it.
    static bool LaunchMission(const std::string& key, const std::vector<std::string>& troopCards, std::string& why);
};

} // namespace korvane
