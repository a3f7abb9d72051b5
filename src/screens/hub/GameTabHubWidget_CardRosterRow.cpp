#include "screens/hub/GameTabHubWidget_CardRosterRow.h"

#include "platform/Node.h"
#include "rules/InstanceCard.h"
#include "ui/cards/CombatCardController.h"
#include "ui/cards/CombatCardControllerTemplateManager.h"
#include "ui/kit/Theme.h"

namespace korvane {

void GameTabHubWidget_CardRosterRow::UpdateCards(const std::vector<std::shared_ptr<InstanceCard>>& cards) {
    for (int slot = 0; slot < int(widgetCardZones.size()); ++slot)
        UpdateCard(slot, slot < int(cards.size()) ? cards[size_t(slot)] : nullptr);
}

void GameTabHubWidget_CardRosterRow::UpdateCard(int slot, const std::shared_ptr<InstanceCard>& card) {
    if (slot < 0 || slot >= int(widgetCardZones.size())) return;
    widgetCards.resize(widgetCardZones.size());
    _listeners.resize(widgetCardZones.size(), 0);
    if (CombatCardController* old = widgetCards[size_t(slot)].get()) {
        widgetCards[size_t(slot)] = nullptr;
        old->onCardSelected.Remove(_listeners[size_t(slot)]);
        old->node()->SetActive(false);
        old->node()->Destroy();
    }
    Node* zone = widgetCardZones[size_t(slot)].get();
    if (!zone) return;
    CombatCardController* view = nullptr;
    if (card)
        if (auto* templates = CombatCardControllerTemplateManager::Instance())
            view = templates->CreateNewAsChild(zone, card);
    if (view) {
        Ref<GameTabHubWidget_CardRosterRow> self = this;
        _listeners[size_t(slot)] = view->onCardSelected.Add(
            [self](CombatCardController* v) {
                if (auto* row = self.get()) row->onCardSelected.Invoke(v);
            },
            this);
        view->RequestShowFrontImmediate(true);
        widgetCards[size_t(slot)] = view;
    }
    zone->SetActive(view != nullptr);
}

int GameTabHubWidget_CardRosterRow::cardCount() const {
    int n = 0;
    for (const auto& c : widgetCards)
        if (c) ++n;
    return n;
}

GameTabHubWidget* GameTabHubWidget_CardRosterRow::Build(Node* parent) {
    Node* root = parent->CreateChild("CardRosterRow");
    root->Stretch();
    auto* w = root->AddComponent<GameTabHubWidget_CardRosterRow>();
    const float gap = Theme::kGap;
    for (int i = 0; i < cardsPerRow; ++i) {
        Node* zone = root->CreateChild("Zone" + std::to_string(i));
        float x0 = float(i) / cardsPerRow, x1 = float(i + 1) / cardsPerRow;
        zone->SetAnchors({x0, 0}, {x1, 1});
        zone->size = {-gap, -gap};
        w->widgetCardZones.push_back(zone);
        zone->SetActive(false);
    }
    w->widgetCards.resize(cardsPerRow);
    return w;
}

} // namespace korvane
