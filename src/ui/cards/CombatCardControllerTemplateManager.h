#pragma once
#include <functional>
#include <memory>

#include "core/CardEnums.h"
#include "platform/Manager.h"

namespace korvane {

class CombatCardController;
class InstanceCard;

// Makes card views: one template per card type. A template is the function that builds a
// view of its type under a parent; each one left empty takes the game's own layout.
class CombatCardControllerTemplateManager : public Manager {
public:
    using Template = std::function<CombatCardController*(Node* parent)>;
    static CombatCardControllerTemplateManager* Instance() {
        return ManagerInstance<CombatCardControllerTemplateManager>::Instance();
    }

    Template troopTemplate, ashgridTemplate, toolTemplate, supplyTemplate, schematicTemplate, storyTemplate;

    // A new view of that type under `parent` (filling it), or null (with a failed assertion)
    // for a type that has no card view.
    CombatCardController* CreateNewAsChild(Node* parent, CardType cardType);
    // A new view of the card's type, connected to the card.
    CombatCardController* CreateNewAsChild(Node* parent, const std::shared_ptr<InstanceCard>& instanceCard);

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "CombatCardControllerTemplateManager"; }

private:
    bool _registered = false;
};

} // namespace korvane
