/*
 * Fills and serves the card catalogue. InitDB prepares the per-type lists and the required-key
 * lists, and must come before card JSON is read, since the parser checks each card against those
 * lists. Add_JSON_To_CardDB_AsCards then turns JSON objects into cards through
 * ParseOneJSONObjectToCard, and UpdateBaseCard files them by key and by type.
 * NotifyBaseCardsLoaded ends loading and lets the player's indexes be rebuilt. The state is static
 * and shared with the pack tables; ResetCatalogue empties both so that InitDB can run again.
 */
#include "content/CardDB.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "content/ContentImages.h"
#include "content/KorvaneUtility.h"
#include "core/GlobalSettings.h"
#include "core/Utility_JSON.h"

namespace korvane {

Utility::ConditionalDebug CardDB::DEBUG_CARDS{true, "CardDatabase"};
Utility::ConditionalDebug CardDB::DEBUG_CARDDB_JSON{true, "CardDB_JSON"};
bool CardDB::bValidateData = false;

std::map<std::string, std::shared_ptr<BaseCard>> CardDB::allBaseCards;
std::map<CardType, std::vector<std::string>> CardDB::baseCardsByType;
std::vector<std::string> CardDB::keysRequiredAll;
std::vector<std::string> CardDB::keysRequiredTroop;
std::vector<std::string> CardDB::keysRequiredAshgrid;
std::vector<std::string> CardDB::keysRequiredTool;
std::vector<std::string> CardDB::keysRequiredSupplies;
std::vector<std::string> CardDB::keysRequiredSchematic;
std::vector<std::string> CardDB::keysRequiredStory;
bool CardDB::_initialized = false;
bool CardDB::_baseCardsLoaded = false;
std::function<bool(const std::string&)> CardDB::imageExists;

namespace {

std::string FailedMessage(const std::string& label, const std::string& reason) {
    return "-- Parse Failed -- : " + label + " : " + reason;
}

void ParseOneJSONObjectToCard_FailedMessage(const std::string& label, const std::string& reason) {
    Utility::DebugWarning(FailedMessage(label, reason));
}

void ParseOneJSONObjectToCard_ConditionalFailedMessage(bool ok, const std::string& label, const std::string& reason) {
    if (!ok) ParseOneJSONObjectToCard_FailedMessage(label, reason);
}

std::string FieldReason(const std::string& key, const Json& value) {
    return " : " + key + " : " + Utility_JSON::ValueText(value);
}

// For these types Low Value and High Value are ranks; for Supplies they are amounts, and for a
// Schematic Low Value is a time in minutes.
bool IsRankedType(CardType t) { return t == CardType::Troop || t == CardType::Ashgrid || t == CardType::Tool; }

} // namespace

bool CardDB::ImageExists(const std::string& name) {
    if (imageExists) return imageExists(name);
    return ContentImages::Exists(name);
}

// Call this before loading cards: it resets the per-type key lists, so a key filed earlier would
// drop out of them while its card stayed in allBaseCards.
void CardDB::InitDB() {
    if (_initialized) return;
    _initialized = true;
    InitPlayerCollections();
    for (CardType t : {CardType::INVALID, CardType::Troop, CardType::Ashgrid, CardType::Tool, CardType::Supplies,
                       CardType::Schematic, CardType::Story})
        baseCardsByType[t] = {};
    InitDB_JSON();
    RebuildMyCardsByType();
    FakeDatabase();
}

// The parser relies on these lists: it reads ID and Asset with at(), which throws on an absent
// key, so both have to be required for every type.
void CardDB::InitDB_JSON() {
    // The generic name is read from the same JSON key as the card's key, "ID". This list must be
    // filled first, because the helper below copies it for each type.
    keysRequiredAll = {inkey_Key, inkey_CardType, inkey_GenericName, inkey_GraphicRequiredBase};
    auto with = [](std::initializer_list<const char*> extra) {
        std::vector<std::string> keys = keysRequiredAll;
        for (const char* k : extra) keys.emplace_back(k);
        return keys;
    };
    keysRequiredTroop = with({inkey_Suit, inkey_RankLo, inkey_RankHi});
    keysRequiredAshgrid = with({inkey_Suit, inkey_RankLo, inkey_RankHi});
    // A tool needs no High Value: the parser then takes the low rank for both ends.
    keysRequiredTool = with({inkey_RankLo});
    keysRequiredSupplies = with({});
    keysRequiredSchematic = with({inkey_LinkedObject, inkey_ReplicationCost});
    keysRequiredStory = with({});
}

const std::vector<std::string>& CardDB::ExpectedKeysForCardType(CardType cardType) {
    switch (cardType) {
        case CardType::Troop: return keysRequiredTroop;
        case CardType::Ashgrid: return keysRequiredAshgrid;
        case CardType::Tool: return keysRequiredTool;
        case CardType::Supplies: return keysRequiredSupplies;
        case CardType::Schematic: return keysRequiredSchematic;
        case CardType::Story: return keysRequiredStory;
        default: return keysRequiredAll;
    }
}

// Takes either a bare array of cards or an object holding them under "Cards". Text that is
// neither, unparsable text included, adds nothing. The result is 0 in every case and doesn't count
// cards.
int CardDB::Add_JSON_To_CardDB_AsCards(const std::string& inCardListJSON) {
    Json root = Utility_JSON::ParseOrDiscarded(inCardListJSON);
    const Json* list = nullptr;
    if (root.is_array()) {
        list = &root;
    } else if (root.is_object()) {
        auto it = root.find(inblock_Cards);
        if (it != root.end() && it->is_array()) list = &*it;
    }
    if (list == nullptr) return 0;
    for (const Json& element : *list) {
        // One bad element costs only itself; the cards after it are still read.
        if (!element.is_object()) {
            Utility::DebugWarning(
                "poorly formed cardObject in inCardListJSON : can't make cardObjectDict from cardObject : " +
                Utility_JSON::QuoteForWarning(element));
            continue;
        }
        auto card = ParseOneJSONObjectToCard(&element);
        if (!card) continue;
        // Checked before UpdateBaseCard, which would put the key there itself. The warning doesn't
        // stop the load: the later card takes the earlier one's place.
        if (allBaseCards.count(card->key()))
            Utility::DebugWarning("Duplicate cards exist in CardDB data for key : " + card->key());
        UpdateBaseCard(card);
    }
    return 0;
}

// Works in stages: find the type, check the keys that type requires, then read the fields. The
// first two stages return null at once, while the field stage gathers its failures in one flag, so
// a single load can report several bad fields of a card. Null means the card was refused and
// nothing was stored.
std::shared_ptr<BaseCard> CardDB::ParseOneJSONObjectToCard(const Json* oneJSONCardDict) {
    if (oneJSONCardDict == nullptr || !oneJSONCardDict->is_object()) {
        ParseOneJSONObjectToCard_FailedMessage("(null)", "null oneJSONCardDict passed to ParseOneJSONObjectToCard");
        return nullptr;
    }
    const Json& dict = *oneJSONCardDict;
    auto given = [&](const char* key) { return Utility::ContainsNonEmptyValueForKey(dict, key); };

    // Outside validation mode the warnings carry this placeholder in place of the card's ID, so
    // turn on bValidateData to learn which card is at fault.
    std::string label = "(bValidateData-needed)";
    if (bValidateData) {
        label = "(no-key)";
        if (given(inkey_Key)) {
            bool ok = false;
            std::string id = Utility_JSON::ParseObjectToString(dict.at(inkey_Key), ok);
            if (ok) label = id;
        }
    }

    // The type has to be known first, since it selects the required keys and decides what Low
    // Value and High Value mean.
    if (!given(inkey_CardType)) {
        ParseOneJSONObjectToCard_FailedMessage(label, "no cardtype key");
        return nullptr;
    }
    bool typeValid = false;
    CardType type = Utility_JSON::ParseObjectToEnum<CardType>(dict.at(inkey_CardType), typeValid);
    // INVALID is a name of the enum, so data could spell it and parse well; it is refused here all
    // the same.
    if (!typeValid || type == CardType::INVALID) {
        ParseOneJSONObjectToCard_FailedMessage(label, "invalid CardType");
        return nullptr;
    }

    // The loop runs to its end before the card is refused, so one pass names every missing or
    // blank key.
    bool anyMissing = false;
    for (const std::string& key : ExpectedKeysForCardType(type)) {
        if (!Utility::ContainsNonEmptyValueForKey(dict, key)) {
            Utility::DebugWarning("  " + label + "  -- card of type : " + EnumNameString(type) +
                                  "is missing key for : " + key);
            anyMissing = true;
        } else if (Utility::ContainsOnlyBlanksForKey(dict, key)) {
            // Trimmed, it would be an empty key or image name.
            Utility::DebugWarning("  " + label + "  -- card of type : " + EnumNameString(type) +
                                  " has only blanks for : " + key);
            anyMissing = true;
        }
    }
    if (anyMissing) {
        ParseOneJSONObjectToCard_FailedMessage(label, "missing keys");
        return nullptr;
    }

    if (bValidateData) {
        // This only warns and leaves the values as they are. Other JSON types are skipped because
        // get_ref to a string would throw on them.
        for (auto it = dict.begin(); it != dict.end(); ++it) {
            if (!it->is_string()) continue;
            const std::string& value = it->get_ref<const std::string&>();
            if (Utility::FixForStraySpaces(value) != value)
                Utility::DebugWarning("!!! Stray whitespace in data for card (" + label + ") : key (" + it.key() +
                                      ") : '" + value + "'");
        }
    }

    bool success = true;
    // A value reader whose failure is reported as a field failure.
    auto readMarked = [&](const char* key, auto reader) {
        // The value is returned even when the read failed, so parsing can go on to the next field.
        // It can't reach a card, since the cleared success flag blocks creation at the end.
        bool ok = false;
        auto v = reader(dict.at(key), ok);
        ParseOneJSONObjectToCard_ConditionalFailedMessage(ok, label, FieldReason(key, dict.at(key)));
        if (!ok) success = false;
        return v;
    };
    auto readString = [](const Json& v, bool& ok) { return Utility_JSON::ParseObjectToString(v, ok); };
    auto readInt = [](const Json& v, bool& ok) { return Utility_JSON::ParseObjectToInt(v, ok); };
    auto readFloat = [](const Json& v, bool& ok) { return Utility_JSON::ParseObjectToFloat(v, ok); };

    std::string key = readMarked(inkey_Key, readString);
    std::string genericName = readMarked(inkey_GenericName, readString);
    std::string baseName = given(inkey_BaseName) ? readMarked(inkey_BaseName, readString) : std::string();
    if (Utility::ContainsOnlyBlanksForKey(dict, inkey_BaseName))
        Utility::DebugWarning("card (" + Utility::FixForStraySpaces(key) + ") BaseName has only blanks : its copies show no name");

    std::string imageName = readMarked(inkey_GraphicRequiredBase, readString);
    // A missing image only brings a warning; the card is still made.
    if (bValidateData && !ImageExists(Utility::FixForStraySpaces(imageName)))
        Utility::DebugWarning("card (" + label + ") references base image which isn't in project : " + imageName);

    // Stays without a value when the data names no overlay, which CreateBaseCard can tell apart
    // from an empty name.
    std::optional<std::string> overlayName;
    if (given(inkey_GraphicOptionalFront)) {
        overlayName = readMarked(inkey_GraphicOptionalFront, readString);
        if (bValidateData && !overlayName->empty() && !ImageExists(Utility::FixForStraySpaces(*overlayName)))
            Utility::DebugWarning("card references base image which isn't in project : " + *overlayName);
    }

    int ranklo = 0, rankhi = 0, supplyLo = 0, supplyHi = 0;
    TimeSpan replicationTime;
    if (given(inkey_RankLo)) {
        if (IsRankedType(type)) {
            // The flag is set aside and raised so that the bounds check depends on this read
            // alone, then joined with the earlier result. After an earlier failure a good rank
            // gives true here, and true && false keeps the card refused.
            bool before = success;
            success = true;
            int v = readMarked(inkey_RankLo, readInt);
            if (success && !KorvaneUtility::BoundsCheckRank(v - 2)) success = false;
            success = success && before;
            // Ranks in the data start at 2 and are stored from 0, so a Low Value of 5 becomes 3. A
            // rank that fails the bounds check has already cleared success.
            ranklo = KorvaneUtility::BoundedRank(v - 2);
        } else if (type == CardType::Supplies) {
            supplyLo = readMarked(inkey_RankLo, readInt);
        } else if (type == CardType::Schematic) {
            // Read as a float so that parts of a minute count: 1.5 gives 90 seconds.
            float minutes = readMarked(inkey_RankLo, readFloat);
            replicationTime = TimeSpan::FromMinutes(double(minutes));
        }
    }
    // Without a High Value both ends are equal, so the range holds just one value. This must
    // follow the low read and come before the high one, which overwrites it.
    rankhi = ranklo;
    supplyHi = supplyLo;
    if (given(inkey_RankHi) && (IsRankedType(type) || type == CardType::Supplies)) {
        bool ok = false;
        int v = Utility_JSON::ParseObjectToInt(dict, inkey_RankHi, ok, label);
        if (!ok) success = false;
        if (IsRankedType(type)) {
            if (ok && !KorvaneUtility::BoundsCheckRank(v - 2)) success = false;
            rankhi = KorvaneUtility::BoundedRank(v - 2);
        } else {
            // A high amount below the low one is raised to it: 50 and 20 give 50 to 50. The check
            // below therefore compares v, as supplyHi no longer shows the mismatch. A rank range
            // is not raised and stays reversed.
            supplyHi = std::max(v, supplyLo);
        }
        // Copies still roll between the two values, but the range is surely not what was meant.
        if (ok && success && (IsRankedType(type) ? rankhi < ranklo : v < supplyLo))
            Utility::DebugWarning("card (" + key + ") High Value " + Utility_JSON::ValueText(dict.at(inkey_RankHi)) +
                                  " is below its Low Value " + Utility_JSON::ValueText(dict.at(inkey_RankLo)));
    }
    if (type == CardType::Schematic && success) {
        // A replicator would finish such a schematic the moment it started.
        if (!given(inkey_RankLo))
            Utility::DebugWarning("card (" + key + ") is a schematic without its replication time (" +
                                  inkey_RankLo + ")");
        else if (replicationTime < TimeSpan::Zero()) {
            Utility::DebugWarning("card (" + key + ") replication time (" + inkey_RankLo + ") is negative : " +
                                  Utility_JSON::ValueText(dict.at(inkey_RankLo)) + " ; 0 is used");
            replicationTime = TimeSpan::Zero();
        }
    }

    std::string flavor;
    if (given(inkey_FlavorText)) {
        bool ok = false;
        flavor = Utility_JSON::ParseObjectToString(dict, inkey_FlavorText, ok, label);
        if (!ok) success = false;
    }

    // Used for cards that give no suit. Troop and Ashgrid cards don't get this far without one,
    // because Suit is among their required keys.
    Suit suit = Suit::Melee;
    if (given(inkey_Suit))
        suit = readMarked(inkey_Suit, [](const Json& v, bool& ok) { return Utility_JSON::ParseObjectToEnum<Suit>(v, ok); });

    Gender gender = Gender::Unisex;
    if (given(inkey_Gender))
        gender = readMarked(inkey_Gender, [](const Json& v, bool& ok) { return ParseObjectToGender(v, ok); });

    bool leader = false;
    if (given(inkey_BeginsAsLeader))
        leader = readMarked(inkey_BeginsAsLeader, [](const Json& v, bool& ok) { return Utility_JSON::ParseObjectToBool(v, ok); });

    // Schematics must have this and the replication cost; other types may. A malformed value
    // refuses the card whatever its type.
    std::string linked;
    if (given(inkey_LinkedObject)) {
        bool ok = false;
        linked = Utility_JSON::ParseObjectToString(dict, inkey_LinkedObject, ok);
        if (!ok) success = false;
    }

    int replicationCost = 0;
    if (given(inkey_ReplicationCost)) {
        bool ok = false;
        replicationCost = Utility_JSON::ParseObjectToInt(dict, inkey_ReplicationCost, ok);
        if (!ok) success = false;
    }

    // Field failures from all the reads above end here, before any card exists, so a half-read
    // card never enters the catalogue.
    if (!success) {
        Utility::DebugWarning("Parsed Card - Failed : " + label + " : Failed to create card for JSON object : " +
                              Utility_JSON::QuoteForWarning(dict));
        return nullptr;
    }
    // The pairs that don't fit the type go in as zeros: a troop has supplies 0 to 0, and a
    // supplies card has ranks 0 to 0.
    return BaseCard::CreateBaseCard(key, type, baseName, genericName, flavor, gender, suit, ranklo, rankhi, supplyLo,
                                    supplyHi, imageName, overlayName, leader, replicationTime, linked,
                                    replicationCost);
}

// The newest card for a key wins and a null card is ignored. Replacing drops the catalogue's hold
// on the old card, so a raw pointer to it from GetBaseCard may dangle afterwards.
void CardDB::UpdateBaseCard(const std::shared_ptr<BaseCard>& newCard) {
    if (!newCard) return;
    const std::string& key = newCard->key();
    if (allBaseCards.count(key)) Utility::ConditionalDebugLog(DEBUG_CARDS, "Updating existing card - " + key);
    allBaseCards[key] = newCard;
    baseCardsByType[newCard->cardtype()].push_back(key);
    if (GlobalSettings::DEVELOPMENT_ONLY_BUILD && !ImageExists(newCard->imagename()))
        Utility::DebugWarning("Card in CardDB with missing front image : " + newCard->imagename());
    MarkStoreDirty();
}

// The catalogue keeps ownership: use the pointer only until the card is replaced or the catalogue
// reset. An unknown key gives null.
const BaseCard* CardDB::GetBaseCard(const std::string& id) {
    auto it = allBaseCards.find(id);
    return it == allBaseCards.end() ? nullptr : it->second.get();
}

// For callers that hold a card longer: the shared pointer keeps it alive through a replacement or
// ResetCatalogue.
std::shared_ptr<const BaseCard> CardDB::GetBaseCardShared(const std::string& id) {
    auto it = allBaseCards.find(id);
    return it == allBaseCards.end() ? nullptr : it->second;
}

bool CardDB::BaseCardExists(const std::string& id) { return GetBaseCard(id) != nullptr; }

void CardDB::NotifyBaseCardsLoaded() {
    // Set before the rebuild, which does nothing while the catalogue is not marked complete.
    _baseCardsLoaded = true;
    RebuildMyCardsByType();
}

// Leaves the validation switch, the debug switches and the imageExists hook as they were, and
// doesn't touch the player's collections.
void CardDB::ResetCatalogue() {
    // Nodes may refer to each other (a pack naming itself): break the links before letting go.
    for (auto& [key, pool] : allCardPools)
        if (auto* node = pool ? pool->AsNode() : nullptr) node->_pools.clear();
    allCardPools.clear();
    allCardPackConfigurations.clear();
    parsedLines.clear();
    allBaseCards.clear();
    baseCardsByType.clear();
    keysRequiredAll.clear();
    keysRequiredTroop.clear();
    keysRequiredAshgrid.clear();
    keysRequiredTool.clear();
    keysRequiredSupplies.clear();
    keysRequiredSchematic.clear();
    keysRequiredStory.clear();
    // With the flag down the next InitDB does its full work again. It must run before more cards
    // are parsed, because the required-key lists are now empty.
    _initialized = false;
    _baseCardsLoaded = false;
}

} // namespace korvane
