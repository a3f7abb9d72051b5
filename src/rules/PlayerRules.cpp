// The rules side of the player record: the calendar it starts with and the first grant of
// cards and mission, which need the packs and the calendar of the rules.
#include "content/CardDB.h"
#include "content/MissionDB.h"
#include "core/Utility.h"
#include "rules/CardPack.h"
#include "rules/DaysPlayed.h"
#include "state/Player.h"

namespace korvane {

void Player::EnsureDaysPlayed() {
    // A player made after a save was read keeps that save's calendar; wiping it would lose
    // every day survived.
    if (!daysPlayed()) setDaysPlayed(std::make_shared<DaysPlayed>());
}

int Player::daysSurvived() const {
    auto days = daysPlayed();
    return days ? days->daysSinceFirstPlay() : 0;
}

bool Player::GrantInitialPackAndMission() {
    if (grantedInitialPack()) return true;
    // Both halves or neither: a grant without its mission (or cards) could never be
    // completed later, and granting the cards again would double them.
    const CardPackConfiguration* recipe = CardDB::GetCardPackConfiguration(kInitialPackKey);
    if (recipe == nullptr || !MissionDB::BaseMissionExists(kInitialMissionKey)) {
        Utility::DebugWarning(std::string("GrantInitialPackAndMission : the content lacks ") +
                              (recipe == nullptr ? std::string("the pack recipe ") + kInitialPackKey
                                                 : std::string("the mission ") + kInitialMissionKey) +
                              "; nothing granted yet");
        return false;
    }
    auto pack = CardPack::AssembleCardPack(recipe);
    for (const Guid& id : pack->cardsRemainingInPack) CardDB::MoveFromUnrevealedToMyCards_alive(id);
    MissionDB::FakeCreateAPossibleOfferedMission(kInitialMissionKey);
    setGrantedInitialPack(true);
    return true;
}

} // namespace korvane
