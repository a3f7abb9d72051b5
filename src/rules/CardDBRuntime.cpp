// The runtime side of CardDB: the player's card collections, their per-type indexes and
// every move between them, and the pending reward packs.
#include <algorithm>

#include "content/CardDB.h"
#include "rules/CardPack.h"
#include "rules/InstanceCard.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"

namespace korvane {

// Both indexes hold only card ids, grouped by type; the cards themselves stay in the store's
// collections. Read them through the GetMyCardsByType functions, which bring a stale index up to
// date first.
std::map<CardType, std::vector<Guid>> CardDB::myCardsByType_alive;
std::map<CardType, std::vector<Guid>> CardDB::myCardsByType_demolished;

namespace {

// Gives each of these types a list, even an empty one, whenever the indexes are reset or rebuilt.
constexpr CardType kAllCardTypes[] = {CardType::INVALID, CardType::Troop,     CardType::Ashgrid, CardType::Tool,
                                      CardType::Supplies, CardType::Schematic, CardType::Story};

UserData* Store() { return UserDataManager::UserDataInstance(); }

void MarkDirty() { CardDB::MarkStoreDirty(); }

// The collection in the store, created there when the store lacks it, so that a move never
// loses a card for want of a collection.
template <class Getter, class Setter>
std::shared_ptr<CardDB::CardCollection> EnsureCollection(Getter get, Setter set) {
    // Without a store the setter does nothing, so the caller gets a temporary collection that goes
    // away with its last reference. Callers therefore need no null check, but what they put in it
    // is not kept.
    auto coll = get();
    if (!coll) {
        coll = std::make_shared<CardDB::CardCollection>();
        set(coll);
    }
    return coll;
}

std::shared_ptr<CardDB::CardCollection> Unrevealed() {
    return EnsureCollection([] { return CardDB::unrevealedCards(); },
                            [](const auto& c) { CardDB::unrevealedCards(c); });
}
std::shared_ptr<CardDB::CardCollection> Alive() {
    return EnsureCollection([] { return CardDB::myCards_alive(); }, [](const auto& c) { CardDB::myCards_alive(c); });
}
std::shared_ptr<CardDB::CardCollection> Demolished() {
    return EnsureCollection([] { return CardDB::myCards_demolished(); },
                            [](const auto& c) { CardDB::myCards_demolished(c); });
}
std::shared_ptr<CardDB::CardCollection> Ashgrid() {
    return EnsureCollection([] { return CardDB::ashgridCards(); }, [](const auto& c) { CardDB::ashgridCards(c); });
}
std::shared_ptr<CardDB::PackList> Pending() {
    auto list = CardDB::pendingRewardPacks();
    if (!list) {
        list = std::make_shared<CardDB::PackList>();
        CardDB::pendingRewardPacks(list);
    }
    return list;
}

std::vector<Guid>& IndexList(std::map<CardType, std::vector<Guid>>& index, CardType t) { return index[t]; }

// Erases the first match only, which is enough because the add functions and the rebuild list a
// key once per type.
void RemoveFromIndex(std::map<CardType, std::vector<Guid>>& index, CardType t, const Guid& key) {
    auto& list = index[t];
    auto it = std::find(list.begin(), list.end(), key);
    if (it != list.end()) list.erase(it);
}

const std::vector<Guid> kEmptyList;

std::vector<std::shared_ptr<InstanceCard>> AvailableOfType(CardType t, bool leadersOnly) {
    std::vector<std::shared_ptr<InstanceCard>> out;
    auto alive = CardDB::myCards_alive();
    if (!alive) return out;
    // The loop walks the index's own vector by reference, so nothing in its body may add, move or
    // re-index cards. An id whose card is no longer in the collection is passed over.
    for (const Guid& id : CardDB::GetMyCardsByType_Alive(t)) {
        auto card = alive->Get(id);
        if (!card || card->occupied()) continue;
        if (leadersOnly && !card->isLeader()) continue;
        out.push_back(card);
    }
    return out;
}

// Whether the per-type indexes were built from the collections as they are now, with the
// catalogue loaded. The index is also brought up to date on first use, so that it does not
// depend on whether the store or the catalogue came first.
// It belongs to one store: another store (a fresh game, a test) needs its own, even one made
// where the last was freed (so the store is told by its id, not its address).
bool gIndexCurrent = false;
uint64_t gIndexStore = 0;

// Zero stands for no store, so an index built without one is rebuilt when a store with another id
// appears.
uint64_t StoreId() {
    const UserData* s = Store();
    return s ? s->instanceId() : 0;
}

// A rebuild that cannot run yet leaves the index marked stale, so each later use tries again until
// one succeeds.
void EnsureIndex() {
    if (!gIndexCurrent || gIndexStore != StoreId()) CardDB::RebuildMyCardsByType();
}

} // namespace

// The collections live in the store; without a store there are none.
std::shared_ptr<CardDB::CardCollection> CardDB::unrevealedCards() {
    UserData* s = Store();
    return s ? s->cards_unrevealedCards() : nullptr;
}
void CardDB::unrevealedCards(const std::shared_ptr<CardCollection>& value) {
    if (UserData* s = Store()) s->setCards_unrevealedCards(value);
}
std::shared_ptr<CardDB::CardCollection> CardDB::myCards_alive() {
    UserData* s = Store();
    return s ? s->cards_myCards_alive() : nullptr;
}
void CardDB::myCards_alive(const std::shared_ptr<CardCollection>& value) {
    if (UserData* s = Store()) s->setCards_myCards_alive(value);
    // The index was built from the collection just replaced. The setters for unrevealed and
    // Ashgrid cards have no such line because those collections are not indexed.
    gIndexCurrent = false;
}
std::shared_ptr<CardDB::CardCollection> CardDB::myCards_demolished() {
    UserData* s = Store();
    return s ? s->cards_myCards_demolished() : nullptr;
}
void CardDB::myCards_demolished(const std::shared_ptr<CardCollection>& value) {
    if (UserData* s = Store()) s->setCards_myCards_demolished(value);
    gIndexCurrent = false;
}
std::shared_ptr<CardDB::CardCollection> CardDB::ashgridCards() {
    UserData* s = Store();
    return s ? s->cards_ashgridCards() : nullptr;
}
void CardDB::ashgridCards(const std::shared_ptr<CardCollection>& value) {
    if (UserData* s = Store()) s->setCards_ashgridCards(value);
}
std::shared_ptr<CardDB::PackList> CardDB::pendingRewardPacks() {
    UserData* s = Store();
    return s ? s->cards_pendingRewardPacks() : nullptr;
}
void CardDB::pendingRewardPacks(const std::shared_ptr<PackList>& value) {
    if (UserData* s = Store()) s->setCards_pendingRewardPacks(value);
}

void CardDB::MarkStoreDirty() {
    if (UserData* store = Store()) store->SetUserDataDirty();
}

// The five calls are made for their side effect: each creates its collection in the store if it is
// missing and leaves an existing one alone. The indexes are then emptied and marked stale, so the
// next lookup fills them from whatever the store holds.
void CardDB::InitPlayerCollections() {
    if (Store()) {
        Unrevealed();
        Alive();
        Demolished();
        Ashgrid();
        Pending();
    }
    for (CardType t : kAllCardTypes) {
        myCardsByType_alive[t] = {};
        myCardsByType_demolished[t] = {};
    }
    gIndexCurrent = false;
}

std::shared_ptr<InstanceCard> CardDB::GetInstanceCard(const Guid& id) {
    if (id == Utility::kINVALID_UID) return nullptr;
    // The list copies the four pointers, so each collection stays alive during the search. The
    // first match wins, living cards before demolished, unrevealed and Ashgrid ones.
    for (auto coll : {myCards_alive(), myCards_demolished(), unrevealedCards(), ashgridCards()}) {
        if (!coll) continue;
        if (auto card = coll->Get(id)) return card;
    }
    return nullptr;
}

// Returns a reference into the live index. A move of cards changes that list and a rebuild
// replaces it, so a caller that moves cards while looping has to copy it first.
const std::vector<Guid>& CardDB::GetMyCardsByType_Alive(CardType cardType) {
    EnsureIndex();
    auto it = myCardsByType_alive.find(cardType);
    return it == myCardsByType_alive.end() ? kEmptyList : it->second;
}

const std::vector<Guid>& CardDB::GetMyCardsByType_Demolished(CardType cardType) {
    EnsureIndex();
    auto it = myCardsByType_demolished.find(cardType);
    return it == myCardsByType_demolished.end() ? kEmptyList : it->second;
}

// Returns a copy with the living cards first: three living and two demolished give five ids, the
// demolished ones at positions 3 and 4.
std::vector<Guid> CardDB::GetMyCardsByType_all(CardType cardType) {
    std::vector<Guid> out = GetMyCardsByType_Alive(cardType);
    const auto& dead = GetMyCardsByType_Demolished(cardType);
    out.insert(out.end(), dead.begin(), dead.end());
    return out;
}

int CardDB::MyCardsByType_alive_Count(CardType cardType) { return int(GetMyCardsByType_Alive(cardType).size()); }
int CardDB::MyCardsByType_demolished_Count(CardType cardType) {
    return int(GetMyCardsByType_Demolished(cardType).size());
}

std::vector<std::shared_ptr<InstanceCard>> CardDB::GetAvailableTroops() { return AvailableOfType(CardType::Troop, false); }
std::vector<std::shared_ptr<InstanceCard>> CardDB::GetAvailableTroopLeaders() {
    return AvailableOfType(CardType::Troop, true);
}
std::vector<std::shared_ptr<InstanceCard>> CardDB::GetAvailableTools() { return AvailableOfType(CardType::Tool, false); }

// A pack stores only card ids, so this collection is what keeps a drawn card in existence until it
// is revealed.
void CardDB::AddToUnrevealedCards(const std::shared_ptr<InstanceCard>& ic) {
    if (!ic) return;
    Unrevealed()->Set(ic->key(), ic);
    MarkDirty();
}

// The card goes to no other collection. Revealing a Supplies or Story card ends here, and an id
// that is not waiting changes nothing.
void CardDB::MoveFromUnrevealedToEradicated(const Guid& ickey) {
    auto coll = unrevealedCards();
    if (coll && coll->Remove(ickey)) MarkDirty();
}

void CardDB::MoveFromUnrevealedToMyCards_alive(const Guid& ickey) {
    auto coll = unrevealedCards();
    if (!coll) return;
    auto card = coll->Get(ickey);
    if (!card) return;
    // The local pointer keeps the card alive between leaving one collection and entering the next.
    coll->Remove(ickey);
    MarkDirty();
    AddToMyCards_alive(card);
}

void CardDB::AddToMyCards_alive(const std::shared_ptr<InstanceCard>& ic) {
    if (!ic) return;
    // A machine drawn into a pack given to the player (bad content) is not one of the camp.
    if (ic->cardtype() == CardType::Ashgrid) {
        Utility::DebugWarning("AddToMyCards_alive : an Ashgrid machine does not join the camp : " + ic->basecardkey() +
                              " " + ic->key().ToString());
        return;
    }
    // The index must be current before the card is stored. Rebuilding after Set would already list
    // the new card, and the push_back below would then list it a second time.
    EnsureIndex();
    auto alive = Alive();
    // A card put in again keeps its one index entry.
    bool isNew = !alive->ContainsKey(ic->key());
    alive->Set(ic->key(), ic);
    if (isNew) IndexList(myCardsByType_alive, ic->cardtype()).push_back(ic->key());
    MarkDirty();
}

void CardDB::MoveFromUnrevealedToAshgrid(const Guid& ickey) {
    auto coll = unrevealedCards();
    if (!coll) return;
    auto card = coll->Get(ickey);
    if (!card) return;
    coll->Remove(ickey);
    MarkDirty();
    AddToAshgridCards(card);
}

void CardDB::AddToAshgridCards(const std::shared_ptr<InstanceCard>& ic) {
    if (!ic) return;
    Ashgrid()->Set(ic->key(), ic);
    MarkDirty();
}

void CardDB::MoveToDemolished(const Guid& ickey) {
    // Brought up to date first, so that the removal below works on lists matching the collections.
    EnsureIndex();
    std::shared_ptr<InstanceCard> card;
    auto unrevealed = unrevealedCards();
    auto alive = myCards_alive();
    // Unrevealed cards are looked up first and need no index change. A card found in neither
    // collection, such as one already demolished, is left where it is and the store is not marked.
    if (unrevealed && (card = unrevealed->Get(ickey))) {
        unrevealed->Remove(ickey);
    } else if (alive && (card = alive->Get(ickey))) {
        alive->Remove(ickey);
        RemoveFromIndex(myCardsByType_alive, card->cardtype(), ickey);
    } else {
        return;
    }
    MarkDirty();
    AddToMyCards_demolished(card);
}

void CardDB::AddToMyCards_demolished(const std::shared_ptr<InstanceCard>& ic) {
    if (!ic) return;
    // Same order as in AddToMyCards_alive: index first, then the newness test, then Set, so that a
    // card added twice keeps one entry.
    EnsureIndex();
    auto dead = Demolished();
    bool isNew = !dead->ContainsKey(ic->key());
    dead->Set(ic->key(), ic);
    if (isNew) IndexList(myCardsByType_demolished, ic->cardtype()).push_back(ic->key());
    MarkDirty();
}

void CardDB::RebuildMyCardsByType() {
    // Until both are ready the old lists and the stale mark stay as they are, and EnsureIndex
    // comes back here on the next use.
    if (!initialized() || !baseCardsLoaded()) return;
    // Built in local maps and moved in at the end, which invalidates references handed out earlier
    // by the GetMyCardsByType functions. Null cards in a collection get no entry.
    std::map<CardType, std::vector<Guid>> alive, dead;
    for (CardType t : kAllCardTypes) {
        alive[t] = {};
        dead[t] = {};
    }
    if (auto coll = myCards_alive())
        for (const auto& [id, card] : *coll)
            if (card) alive[card->cardtype()].push_back(id);
    if (auto coll = myCards_demolished())
        for (const auto& [id, card] : *coll)
            if (card) dead[card->cardtype()].push_back(id);
    myCardsByType_alive = std::move(alive);
    myCardsByType_demolished = std::move(dead);
    gIndexCurrent = true;
    gIndexStore = StoreId();
}

void CardDB::UpdateIndexesForUpdatedCards() {
    // The collections were replaced; until a rebuild succeeds the old index means nothing.
    gIndexCurrent = false;
    RebuildMyCardsByType();
}

void CardDB::AddToPendingPacks(const std::shared_ptr<CardPack>& cardPack) {
    if (!cardPack) return;
    auto list = Pending();
    // Packs are compared by key, not by address, so a second object with a listed key is not added
    // and the first one stays.
    bool present = std::any_of(list->begin(), list->end(),
                               [&](const auto& p) { return p && p->key() == cardPack->key(); });
    if (!present) list->push_back(cardPack);
    MarkDirty();
}

std::shared_ptr<CardPack> CardDB::GetPendingRewardPack(const Guid& key) {
    auto list = pendingRewardPacks();
    if (!list) return nullptr;
    for (const auto& p : *list)
        if (p && p->key() == key) return p;
    return nullptr;
}

void CardDB::FinishedOpeningCardPack(const CardPack* pack) {
    if (!pack) return;
    auto list = pendingRewardPacks();
    if (!list) return;
    // Matched by key, so the caller's object need not be the one in the list. Erasing may release
    // the last reference to the pack, so it must not be used after the erase;
    // UpdateForCardRevealed passes itself in and touches none of its own fields afterwards.
    auto it = std::find_if(list->begin(), list->end(), [&](const auto& p) { return p && p->key() == pack->key(); });
    if (it != list->end()) list->erase(it);
    MarkDirty();
}

std::shared_ptr<InstanceCard> CardDB::DrawSuppliesCard(int supplyValue) {
    const BaseCard* crate = GetBaseCard(kSuppliesCardKey);
    if (!crate) return nullptr;
    // The supply value travels as the base rank override, where an ordinary draw passes -1. A call
    // with 50 creates the crate with an override of 50. If the catalogue has no crate the result
    // is null, and AssembleSuppliesCardPack then yields an empty pack.
    return crate->CreateInstanceCard(supplyValue);
}

} // namespace korvane
