#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Guid.h"
#include "platform/Manager.h"
#include "shell/purchasing/PurchaseService.h"

namespace korvane {

class PurchaseLedger;

// Listens to the store for the whole run and grants every paid purchase exactly once: the
// purchase is written to the ledger as paid, its pack is granted and saved with the record of
// the grant, the ledger marks it granted and the store is told to finish it. Purchases paid
// in an earlier run and never granted (a quit or a kill in between) are granted at the next
// start, as soon as the save has loaded. Packs that no screen is waiting for are shown on the
// pack reveal screen once the hub has no screen open.
class InAppPurchaseManager : public Manager {
public:
    static Utility::ConditionalDebug DEBUG_PURCHASING;
    static InAppPurchaseManager* Instance() { return ManagerInstance<InAppPurchaseManager>::Instance(); }
    // The store in use (the manager's), or null before it exists.
    static PurchaseService* Service();

    InAppPurchaseManager();
    ~InAppPurchaseManager() override;

    // Purchases reported paid, in order (kept for the run, as the store reported them).
    std::vector<std::string> productsToGrant;

    void ListenerOnPurchaseSucceded(const PurchaseResult& result);
    void ListenerOnPurchaseFailed(const PurchaseResult& result);

    // The pack granted for the latest purchase of the product that no screen has claimed yet,
    // claimed now (the supplies screen opens its reveal); invalid when there is none.
    Guid ClaimGrantedPack(const std::string& productId);

    // Tests: a store of their own before the first frame.
    void UseService(std::unique_ptr<PurchaseService> service);
    PurchaseLedger* ledger() const { return _ledger.get(); }

    void Awake() override;
    void Update(float deltaSeconds) override;
    void OnDestroy() override;
    std::string TypeName() const override { return "InAppPurchaseManager"; }

private:
    void OnResult(const PurchaseResult& result);
    void GrantWaiting();
    void PresentUnclaimed();

    bool _registered = false;
    std::unique_ptr<PurchaseService> _service;
    std::unique_ptr<PurchaseLedger> _ledger;
    bool _ledgerLoaded = false;
    std::deque<PurchaseResult> _toGrant;
    struct Granted {
        std::string product;
        Guid pack;
        int framesUnclaimed = 0;
    };
    std::vector<Granted> _unclaimed;
};

} // namespace korvane
