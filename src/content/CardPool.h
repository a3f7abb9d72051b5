#pragma once
#include <memory>
#include <string>
#include <vector>

#include "content/CardPoolRule.h"

namespace korvane {

class InstanceCard;
class CardPool;
class CardPool_Node;
class CardPool_Leaf;

// One weighted alternative of a node.
struct CardDrawPair {
    float _relativeChance = 0.0f;
    std::shared_ptr<CardPool> _poolDescription;
    CardDrawPair() = default;
    CardDrawPair(std::shared_ptr<CardPool> pool, float weight)
        : _relativeChance(weight), _poolDescription(std::move(pool)) {}
};

// A tree of pools: a node chooses among weighted sub-pools, a leaf is a set of catalogue
// cards described by rules.
class CardPool {
public:
    std::string _key;

    virtual ~CardPool() = default;
    const std::string& key() const { return _key; }
    virtual CardPool_Node* AsNode() { return nullptr; }
    virtual CardPool_Leaf* AsLeaf() { return nullptr; }
    virtual const CardPool_Node* AsNode() const { return nullptr; }
    virtual const CardPool_Leaf* AsLeaf() const { return nullptr; }

    // A new card drawn from this pool, or null. The draw makes card copies, so it is defined
    // with the card collection (src/rules); it dispatches to the node's or the leaf's draw.
    std::shared_ptr<InstanceCard> DrawCard() const;

    // Leaves under a new identifier key, or under the given key. Not registered.
    static std::shared_ptr<CardPool_Leaf> CreatePool(const std::shared_ptr<CardPoolRule>& rule);
    static std::shared_ptr<CardPool_Leaf> CreatePool(const std::string& key, const std::shared_ptr<CardPoolRule>& rule);
    static std::shared_ptr<CardPool_Leaf> CreatePool(const std::vector<std::shared_ptr<CardPoolRule>>& rules);
    static std::shared_ptr<CardPool_Leaf> CreatePool(const std::string& key,
                                                     const std::vector<std::shared_ptr<CardPoolRule>>& rules);
    static std::shared_ptr<CardPool_Node> CreateNode(const std::string& key);
};

class CardPool_Node : public CardPool {
public:
    std::vector<CardDrawPair> _pools;

    static std::shared_ptr<CardPool_Node> CreatePool_Node(const std::string& key);
    void AddCardDrawPair(std::shared_ptr<CardPool> newPool, float weight);

    CardPool_Node* AsNode() override { return this; }
    const CardPool_Node* AsNode() const override { return this; }

    // The alternative a draw goes to: weights add up to a total, a uniform real in [0, total]
    // is walked down the list; the first at or past zero wins, the first one when none does.
    // Null without alternatives.
    const CardPool* PickAlternative() const;
    // Gives no card (with a warning) once it would go deeper than kMaxDrawDepth nodes: the
    // recipes refuse slots that lead only back into themselves, but a slot may still draw
    // from itself beside real cards.
    static constexpr int kMaxDrawDepth = 64;
    std::shared_ptr<InstanceCard> DrawCard() const;  // src/rules
};

class CardPool_Leaf : public CardPool {
public:
    std::vector<std::shared_ptr<CardPoolRule>> _rules;

    static std::shared_ptr<CardPool_Leaf> CreatePool_Leaf(const std::string& key,
                                                          const std::shared_ptr<CardPoolRule>& rule);
    static std::shared_ptr<CardPool_Leaf> CreatePool_Leaf(const std::string& key,
                                                          const std::vector<std::shared_ptr<CardPoolRule>>& rules);

    CardPool_Leaf* AsLeaf() override { return this; }
    const CardPool_Leaf* AsLeaf() const override { return this; }

    // Made afresh each time from the catalogue as it is now: type inclusions, type
    // exclusions, key inclusions, key exclusions, each group in rule order.
    CardSet ComputeCardSet() const;
    // A uniformly chosen card of the set, or null when it is empty.
    std::shared_ptr<const BaseCard> PickCard() const;
    std::shared_ptr<InstanceCard> DrawCard() const;  // src/rules
};

} // namespace korvane
