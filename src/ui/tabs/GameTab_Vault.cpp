/*
 * Fills three counters from the current player whenever the tab is activated, after the base class
 * has done its part; a label that is not set is skipped.
 */
#include "ui/tabs/GameTab_Vault.h"

#include <string>

#include "platform/Label.h"
#include "state/Player.h"

namespace korvane {

void GameTab_Vault::RequestActivate() {
    GameTab::RequestActivate();
    Player& p = Player::Current();
    if (Label* l = daysSurvivedText.get()) l->SetText(std::to_string(p.daysSurvived()));
    if (Label* l = missionsCompletedText.get()) l->SetText(std::to_string(p.missionsCompleted()));
    if (Label* l = korvanesKilledText.get()) l->SetText(std::to_string(p.korvanesKilled()));
}

} // namespace korvane
