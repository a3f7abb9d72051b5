#pragma once
#include <memory>
#include <string>
#include <vector>

namespace korvane {

class CardPack;

// One card pack of the troop store, sold for supplies.
struct TroopStoreOffer {
    std::string packId;  // pack recipe
    int cost = 0;        // in supplies
    std::string title;
    std::string description;
};

// The troop store's offers and its confirmation, and the tutorial's free supply package, as
// rules the store screens and the balance simulator share.
class TroopStore {
public:
    static constexpr int kTutorialSupplyPackage = 500;

    enum class ePurchase { eBought, eCantAfford, eUnknownPack };

    // The three offers, in widget order. The numbers in the recipe names are not the prices.
    static const std::vector<TroopStoreOffer>& Offers();

    // The confirmation's yes: refused while the supplies do not cover the cost (the
    // recruitment tutorial stays due); otherwise the tutorial step is done, and, when the
    // recipe exists, its pack joins the pending packs and the cost is spent.
    static ePurchase Buy(const TroopStoreOffer& offer, std::shared_ptr<CardPack>* bought = nullptr);

    // The supplies screen's free package during the tutorial: one crate of 500 among the
    // pending packs, and the supplies tutorial step done.
    static std::shared_ptr<CardPack> TakeTutorialSupplyPackage();
};

} // namespace korvane
