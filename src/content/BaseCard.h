/*
 * Holds the description of one kind of card: its key, texts, images, suit, rank and supply value
 * bounds, and replication data. Each property has a getter and a setter of the same name, told
 * apart by the argument. CreateBaseCard() fills a card through the setters, and
 * CreateInstanceCard() makes individual copies from it. The setters stay public, so leaving a card
 * unchanged once it is shared is up to the callers.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/CardEnums.h"
#include "core/DateTime.h"

namespace korvane {

// A forward declaration is enough, as the class is only named inside a shared_ptr in a function
// declaration here.
class InstanceCard;

// One kind of card, as the card files describe it. Read once at start, never changed after.
class BaseCard {
public:
    // The text getters return references into the card, so a caller that needs the text after the
    // card is gone, or after a later setter call, must copy it.
    const std::string& key() const { return _key; }
    CardType cardtype() const { return _cardtype; }
    const std::string& imagename() const { return _imagename; }
    const std::string& imagetoplayername() const { return _imagetoplayername; }
    Suit suit() const { return _suit; }
    int ranklo() const { return _baserank; }
    // _rangerank is returned as it is, without adding _baserank, so the field holds the upper
    // bound itself and not a width.
    int rankhi() const { return _rangerank; }
    int supplyValueLo() const { return _supplyValueLo; }
    int supplyValueHi() const { return _supplyValueHi; }
    const std::string& basename() const { return _basename; }
    const std::string& genericName() const { return _genericName; }
    const std::string& baseDescription() const { return _baseDescription; }
    Gender gender() const { return _gender; }
    bool beginsAsLeader() const { return _beginsAsLeader; }
    TimeSpan replicationTime() const { return _replicationTime; }
    const std::string& linkedBaseCard() const { return _linkedBaseCard; }
    int replicationCost() const { return _replicationCost; }

    // The texts a player reads or a resource is found by are cleaned of stray blanks.
    void key(const std::string& v);
    void cardtype(CardType v) { _cardtype = v; }
    void imagename(const std::string& v);
    void imagetoplayername(const std::string& v);
    void suit(Suit v) { _suit = v; }
    void ranklo(int v) { _baserank = v; }
    void rankhi(int v) { _rangerank = v; }
    void supplyValueLo(int v) { _supplyValueLo = v; }
    void supplyValueHi(int v) { _supplyValueHi = v; }
    // Unlike genericName(), this stores the text as given, stray blanks included.
    void basename(const std::string& v) { _basename = v; }
    void genericName(const std::string& v);
    void baseDescription(const std::string& v);
    void gender(Gender v) { _gender = v; }
    void beginsAsLeader(bool v) { _beginsAsLeader = v; }
    void replicationTime(TimeSpan v) { _replicationTime = v; }
    void linkedBaseCard(const std::string& v) { _linkedBaseCard = v; }
    void replicationCost(int v) { _replicationCost = v; }

    // A missing overlay image (nullopt) is stored as the empty text.
    static std::shared_ptr<BaseCard> CreateBaseCard(const std::string& key, CardType type, const std::string& baseName,
                                                    const std::string& genericName, const std::string& flavorText,
                                                    Gender gender, Suit suit, int ranklo, int rankhi,
                                                    int supplyValueLo, int supplyValueHi,
                                                    const std::string& imagename,
                                                    const std::optional<std::string>& imagetoplayername,
                                                    bool beginsAsLeader, TimeSpan replicationTime,
                                                    const std::string& linkedBaseCard, int replicationCost);

    // A new copy of this card; -1 rolls the rank or value. Defined with the card collection (src/rules).
    std::shared_ptr<InstanceCard> CreateInstanceCard(int baseRankOverride = -1) const;

private:
    std::string _key;
    // Stays INVALID until cardtype() is called, so a card whose type was never set can be
    // recognised.
    CardType _cardtype = CardType::INVALID;
    std::string _imagename;
    std::string _imagetoplayername;
    Suit _suit = Suit::Melee;
    // Without the initialisers, a BaseCard declared as a plain local variable would start with
    // indeterminate numbers.
    int _baserank = 0;
    int _rangerank = 0;
    int _supplyValueLo = 0;
    int _supplyValueHi = 0;
    std::string _basename;
    std::string _genericName;
    std::string _baseDescription;
    Gender _gender = Gender::Unisex;
    bool _beginsAsLeader = false;
    TimeSpan _replicationTime;
    std::string _linkedBaseCard;
    int _replicationCost = 0;
};

} // namespace korvane
