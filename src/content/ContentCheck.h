#pragma once
#include <map>
#include <string>
#include <vector>

namespace korvane {

// Loads a content directory the way the game does, with validation on, and judges it:
// every warning the catalogues give, plus the references between catalogues that the
// game relies on and the readers cannot see one file at a time.
class ContentCheck {
public:
    struct Result {
        std::vector<std::string> warnings;
        std::vector<std::string> errors;
        // What was loaded, for the summary.
        size_t cards = 0, packRecipes = 0, missions = 0, firstNames = 0;
        bool ok() const { return warnings.empty() && errors.empty(); }
        // One line per finding: "warning: ..." then "error: ...".
        std::vector<std::string> Lines() const;
    };

    // The recipes the game asks for by name.
    static const std::vector<std::string> kPackRecipesNamedByCode;
    static constexpr const char* kFirstMissionKey = "1";
    // The new player's first pack, moved into the camp without being revealed.
    static constexpr const char* kInitialPackKey = "initial_player_1";
    static constexpr const char* kSuppliesCardKey = "mre_crate";
    // What a new player's store holds before anything is granted.
    static constexpr int kStartingSupplies = 10;

    // artDir empty: the "art" folder beside the content directory. The catalogues are
    // left empty afterwards.
    static Result Run(const std::string& contentDir, const std::string& artDir = std::string());

    // The content file each entry came from, as the manifest names it: the last file that
    // defined a card or mission, the first one that gave a pack a line. A finding about an
    // entry starts with its file.
    struct Origins {
        std::map<std::string, std::string> cards, missions, packs;
    };

    // The reference checks alone, on the catalogues as they are loaded now.
    static std::vector<std::string> CheckReferences(const Origins* origins = nullptr);
    // A new player's way in: the first mission is affordable, every mission is offered
    // through the unlocks, and the first pack surely staffs a team with a leader.
    static std::vector<std::string> CheckCampaign(const Origins* origins = nullptr);
    // The name rule for every gender that a troop card uses.
    static std::vector<std::string> CheckNames();
};

} // namespace korvane
