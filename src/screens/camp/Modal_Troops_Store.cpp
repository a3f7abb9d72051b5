/*
 * Runs the purchase of troops over three modals: the list of offers, a confirmation, and a notice
 * when supplies fall short. Choosing an offer passes its cost and pack id to the confirmation,
 * which alone calls TroopStore::Buy. A successful purchase opens the card reveal; one that can't
 * be paid pushes the notice with the same parameters. The notice relies on that stacking order,
 * since both its answers pop two modals to get back to the offers.
 */
#include "screens/camp/Modal_Troops_Store.h"

#include "content/CardDB.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "rules/CardPack.h"
#include "rules/TroopStore.h"
#include "screens/camp/Widget_Troops_Box.h"
#include "state/Player.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"
#include "ui/FTUEHooks.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"

namespace korvane {

namespace {
// Missing user data means no tutorial overlay.
bool NeedsFirstTroops() {
    UserData* store = UserDataManager::UserDataInstance();
    return store && store->ftue_needs_enterFirstTroops();
}

ModalManager* Modals() { return ModalManager::Instance(); }

// A question and two answers: the shape of the store's two small screens.
template <class Body>
Modal* BuildQuestion(Node* modalLayer, eModals name, const std::string& header, const std::string& yes) {
    // Body must offer a messageText reference and the methods SelectBack and SelectYes. The
    // message is left empty here, and each screen fills it on entry.
    auto parts = Kit::ModalScreen(modalLayer, name, header, {620, 600});
    Label* message = Kit::Text(parts.body, "Message", TextClass::eBody);
    message->node()->SetAnchors({0, 0}, {1, 1});
    message->node()->pivot = {0.5f, 0};
    message->node()->anchoredPosition = {0, 0};
    // The message stretches with the body, and the negative height leaves room below it for the
    // button row and one gap.
    message->node()->size = {0, -(Theme::kButtonHeight + Theme::kGap)};
    Node* row = Kit::ButtonRow(parts.body);
    Button* back = Kit::MakeButton(row, "SelectBack", Strings::Get("common.back"), ButtonStyle::eSecondary,
                                   "button_cancel");
    back->node()->size.x = 260;
    Button* ok = Kit::MakeButton(row, "SelectYes", yes, ButtonStyle::ePrimary, "button_accept");
    ok->node()->size.x = 260;
    auto* body = parts.root->AddComponent<Body>();
    body->messageText = message;
    back->onClick.Add(body, [body] { body->SelectBack(); });
    ok->onClick.Add(body, [body] { body->SelectYes(); });
    return parts.frame;
}
} // namespace

Modal* Modal_Troops_Store::Build(Node* modalLayer) {
    auto parts = Kit::ModalScreen(modalLayer, eModals::eTroops_Store, Strings::Get("troops.store.header"), {680, 1120});
    auto* body = parts.root->AddComponent<Modal_Troops_Store>();
    // The boxes start at 0, 262 and 524 and are 246 high, leaving 16 between them. Start pairs
    // them with the offers by index, so the order in which they are added counts.
    for (int i = 0; i < 3; ++i) {
        Widget_Troops_Box* box = Widget_Troops_Box::Build(parts.body, "Offer" + std::to_string(i + 1));
        box->node()->Place({0.5f, 0}, {0, float(i) * 262.0f}, {620, 246});
        body->saleWidgets.push_back(box);
    }
    Button* back = Kit::MakeButton(parts.body, "SelectBack", Strings::Get("common.back"), ButtonStyle::eSecondary,
                                   "button_cancel");
    back->node()->Place({0.5f, 1}, {0, 0}, {360, Theme::kButtonHeight});
    back->onClick.Add(body, [body] { body->SelectBack(); });
    return parts.frame;
}

void Modal_Troops_Store::Start() {
    // The offers are the store's rule; their titles and descriptions are read from the table.
    const auto& offers = TroopStore::Offers();
    // The shorter list sets the end: offers beyond the three boxes are not shown, and a box
    // without an offer stays unset.
    for (size_t i = 0; i < saleWidgets.size() && i < offers.size(); ++i) {
        Widget_Troops_Box* w = saleWidgets[i].get();
        if (!w) continue;
        w->OnSelectPurchase = [this](Widget_Troops_Box* box) { SelectRecruit(box); };
        // The keys count from 1, so the first offer reads "troops.store.offer1.title" and
        // "troops.store.offer1.description".
        const std::string key = "troops.store.offer" + std::to_string(i + 1);
        w->SetOffer(offers[i].packId, offers[i].cost, Strings::Get(key + ".title"), Strings::Get(key + ".description"));
    }
}

void Modal_Troops_Store::RefreshOnEachEntry() {
    if (NeedsFirstTroops()) FTUEHooks::ShowFTUE(eFTUEOverlays::eTroops3);
}

// Nothing is bought yet. The box's cost and pack id travel on as parameters, so the confirmation
// needs no access to the box.
void Modal_Troops_Store::SelectRecruit(Widget_Troops_Box* selectedOfferBox) {
    if (!selectedOfferBox) return;
    if (auto* modals = Modals())
        modals->PushModal(eModals::eTroops_Store_Confirmation,
                          std::make_shared<TroopsStoreConfirmation_ModalPassParams>(selectedOfferBox->offeredPackCost,
                                                                                   selectedOfferBox->offeredPackID));
    FTUEHooks::HideFTUE();
}

void Modal_Troops_Store::SelectBack() {
    if (auto* modals = Modals()) modals->PopModal();
}

Modal* Modal_Troops_Store_Confirmation::Build(Node* modalLayer) {
    return BuildQuestion<Modal_Troops_Store_Confirmation>(modalLayer, eModals::eTroops_Store_Confirmation,
                                                          Strings::Get("troops.confirm.header"),
                                                          Strings::Get("troops.confirm.yes"));
}

void Modal_Troops_Store_Confirmation::RefreshOnEachEntry() {
    // A new visit may buy again, so the flag from the last purchase has to be cleared here.
    _bought = false;
    auto params = GetPassedInData<TroopsStoreConfirmation_ModalPassParams>();
    if (Label* m = messageText.get())
        m->SetText(params ? Strings::Format("troops.confirm.message",
                                            {std::to_string(params->cost), std::to_string(Player::Current().supplies())})
                          : "");
}

// Rebuilds the offer from the parameters shown in the question, so the cost charged is the one the
// player has read.
void Modal_Troops_Store_Confirmation::SelectYes() {
    auto params = GetPassedInData<TroopsStoreConfirmation_ModalPassParams>();
    auto* modals = Modals();
    // One purchase per visit: a second tap while the reveal opens spends nothing more.
    if (!params || !modals || _bought) return;
    TroopStoreOffer offer;
    offer.packId = params->packId;
    offer.cost = params->cost;
    std::shared_ptr<CardPack> pack;
    // The pack pointer is used only after eBought; the other two results return before it is read.
    switch (TroopStore::Buy(offer, &pack)) {
    // The notice goes on top of this confirmation, which stays on the stack below it. As nothing
    // was spent, _bought stays false.
    case TroopStore::ePurchase::eCantAfford:
        modals->PushModal(eModals::eTroops_Store_CantAfford,
                          std::make_shared<TroopsStoreConfirmation_ModalPassParams>(params->cost, params->packId));
        return;
    case TroopStore::ePurchase::eUnknownPack:
        Utility::DebugWarning("Modal_Troops_Store_Confirmation", "the pack " + params->packId +
                                                                     " is not a known recipe; nothing was bought");
        return;
    case TroopStore::ePurchase::eBought: break;
    }
    // Set only once the purchase has gone through, so a refused attempt does not block another
    // try.
    _bought = true;
    modals->PushModal(eModals::eUnwrapCards, UnwrapCards_ModalPassParams::CreateParams(pack->key(), ExitDestination::ePopAll));
}

void Modal_Troops_Store_Confirmation::SelectBack() {
    if (auto* modals = Modals()) modals->PopModal();
}

Modal* Modal_Troops_Store_CantAfford::Build(Node* modalLayer) {
    return BuildQuestion<Modal_Troops_Store_CantAfford>(modalLayer, eModals::eTroops_Store_CantAfford,
                                                        Strings::Get("troops.cantafford.header"),
                                                        Strings::Get("troops.cantafford.yes"));
}

// Reads the supplies again on entry, so the message has the current balance. With a cost of 300
// and 120 in hand it reports 180 missing; the floor of 0 keeps a balance above the cost from
// giving a negative shortfall.
void Modal_Troops_Store_CantAfford::RefreshOnEachEntry() {
    auto params = GetPassedInData<TroopsStoreConfirmation_ModalPassParams>();
    int64_t have = Player::Current().supplies();
    if (Label* m = messageText.get())
        m->SetText(params ? Strings::Format("troops.cantafford.message",
                                            {std::to_string(params->cost), std::to_string(have),
                                             std::to_string(std::max<int64_t>(0, params->cost - have))})
                          : "");
}

// Drops the notice and the confirmation before opening the supplies screen, so leaving that screen
// leads back to the offers and not to an outdated question.
void Modal_Troops_Store_CantAfford::SelectYes() {
    if (auto* modals = Modals()) {
        modals->PopModals(2);
        modals->PushModal(eModals::eSupplies_Summary);
    }
}

// Pops the confirmation along with the notice, as going back to it would only ask again about an
// offer the player can't pay for.
void Modal_Troops_Store_CantAfford::SelectBack() {
    if (auto* modals = Modals()) modals->PopModals(2);
}

} // namespace korvane
