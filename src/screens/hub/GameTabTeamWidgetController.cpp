/*
 * Turns the living troop cards from CardDB into a stack of header and card-row bands inside a
 * scroll view. Awake binds the widget list to the scroll view, and Start works out the band
 * heights before it subscribes and builds, so both must run before a rebuild gives a usable
 * roster. A request to activate the tab, a closing last modal and a return from the background
 * lead to RebuildHub, while deactivation leads to EmptyHub. A tapped card travels back from its
 * row through SelectedCard to the modal manager.
 */
#include "screens/hub/GameTabTeamWidgetController.h"

#include "audio/SoundManager.h"
#include "content/CardDB.h"
#include "platform/Node.h"
#include "rules/InstanceCard.h"
#include "screens/hub/GameTabHubWidgetContainer.h"
#include "screens/hub/GameTabHubWidget_CardRosterRow.h"
#include "screens/hub/GameTabHubWidget_CardTypeHeader.h"
#include "ui/ModalManager.h"
#include "ui/cards/CombatCardController.h"
#include "ui/cards/CombatCardImageManager.h"
#include "ui/tabs/GameTab.h"
#include "ui/widgets/KineticScrollView.h"

namespace korvane {

void GameTabTeamWidgetController::Awake() {
    widgetContent = _list.Connect(widgetScrollRect.get(), widgetDividerTemplate, widgetContainerTemplate);
}

void GameTabTeamWidgetController::ComputeHeights() {
    // Without a scroll view the viewport height is 0, and the three heights become 0 with it.
    const float H = HubWidgetList::ViewportHeight(widgetScrollRect.get());
    hubDividerHeight = hubDividerHeightFactor * H;
    hubHeaderWidgetHeight = hubHeaderWidgetHeightFactor * H;
    hubCardWidgetHeight = hubCardWidgetHeightFactor * H;
}

void GameTabTeamWidgetController::Start() {
    // RebuildHub passes these heights on for every band, and they are 0 until this has run.
    ComputeHeights();
    // The listeners hold a Ref and test it before use, so a callback that outlives the controller
    // does nothing.
    Ref<GameTabTeamWidgetController> self = this;
    auto ifVisible = [self] {
        if (auto* c = self.get()) c->RebuildHubIfVisible();
    };
    _hooks.Subscribe(this, ifVisible, ifVisible);
    if (GameTab* tab = myGameTab.get()) {
        _activateListener = tab->OnRequestActivate.Add(this, [self] {
            if (auto* c = self.get()) c->RebuildHub();
        });
        _deactivateListener = tab->OnActuallyDeactivate.Add(this, [self] {
            if (auto* c = self.get()) c->EmptyHub();
        });
    }
    // A roster on a tab that is not showing would be emptied again in the same frame.
    RebuildHubIfVisible();
}

void GameTabTeamWidgetController::OnDestroy() {
    _hooks.Unsubscribe();
    _activateListener.Remove();
    _deactivateListener.Remove();
}

void GameTabTeamWidgetController::Update(float) {
    HubListHooks::MatchWidth(widgetContent.get(), widgetScrollRect ? widgetScrollRect->node() : nullptr);
}

void GameTabTeamWidgetController::EmptyHub() { _list.Empty(); }

void GameTabTeamWidgetController::RebuildHubIfVisible() {
    // With no tab assigned this does nothing; the activation listener skips the check and rebuilds
    // directly.
    if (GameTab* tab = myGameTab.get(); tab && tab->activeForUpdatingOfParts()) RebuildHub();
}

GameTabHubWidgetContainer* GameTabTeamWidgetController::AddNewWidget(const GameTabHubWidget::Template& t) {
    return _list.AddNewWidget(t, kOtherWidgetHeight, hubDividerHeight);
}

void GameTabTeamWidgetController::RebuildHub() {
    ++_rebuilds;
    // Emptying brings the content height back to 0. Without it the new bands would be stacked
    // below the old ones.
    EmptyHub();
    // Update does the same each frame, but the rows made below should already find the current
    // width.
    HubListHooks::MatchWidth(widgetContent.get(), widgetScrollRect ? widgetScrollRect->node() : nullptr);
    const std::vector<Guid> alive = CardDB::GetMyCardsByType_Alive(CardType::Troop);
    auto* images = CombatCardImageManager::Instance();
    Ref<GameTabTeamWidgetController> self = this;
    // This order is the order down the screen. A suit with no living troops still gets its header.
    for (Suit suit : {Suit::Melee, Suit::Ranged, Suit::Tank, Suit::Support}) {
        if (auto* c = _list.AddNewWidget(cardTypeTemplate, hubHeaderWidgetHeight, hubDividerHeight))
            if (auto* header = dynamic_cast<GameTabHubWidget_CardTypeHeader*>(c->myWidget()))
                header->UpdateType(images ? images->GetSuitSprite(CardType::Troop, suit) : nullptr,
                                   EnumNameString(suit));
        // Cards keep the order CardDB gave their keys, and a key with no card behind it is passed
        // over.
        std::vector<std::shared_ptr<InstanceCard>> ofSuit;
        for (const Guid& key : alive)
            if (auto card = CardDB::GetInstanceCard(key); card && card->suit() == suit) ofSuit.push_back(card);
        const int perRow = GameTabHubWidget_CardRosterRow::cardsPerRow;
        // With three to a row, seven cards give first = 0, 3 and 6: two full rows and one holding
        // a single card.
        for (size_t first = 0; first < ofSuit.size(); first += perRow) {
            // The container already has its place in the content when this returns, which the
            // NearView test below relies on.
            auto* c = _list.AddNewWidget(cardRowTemplate, hubCardWidgetHeight, hubDividerHeight);
            auto* row = c ? dynamic_cast<GameTabHubWidget_CardRosterRow*>(c->myWidget()) : nullptr;
            if (!row) continue;
            // A row far outside the view waits to make its cards until it scrolls near.
            if (KineticScrollView* sv = widgetScrollRect.get(); sv && !sv->NearView(c->node())) c->node()->SetActive(false);
            // The min stops the last range at the end of the suit: for seven cards it is 6 to 7,
            // not 6 to 9.
            std::vector<std::shared_ptr<InstanceCard>> cards(ofSuit.begin() + long(first),
                                                             ofSuit.begin() + long(std::min(ofSuit.size(), first + perRow)));
            row->UpdateCards(cards);
            row->onCardSelected.Add(this, [self](CombatCardController* v) {
                if (auto* ctl = self.get()) ctl->SelectedCard(v);
            });
        }
    }
}

void GameTabTeamWidgetController::SelectedCard(CombatCardController* selectedCard) {
    SoundManager::PlaySound(SoundManager::eSoundDefine::closeup_troop_select);
    // A null selection leaves the card null, and the close-up is then pushed with a null record.
    auto card = selectedCard ? selectedCard->connectedInstanceCard() : nullptr;
    if (ModalManager* modals = ModalManager::Instance()) modals->PushModalWithRecord(eModals::eTroop_Closeup, card);
}

} // namespace korvane
