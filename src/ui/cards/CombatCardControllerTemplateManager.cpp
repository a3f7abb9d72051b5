/*
 * Builds card views by type through a set of replaceable functions, one for each type that has a
 * view. Awake fills the empty ones with the standard layout, so it must have run before views are
 * requested, unless the templates were assigned. The overload that takes a card picks the template
 * by the card's type and then connects the card to the new view.
 */
#include "ui/cards/CombatCardControllerTemplateManager.h"

#include "core/Utility_Assert.h"
#include "rules/InstanceCard.h"
#include "ui/cards/CombatCardController.h"
#include "ui/cards/CombatCardTemplates.h"

namespace korvane {

void CombatCardControllerTemplateManager::Awake() {
    _registered = RegisterSingle(this, "CombatCardControllerTemplateManager");
    if (!_registered) return;
    // Returns a builder that remembers its type by value, so it stays valid after Awake has ended.
    // Templates assigned earlier are kept by the tests below.
    auto standard = [](CardType t) { return [t](Node* parent) { return CombatCardTemplates::Build(parent, t); }; };
    if (!troopTemplate) troopTemplate = standard(CardType::Troop);
    if (!ashgridTemplate) ashgridTemplate = standard(CardType::Ashgrid);
    if (!toolTemplate) toolTemplate = standard(CardType::Tool);
    if (!supplyTemplate) supplyTemplate = standard(CardType::Supplies);
    if (!schematicTemplate) schematicTemplate = standard(CardType::Schematic);
    if (!storyTemplate) storyTemplate = standard(CardType::Story);
}

void CombatCardControllerTemplateManager::OnDestroy() {
    if (_registered) UnregisterSingle(this, "CombatCardControllerTemplateManager");
}

CombatCardController* CombatCardControllerTemplateManager::CreateNewAsChild(Node* parent, CardType type) {
    if (!parent) return nullptr;
    const Template* t = nullptr;
    switch (type) {
    case CardType::Troop: t = &troopTemplate; break;
    case CardType::Ashgrid: t = &ashgridTemplate; break;
    case CardType::Tool: t = &toolTemplate; break;
    case CardType::Supplies: t = &supplyTemplate; break;
    case CardType::Schematic: t = &schematicTemplate; break;
    case CardType::Story: t = &storyTemplate; break;
    default: break;
    }
    // Catches both a type without a template, where the pointer stays null, and a template that is
    // still empty; calling an empty std::function would throw.
    if (!t || !*t) {
        Utility_Assert::Fail("Unhandled card type in CreateNewAsChild");
        return nullptr;
    }
    return (*t)(parent);
}

CombatCardController* CombatCardControllerTemplateManager::CreateNewAsChild(Node* parent,
                                                                            const std::shared_ptr<InstanceCard>& card) {
    if (!card) return nullptr;
    CombatCardController* view = CreateNewAsChild(parent, card->cardtype());
    // A template may give back null, in which case there is nothing to connect and the caller
    // receives the null.
    if (view) view->ConnectInstanceCard(card);
    return view;
}

} // namespace korvane
