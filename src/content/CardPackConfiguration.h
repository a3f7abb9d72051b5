#pragma once
#include <memory>
#include <string>
#include <vector>

namespace korvane {

class CardPool;

// A pack recipe: the pool of each card of the pack, in order.
class CardPackConfiguration {
public:
    std::string _key;
    int _numberCardsInPack = 0;
    std::vector<std::string> _cardPoolKeys;

    const std::string& key() const { return _key; }
    int numberCardsInPack() const { return _numberCardsInPack; }
    const std::vector<std::string>& cardPoolKeys() const { return _cardPoolKeys; }

    // Pool keys are looked up in the registry; a key with no pool is left out.
    static std::shared_ptr<CardPackConfiguration> CreatePackConfiguration(const std::string& key,
                                                                          const std::vector<std::string>& poolKeys);
    static std::shared_ptr<CardPackConfiguration> CreatePackConfiguration(
        const std::string& key, const std::vector<std::shared_ptr<CardPool>>& pools);
    static std::shared_ptr<CardPackConfiguration> CreatePackConfiguration(const std::string& key,
                                                                          const std::string& poolKey);
    static std::shared_ptr<CardPackConfiguration> CreatePackConfiguration(const std::string& key,
                                                                          const std::shared_ptr<CardPool>& pool);
    // The same under a new identifier key.
    static std::shared_ptr<CardPackConfiguration> CreatePackConfiguration(const std::string& poolKey);
    static std::shared_ptr<CardPackConfiguration> CreatePackConfiguration(const std::shared_ptr<CardPool>& pool);
    static std::shared_ptr<CardPackConfiguration> CreatePackConfiguration(const std::vector<std::string>& poolKeys);
    static std::shared_ptr<CardPackConfiguration> CreatePackConfiguration(
        const std::vector<std::shared_ptr<CardPool>>& pools);
};

} // namespace korvane
