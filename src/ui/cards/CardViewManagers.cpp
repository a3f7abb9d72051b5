/*
 * Makes sure the three managers behind card views exist, creating just those that are missing.
 * Each is looked up through its own Instance, so a repeated call finds them and adds nothing.
 */
#include "ui/cards/CardViewManagers.h"

#include "platform/Node.h"
#include "ui/cards/CombatCardControllerAnimInfoManager.h"
#include "ui/cards/CombatCardControllerTemplateManager.h"
#include "ui/cards/CombatCardImageManager.h"

namespace korvane {

bool CardViewManagers::AllPresent() {
    return CombatCardControllerTemplateManager::Instance() && CombatCardImageManager::Instance() &&
           CombatCardControllerAnimInfoManager::Instance();
}

bool CardViewManagers::EnsureCreated(Node* holder) {
    // False covers both a null holder and nothing to do; a caller that must tell them apart can
    // ask AllPresent.
    if (!holder || AllPresent()) return false;
    if (!CombatCardControllerTemplateManager::Instance())
        holder->CreateChild("CombatCardControllerTemplateManager")->AddComponent<CombatCardControllerTemplateManager>();
    if (!CombatCardImageManager::Instance())
        holder->CreateChild("CombatCardImageManager")->AddComponent<CombatCardImageManager>();
    if (!CombatCardControllerAnimInfoManager::Instance())
        holder->CreateChild("CombatCardControllerAnimInfoManager")->AddComponent<CombatCardControllerAnimInfoManager>();
    return true;
}

} // namespace korvane
