/*
 * Takes purchases from the store's report to a granted pack. The listener only queues a success in
 * _toGrant, while a failure goes straight to the buttons. Update drives the store, waits for the
 * save, adds the ledger's leftovers once, then grants and presents. A granted pack stays in
 * _unclaimed until ClaimGrantedPack or PresentUnclaimed takes it out. The ledger, the grant and
 * the store are updated in a fixed order, so that a stop between two steps leaves a record to
 * resume from.
 */
#include "shell/purchasing/InAppPurchaseManager.h"

#include "content/CardDB.h"
#include "state/PurchaseLedger.h"
#include "state/UserDataManager.h"
#include "shell/purchasing/IAPButton.h"
#include "shell/purchasing/SandboxPurchaseService.h"
#include "ui/ModalManager.h"

namespace korvane {

Utility::ConditionalDebug InAppPurchaseManager::DEBUG_PURCHASING{false, "Purchasing"};

namespace {
// A granted pack that no screen claims within this many frames is shown by the manager.
constexpr int kUnclaimedFrames = 3;
}

InAppPurchaseManager::InAppPurchaseManager() = default;
InAppPurchaseManager::~InAppPurchaseManager() = default;

PurchaseService* InAppPurchaseManager::Service() {
    auto* m = Instance();
    return m ? m->_service.get() : nullptr;
}

void InAppPurchaseManager::UseService(std::unique_ptr<PurchaseService> service) {
    _service = std::move(service);
    // The listener captures this, which is why OnDestroy clears it.
    if (_service) _service->SetListener([this](const PurchaseResult& r) { OnResult(r); });
}

void InAppPurchaseManager::Awake() {
    _registered = RegisterSingle(this, "InAppPurchaseManager");
    if (!_registered) return;
    // A store given through UseService before Awake is kept.
    if (!_service) UseService(std::make_unique<SandboxPurchaseService>());
    _ledger = std::make_unique<PurchaseLedger>();
}

void InAppPurchaseManager::OnDestroy() {
    if (_service) _service->SetListener(nullptr);
    UnregisterSingle(this, "InAppPurchaseManager");
}

void InAppPurchaseManager::OnResult(const PurchaseResult& result) {
    if (result.success) ListenerOnPurchaseSucceded(result);
    else ListenerOnPurchaseFailed(result);
}

void InAppPurchaseManager::ListenerOnPurchaseSucceded(const PurchaseResult& result) {
    Utility::ConditionalDebugLog(DEBUG_PURCHASING, "purchase paid : " + result.productId + " " + result.transaction);
    productsToGrant.push_back(result.productId);
    _toGrant.push_back(result);
}

void InAppPurchaseManager::ListenerOnPurchaseFailed(const PurchaseResult& result) {
    Utility::ConditionalDebugLog(DEBUG_PURCHASING, "purchase failed : " + result.productId + " : " + result.failureReason);
    IAPButton::BroadcastResult(result);
}

void InAppPurchaseManager::Update(float deltaSeconds) {
    if (!_registered) return;
    // Runs before the save has loaded too, so purchases can already be paid and queued by then.
    if (_service) _service->Update(deltaSeconds);
    // Grants wait for the save: they are written into it.
    if (!UserDataManager::FinishedInitialLoad() || !UserDataManager::UserDataInstance()) return;
    if (!_ledgerLoaded) {
        _ledgerLoaded = true;
        _ledger->Load();
        for (const auto& e : _ledger->PaidNotGranted()) {
            PurchaseResult r;
            r.success = true;
            r.transaction = e.transaction;
            r.productId = e.product;
            // Each goes to the front, so ledger entries A and B are granted as B, A, ahead of what
            // the store has reported. The store may have reported the same transaction in this
            // frame; both copies then reach GrantOnce with one id.
            _toGrant.push_front(r);
        }
    }
    GrantWaiting();
    PresentUnclaimed();
}

void InAppPurchaseManager::GrantWaiting() {
    while (!_toGrant.empty()) {
        PurchaseResult r = _toGrant.front();
        _toGrant.pop_front();
        if (r.transaction.empty()) continue;
        // Written as paid before anything is granted.
        if (!_ledger->RecordPaid(r.transaction, r.productId)) {
            // Without the record a kill could grant it twice or never: try again next frame.
            _toGrant.push_front(r);
            return;
        }
        const StoreProduct* product = _service ? _service->FindProduct(r.productId) : nullptr;
        Guid pack = Utility::kINVALID_UID;
        PurchaseGrant::eResult granted = PurchaseGrant::eResult::eNothingToGrant;
        if (product) {
            granted = PurchaseGrant::GrantOnce(r.transaction, product->payout, pack);
        } else {
            Utility::DebugWarning("InAppPurchaseManager", "a paid purchase of " + r.productId +
                                                              " names no product of the store; nothing was granted");
        }
        // The entry must exist before the broadcast below, because a button's owner may call
        // ClaimGrantedPack from its callback.
        if (granted == PurchaseGrant::eResult::eGranted) _unclaimed.push_back({r.productId, pack, 0});
        _ledger->MarkGranted(r.transaction, pack.IsInvalid() ? "" : pack.ToString());
        // The store forgets the purchase last, so a stop before this line brings the transaction
        // back at the next start.
        if (_service) _service->FinishTransaction(r.transaction);
        IAPButton::BroadcastResult(r);
    }
}

Guid InAppPurchaseManager::ClaimGrantedPack(const std::string& productId) {
    for (auto it = _unclaimed.rbegin(); it != _unclaimed.rend(); ++it)
        if (it->product == productId) {
            Guid pack = it->pack;
            // A reverse iterator's base() lies one element after it, so the base() of the next one
            // is the element found.
            _unclaimed.erase(std::next(it).base());
            return pack;
        }
    return Utility::kINVALID_UID;
}

void InAppPurchaseManager::PresentUnclaimed() {
    if (_unclaimed.empty()) return;
    auto* modals = ModalManager::Instance();
    // Counted even while a modal is open. A pack granted in frame 10 starts at 0 and reaches 1, 2
    // and 3 in frames 10, 11 and 12, so frame 12 is the first that can show it.
    for (auto& g : _unclaimed) ++g.framesUnclaimed;
    if (!modals || !modals->noModals() || !modals->ModalFor(eModals::eUnwrapCards)) return;
    for (auto it = _unclaimed.begin(); it != _unclaimed.end(); ++it) {
        if (it->framesUnclaimed < kUnclaimedFrames) continue;
        Guid pack = it->pack;
        _unclaimed.erase(it);
        if (CardDB::GetPendingRewardPack(pack))
            modals->PushModal(eModals::eUnwrapCards, UnwrapCards_ModalPassParams::CreateParams(pack, ExitDestination::ePopAll));
        // One pack per call, as the erase has invalidated the iterator. A pack that is no longer
        // pending is dropped without a screen.
        return;
    }
}

} // namespace korvane
