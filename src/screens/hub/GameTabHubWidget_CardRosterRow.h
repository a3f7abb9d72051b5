#pragma once
#include <array>
#include <memory>
#include <vector>

#include "screens/hub/GameTabHubWidget.h"
#include "platform/Event.h"

namespace korvane {

class CombatCardController;
class InstanceCard;

// A row of the roster: three slots, each showing one card or left empty.
class GameTabHubWidget_CardRosterRow : public GameTabHubWidget {
public:
    static constexpr int cardsPerRow = 3;

    std::vector<Ref<Node>> widgetCardZones;              // cardsPerRow of them
    std::vector<Ref<CombatCardController>> widgetCards;  // the same length; empty slots null
    Event<CombatCardController*> onCardSelected;

    void UpdateCards(const std::vector<std::shared_ptr<InstanceCard>>& cards);
    // A slot beyond the zones is ignored; a null card empties the slot. A row that is
    // switched off (far down a long roster) makes its card views when it is next shown.
    void UpdateCard(int slot, const std::shared_ptr<InstanceCard>& card);
    // The cards the row holds, shown or waiting to be.
    int cardCount() const;
    const std::vector<std::shared_ptr<InstanceCard>>& cards() const { return _cards; }

    void OnEnable() override;

    static GameTabHubWidget* Build(Node* parent);
    std::string TypeName() const override { return "GameTabHubWidget_CardRosterRow"; }

private:
    void MakeView(int slot);
    std::vector<Subscription> _listeners;
    std::vector<std::shared_ptr<InstanceCard>> _cards;
};

} // namespace korvane
