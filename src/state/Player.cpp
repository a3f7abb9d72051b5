#include "state/Player.h"

#include <algorithm>

#include "content/CardDB.h"
#include "content/MissionDB.h"
#include "core/Utility.h"
#include "rules/CardPack.h"
#include "rules/DaysPlayed.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"

namespace korvane {

namespace {
Player* gCurrent = nullptr;
} // namespace

UserData* Player::Store() { return UserDataManager::UserDataInstance(); }

Player::Player() {
    if (gCurrent == nullptr) {
        gCurrent = this;
        _registered = true;
    }
    // A player made after a save was read keeps that save's calendar; wiping it would lose
    // every day survived.
    if (!daysPlayed()) setDaysPlayed(std::make_shared<DaysPlayed>());
}

Player::~Player() {
    if (_registered && gCurrent == this) gCurrent = nullptr;
}

Player& Player::Current() {
    if (gCurrent) return *gCurrent;
    static Player view{ViewOnly{}};
    return view;
}

std::string Player::playername() const {
    UserData* s = Store();
    return s ? s->thePlayer_playername() : std::string();
}
void Player::setPlayername(const std::string& value) {
    if (UserData* s = Store()) s->setThePlayer_playername(value);
}
bool Player::grantedInitialPack() const {
    UserData* s = Store();
    return s && s->thePlayer_grantedInitialPack();
}
void Player::setGrantedInitialPack(bool value) {
    if (UserData* s = Store()) s->setThePlayer_grantedInitialPack(value);
}
int64_t Player::supplies() const {
    UserData* s = Store();
    return s ? s->thePlayer_supplies() : 0;
}
void Player::setSupplies(int64_t value) {
    if (UserData* s = Store()) s->setThePlayer_supplies(value);
}
int64_t Player::missionsCompleted() const {
    UserData* s = Store();
    return s ? s->thePlayer_missionsCompleted() : 0;
}
void Player::setMissionsCompleted(int64_t value) {
    if (UserData* s = Store()) s->setThePlayer_missionsCompleted(value);
}
int64_t Player::korvanesKilled() const {
    UserData* s = Store();
    return s ? s->thePlayer_korvanesKilled() : 0;
}
void Player::setKorvanesKilled(int64_t value) {
    if (UserData* s = Store()) s->setThePlayer_korvanesKilled(value);
}
std::shared_ptr<DaysPlayed> Player::daysPlayed() const {
    UserData* s = Store();
    return s ? s->thePlayer_daysPlayed() : nullptr;
}
void Player::setDaysPlayed(const std::shared_ptr<DaysPlayed>& value) {
    if (UserData* s = Store()) s->setThePlayer_daysPlayed(value);
}
int Player::daysSurvived() const {
    auto days = daysPlayed();
    return days ? days->daysSinceFirstPlay() : 0;
}

void Player::SpendSupplies(int64_t spendCount) { setSupplies(std::max<int64_t>(0, supplies() - spendCount)); }
void Player::GrantSupplies(int32_t grantCount) { setSupplies(supplies() + grantCount); }
void Player::CreditKorvaneKilled() { setKorvanesKilled(korvanesKilled() + 1); }
void Player::CreditMissionCompleted() { setMissionsCompleted(missionsCompleted() + 1); }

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
