#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "content/BaseCard.h"
#include "content/CardPackConfiguration.h"
#include "content/CardPool.h"
#include "core/CardEnums.h"
#include "core/Utility.h"

namespace korvane {

class CardPack;
class InstanceCard;
template <class T>
class GuidDictionary;

// The card catalogue, the pools and pack recipes, and (runtime side) the player's cards.
class CardDB {
public:
    // --- Card catalogue ---
    static Utility::ConditionalDebug DEBUG_CARDS;
    static Utility::ConditionalDebug DEBUG_CARDDB_JSON;
    // Validation mode: also check image resources and stray spaces while parsing.
    static bool bValidateData;

    static constexpr const char* inblock_Cards = "Cards";
    static constexpr const char* inkey_Key = "ID";
    static constexpr const char* inkey_CardType = "CardType";
    static constexpr const char* inkey_GenericName = "ID";
    static constexpr const char* inkey_BaseName = "BaseName";
    static constexpr const char* inkey_FlavorText = "Description";
    static constexpr const char* inkey_Suit = "Suit";
    static constexpr const char* inkey_Gender = "Gender";
    static constexpr const char* inkey_RankLo = "Low Value";
    static constexpr const char* inkey_RankHi = "High Value";
    static constexpr const char* inkey_GraphicRequiredBase = "Asset";
    static constexpr const char* inkey_GraphicOptionalFront = "Asset Optional Front";
    static constexpr const char* inkey_BeginsAsLeader = "Leader";
    static constexpr const char* inkey_LinkedObject = "LinkedObject";
    static constexpr const char* inkey_ReplicationCost = "ReplicationCost";

    static std::map<std::string, std::shared_ptr<BaseCard>> allBaseCards;
    // One list per CardType value, INVALID included, keys in load order.
    static std::map<CardType, std::vector<std::string>> baseCardsByType;

    static std::vector<std::string> keysRequiredAll;
    static std::vector<std::string> keysRequiredTroop;
    static std::vector<std::string> keysRequiredAshgrid;
    static std::vector<std::string> keysRequiredTool;
    static std::vector<std::string> keysRequiredSupplies;
    static std::vector<std::string> keysRequiredSchematic;
    static std::vector<std::string> keysRequiredStory;

    // Once per run; later calls change nothing.
    static void InitDB();
    static void InitDB_JSON();
    static bool initialized() { return _initialized; }
    static bool baseCardsLoaded() { return _baseCardsLoaded; }

    static int Add_JSON_To_CardDB_AsCards(const std::string& inCardListJSON);
    static std::shared_ptr<BaseCard> ParseOneJSONObjectToCard(const nlohmann::ordered_json* oneJSONCardDict);
    static const std::vector<std::string>& ExpectedKeysForCardType(CardType cardType);
    static void UpdateBaseCard(const std::shared_ptr<BaseCard>& newCard);
    static const BaseCard* GetBaseCard(const std::string& id);
    static std::shared_ptr<const BaseCard> GetBaseCardShared(const std::string& id);
    static bool BaseCardExists(const std::string& id);
    static void NotifyBaseCardsLoaded();

    // Whether an image resource of that name exists. Set by whoever owns the images; by
    // default an SVG or PNG of that name anywhere under the assets' art folder.
    static std::function<bool(const std::string&)> imageExists;
    static bool ImageExists(const std::string& name);

    // --- Pools and pack recipes ---
    static constexpr const char* inblock_Packs = "Packs";
    static constexpr const char* inkey_TargetPackKey = "packname";
    static constexpr const char* inkey_DrawNumber = "draw";
    static constexpr const char* inkey_PoolOrCardKey = "id";
    static constexpr const char* inkey_Weight = "weight";

    struct OneParsedLineStruct {
        std::string targetkey;
        int drawnum = 0;
        std::string drawkey;
        int weight = 0;
    };

    static std::map<std::string, std::shared_ptr<CardPool>> allCardPools;
    static std::map<std::string, std::shared_ptr<CardPackConfiguration>> allCardPackConfigurations;
    // Pack name to its lines, pack names kept in the order they were first seen.
    static std::vector<std::pair<std::string, std::vector<OneParsedLineStruct>>> parsedLines;
    static const std::vector<OneParsedLineStruct>* ParsedLinesForPack(const std::string& packName);

    static CardPool* GetCardPool(const std::string& key);
    static std::shared_ptr<CardPool> GetCardPoolShared(const std::string& key);
    static const CardPackConfiguration* GetCardPackConfiguration(const std::string& key);
    static void UpdateCardPool(const std::shared_ptr<CardPool>& newPool);
    static void UpdateCardPackConfiguration(const std::shared_ptr<CardPackConfiguration>& newConfiguration);

