#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "shell/purchasing/PurchaseService.h"

namespace korvane {

class Label;
class Node;

// A store that behaves like a real one and charges no one. Its products come from the
// catalogue file assets/store/products.json (identifiers after the application identifier,
// localized texts and prices, payouts). A purchase shows the store's own confirmation sheet
// above the game, where the player confirms (`ConfirmPurchase`), declines the payment as a
// failing card would (`FailPurchase`) or backs out (`CancelPurchase`); a confirmed payment is
// processed for a moment and then reported. Paid purchases stay unfinished in the sandbox's
// own file (SandboxStore.json in the data directory) until the game finishes them.
class SandboxPurchaseService final : public PurchaseService {
public:
    static constexpr const char* kCatalogueName = "store/products.json";
    static constexpr const char* kStoreFileLeaf = "SandboxStore.json";
    static constexpr float kProcessingSeconds = 0.8f;

    // `dataDir` empty: the persistent-data directory. `catalogueText` empty: the asset file.
    explicit SandboxPurchaseService(const std::string& dataDir = "", const std::string& catalogueText = "");
    ~SandboxPurchaseService() override;

    std::vector<StoreProduct> Products() const override { return _products; }
    const StoreProduct* FindProduct(const std::string& productId) const override;
    bool Purchase(const std::string& productId) override;
    bool purchasing() const override { return !_current.empty(); }
    void FinishTransaction(const std::string& transaction) override;
    void Update(float deltaSeconds) override;

    // The sheet's controls (the script driver taps them by these names).
    void ConfirmPurchase();
    void FailPurchase();
    void CancelPurchase();
    bool sheetShowing() const;
    const std::vector<std::string>& unfinished() const { return _unfinished; }

private:
    void LoadCatalogue(const std::string& text);
    void LoadUnfinished();
    bool SaveUnfinished();
    void ShowSheet(const StoreProduct& product);
    void HideSheet();

    std::string _storePath;
    std::vector<StoreProduct> _products;
    std::vector<std::string> _unfinished;          // "transaction product" lines
    std::vector<PurchaseResult> _redeliver;        // unfinished ones of earlier runs
    bool _redelivered = false;
    std::string _current;                          // the product being bought
    std::string _paidTransaction;                  // set once the payment went through
    float _processingLeft = 0;
    Ref<Node> _sheet;
    Ref<Label> _sheetStatus;
};

} // namespace korvane
