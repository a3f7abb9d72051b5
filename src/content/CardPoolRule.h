#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/CardEnums.h"

namespace korvane {

class BaseCard;

// The distinct catalogue cards a leaf can give, in the order they were added.
class CardSet {
public:
    void Add(const std::shared_ptr<const BaseCard>& card);
    void Remove(const BaseCard* card);
    bool Contains(const BaseCard* card) const;
    const std::vector<std::shared_ptr<const BaseCard>>& cards() const { return _cards; }
    size_t size() const { return _cards.size(); }
    bool empty() const { return _cards.empty(); }

private:
    std::vector<std::shared_ptr<const BaseCard>> _cards;
};

// One rule of a leaf. Rules are applied grouped by kind, in the order of this enumeration,
// so that a key exclusion always has the last word.
class CardPoolRule {
public:
    enum class Kind { eTypeInclude = 0, eTypeExclude = 1, eCardsInclude = 2, eCardsExclude = 3 };
    virtual ~CardPoolRule() = default;
    virtual Kind kind() const = 0;
    virtual void ApplyRule(CardSet& workingPool) const = 0;
};

class CardPoolRule_CardType_Include : public CardPoolRule {
public:
    CardType _typeToInclude = CardType::INVALID;
    static std::shared_ptr<CardPoolRule_CardType_Include> CreateRule(CardType type);
    Kind kind() const override { return Kind::eTypeInclude; }
    void ApplyRule(CardSet& workingPool) const override;
};

class CardPoolRule_CardType_Exclude : public CardPoolRule {
public:
    CardType _typeToExclude = CardType::INVALID;
    static std::shared_ptr<CardPoolRule_CardType_Exclude> CreateRule(CardType type);
    Kind kind() const override { return Kind::eTypeExclude; }
    void ApplyRule(CardSet& workingPool) const override;
};

class CardPoolRule_Cards_Include : public CardPoolRule {
public:
    std::vector<std::string> cardKeys;
    static std::shared_ptr<CardPoolRule_Cards_Include> CreateRule(const std::string& cardKey);
    static std::shared_ptr<CardPoolRule_Cards_Include> CreateRule(const std::vector<std::string>& keys);
    Kind kind() const override { return Kind::eCardsInclude; }
    // A key the catalogue lacks is warned about at every application and adds nothing.
    void ApplyRule(CardSet& workingPool) const override;
};

class CardPoolRule_Cards_Exclude : public CardPoolRule {
public:
    std::vector<std::string> cardKeys;
    static std::shared_ptr<CardPoolRule_Cards_Exclude> CreateRule(const std::string& cardKey);
    static std::shared_ptr<CardPoolRule_Cards_Exclude> CreateRule(const std::vector<std::string>& keys);
    Kind kind() const override { return Kind::eCardsExclude; }
    void ApplyRule(CardSet& workingPool) const override;
};

} // namespace korvane
