/*
 * Teaches the user data store to keep dictionaries of InstanceCard and lists of CardPack, and
 * defines the UserData accessors that read and write them. Registration runs during static
 * initialisation and may be repeated through Register. The named getters pass their key to
 * GetInstanceCards or GetCardPackList and so on to GetRecord, while the named setters go to
 * SetCollectionAndSave. Each pair therefore fixes the key and the container type of one collection
 * in one place.
 */
#include "rules/CardRecordKinds.h"

#include "content/CardDB.h"
#include "rules/CardPack.h"
#include "rules/InstanceCard.h"
#include "state/RecordKinds.h"
#include "state/UserData.h"

namespace korvane {

void CardRecordKinds::Register() {
    // A collection that is JSON but not a list is a damaged save: it is kept aside rather
    // than loaded as empty, which would lose every card at the next save.
    RecordKinds::RegisterDictionary<InstanceCard>(RecordKinds::kCardDictionaryTypeName, true);
    // As with the cards, the second argument keeps a damaged pack list aside instead of loading it
    // as empty.
    RecordKinds::RegisterList<CardPack>(RecordKinds::kCardPackListTypeName, true);
    // The card indexes are derived from the loaded cards, so they have to be rebuilt whenever a
    // load replaces those cards. The hook captures nothing and thus holds on to no state from
    // before the load.
    UserData::SetAfterLoadHook([] { CardDB::UpdateIndexesForUpdatedCards(); });
}

namespace {
// Initialising this constant performs the registration as a side effect. The order of static
// initialisation between translation units is not fixed, so code that needs the kinds at a certain
// moment has to call Register itself.
const bool kRegistered = [] {
    CardRecordKinds::Register();
    return true;
}();
} // namespace

// --- The store's typed forms of the card kinds ---

std::shared_ptr<GuidDictionary<InstanceCard>> UserData::GetInstanceCards(const std::string& key) const {
    (void)kRegistered;
    return GetRecord<GuidDictionary<InstanceCard>>(key);
}

bool UserData::SetInstanceCards(const std::string& key, const std::shared_ptr<GuidDictionary<InstanceCard>>& value,
                                bool considerChangeForDirty) {
    return SetRecord<GuidDictionary<InstanceCard>>(key, value, considerChangeForDirty);
}

std::shared_ptr<RecordList<CardPack>> UserData::GetCardPackList(const std::string& key) const {
    return GetRecord<RecordList<CardPack>>(key);
}

bool UserData::SetCardPackList(const std::string& key, const std::shared_ptr<RecordList<CardPack>>& value,
                               bool considerChangeForDirty) {
    return SetRecord<RecordList<CardPack>>(key, value, considerChangeForDirty);
}

std::shared_ptr<GuidDictionary<InstanceCard>> UserData::cards_unrevealedCards() const {
    return GetInstanceCards(kCARDS_unrevealedCards);
}
// The named setters return nothing and offer no choice about the dirty mark; a caller that needs
// either uses SetInstanceCards or SetCardPackList with the key.
void UserData::setCards_unrevealedCards(const std::shared_ptr<GuidDictionary<InstanceCard>>& v) {
    SetCollectionAndSave<GuidDictionary<InstanceCard>>(kCARDS_unrevealedCards, v);
}
std::shared_ptr<GuidDictionary<InstanceCard>> UserData::cards_myCards_alive() const {
    return GetInstanceCards(kCARDS_myCards_alive);
}
void UserData::setCards_myCards_alive(const std::shared_ptr<GuidDictionary<InstanceCard>>& v) {
    SetCollectionAndSave<GuidDictionary<InstanceCard>>(kCARDS_myCards_alive, v);
}
std::shared_ptr<GuidDictionary<InstanceCard>> UserData::cards_myCards_demolished() const {
    return GetInstanceCards(kCARDS_myCards_demolished);
}
void UserData::setCards_myCards_demolished(const std::shared_ptr<GuidDictionary<InstanceCard>>& v) {
    SetCollectionAndSave<GuidDictionary<InstanceCard>>(kCARDS_myCards_demolished, v);
}
std::shared_ptr<GuidDictionary<InstanceCard>> UserData::cards_ashgridCards() const {
    return GetInstanceCards(kCARDS_ashgridCards);
}
void UserData::setCards_ashgridCards(const std::shared_ptr<GuidDictionary<InstanceCard>>& v) {
    SetCollectionAndSave<GuidDictionary<InstanceCard>>(kCARDS_ashgridCards, v);
}
// Pending packs are kept as a list, not as a dictionary by identifier like the four card
// collections above.
std::shared_ptr<RecordList<CardPack>> UserData::cards_pendingRewardPacks() const {
    return GetCardPackList(kCARDS_pendingRewardPacks);
}
void UserData::setCards_pendingRewardPacks(const std::shared_ptr<RecordList<CardPack>>& v) {
    SetCollectionAndSave<RecordList<CardPack>>(kCARDS_pendingRewardPacks, v);
}

} // namespace korvane
