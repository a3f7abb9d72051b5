/*
 * Shows up to three cards side by side, keeping the cards themselves apart from the views that
 * draw them. UpdateCard stores a card and makes its view at once only if the row is showing;
 * otherwise OnEnable makes it later from the stored card. A tap on any view is passed on through
 * the row's own onCardSelected.
 */
#include "screens/hub/GameTabHubWidget_CardRosterRow.h"

#include "platform/Node.h"
#include "rules/InstanceCard.h"
#include "ui/cards/CombatCardController.h"
#include "ui/cards/CombatCardControllerTemplateManager.h"
#include "ui/kit/Theme.h"

namespace korvane {

void GameTabHubWidget_CardRosterRow::UpdateCards(const std::vector<std::shared_ptr<InstanceCard>>& cards) {
    // Every zone is visited, so leftovers are cleared: two cards empty the third slot, while of
    // five cards only the first three are placed.
    for (int slot = 0; slot < int(widgetCardZones.size()); ++slot)
        UpdateCard(slot, slot < int(cards.size()) ? cards[size_t(slot)] : nullptr);
}

void GameTabHubWidget_CardRosterRow::UpdateCard(int slot, const std::shared_ptr<InstanceCard>& card) {
    if (slot < 0 || slot >= int(widgetCardZones.size())) return;
    widgetCards.resize(widgetCardZones.size());
    _listeners.resize(widgetCardZones.size());
    _cards.resize(widgetCardZones.size());
    // The old view and its listener go before the new card is stored, because MakeView refuses a
    // slot that still has a view.
    if (CombatCardController* old = widgetCards[size_t(slot)].get()) {
        widgetCards[size_t(slot)] = nullptr;
        _listeners[size_t(slot)].Remove();
        old->node()->SetActive(false);
        old->node()->Destroy();
    }
    _cards[size_t(slot)] = card;
    if (Node* zone = widgetCardZones[size_t(slot)].get()) zone->SetActive(card != nullptr);
    // The card is already stored, so a row that is off loses nothing by skipping this.
    if (card && node()->activeInHierarchy()) MakeView(slot);
}

void GameTabHubWidget_CardRosterRow::MakeView(int slot) {
    Node* zone = widgetCardZones[size_t(slot)].get();
    const auto& card = _cards[size_t(slot)];
    auto* templates = CombatCardControllerTemplateManager::Instance();
    if (!zone || !card || !templates || widgetCards[size_t(slot)]) return;
    CombatCardController* view = templates->CreateNewAsChild(zone, card);
    if (!view) return;
    Ref<GameTabHubWidget_CardRosterRow> self = this;
    _listeners[size_t(slot)] = view->onCardSelected.Add(this, [self](CombatCardController* v) {
        if (auto* row = self.get()) row->onCardSelected.Invoke(v);
    });
    view->RequestShowFrontImmediate(true);
    widgetCards[size_t(slot)] = view;
}

void GameTabHubWidget_CardRosterRow::OnEnable() {
    // Before the first UpdateCard there are no stored cards, and the loop does nothing.
    for (int slot = 0; slot < int(_cards.size()); ++slot)
        if (_cards[size_t(slot)] && !widgetCards[size_t(slot)]) MakeView(slot);
}

int GameTabHubWidget_CardRosterRow::cardCount() const {
    int n = 0;
    for (const auto& c : _cards)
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
        // Zone 1 spans one third to two thirds of the width; taking the gap off each zone's size
        // keeps neighbours one gap apart.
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
