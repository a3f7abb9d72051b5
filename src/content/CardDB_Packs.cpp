// The pack side of the card table: pools, pack recipes and the pack files.
#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "content/CardDB.h"
#include "core/Utility_JSON.h"

namespace korvane {

// Holds pools under free names such as "anyTroop" and pack slots under pack name and draw number,
// such as "crate.2".
std::map<std::string, std::shared_ptr<CardPool>> CardDB::allCardPools;
std::map<std::string, std::shared_ptr<CardPackConfiguration>> CardDB::allCardPackConfigurations;
std::vector<std::pair<std::string, std::vector<CardDB::OneParsedLineStruct>>> CardDB::parsedLines;

namespace {
// Nodes may refer to each other in a ring; unlink them before the tables go away at exit.
struct PoolRingBreaker {
    // The object is defined after allCardPools in the same source file, so it is destroyed before
    // the map and finds it whole. Without the unlinking, nodes in a ring would keep each other's
    // count above zero and never be freed.
    ~PoolRingBreaker() {
        for (auto& [key, pool] : CardDB::allCardPools)
            if (auto* node = pool ? pool->AsNode() : nullptr) node->_pools.clear();
    }
} gPoolRingBreaker;
} // namespace

// Also serves as the test for whether a name is a pack. The pointer leads into parsedLines, so
// adding a line for a new pack may invalidate it.
const std::vector<CardDB::OneParsedLineStruct>* CardDB::ParsedLinesForPack(const std::string& packName) {
    for (const auto& [name, lines] : parsedLines)
        if (name == packName) return &lines;
    return nullptr;
}

// The temporary shared pointer ends here, but the registry still owns the pool, so the raw pointer
// holds until that entry is replaced or erased.
CardPool* CardDB::GetCardPool(const std::string& key) { return GetCardPoolShared(key).get(); }

std::shared_ptr<CardPool> CardDB::GetCardPoolShared(const std::string& key) {
    auto it = allCardPools.find(key);
    return it == allCardPools.end() ? nullptr : it->second;
}

const CardPackConfiguration* CardDB::GetCardPackConfiguration(const std::string& key) {
    auto it = allCardPackConfigurations.find(key);
    return it == allCardPackConfigurations.end() ? nullptr : it->second.get();
}

// Replaces the registry entry only; a node already linked to the old pool keeps drawing from that
// one.
void CardDB::UpdateCardPool(const std::shared_ptr<CardPool>& newPool) {
    if (!newPool) return;
    if (allCardPools.count(newPool->key()))
        Utility::ConditionalDebugLog(DEBUG_CARDS, "Updating existing cardPool - " + newPool->key());
    allCardPools[newPool->key()] = newPool;
}

void CardDB::UpdateCardPackConfiguration(const std::shared_ptr<CardPackConfiguration>& newConfiguration) {
    if (!newConfiguration) return;
    if (allCardPackConfigurations.count(newConfiguration->key()))
        Utility::ConditionalDebugLog(DEBUG_CARDS,
                                     "Updating existing CardPackConfiguration - " + newConfiguration->key());
    allCardPackConfigurations[newConfiguration->key()] = newConfiguration;
}

// Only gathers lines into parsedLines; no pool or recipe exists until
// Add_JSON_Packs_To_CardDB_Finalize runs. Several files can therefore be read first, in any order.
// The result is 0 in every case.
int CardDB::Add_JSON_To_CardDB_AsPacks(const std::string& inCardListJSON) {
    Json root = Utility_JSON::ParseOrDiscarded(inCardListJSON);
    if (root.is_array()) {
        ParseJSONObjectListToPacks_Begin(root);
    } else if (root.is_object()) {
        auto it = root.find(inblock_Packs);
        if (it != root.end() && it->is_array()) ParseJSONObjectListToPacks_Begin(*it);
    }
    return 0;
}

// Lines read before a malformed element stay in parsedLines; those after it are dropped. The card
// reader differs, as it skips the bad element and goes on.
void CardDB::ParseJSONObjectListToPacks_Begin(const Json& jsonList) {
    if (!jsonList.is_array()) return;
    for (const Json& element : jsonList) {
        if (!element.is_object()) {
            // The rest of a file that has gone wrong this way is not trusted.
            Utility::DebugWarning("");
            return;
        }
        ParseJSONObjectListToPacks_OneLine(element);
    }
}

// True means the line can't be used, whether the key is absent, empty or blank.
bool CardDB::CheckForMissingKey(const Json& oneJSONCardDict, const std::string& key) {
    if (!Utility::ContainsNonEmptyValueForKey(oneJSONCardDict, key)) {
        Utility::DebugWarning("-- Parse Failed -- : missing key : " + key + " : " +
                              Utility_JSON::QuoteForWarning(oneJSONCardDict));
        return true;
    }
    // A pack or card named by blanks alone names nothing anyone can ask for.
    if (Utility::ContainsOnlyBlanksForKey(oneJSONCardDict, key)) {
        Utility::DebugWarning("-- Parse Failed -- : only blanks for key : " + key + " : " +
                              Utility_JSON::QuoteForWarning(oneJSONCardDict));
        return true;
    }
    return false;
}

void CardDB::ParseJSONObjectListToPacks_OneLine(const Json& line) {
    // In the loop the check stands left of the ||, so it runs for each key and each gap is
    // reported; the other way round, the first gap would end the checking.
    bool missing = false;
    for (const char* key : {inkey_TargetPackKey, inkey_DrawNumber, inkey_PoolOrCardKey, inkey_Weight})
        missing = CheckForMissingKey(line, key) || missing;
    if (missing) return;
    // All four keys are present by now, so a larger size means there is some other key, and the
    // line is refused.
    if (line.size() > 4) {
        Utility::DebugWarning(
            "-- Parse Failed -- : extra keys : " + Utility_JSON::ValueText(line.at(inkey_TargetPackKey)) + " : " +
            Utility_JSON::QuoteForWarning(line));
        return;
    }
    if (bValidateData) {
        std::string packName = "nokey";
        // The name may be a number in the data, and get to a string would throw on it; such a line
        // is reported as "nokey".
        if (line.at(inkey_TargetPackKey).is_string()) packName = line.at(inkey_TargetPackKey).get<std::string>();
        for (auto it = line.begin(); it != line.end(); ++it) {
            if (!it->is_string()) continue;
            const std::string& value = it->get_ref<const std::string&>();
            if (Utility::FixForStraySpaces(value) != value)
                Utility::DebugWarning("!!! Stray whitespace in data for cardpack (" + packName + ") : key (" +
                                      it.key() + ") : '" + value + "'");
        }
    }

    bool ok = true;
    // Warns and clears ok but doesn't leave the method, so the remaining fields are still read and
    // reported.
    auto fail = [&](const char* what, const char* key) {
        Utility::DebugWarning(std::string("-- Parse Failed -- : parsing key ") + what + " : " +
                              Utility_JSON::ValueText(line.at(key)) + " : " + Utility_JSON::QuoteForWarning(line));
        ok = false;
    };
    bool v = false;
    OneParsedLineStruct parsed;
    parsed.targetkey = Utility_JSON::ParseObjectToString(line.at(inkey_TargetPackKey), v);
    if (!v) fail("inkey_TargetPackKey", inkey_TargetPackKey);
    parsed.drawnum = Utility_JSON::ParseObjectToInt(line.at(inkey_DrawNumber), v);
    if (!v) fail("inkey_DrawNumber", inkey_DrawNumber);
    // This may name a card or another pack. Which one is settled in the finalize step, since the
    // pack may come later in the data.
    parsed.drawkey = Utility_JSON::ParseObjectToString(line.at(inkey_PoolOrCardKey), v);
    if (!v) fail("inkey_PoolOrCardKey", inkey_PoolOrCardKey);
    parsed.weight = Utility_JSON::ParseObjectToInt(line.at(inkey_Weight), v);
    if (!v) fail("inkey_Weight", inkey_Weight);
    if (!ok) return;
    // A negative weight would make the walk through a slot's weights pick its first
    // alternative nearly every time, whatever the others weigh.
    if (parsed.weight < 0) {
        Utility::DebugWarning(
            "-- Parse Failed -- : negative weight : " + Utility_JSON::ValueText(line.at(inkey_Weight)) + " : " +
            Utility_JSON::QuoteForWarning(line));
        return;
    }

    // Lines of one pack are joined by name even when they lie apart or in different files, and
    // packs keep the order in which they first appear.
    auto it = std::find_if(parsedLines.begin(), parsedLines.end(),
                           [&](const auto& entry) { return entry.first == parsed.targetkey; });
    if (it == parsedLines.end()) {
        parsedLines.emplace_back(parsed.targetkey, std::vector<OneParsedLineStruct>{});
        // emplace_back may move the vector's storage, so the iterator is fetched again.
        it = std::prev(parsedLines.end());
    }
    it->second.push_back(std::move(parsed));
}

namespace {
// Lines with the same pack and draw number share a key and so become alternatives of one slot:
// "crate" with draw 2 gives "crate.2".
std::string SlotKey(const CardDB::OneParsedLineStruct& line) {
    return line.targetkey + "." + std::to_string(line.drawnum);
}
} // namespace

namespace {

// Whether a node's alternative can be the one drawn: a positive weight, or the first
// alternative of a node whose weights are all zero (the draw then always takes it).
bool Drawable(const CardPool_Node& node, size_t index) {
    if (node._pools[index]._relativeChance > 0.0f) return true;
    // With weights 0 and 0 only index 0 can be drawn; with 0 and 5 only index 1.
    if (index != 0) return false;
    for (const CardDrawPair& pair : node._pools)
        if (pair._relativeChance > 0.0f) return false;
    return true;
}

// The file's slot nodes from which a draw can reach a leaf. Grown to a fixed point, so that
// slots drawing only from one another (a pack naming itself, two packs naming each other)
// never join: drawing from them would never end.
std::set<const CardPool*> SlotsThatReachACard(const std::vector<std::shared_ptr<CardPool>>& slots) {
    std::set<const CardPool*> reach;
    // If B draws from A, A draws a card and B is listed first, the first pass adds A, the second
    // adds B and the third adds nothing and ends the loop. Each further pass needs a new member,
    // so it always ends.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& slot : slots) {
            const CardPool_Node* node = slot->AsNode();
            if (!node || reach.count(node)) continue;
            for (size_t i = 0; i < node->_pools.size(); ++i) {
                // Null when a line names a pack that has no draw 1; such an alternative leads
                // nowhere.
                const CardPool* pool = node->_pools[i]._poolDescription.get();
                if (pool && Drawable(*node, i) && (pool->AsLeaf() || reach.count(pool))) {
                    reach.insert(node);
                    grew = true;
                    break;
                }
            }
        }
    }
    return reach;
}

} // namespace

