#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/Guid.h"

namespace korvane {

class CardPack;

// What a store product pays: supplies, and the name of a pack recipe granted as well.
struct PurchasePayout {
    int64_t quantity = 0;
    std::string data;
};

// Turns a paid purchase into a pending pack, once per transaction.
class PurchaseGrant {
public:
    // The pack a payout gives: a supplies crate of the quantity (when above 0) and the cards of
    // the named recipe (when it names one), the recipe's cards first. Null when it gives neither.
    static std::shared_ptr<CardPack> MakePack(const PurchasePayout& payout);

    enum class eResult { eGranted, eAlreadyGranted, eNothingToGrant };
    // Grants the transaction unless the save says it was granted before: the pack goes to the
    // pending packs and the transaction to the store's granted set, and the store is saved at
    // once, so the grant and its record stand or fall together. `pack` is the key of the pack.
    static eResult GrantOnce(const std::string& transaction, const PurchasePayout& payout, Guid& pack);
    static bool AlreadyGranted(const std::string& transaction);
};

} // namespace korvane
