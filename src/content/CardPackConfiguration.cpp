/*
 * Builds pack recipes that store pool keys and not the pools themselves. All overloads end in the
 * one taking a key and a list of pools: pool names are first resolved through CardDB, a single
 * value is wrapped in a list, and calls without a key get a new identifier. The recipe is returned
 * to the caller and not entered in a catalogue here.
 */
#include "content/CardPackConfiguration.h"

#include "content/CardDB.h"
#include "core/Utility.h"

namespace korvane {

std::shared_ptr<CardPackConfiguration> CardPackConfiguration::CreatePackConfiguration(
    const std::string& key, const std::vector<std::string>& poolKeys) {
    std::vector<std::shared_ptr<CardPool>> pools;
    for (const std::string& poolKey : poolKeys) {
        auto pool = CardDB::GetCardPoolShared(poolKey);
        // An unknown name shortens the pack and does not fail it: three names with one unknown
        // give a recipe of two cards.
        if (!pool) {
            Utility::ConditionalDebugLog(CardDB::DEBUG_CARDS, "Trying to add NULL pool key to pack : key_" + poolKey);
            continue;
        }
        pools.push_back(pool);
    }
    return CreatePackConfiguration(key, pools);
}

std::shared_ptr<CardPackConfiguration> CardPackConfiguration::CreatePackConfiguration(
    const std::string& key, const std::vector<std::shared_ptr<CardPool>>& pools) {
    auto config = std::make_shared<CardPackConfiguration>();
    config->_key = key;
    for (const auto& pool : pools) {
        if (!pool) continue;
        // Key and count grow together, so the count stays equal to the number of keys. A pool
        // listed twice takes two slots.
        config->_cardPoolKeys.push_back(pool->key());
        ++config->_numberCardsInPack;
    }
    return config;
}

std::shared_ptr<CardPackConfiguration> CardPackConfiguration::CreatePackConfiguration(const std::string& key,
                                                                                      const std::string& poolKey) {
    // Naming the vector type selects the list overload; a plain string would call this same method
    // again.
    return CreatePackConfiguration(key, std::vector<std::string>{poolKey});
}

std::shared_ptr<CardPackConfiguration> CardPackConfiguration::CreatePackConfiguration(
    const std::string& key, const std::shared_ptr<CardPool>& pool) {
    return CreatePackConfiguration(key, std::vector<std::shared_ptr<CardPool>>{pool});
}

std::shared_ptr<CardPackConfiguration> CardPackConfiguration::CreatePackConfiguration(const std::string& poolKey) {
    return CreatePackConfiguration(Utility::GetNewUIDString(), poolKey);
}

std::shared_ptr<CardPackConfiguration> CardPackConfiguration::CreatePackConfiguration(
    const std::shared_ptr<CardPool>& pool) {
    return CreatePackConfiguration(Utility::GetNewUIDString(), pool);
}

std::shared_ptr<CardPackConfiguration> CardPackConfiguration::CreatePackConfiguration(
    const std::vector<std::string>& poolKeys) {
    return CreatePackConfiguration(Utility::GetNewUIDString(), poolKeys);
}

std::shared_ptr<CardPackConfiguration> CardPackConfiguration::CreatePackConfiguration(
    const std::vector<std::shared_ptr<CardPool>>& pools) {
    return CreatePackConfiguration(Utility::GetNewUIDString(), pools);
}

} // namespace korvane
