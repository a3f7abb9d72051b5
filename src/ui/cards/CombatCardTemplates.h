#pragma once
#include "core/CardEnums.h"

namespace korvane {

class CombatCardController;
class Node;

// The game's card layouts, one per card type: a card view made under `parent`, filling it
// and keeping the card's proportions. The card template manager makes views from these
// unless the scene gives it others.
class CombatCardTemplates {
public:
    // Null for a type without a layout.
    static CombatCardController* Build(Node* parent, CardType cardType);
};

} // namespace korvane
