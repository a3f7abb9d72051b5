#pragma once
#include <memory>
#include <string>

#include "core/CardEnums.h"
#include "core/Guid.h"
#include "state/StoredText.h"

namespace korvane {

class BaseCard;
class FixedOrderReader;

// One copy of a catalogue card: a troop, tool, schematic, supply crate or story card the
// player owns or will own, or an Ashgrid machine a mission meets. It keeps only what differs
// between copies; everything else is read from its catalogue card. It keeps its stored text
// until it changes.
class InstanceCard : public StoredTextHolder {
public:
    static constexpr const char* kJSONKey_Key = "key";
    static constexpr const char* kJSONKey_BaseCardKey = "baseCardKey";
    static constexpr const char* kJSONKey_SpecificNameKey = "specificName";
    static constexpr const char* kJSONKey_InstanceRankKey = "instanceRank";
    static constexpr const char* kJSONKey_IsLeaderKey = "isLeader";
    static constexpr const char* kJSONKey_OccupiedKey = "occupied";
    static constexpr const char* kJSONKey_DemolishedKey = "demolished";

    // An empty record, filled by FromJSON.
    InstanceCard() = default;
    // A new copy of `base`: a fresh identifier, a generated name for troops and machines,
    // and a rolled rank (or supply value) unless `baseRankOverride` is not -1.
    InstanceCard(const BaseCard& base, int baseRankOverride);

    Guid key() const { return _key; }
    const std::string& basecardkey() const { return _baseCardKey; }
    const std::string& specificName() const { return _specificName; }
    bool isLeader() const { return _isLeader; }
    bool occupied() const { return _occupied; }
    void SetOccupied(bool newValue);
    bool demolished() const { return _demolished; }
    int rank() const { return _instanceRankOrValue; }
    int supplyValue() const { return _instanceRankOrValue; }

    // Read from the catalogue card; a copy whose catalogue card is gone reads as an
    // INVALID Melee Unisex card with empty texts.
    CardType cardtype() const;
    Suit suit() const;
    Gender gender() const;
    std::string genericName() const;
    std::string baseDescription() const;
    std::string imagename() const;
    std::string imagetoplayername() const;

    // Moves the card to the demolished collection and marks it destroyed.
    void DemolishCard();

    // Damage this card deals to an opponent of `opponentSuit`, with `tool` (may be null).
    int DamageAgainstSuit(Suit opponentSuit, const InstanceCard* tool) const;
    int DamageAgainstSuit(Suit opponentSuit, const std::shared_ptr<InstanceCard>& tool) const {
        return DamageAgainstSuit(opponentSuit, tool.get());
    }
    int baseHitPoints() const;

    // {"key":...,"baseCardKey":...,"specificName":...,"instanceRank":n,"isLeader":b,"occupied":b,"demolished":b}
    std::string ToJSON() const;
    // Null when the text is not an object, a key is missing or a value is unusable.
    static std::shared_ptr<InstanceCard> FromJSON(const std::string& instr, int sourceVersion = 0);
    // The record exactly as ToJSON writes it, where it stands; null for anything else.
    static std::shared_ptr<InstanceCard> ReadFixedOrder(FixedOrderReader& reader, int sourceVersion = 0);

private:
    Guid _key;
    std::string _baseCardKey;
    std::string _specificName;
    int _instanceRankOrValue = 0;
    bool _isLeader = false;
    bool _occupied = false;
    bool _demolished = false;
};

} // namespace korvane
