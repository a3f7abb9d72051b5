/*
 * Holds the fixed price list of the troop store and carries out its purchases, plus the free
 * supply crate of the tutorial. Both actions put a pack among the pending packs and clear a
 * tutorial flag in the user store. Buy also takes the cost from the current player's supplies.
 */
#include "rules/TroopStore.h"

#include "content/CardDB.h"
#include "rules/CardPack.h"
#include "state/Player.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"

namespace korvane {

const std::vector<TroopStoreOffer>& TroopStore::Offers() {
    // Built on the first call and kept for the whole run, so references to an offer stay valid.
    static const std::vector<TroopStoreOffer> offers = {
        {"loot_troops_pack200", 500, "smallpax", "Instant Team\n\nGet 5 Cards\n\nAll Types"},
        {"loot_troops_pack500", 1000, "medpax", "Instant Support\n\nGet 5 Cards\n\nSupport Heavy"},
        {"loot_troops_pack1000", 200, "bigpax", "Buy Schematics\n\nGet 5 Cards\n\nMake Weapons"},
    };
    return offers;
}

TroopStore::ePurchase TroopStore::Buy(const TroopStoreOffer& offer, std::shared_ptr<CardPack>* bought) {
    // Cleared first, so a refused purchase does not leave the caller holding an earlier pack.
    if (bought) bought->reset();
    Player& player = Player::Current();
    // Exactly enough is enough: 500 supplies buy an offer that costs 500.
    if (player.supplies() < offer.cost) return ePurchase::eCantAfford;
    if (UserData* store = UserDataManager::UserDataInstance()) store->setFtue_needs_enterFirstTroops(false);
    // The pack is made before anything is spent, so an unknown recipe costs the player nothing.
    auto pack = CardPack::AssembleCardPack(offer.packId);
    if (!pack) return ePurchase::eUnknownPack;
    CardDB::AddToPendingPacks(pack);
    player.SpendSupplies(offer.cost);
    if (bought) *bought = pack;
    return ePurchase::eBought;
}

std::shared_ptr<CardPack> TroopStore::TakeTutorialSupplyPackage() {
    auto pack = CardPack::AssembleSuppliesCardPack(kTutorialSupplyPackage);
    // Without the crate card the pack is empty; a pending pack with nothing to reveal would
    // never leave the list.
    if (pack->cardsRemainingInPack.empty()) pack.reset();
    CardDB::AddToPendingPacks(pack);
    if (UserData* store = UserDataManager::UserDataInstance()) store->setFtue_needs_enterFirstSupplies(false);
    return pack;
}

} // namespace korvane
