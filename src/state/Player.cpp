/*
 * Passes the player's counters straight through to the shared user data store, which is looked up
 * afresh on each call. While there is no store, reads give an empty string, zero, false or null
 * and writes do nothing. The spend, grant and credit methods are a read followed by a write
 * through the same accessors. A file-local pointer to the registered player serves Current().
 */
#include "state/Player.h"

#include <algorithm>

#include "state/UserData.h"
#include "state/UserDataManager.h"

namespace korvane {

namespace {
Player* gCurrent = nullptr;
} // namespace

UserData* Player::Store() { return UserDataManager::UserDataInstance(); }

Player::Player() {
    // A player made while another holds the slot works on the same store but leaves _registered
    // false, so destroying it does not unseat the first.
    if (gCurrent == nullptr) {
        gCurrent = this;
        _registered = true;
    }
    EnsureDaysPlayed();
}

Player::~Player() {
    if (_registered && gCurrent == this) gCurrent = nullptr;
}

Player& Player::Current() {
    if (gCurrent) return *gCurrent;
    // The ViewOnly constructor skips both registration and EnsureDaysPlayed, so an early call
    // neither takes the slot nor writes to the store.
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

// With 30 supplies, spending 50 stores max(0, -20) = 0.
void Player::SpendSupplies(int64_t spendCount) { setSupplies(std::max<int64_t>(0, supplies() - spendCount)); }
void Player::GrantSupplies(int32_t grantCount) { setSupplies(supplies() + grantCount); }
void Player::CreditKorvaneKilled() { setKorvanesKilled(korvanesKilled() + 1); }
void Player::CreditMissionCompleted() { setMissionsCompleted(missionsCompleted() + 1); }

} // namespace korvane
