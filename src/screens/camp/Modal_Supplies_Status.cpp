/*
 * Lays out the supplies screen, fills its zones with a fresh offer box per product at each entry,
 * and answers what the boxes report. A tap on a paid offer raises the input blocker; a success
 * then claims the granted pack and pushes the card reveal, while a failure lowers the blocker and
 * shows a message. During the tutorial the boxes turn into a free offer instead, whose pack goes
 * straight to the same reveal. Entry resets the blocker, the boxes and the free-package flag, so
 * no state of one visit carries into the next.
 */
#include "screens/camp/Modal_Supplies_Status.h"

#include "content/CardDB.h"
#include "core/DeploymentSettings.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "rules/CardPack.h"
#include "rules/TroopStore.h"
#include "screens/camp/Modal_GenericMessage.h"
#include "screens/camp/Widget_Supplies_Box.h"
#include "shell/purchasing/InAppPurchaseManager.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"
#include "ui/FTUEHooks.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"

namespace korvane {

namespace {
// Missing user data counts as the tutorial step being done, so the screen then acts as the
// ordinary store and Back stays open.
bool NeedsFirstSupplies() {
    UserData* store = UserDataManager::UserDataInstance();
    return store && store->ftue_needs_enterFirstSupplies();
}
} // namespace

Modal* Modal_Supplies_Status::Build(Node* modalLayer) {
    auto parts = Kit::ModalScreen(modalLayer, eModals::eSupplies_Summary, Strings::Get("supplies.header"), {680, 1120});
    auto* body = parts.root->AddComponent<Modal_Supplies_Status>();
    Label* intro = Kit::Text(parts.body, "Intro", TextClass::eCaption, Strings::Get("supplies.intro"));
    intro->node()->Place({0.5f, 0}, {0, 0}, {600, 60});
    // The zones start at 76, 316 and 556, and each is 224 high, which leaves a gap of 16 between
    // neighbours. Their order matters, since zone i later receives product key i.
    for (int i = 0; i < 3; ++i) {
        Node* zone = parts.body->CreateChild("Zone" + std::to_string(i + 1));
        zone->Place({0.5f, 0}, {0, 76 + float(i) * 240.0f}, {620, 224});
        body->widgetZones.push_back(zone);
    }
    Button* back = Kit::MakeButton(parts.body, "SelectBack", Strings::Get("common.back"), ButtonStyle::eSecondary,
                                   "button_cancel");
    back->node()->Place({0.5f, 1}, {0, 0}, {360, Theme::kButtonHeight});
    back->onClick.Add(body, [body] { body->SelectBack(); });
    // While a purchase runs, nothing of the screen takes a touch.
    Node* blocker = parts.panel->CreateChild("InputBlocker");
    // The blocker hangs on the panel, not on the body, so that it can cover the whole panel. Build
    // does not switch it off; RefreshOnEachEntry does that.
    blocker->Stretch();
    auto* blockerImage = blocker->AddComponent<Image>(Color{0, 0, 0, 90});
    body->inputBlocker = blockerImage;
    return parts.frame;
}

// The product keys are the application id plus a fixed suffix, so they differ between builds with
// different ids. The widget list is sized here and again at each entry, so it still fits if the
// zones are added after this has run.
void Modal_Supplies_Status::Awake() {
    const std::string app = DeploymentSettings::ApplicationId();
    productKeys = {app + ".supplies_base_1", app + ".supplies_base_2", app + ".supplies_base_3"};
    widgets.resize(widgetZones.size());
}

// Empties the slots but keeps their number, so an index still means the same zone. Slots already
// null are passed over, which lets entry and deactivation both call this in any order.
void Modal_Supplies_Status::DestroyWidgets() {
    for (auto& w : widgets) {
        if (Widget_Supplies_Box* box = w.get()) box->node()->Destroy();
        w = nullptr;
    }
}

void Modal_Supplies_Status::RefreshOnEachEntry() {
    if (Image* b = inputBlocker.get()) b->node()->SetActive(false);
    // The old boxes must go before new ones are built, or a second entry would stack two boxes in
    // each zone.
    DestroyWidgets();
    _freeTaken = false;
    widgets.resize(widgetZones.size());
    // Bounded by both lists, so a zone without a product key, or a key without a zone, gets no
    // box. A zone that is gone leaves its slot null, which the other loops over the widgets allow
    // for.
    for (size_t i = 0; i < widgetZones.size() && i < productKeys.size(); ++i) {
        Node* zone = widgetZones[i].get();
        if (!zone) continue;
        Widget_Supplies_Box* w = Widget_Supplies_Box::Build(zone, "Widget_Supplies_Box");
        w->node()->Stretch();
        w->SetOffer(productKeys[i]);
        // The callbacks hold a plain pointer to this screen, so a box must not call back once the
        // screen is gone; deactivation destroys the boxes.
        w->OnSelectFTUEPurchase = [this] { SelectFTUESupplyPackage(); };
        w->OnSelectPurchase = [this](Widget_Supplies_Box* box) { SelectSupplyPackage(box); };
        w->OnPurchaseSucceded = [this](const std::string& p) { PackagePurchaseSuccess(p); };
        w->OnPurchaseFailed = [this](const std::string& p, const std::string& r) { PackagePurchaseFailure(p, r); };
        widgets[i] = w;
    }
    if (NeedsFirstSupplies()) FTUEHooks::ShowFTUE(eFTUEOverlays::eSupplies1);
}

void Modal_Supplies_Status::ActuallyDeactivate() { DestroyWidgets(); }

// Only the third supplies phase changes the boxes. Every box still present then shows the free
// offer, which is why SelectFTUESupplyPackage has to guard against a second choice.
void Modal_Supplies_Status::AdjustForFTUEPhase(eFTUEOverlays phase) {
    if (phase != eFTUEOverlays::eSupplies3) return;
    for (auto& w : widgets)
        if (Widget_Supplies_Box* box = w.get()) box->ShowFreePackage(Strings::Get("supplies.free.offer"));
}

void Modal_Supplies_Status::SelectFTUESupplyPackage() {
    // The introductory package is given once.
    if (_freeTaken || !NeedsFirstSupplies()) return;
    // Set before the pack is taken, so a repeated tap in the same visit stops at the check above
    // whatever the user data says by then.
    _freeTaken = true;
    auto pack = TroopStore::TakeTutorialSupplyPackage();
    if (pack)
        if (auto* modals = ModalManager::Instance())
            modals->PushModal(eModals::eUnwrapCards,
                              UnwrapCards_ModalPassParams::CreateParams(pack->key(), ExitDestination::ePopAll));
    // The overlay is hidden whether or not a pack came back.
    FTUEHooks::HideFTUE();
}

// Only blocks input; the outcome arrives later through the box's success or failure callback.
// Moving the blocker to the last place among its siblings keeps it over panel content added after
// it.
void Modal_Supplies_Status::SelectSupplyPackage(Widget_Supplies_Box*) {
    if (Image* b = inputBlocker.get()) {
        b->node()->SetActive(true);
        b->node()->SetAsLastSibling();
    }
}

void Modal_Supplies_Status::PackagePurchaseSuccess(const std::string& purchasedProduct) {
    // The store's manager has granted the purchase, once; the screen opens what it granted.
    auto* purchases = InAppPurchaseManager::Instance();
    // Without a manager the pack is a default Guid and goes through the same check as a claim that
    // yielded nothing. The second test makes sure the pack is really among the pending ones before
    // a reveal is opened for it.
    Guid pack = purchases ? purchases->ClaimGrantedPack(purchasedProduct) : Guid{};
    if (pack.IsInvalid() || !CardDB::GetPendingRewardPack(pack)) {
        if (Image* b = inputBlocker.get()) b->node()->SetActive(false);
        return;
    }
    auto* modals = ModalManager::Instance();
    if (!modals) return;
    modals->PushModal(eModals::eUnwrapCards, UnwrapCards_ModalPassParams::CreateParams(pack, ExitDestination::ePopTwo));
    // Without the reveal in front the screen must not stay blocked: the pack waits among
    // the pending packs all the same.
    if (Modal* top = modals->topModal(); !top || top->myModalName() != eModals::eUnwrapCards) {
        Utility::DebugWarning("Modal_Supplies_Status", "the pack reveal did not open; the purchase's pack stays pending");
        if (Image* b = inputBlocker.get()) b->node()->SetActive(false);
    }
}

// The product and the reason are not used: every failure gives the same message. The blocker is
// lowered first, so the screen can be used again once the message is closed.
void Modal_Supplies_Status::PackagePurchaseFailure(const std::string&, const std::string&) {
    if (Image* b = inputBlocker.get()) b->node()->SetActive(false);
    Modal_GenericMessage::OkMessage(Strings::Get("supplies.error.title"), Strings::Get("supplies.error.message"),
                                    ExitDestination::ePopOne, eModals::eNONE);
}

// While the tutorial still needs its first supplies, Back shows the fourth overlay and leaves the
// screen in place.
void Modal_Supplies_Status::SelectBack() {
    if (NeedsFirstSupplies()) {
        FTUEHooks::ShowFTUE(eFTUEOverlays::eSupplies4);
        return;
    }
    if (auto* modals = ModalManager::Instance()) modals->PopModal();
}

} // namespace korvane