    static int Add_JSON_To_CardDB_AsPacks(const std::string& inCardListJSON);
    static void ParseJSONObjectListToPacks_Begin(const nlohmann::ordered_json& jsonList);
    static void ParseJSONObjectListToPacks_OneLine(const nlohmann::ordered_json& oneJSONPackDict);
    static bool CheckForMissingKey(const nlohmann::ordered_json& oneJSONCardDict, const std::string& key);
    static void Add_JSON_Packs_To_CardDB_Finalize();
    static void FakeDatabase();

    // Empties the catalogue and the pack tables and clears the init flags (tests, tools).
    static void ResetCatalogue();

    // --- The player's collections ---
    // (runtime side; defined in src/rules, which the catalogue side calls as its own members:
    // InitDB creates the collections and the indexes, NotifyBaseCardsLoaded rebuilds the
    // indexes, UpdateBaseCard marks the store changed)
    using CardCollection = GuidDictionary<InstanceCard>;
    using PackList = std::vector<std::shared_ptr<CardPack>>;

    // The four card collections and the pending packs, kept in the player's store.
    static std::shared_ptr<CardCollection> unrevealedCards();
    static void unrevealedCards(const std::shared_ptr<CardCollection>& value);
    static std::shared_ptr<CardCollection> myCards_alive();
    static void myCards_alive(const std::shared_ptr<CardCollection>& value);
    static std::shared_ptr<CardCollection> myCards_demolished();
    static void myCards_demolished(const std::shared_ptr<CardCollection>& value);
    static std::shared_ptr<CardCollection> ashgridCards();
    static void ashgridCards(const std::shared_ptr<CardCollection>& value);
    static std::shared_ptr<PackList> pendingRewardPacks();
    static void pendingRewardPacks(const std::shared_ptr<PackList>& value);

    // Null for kINVALID_UID; else looked up in alive, demolished, unrevealed, Ashgrid.
    static std::shared_ptr<InstanceCard> GetInstanceCard(const Guid& id);

    // Per-type indexes of the player's cards (derived, not stored). The lists returned by
    // reference are the indexes themselves: callers must not change them.
    static const std::vector<Guid>& GetMyCardsByType_Alive(CardType cardType);
    static const std::vector<Guid>& GetMyCardsByType_Demolished(CardType cardType);
    static std::vector<Guid> GetMyCardsByType_all(CardType cardType);
    static int MyCardsByType_alive_Count(CardType cardType);
    static int MyCardsByType_demolished_Count(CardType cardType);

    // Alive and not on a mission, in index order.
    static std::vector<std::shared_ptr<InstanceCard>> GetAvailableTroops();
    static std::vector<std::shared_ptr<InstanceCard>> GetAvailableTroopLeaders();
    static std::vector<std::shared_ptr<InstanceCard>> GetAvailableTools();

    static void AddToUnrevealedCards(const std::shared_ptr<InstanceCard>& ic);
    static void MoveFromUnrevealedToEradicated(const Guid& ickey);
    static void MoveFromUnrevealedToMyCards_alive(const Guid& ickey);
    static void AddToMyCards_alive(const std::shared_ptr<InstanceCard>& ic);
    static void MoveFromUnrevealedToAshgrid(const Guid& ickey);
    static void AddToAshgridCards(const std::shared_ptr<InstanceCard>& ic);
    static void MoveToDemolished(const Guid& ickey);
    static void AddToMyCards_demolished(const std::shared_ptr<InstanceCard>& ic);

    // Only once the catalogue is initialised and complete; otherwise nothing.
    static void RebuildMyCardsByType();
    static void UpdateIndexesForUpdatedCards();
    // Creates the missing collections in the store and empties the indexes.
    static void InitPlayerCollections();
    // The store has changed (when there is one).
    static void MarkStoreDirty();

    static void AddToPendingPacks(const std::shared_ptr<CardPack>& cardPack);
    static std::shared_ptr<CardPack> GetPendingRewardPack(const Guid& key);
    static void FinishedOpeningCardPack(const CardPack* pack);
    // A new "mre_crate" worth supplyValue, or null when the catalogue lacks it.
    static std::shared_ptr<InstanceCard> DrawSuppliesCard(int supplyValue);
    static constexpr const char* kSuppliesCardKey = "mre_crate";

    static std::map<CardType, std::vector<Guid>> myCardsByType_alive;
    static std::map<CardType, std::vector<Guid>> myCardsByType_demolished;

private:
    static bool _initialized;
    static bool _baseCardsLoaded;
};

} // namespace korvane
