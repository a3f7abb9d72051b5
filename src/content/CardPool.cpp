/*
 * Builds the two kinds of pool and makes their random choices. The factories of the base class
 * hand over to those of leaf and node, adding a new identifier where no key is given. A node
 * starts empty and is filled through AddCardDrawPair, after which PickAlternative chooses a
 * sub-pool by weight. A leaf stores rules and works out its cards when PickCard asks for them.
 */
#include "content/CardPool.h"

#include "core/Random.h"
#include "core/Utility.h"

namespace korvane {

std::shared_ptr<CardPool_Leaf> CardPool::CreatePool(const std::shared_ptr<CardPoolRule>& rule) {
    return CreatePool(Utility::GetNewUIDString(), rule);
}

std::shared_ptr<CardPool_Leaf> CardPool::CreatePool(const std::string& key, const std::shared_ptr<CardPoolRule>& rule) {
    return CardPool_Leaf::CreatePool_Leaf(key, rule);
}

std::shared_ptr<CardPool_Leaf> CardPool::CreatePool(const std::vector<std::shared_ptr<CardPoolRule>>& rules) {
    return CreatePool(Utility::GetNewUIDString(), rules);
}

std::shared_ptr<CardPool_Leaf> CardPool::CreatePool(const std::string& key,
                                                    const std::vector<std::shared_ptr<CardPoolRule>>& rules) {
    return CardPool_Leaf::CreatePool_Leaf(key, rules);
}

std::shared_ptr<CardPool_Node> CardPool::CreateNode(const std::string& key) { return CardPool_Node::CreatePool_Node(key); }

std::shared_ptr<CardPool_Node> CardPool_Node::CreatePool_Node(const std::string& key) {
    auto node = std::make_shared<CardPool_Node>();
    node->_key = key;
    return node;
}

void CardPool_Node::AddCardDrawPair(std::shared_ptr<CardPool> newPool, float weight) {
    _pools.emplace_back(std::move(newPool), weight);
}

const CardPool* CardPool_Node::PickAlternative() const {
    if (_pools.empty()) return nullptr;
    float total = 0.0f;
    for (const auto& pair : _pools) total += pair._relativeChance;
    float r = Random::Range(0.0f, total);
    for (const auto& pair : _pools) {
        // With weights 1 and 3 the total is 4; a draw of 2.5 leaves 1.5 after the first and -1.5
        // after the second, so the second is chosen.
        r -= pair._relativeChance;
        if (r <= 0.0f) return pair._poolDescription.get();
    }
    // Rounding can leave a sliver of weight unspent.
    return _pools.front()._poolDescription.get();
}

std::shared_ptr<CardPool_Leaf> CardPool_Leaf::CreatePool_Leaf(const std::string& key,
                                                              const std::shared_ptr<CardPoolRule>& rule) {
    return CreatePool_Leaf(key, std::vector<std::shared_ptr<CardPoolRule>>{rule});
}

std::shared_ptr<CardPool_Leaf> CardPool_Leaf::CreatePool_Leaf(const std::string& key,
                                                              const std::vector<std::shared_ptr<CardPoolRule>>& rules) {
    auto leaf = std::make_shared<CardPool_Leaf>();
    leaf->_key = key;
    // ComputeCardSet calls through each rule without a null check, so nulls are dropped here.
    for (const auto& r : rules)
        if (r) leaf->_rules.push_back(r);
    return leaf;
}

CardSet CardPool_Leaf::ComputeCardSet() const {
    CardSet set;
    // Going by kind and not by list order lets a card key bring back a card whose type is
    // excluded, wherever the two rules stand in the list.
    for (auto kind : {CardPoolRule::Kind::eTypeInclude, CardPoolRule::Kind::eTypeExclude,
                      CardPoolRule::Kind::eCardsInclude, CardPoolRule::Kind::eCardsExclude})
        for (const auto& rule : _rules)
            if (rule->kind() == kind) rule->ApplyRule(set);
    return set;
}

std::shared_ptr<const BaseCard> CardPool_Leaf::PickCard() const {
    CardSet set = ComputeCardSet();
    if (set.empty()) return nullptr;
    // The set holds at least one card here, so the range is never zero.
    int n = Utility::RandomChoice(int(set.size()));
    return set.cards()[size_t(n)];
}

} // namespace korvane
