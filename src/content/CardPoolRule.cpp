/*
 * Implements the set of cards a leaf works on and the four kinds of rule that change it. A rule
 * stores just a type or card keys; the catalogue is consulted when ApplyRule runs, so a rule can
 * be created before its cards are loaded. Exclusions take out what is already in the set, so the
 * result depends on the order in which the caller applies the rules.
 */
#include "content/CardPoolRule.h"

#include <algorithm>

#include "content/CardDB.h"

namespace korvane {

void CardSet::Add(const std::shared_ptr<const BaseCard>& card) {
    // Cards are compared by address, not by key. A card included by two rules is stored once,
    // which keeps its chance in a uniform pick the same as the others'.
    if (card && !Contains(card.get())) _cards.push_back(card);
}

void CardSet::Remove(const BaseCard* card) {
    _cards.erase(std::remove_if(_cards.begin(), _cards.end(), [card](const auto& c) { return c.get() == card; }),
                 _cards.end());
}

bool CardSet::Contains(const BaseCard* card) const {
    return std::any_of(_cards.begin(), _cards.end(), [card](const auto& c) { return c.get() == card; });
}

namespace {
const std::vector<std::string>& KeysOfType(CardType type) {
    static const std::vector<std::string> kNone;
    // Looking up with find leaves the shared index unchanged for a type without cards, where the
    // [] operator would insert an empty entry.
    auto it = CardDB::baseCardsByType.find(type);
    return it == CardDB::baseCardsByType.end() ? kNone : it->second;
}
} // namespace

std::shared_ptr<CardPoolRule_CardType_Include> CardPoolRule_CardType_Include::CreateRule(CardType type) {
    auto rule = std::make_shared<CardPoolRule_CardType_Include>();
    rule->_typeToInclude = type;
    return rule;
}

void CardPoolRule_CardType_Include::ApplyRule(CardSet& workingPool) const {
    // Add drops repeated keys of the index and lookups that give null.
    for (const std::string& key : KeysOfType(_typeToInclude)) workingPool.Add(CardDB::GetBaseCardShared(key));
}

std::shared_ptr<CardPoolRule_CardType_Exclude> CardPoolRule_CardType_Exclude::CreateRule(CardType type) {
    auto rule = std::make_shared<CardPoolRule_CardType_Exclude>();
    rule->_typeToExclude = type;
    return rule;
}

void CardPoolRule_CardType_Exclude::ApplyRule(CardSet& workingPool) const {
    for (const std::string& key : KeysOfType(_typeToExclude))
        if (const BaseCard* card = CardDB::GetBaseCard(key)) workingPool.Remove(card);
}

std::shared_ptr<CardPoolRule_Cards_Include> CardPoolRule_Cards_Include::CreateRule(const std::string& cardKey) {
    return CreateRule(std::vector<std::string>{cardKey});
}

std::shared_ptr<CardPoolRule_Cards_Include> CardPoolRule_Cards_Include::CreateRule(
    const std::vector<std::string>& keys) {
    auto rule = std::make_shared<CardPoolRule_Cards_Include>();
    rule->cardKeys = keys;
    return rule;
}

void CardPoolRule_Cards_Include::ApplyRule(CardSet& workingPool) const {
    for (const std::string& key : cardKeys) {
        auto card = CardDB::GetBaseCardShared(key);
        if (!card) {
            Utility::DebugWarning("Trying to add null card to pool... key : " + key);
            continue;
        }
        workingPool.Add(card);
    }
}

std::shared_ptr<CardPoolRule_Cards_Exclude> CardPoolRule_Cards_Exclude::CreateRule(const std::string& cardKey) {
    return CreateRule(std::vector<std::string>{cardKey});
}

std::shared_ptr<CardPoolRule_Cards_Exclude> CardPoolRule_Cards_Exclude::CreateRule(
    const std::vector<std::string>& keys) {
    auto rule = std::make_shared<CardPoolRule_Cards_Exclude>();
    rule->cardKeys = keys;
    return rule;
}

void CardPoolRule_Cards_Exclude::ApplyRule(CardSet& workingPool) const {
    // An unknown key is passed over without a warning, unlike in the inclusion by key, since there
    // is nothing to take out.
    for (const std::string& key : cardKeys)
        if (const BaseCard* card = CardDB::GetBaseCard(key)) workingPool.Remove(card);
}

} // namespace korvane
