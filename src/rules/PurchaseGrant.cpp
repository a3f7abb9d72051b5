/*
 * Builds a card pack from a purchase's quantity and recipe name, and keeps the ids of handled
 * transactions as lines of one string in the user store. GrantOnce looks the id up, builds the
 * pack, records the id, queues the pack and then saves. The lookup has to come before the
 * recording, or each purchase would find its own id and be refused.
 */
#include "rules/PurchaseGrant.h"

#include <sstream>

#include "content/CardDB.h"
#include "core/Utility.h"
#include "rules/CardPack.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"

namespace korvane {

namespace {
// Compares whole lines, so the id 12 does not match a stored 123. An empty list has no lines and
// matches nothing.
bool ListHas(const std::string& list, const std::string& item) {
    std::istringstream in(list);
    std::string line;
    while (std::getline(in, line))
        if (line == item) return true;
    return false;
}
} // namespace

std::shared_ptr<CardPack> PurchaseGrant::MakePack(const PurchasePayout& payout) {
    std::shared_ptr<CardPack> supplies, recipe;
    if (payout.quantity > 0) {
        // A crate holds an int; a payout beyond it is a broken catalogue, not a fortune.
        int quantity = payout.quantity > INT32_MAX ? INT32_MAX : int(payout.quantity);
        supplies = CardPack::AssembleSuppliesCardPack(quantity);
    }
    std::string data = Utility::FixForStraySpaces(payout.data);
    // An empty or unknown recipe name leaves the recipe null, so a purchase with a quantity still
    // pays its crate.
    if (!data.empty() && CardDB::GetCardPackConfiguration(data)) recipe = CardPack::AssembleCardPack(data);
    if (!supplies && !recipe) return nullptr;
    // One of the two may be null here, but not both.
    return CardPack::CombinePacks(recipe, supplies);
}

bool PurchaseGrant::AlreadyGranted(const std::string& transaction) {
    UserData* store = UserDataManager::UserDataInstance();
    return store && ListHas(store->GetString(UserData::kPLAYER_GrantedPurchases_Key), transaction);
}

PurchaseGrant::eResult PurchaseGrant::GrantOnce(const std::string& transaction, const PurchasePayout& payout,
                                                Guid& pack) {
    pack = Utility::kINVALID_UID;
    UserData* store = UserDataManager::UserDataInstance();
    if (!store) return eResult::eNothingToGrant;
    if (AlreadyGranted(transaction)) return eResult::eAlreadyGranted;
    // A payout that makes no pack still has its id recorded below, so a repeat of it returns
    // eAlreadyGranted.
    auto made = MakePack(payout);
    std::string list = store->GetString(UserData::kPLAYER_GrantedPurchases_Key);
    if (!list.empty()) list += "\n";
    store->SetString(UserData::kPLAYER_GrantedPurchases_Key, list + transaction, true);
    if (made) {
        CardDB::AddToPendingPacks(made);
        pack = made->key();
    }
    if (auto* manager = UserDataManager::Instance()) manager->SaveLocalSave();
    return made ? eResult::eGranted : eResult::eNothingToGrant;
}

} // namespace korvane
