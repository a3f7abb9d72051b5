/*
 * Writes the number of living troop cards into its label each frame, if it has one.
 */
#include "screens/hub/GameTabTroopWidget.h"

#include <string>

#include "content/CardDB.h"
#include "platform/Label.h"

namespace korvane {

void GameTabTroopWidget::Update(float) {
    if (Label* l = troopCountText.get()) l->SetText(std::to_string(CardDB::MyCardsByType_alive_Count(CardType::Troop)));
}

} // namespace korvane
