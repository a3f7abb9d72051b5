/*
 * Creates single card copies, changes their saved flags, and writes and reads them as JSON. A copy
 * stores its own name, rank and flags, while suit, type, texts and the like are looked up in
 * CardDB through the catalogue key at each call. A change to a saved flag has to drop the stored
 * text and mark the store dirty, or the next save could miss it. ToJSON and ReadFixedOrder form a
 * pair that must agree character for character, with a general JSON parse in FromJSON as the
 * fallback.
 */
#include "rules/InstanceCard.h"

#include <algorithm>
#include <utility>

#include "content/BaseCard.h"
#include "content/CardDB.h"
#include "content/KorvaneDamage.h"
#include "content/KorvaneUtility.h"
#include "content/NameDB.h"
#include "content/TroopDamage.h"
#include "core/FixedOrderReader.h"
#include "core/JsonRecordReader.h"
#include "core/Random.h"
#include "core/Utility.h"
#include "core/Utility_JSON.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"

namespace korvane {

namespace {
void MarkStoreDirty() {
    if (UserData* store = UserDataManager::UserDataInstance()) store->SetUserDataDirty();
}
} // namespace

// The name is chosen once here and saved with the copy, so a troop keeps it across loads. An
// override of -1 means that none was given, so -1 itself cannot be forced as a rank or value.
InstanceCard::InstanceCard(const BaseCard& base, int baseRankOverride) {
    _specificName = "";
    _key = Utility::GetNewUID();
    _baseCardKey = base.key();

    switch (base.cardtype()) {
    case CardType::Troop: _specificName = NameDB::GetRandomTroopName(base.gender()); break;
    case CardType::Ashgrid: _specificName = NameDB::GetRandomAshgridName(base); break;
    default: _specificName = base.basename(); break;
    }

    if (base.cardtype() == CardType::Supplies) {
        // The value is always rolled, so that a draw with an override uses the generator
        // the same number of times as one without.
        int rolled = Random::Range(base.supplyValueLo(), base.supplyValueHi() + 1);
        _instanceRankOrValue = baseRankOverride == -1 ? rolled : baseRankOverride;
    } else if (baseRankOverride == -1) {
        // The card's range is first cut to the game's rank limits. With low 5 and high 3, both
        // within those limits, the swap gives 3 and 5, and the roll is Range(3, 6).
        int lo = std::max(KorvaneUtility::LO_RANK, base.ranklo());
        int hi = std::min(KorvaneUtility::HI_RANK, base.rankhi());
        // A card whose high value is below its low value rolls between the two all the same.
        if (hi < lo) std::swap(lo, hi);
        _instanceRankOrValue = Random::Range(lo, hi + 1);
    } else {
        // An override is taken as given, without the limits applied to a roll. Unlike for
        // supplies, no random number is drawn on this path.
        _instanceRankOrValue = baseRankOverride;
    }

    _isLeader = base.beginsAsLeader();
    _occupied = false;
    _demolished = false;
}

void InstanceCard::SetOccupied(bool newValue) {
    // The flag is saved with the card: a change the store did not hear of would be lost.
    if (_occupied != newValue) {
        // The stored text still holds the old flag. Setting the same value again skips this, so
        // the text stays usable and the store is not marked.
        ForgetStoredText(_key);
        MarkStoreDirty();
    }
    _occupied = newValue;
}

// This and the getters below look the catalogue card up anew each time and keep no pointer to it,
// so each has to handle a key that is no longer found.
CardType InstanceCard::cardtype() const {
    auto base = CardDB::GetBaseCard(_baseCardKey);
    return base ? base->cardtype() : CardType::INVALID;
}

Suit InstanceCard::suit() const {
    auto base = CardDB::GetBaseCard(_baseCardKey);
    return base ? base->suit() : Suit::Melee;
}

Gender InstanceCard::gender() const {
    auto base = CardDB::GetBaseCard(_baseCardKey);
    return base ? base->gender() : Gender::Unisex;
}

std::string InstanceCard::genericName() const {
    auto base = CardDB::GetBaseCard(_baseCardKey);
    return base ? base->genericName() : std::string();
}

std::string InstanceCard::baseDescription() const {
    auto base = CardDB::GetBaseCard(_baseCardKey);
    return base ? base->baseDescription() : std::string();
}

std::string InstanceCard::imagename() const {
    auto base = CardDB::GetBaseCard(_baseCardKey);
    return base ? base->imagename() : std::string();
}

std::string InstanceCard::imagetoplayername() const {
    auto base = CardDB::GetBaseCard(_baseCardKey);
    return base ? base->imagetoplayername() : std::string();
}

// The collections are changed by CardDB, which is given only the key; the flag is set here on the
// object itself. There is no check for an earlier call, so a repeat asks for the move again.
void InstanceCard::DemolishCard() {
    ForgetStoredText(_key);
    MarkStoreDirty();
    CardDB::MoveToDemolished(_key);
    _demolished = true;
}

int InstanceCard::DamageAgainstSuit(Suit opponentSuit, const InstanceCard* tool) const {
    // Having no tool is passed on as a tool rank of -1. A copy whose catalogue card is gone fights
    // as Melee, the fallback of suit().
    return TroopDamage::DamageAgainstSuit(rank(), suit(), opponentSuit, tool ? tool->rank() : -1);
}

int InstanceCard::baseHitPoints() const { return KorvaneDamage::KorvaneBaseHitPoints(rank()); }

// The order of the keys, the punctuation and the lack of spaces are a contract with the literals
// in ReadFixedOrder. If one side changes alone, the fixed-order read gives null for every card
// written here.
std::string InstanceCard::ToJSON() const {
    std::string out;
    out.reserve(160);
    out += "{\"key\":\"";
    out += _key.ToString();
    out += '"';
    out += ",\"baseCardKey\":" + Utility_JSON::WriteJSONString(_baseCardKey);
    out += ",\"specificName\":" + Utility_JSON::WriteJSONString(_specificName);
    out += ",\"instanceRank\":" + std::to_string(_instanceRankOrValue);
    out += std::string(",\"isLeader\":") + (_isLeader ? "true" : "false");
    out += std::string(",\"occupied\":") + (_occupied ? "true" : "false");
    out += std::string(",\"demolished\":") + (_demolished ? "true" : "false");
    out += "}";
    return out;
}

std::shared_ptr<InstanceCard> InstanceCard::ReadFixedOrder(FixedOrderReader& r, int /*sourceVersion*/) {
    // Each literal that follows a text also holds that text's closing quote, so the reads between
    // them cover the contents alone. The rank and the flags have no quotes, so the literals after
    // them start with a comma or the closing brace.
    static const FixedOrderLiteral kOpen("{\"key\":\""), kBase("\",\"baseCardKey\":\""),
        kName("\",\"specificName\":\""), kRank("\",\"instanceRank\":"), kLeader(",\"isLeader\":"),
        kOccupied(",\"occupied\":"), kDemolished(",\"demolished\":"), kClose("}");
    auto card = std::make_shared<InstanceCard>();
    r.Literal(kOpen).GuidChars(card->_key).Literal(kBase).TextChars(card->_baseCardKey);
    r.Literal(kName).TextChars(card->_specificName).Literal(kRank).Integer(card->_instanceRankOrValue);
    r.Literal(kLeader).Boolean(card->_isLeader).Literal(kOccupied).Boolean(card->_occupied);
    r.Literal(kDemolished).Boolean(card->_demolished).Literal(kClose);
    // The chain above is checked once, here; a card that was filled only in part is dropped and
    // never handed out.
    if (!r.ok() || card->_key.IsInvalid()) return nullptr;
    return card;
}

// Text that ToJSON wrote takes the fast path. Anything else, such as a hand-edited record with
// spaces or another key order, goes through the general parse.
std::shared_ptr<InstanceCard> InstanceCard::FromJSON(const std::string& instr, int sourceVersion) {
    FixedOrderReader fast(instr, TextLevel{});
    // ReadFixedOrder stops after one record, since it also reads records that stand inside a
    // longer text. Here the text must hold nothing more, hence the check for its end.
    if (auto card = ReadFixedOrder(fast, sourceVersion); card && fast.AtEnd()) return card;
    Json parsed = Utility_JSON::ParseOrDiscarded(instr);
    JsonRecordReader r(parsed, {kJSONKey_Key, kJSONKey_BaseCardKey, kJSONKey_SpecificNameKey, kJSONKey_InstanceRankKey,
                                kJSONKey_IsLeaderKey, kJSONKey_OccupiedKey, kJSONKey_DemolishedKey});
    // A new card is used so that nothing from a failed fast read is carried over.
    auto card = std::make_shared<InstanceCard>();
    r.Read(kJSONKey_Key, card->_key)
        .Read(kJSONKey_BaseCardKey, card->_baseCardKey)
        .Read(kJSONKey_SpecificNameKey, card->_specificName)
        .Read(kJSONKey_InstanceRankKey, card->_instanceRankOrValue)
        .Read(kJSONKey_IsLeaderKey, card->_isLeader)
        .Read(kJSONKey_OccupiedKey, card->_occupied)
        .Read(kJSONKey_DemolishedKey, card->_demolished);
    // A record without a real identifier could never be looked up again.
    if (!r.valid() || card->_key.IsInvalid()) return nullptr;
    return card;
}

} // namespace korvane