// Turns the gathered lines into slots and recipes in three steps: create the slots, fill them,
// then drop those that can give no card. Run it once, after the last pack file: parsedLines is
// kept, so a second run would add the same alternatives to the slots again.
void CardDB::Add_JSON_Packs_To_CardDB_Finalize() {
    // Every slot exists before any is filled, so packs may name each other in any order.
    for (const auto& [packName, lines] : parsedLines)
        for (const auto& line : lines)
            if (!GetCardPool(SlotKey(line))) UpdateCardPool(CardPool_Node::CreatePool_Node(SlotKey(line)));

    // Recipes wait here because a slot can be judged only once all packs are filled.
    std::vector<std::pair<std::string, std::vector<std::string>>> recipes;
    std::vector<std::shared_ptr<CardPool>> slots;
    for (const auto& [packName, lines] : parsedLines) {
        std::vector<std::string> slotKeys;
        for (const auto& line : lines) {
            std::string slotKey = SlotKey(line);
            // A slot enters the recipe once, however many lines feed it. Lines "crate" 1, 1 and 2
            // give the recipe crate.1, crate.2, with two alternatives in the first slot.
            if (std::find(slotKeys.begin(), slotKeys.end(), slotKey) == slotKeys.end()) {
                slotKeys.push_back(slotKey);
                slots.push_back(GetCardPoolShared(slotKey));
            }
            CardPool_Node* node = GetCardPool(slotKey) ? GetCardPool(slotKey)->AsNode() : nullptr;
            // The slot's name was already taken by a leaf pool, which the creation loop leaves in
            // place. The line is skipped, but the key stays in the recipe.
            if (node == nullptr) {
                Utility::DebugWarning("pack slot is registered as a pool that is not a node : " + slotKey);
                continue;
            }
            std::shared_ptr<CardPool> alternative;
            // A pack name wins over a card with the same key. Naming a pack draws from its slot 1
            // only, not from its whole recipe.
            if (ParsedLinesForPack(line.drawkey) != nullptr) alternative = GetCardPoolShared(line.drawkey + ".1");
            else alternative = CardPool::CreatePool(CardPoolRule_Cards_Include::CreateRule(line.drawkey));
            node->AddCardDrawPair(alternative, float(line.weight));
        }
        recipes.emplace_back(packName, std::move(slotKeys));
    }

    // A slot that can give no card is refused: left out of its recipe and of the registry,
    // and emptied, so that a draw reaching it from another pack ends there with no card.
    std::set<const CardPool*> reach = SlotsThatReachACard(slots);
    for (auto& [packName, slotKeys] : recipes) {
        for (auto it = slotKeys.begin(); it != slotKeys.end();) {
            std::shared_ptr<CardPool> slot = GetCardPoolShared(*it);
            if (slot && (slot->AsLeaf() || reach.count(slot.get()))) {
                ++it;
                continue;
            }
            // The text after the pack name and its dot is the draw number: "crate.2" gives "2".
            Utility::DebugWarning("pack (" + packName + ") draw " + it->substr(packName.size() + 1) +
                                  " can give no card : its draws lead only to packs that give none (or back to "
                                  "itself) ; left out");
            // Erasing it from the registry alone would not be enough, as nodes of other packs
            // still share this node.
            if (slot && slot->AsNode()) slot->AsNode()->_pools.clear();
            // Must come before the erase from slotKeys, which invalidates the iterator that
            // supplies the key.
            allCardPools.erase(*it);
            it = slotKeys.erase(it);
        }
        // A pack that lost all its slots is still registered, with an empty recipe, so looking it
        // up doesn't give null.
        UpdateCardPackConfiguration(CardPackConfiguration::CreatePackConfiguration(packName, slotKeys));
    }
}

// InitDB calls this before pack files are finalized, so a pack in the data with one of these names
// replaces the recipe made here.
void CardDB::FakeDatabase() {
    UpdateCardPool(CardPool::CreatePool("supplies_onecard_100", CardPoolRule_Cards_Include::CreateRule("mre_crate")));
    UpdateCardPool(CardPool::CreatePool("anyTroop", CardPoolRule_CardType_Include::CreateRule(CardType::Troop)));
    using Keys = std::vector<std::string>;
    UpdateCardPackConfiguration(
        CardPackConfiguration::CreatePackConfiguration("supplies100", Keys{"supplies_onecard_100"}));
    // The parentheses matter: Keys(2, "anyTroop") holds the same key twice, so one pool serves
    // both draws, while the braces used elsewhere list the keys one by one.
    UpdateCardPackConfiguration(CardPackConfiguration::CreatePackConfiguration("twoTroops", Keys(2, "anyTroop")));
    UpdateCardPackConfiguration(CardPackConfiguration::CreatePackConfiguration("threeTroops", Keys(3, "anyTroop")));
    UpdateCardPackConfiguration(CardPackConfiguration::CreatePackConfiguration("tenTroops", Keys(10, "anyTroop")));
    UpdateCardPackConfiguration(
        CardPackConfiguration::CreatePackConfiguration("threeMixed",
                                                       Keys{"anyTroop", "anyTroop", "supplies_onecard_100"}));
}

} // namespace korvane
