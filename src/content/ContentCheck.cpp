/*
 * Loads a content folder into the shared catalogues and reports the mistakes in it as lines of
 * text. Run resets the catalogues, loads the files with validation on while collecting warnings
 * and noting where entries came from, then calls the checks of references, campaign and names. The
 * checks work on the global state of CardDB, MissionDB and NameDB, so they need a finished load.
 * The helpers before them answer which cards a pool or recipe can give and which pack slots draw
 * from each other.
 */
#include "content/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "content/CardDB.h"
#include "content/ContentImages.h"
#include "content/JSON_Loader.h"
#include "content/MissionDB.h"
#include "content/NameDB.h"
#include "core/LogCapture.h"

namespace korvane {

namespace fs = std::filesystem;

// CheckReferences demands that a recipe exists for each of these names and also treats them as
// packs given to the player, so a name added here is put to both tests.
const std::vector<std::string> ContentCheck::kPackRecipesNamedByCode = {
    "initial_player_1",    "loot_drip_low",        "loot_drip_medium", "loot_drip_high", "loot_troops_pack200",
    "loot_troops_pack500", "loot_troops_pack1000", "threeMixed",       "threeTroops",    "supplies100",
};

std::vector<std::string> ContentCheck::Result::Lines() const {
    std::vector<std::string> lines;
    for (const auto& w : warnings) lines.push_back("warning: " + w);
    for (const auto& e : errors) lines.push_back("error: " + e);
    return lines;
}

namespace {

// Goes by the lines read from the pack files, not by the recipes built from them.
bool IsPackName(const std::string& name) { return CardDB::ParsedLinesForPack(name) != nullptr; }

// An empty name and the word none both stand for a mission without a fight, so callers ask this
// before they look up a recipe.
bool NoCombat(const std::string& table) { return table.empty() || table == "none"; }

// Every catalogue card that a pool can give, through its nodes, the packs they name and
// their leaves, whatever the weights. Keys the catalogue lacks are reported elsewhere. Walked
// without recursing: a long chain of packs is not a reason to run out of stack.
void CollectCards(const CardPool* start, std::set<const CardPool*>& seen, std::vector<const BaseCard*>& cards) {
    std::vector<const CardPool*> todo{start};
    while (!todo.empty()) {
        const CardPool* pool = todo.back();
        todo.pop_back();
        // A pool is marked when it is taken off the stack, so one that was queued twice is
        // expanded once. This is also what ends the walk when packs lead back to each other.
        if (!pool || !seen.insert(pool).second) continue;
        if (const CardPool_Node* node = pool->AsNode()) {
            // Pushing in reverse makes the stack hand the sub-pools back in list order: A, B, C go
            // on as C, B, A and A comes off first.
            for (auto it = node->_pools.rbegin(); it != node->_pools.rend(); ++it)
                todo.push_back(it->_poolDescription.get());
        } else if (const CardPool_Leaf* leaf = pool->AsLeaf()) {
            // The set ends with this block, so the raw pointers kept from it rely on the catalogue
            // to own the cards. Results must be used before the catalogues are reset.
            CardSet set = leaf->ComputeCardSet();
            for (const auto& card : set.cards())
                if (std::find(cards.begin(), cards.end(), card.get()) == cards.end()) cards.push_back(card.get());
        }
    }
}

// False for a name that is no pack as well as for a pack that has lines but none for draw 1.
bool HasDrawOne(const std::string& packName) {
    const auto* lines = CardDB::ParsedLinesForPack(packName);
    return lines && std::any_of(lines->begin(), lines->end(), [](const auto& l) { return l.drawnum == 1; });
}

// The slots of the pack files as written ("pack draw N") and, for each, the slots it draws
// from through the packs its lines name; then the groups of slots that draw from each other.
struct SlotLoop {
    // Pack of the lowest-numbered slot in the group; the finding is filed under this pack.
    std::string firstPack;
    std::vector<std::string> slots;
    // Set for a single slot that names its own pack, which gets a different wording in the report.
    bool selfOnly = false;
};

// Numbers the distinct slots, links each to draw 1 of the packs its lines name, and returns the
// groups that can reach themselves. If a draw 1 names b and b draw 1 names a, the two form one
// loop. A further a draw 2 that names b leads into the loop but is not part of it, as nothing
// leads back to it.
std::vector<SlotLoop> SlotLoops() {
    std::vector<std::pair<std::string, int>> slots; // pack name, draw number
    std::map<std::pair<std::string, int>, size_t> index;
    for (const auto& [packName, lines] : CardDB::parsedLines)
        for (const auto& line : lines)
            if (index.emplace(std::make_pair(packName, line.drawnum), slots.size()).second)
                slots.emplace_back(packName, line.drawnum);
    std::vector<std::vector<size_t>> next(slots.size());
    // This needs a second pass: a line may name a pack whose own slots come later in the map and
    // would not be numbered yet.
    for (const auto& [packName, lines] : CardDB::parsedLines)
        for (const auto& line : lines) {
            // A pack named by a line is entered through its draw 1, so slots with other numbers
            // have no incoming edges and cannot belong to a loop. A card key finds no slot and
            // adds no edge.
            auto to = index.find(std::make_pair(line.drawkey, 1));
            if (CardDB::ParsedLinesForPack(line.drawkey) && to != index.end())
                next[index.at(std::make_pair(packName, line.drawnum))].push_back(to->second);
        }

    // Tarjan's strongly connected components, with an explicit stack.
    const size_t none = size_t(-1);
    // The first array holds the visit number of a slot, with none for unvisited. The second holds
    // the lowest visit number found so far that the slot can get back to among those still on the
    // stack.
    std::vector<size_t> order(slots.size(), none), low(slots.size(), 0);
    std::vector<bool> onStack(slots.size(), false);
    std::vector<size_t> stack;
    std::vector<SlotLoop> loops;
    size_t counter = 0;
    // The slots need not be connected, so each one not yet reached starts a walk of its own.
    for (size_t root = 0; root < slots.size(); ++root) {
        if (order[root] != none) continue;
        std::vector<std::pair<size_t, size_t>> walk{{root, 0}}; // slot, next edge to follow
        order[root] = low[root] = counter++;
        stack.push_back(root);
        onStack[root] = true;
        while (!walk.empty()) {
            // Both names refer into the walk vector and are invalid once it grows or shrinks. That
            // is why the loop continues right after adding an entry, and why v is copied before
            // the entry is popped.
            auto& [v, edge] = walk.back();
            if (edge < next[v].size()) {
                size_t w = next[v][edge++];
                if (order[w] == none) {
                    order[w] = low[w] = counter++;
                    stack.push_back(w);
                    onStack[w] = true;
                    walk.emplace_back(w, 0);
                } else if (onStack[w]) {
                    // A slot still on the stack can lead back here, so its number counts. One that
                    // has left the stack belongs to a finished group and must not lower the value.
                    low[v] = std::min(low[v], order[w]);
                }
                continue;
            }
            size_t done = v;
            walk.pop_back();
            // Hands the result up to the slot the walk came from, as the return of a recursive
            // call would.
            if (!walk.empty()) low[walk.back().first] = std::min(low[walk.back().first], low[done]);
            // Equal values mean that nothing found from here leads further back, so this slot
            // closes its group. With visits 0, 1, 2 and an edge from 2 back to 1, the low value of
            // 2 becomes 1; the group closes at 1 with slots 2 and 1, and 0 then closes alone.
            if (low[done] != order[done]) continue;
            std::vector<size_t> group;
            size_t w;
            do {
                w = stack.back();
                stack.pop_back();
                onStack[w] = false;
                group.push_back(w);
            } while (w != done);
            // Every slot ends up in some group, so a group of one is a loop only if the slot has
            // an edge to itself.
            bool selfEdge = std::find(next[done].begin(), next[done].end(), done) != next[done].end();
            if (group.size() < 2 && !selfEdge) continue;
            // Slots come off the stack in an order that depends on the walk; sorting gives a
            // stable report and makes the front the lowest number.
            std::sort(group.begin(), group.end());
            SlotLoop loop;
            loop.firstPack = slots[group.front()].first;
            loop.selfOnly = group.size() == 1;
            for (size_t g : group) loop.slots.push_back(slots[g].first + " draw " + std::to_string(slots[g].second));
            loops.push_back(std::move(loop));
        }
    }
    return loops;
}

// Starts with an empty record of visited pools on each call, so asking twice for the same pool
// gives the same cards twice. A null pool gives an empty list.
std::vector<const BaseCard*> CardsAPoolCanGive(const CardPool* pool) {
    std::vector<const BaseCard*> cards;
    std::set<const CardPool*> seen;
    CollectCards(pool, seen, cards);
    return cards;
}

std::vector<const BaseCard*> CardsARecipeCanGive(const std::string& recipeKey) {
    std::vector<const BaseCard*> cards;
    const CardPackConfiguration* recipe = CardDB::GetCardPackConfiguration(recipeKey);
    // An unknown recipe gives no cards, so the loops over its cards simply do nothing; that it is
    // missing is reported where it is named.
    if (!recipe) return cards;
    // One record serves the whole recipe: a pool that fills several slots is walked once, as the
    // result says which cards are possible and not how many slots give them.
    std::set<const CardPool*> seen;
    for (const std::string& poolKey : recipe->cardPoolKeys()) CollectCards(CardDB::GetCardPool(poolKey), seen, cards);
    return cards;
}

// The catalogue cards of one type, each once: the type index lists a key again when a later
// file loads the same card again, and keeps it under a type the card no longer has.
std::vector<const BaseCard*> CardsOfType(CardType type) {
    std::vector<const BaseCard*> cards;
    std::set<std::string> seen;
    for (const std::string& key : CardDB::baseCardsByType[type]) {
        const BaseCard* card = CardDB::GetBaseCard(key);
        if (card && card->cardtype() == type && seen.insert(key).second) cards.push_back(card);
    }
    return cards;
}

std::string CardWithType(const BaseCard& card) { return card.key() + " (" + EnumNameString(card.cardtype()) + ")"; }

// Findings about entries, each led by the file its entry came from when that is known.
class Findings {
public:
    // Null is allowed and leaves the findings without a file name. Just the pointer is kept, so
    // the origins must outlive this object.
    explicit Findings(const ContentCheck::Origins* origins) : _origins(origins) {}
    void About(const std::string& text) { _lines.push_back(text); }
    void AboutCard(const std::string& key, const std::string& text) { Add(&ContentCheck::Origins::cards, key, text); }
    void AboutMission(const std::string& key, const std::string& text) {
        Add(&ContentCheck::Origins::missions, key, text);
    }
    void AboutPack(const std::string& name, const std::string& text) { Add(&ContentCheck::Origins::packs, name, text); }
    // Moves the lines out, so it is meant as the last call on the object.
    std::vector<std::string> Take() { return std::move(_lines); }

private:
    using Table = std::map<std::string, std::string> ContentCheck::Origins::*;
    // The table is a pointer to a member, which lets one lookup serve cards, missions and packs. A
    // key with a known file gives "file: text"; any other gives the bare text.
    void Add(Table table, const std::string& key, const std::string& text) {
        if (_origins) {
            const auto& files = _origins->*table;
            auto it = files.find(key);
            if (it != files.end()) return _lines.push_back(it->second + ": " + text);
        }
        _lines.push_back(text);
    }
    const ContentCheck::Origins* _origins;
    std::vector<std::string> _lines;
};

// Follows the load file by file and notes which entries each file gave.
class OriginTracker {
public:
    // Credits what has changed since the previous call to the file named in that call, then takes
    // a new snapshot for the file now starting. On the first call there is no earlier file to
    // credit.
    void Entering(const std::string& file) {
        if (!_current.empty()) NoteWhatChanged();
        _current = file;
        _cards.clear();
        for (const auto& [key, card] : CardDB::allBaseCards) _cards[key] = card.get();
        _missions.clear();
        for (const auto& [key, mission] : MissionDB::allBaseMissions) _missions[key] = mission.get();
        _packLines.clear();
        for (const auto& [name, lines] : CardDB::parsedLines) _packLines[name] = lines.size();
    }
    const ContentCheck::Origins& origins() const { return _origins; }

private:
    void NoteWhatChanged() {
        // A key missing from the snapshot reads as null, so new entries and those now held by
        // another object both count as changed. Assignment lets the later file take over the
        // credit.
        for (const auto& [key, card] : CardDB::allBaseCards)
            if (_cards[key] != card.get()) _origins.cards[key] = _current;
        for (const auto& [key, mission] : MissionDB::allBaseMissions)
            if (_missions[key] != mission.get()) _origins.missions[key] = _current;
        // Packs are compared by their number of lines. Here emplace keeps the first file: a pack
        // that grows from 3 lines to 5 in a later file stays credited to the one that began it.
        for (const auto& [name, lines] : CardDB::parsedLines)
            if (_packLines[name] != lines.size()) _origins.packs.emplace(name, _current);
    }
    std::string _current;
    std::map<std::string, const BaseCard*> _cards;
    std::map<std::string, const BaseMission*> _missions;
    std::map<std::string, size_t> _packLines;
    ContentCheck::Origins _origins;
};

} // namespace

// Each test adds its findings and goes on, so one call lists them all. The order of the tests is
// the order of the report.
std::vector<std::string> ContentCheck::CheckReferences(const Origins* origins) {
    Findings errors(origins);

    // These names come from the program and not from an entry, so the finding has no file to lead
    // it.
    for (const std::string& key : kPackRecipesNamedByCode)
        if (!CardDB::GetCardPackConfiguration(key))
            errors.About("pack recipe named by the game does not exist : " + key);

    if (!MissionDB::BaseMissionExists(kFirstMissionKey))
        errors.About(std::string("the first mission does not exist : ") + kFirstMissionKey);

    for (const std::string& key : MissionDB::baseMissionOrder) {
        const BaseMission* m = MissionDB::GetBaseMission(key);
        if (!m) continue;
        if (!NoCombat(m->combatPackConfigKey()) && !CardDB::GetCardPackConfiguration(m->combatPackConfigKey()))
            errors.AboutMission(key, "mission (" + key + ") combat_table names a pack recipe that does not exist : " +
                                         m->combatPackConfigKey());
        // An empty key means no reward. The word none has no special meaning here, unlike in the
        // combat table, and would be looked up as a recipe.
        if (!m->rewardPackConfigKey().empty() && !CardDB::GetCardPackConfiguration(m->rewardPackConfigKey()))
            errors.AboutMission(key, "mission (" + key + ") rewards names a pack recipe that does not exist : " +
                                         m->rewardPackConfigKey());
        for (const auto* list : {&m->successUnlocks(), &m->failureUnlocks()}) {
            // Comparing addresses tells which of the two lists is being walked, so that the
            // finding can name the right field.
            const char* which = list == &m->successUnlocks() ? "mission_unlock_success" : "mission_unlock_failure";
            for (const std::string& unlock : *list)
                if (!MissionDB::BaseMissionExists(unlock))
                    errors.AboutMission(key, "mission (" + key + ") " + which +
                                                 " names a mission that does not exist : '" + unlock + "'");
        }
    }

    // Weights below 0 are refused as the lines are read.
    for (const auto& [packName, lines] : CardDB::parsedLines)
        for (const auto& line : lines)
            if (line.weight == 0)
                errors.AboutPack(packName, "pack (" + packName + ") draw " + std::to_string(line.drawnum) + " id " +
                                               line.drawkey + " has weight 0 : it is never drawn beside another");

    // The pack test comes first, so a name that is both a pack and a card is judged as a pack and
    // needs a draw 1.
    for (const auto& [packName, lines] : CardDB::parsedLines)
        for (const auto& line : lines)
            if (!IsPackName(line.drawkey) && !CardDB::BaseCardExists(line.drawkey))
                errors.AboutPack(packName, "pack (" + packName + ") draw " + std::to_string(line.drawnum) +
                                               " id is neither a pack nor a card : " + line.drawkey);
            else if (IsPackName(line.drawkey) && !HasDrawOne(line.drawkey))
                // Another pack is drawn from through its slot 1; without one the draw gives nothing.
                errors.AboutPack(packName, "pack (" + packName + ") draw " + std::to_string(line.drawnum) +
                                               " names a pack without a draw 1 : " + line.drawkey);

    // A draw from packs that draw from each other would never end; the game refuses such
    // slots, so the packs lose those cards.
    for (const SlotLoop& loop : SlotLoops()) {
        std::string slots;
        for (const std::string& slot : loop.slots) slots += (slots.empty() ? "" : ", ") + slot;
        // For a single slot the text is "p draw 1"; cutting the pack name and the space after it
        // leaves "draw 1", which gives "pack (p) draw 1 draws from itself". The cut relies on the
        // first pack being the one that begins the text.
        errors.AboutPack(loop.firstPack, loop.selfOnly
                                             ? "pack (" + loop.firstPack + ") " +
                                                   slots.substr(loop.firstPack.size() + 1) + " draws from itself"
                                             : "packs draw from each other in a loop : " + slots);
    }

    for (const BaseCard* card : CardsOfType(CardType::Schematic)) {
        const BaseCard* tool = CardDB::GetBaseCard(card->linkedBaseCard());
        // One finding covers both a link to no card and a link to a card of another type.
        if (!tool || tool->cardtype() != CardType::Tool)
            errors.AboutCard(card->key(), "schematic (" + card->key() +
                                              ") LinkedObject is not a tool card : " + card->linkedBaseCard());
    }

    // The first pack goes straight into the camp without being revealed: a supplies card in
    // it would never be credited, a story card never shown.
    for (const BaseCard* card : CardsARecipeCanGive(kInitialPackKey))
        if (card->cardtype() == CardType::Supplies || card->cardtype() == CardType::Story)
            errors.AboutPack(kInitialPackKey, std::string("pack recipe (") + kInitialPackKey +
                                                  ") can give a card that is never revealed : " + CardWithType(*card));

    // Packs given to the player (mission rewards and the packs the game names) hold the camp's
    // cards; a machine drawn into one is thrown away when it is revealed.
    std::vector<std::string> given = kPackRecipesNamedByCode;
    // Several missions can share a reward recipe, and a mission can name one already in the list.
    // Adding it once keeps the same card from being reported again for the same recipe.
    for (const std::string& key : MissionDB::baseMissionOrder)
        if (const BaseMission* m = MissionDB::GetBaseMission(key))
            if (!m->rewardPackConfigKey().empty() &&
                std::find(given.begin(), given.end(), m->rewardPackConfigKey()) == given.end())
                given.push_back(m->rewardPackConfigKey());
    for (const std::string& recipe : given)
        for (const BaseCard* card : CardsARecipeCanGive(recipe))
            if (card->cardtype() == CardType::Ashgrid)
                errors.AboutPack(recipe, "pack recipe (" + recipe +
                                             ") is given to the player and can give an Ashgrid machine : " +
                                             CardWithType(*card));

    // Whatever a combat table gives is fought as an Ashgrid machine.
    for (const std::string& key : MissionDB::baseMissionOrder) {
        const BaseMission* m = MissionDB::GetBaseMission(key);
        if (!m || NoCombat(m->combatPackConfigKey())) continue;
        // The finding is about the mission, so a table shared by two missions is reported under
        // both.
        for (const BaseCard* card : CardsARecipeCanGive(m->combatPackConfigKey()))
            if (card->cardtype() != CardType::Ashgrid)
                errors.AboutMission(key, "mission (" + key +
                                             ") combat_table can give a card that is not an Ashgrid machine : " +
                                             CardWithType(*card));
    }

    // A mission meets two machines at most; more are drawn for nothing, and the hidden ones are
    // counted among those it meets.
    for (const std::string& key : MissionDB::baseMissionOrder) {
        const BaseMission* m = MissionDB::GetBaseMission(key);
        if (!m) continue;
        const CardPackConfiguration* table =
            NoCombat(m->combatPackConfigKey()) ? nullptr : CardDB::GetCardPackConfiguration(m->combatPackConfigKey());
        // Without a table, or with one that does not exist, the draws are 0 and the hidden count
        // must then be 0 too.
        int draws = table ? table->numberCardsInPack() : 0;
        if (draws > BaseMission::kMaxAshgridMet)
            errors.AboutMission(key, "mission (" + key + ") combat_table " + m->combatPackConfigKey() + " draws " +
                                         std::to_string(draws) + " machines : a mission meets " +
                                         std::to_string(BaseMission::kMaxAshgridMet) + " at most");
        // The hidden count is held against the machines met, not those drawn. With a limit of 2, a
        // table of 3 draws meets 2, so a hidden count of 2 passes and 3 is reported.
        int met = std::min(draws, BaseMission::kMaxAshgridMet);
        if (m->combatHiddenCount() < 0 || m->combatHiddenCount() > met)
            errors.AboutMission(key, "mission (" + key + ") combat_hidden_count " +
                                         std::to_string(m->combatHiddenCount()) + " is not between 0 and the " +
                                         std::to_string(met) + " machine(s) it meets");
    }

    // Machines are named after their base name; without one every machine is a bare serial.
    for (const BaseCard* card : CardsOfType(CardType::Ashgrid))
        if (Utility::FixForStraySpaces(card->basename()).empty())
            errors.AboutCard(card->key(), "Ashgrid card has no BaseName for its serial names : " + card->key());

    const BaseCard* crate = CardDB::GetBaseCard(kSuppliesCardKey);
    if (!crate) errors.About(std::string("the supplies card does not exist : ") + kSuppliesCardKey);
    else if (crate->cardtype() != CardType::Supplies)
        errors.AboutCard(kSuppliesCardKey,
                         std::string("the supplies card is not of type Supplies : ") + kSuppliesCardKey);

    for (const std::string& key : MissionDB::baseMissionOrder) {
        const BaseMission* m = MissionDB::GetBaseMission(key);
        if (m && !CardDB::ImageExists(m->missionGraphicKey()))
            errors.AboutMission(key, "mission (" + key +
                                         ") references graphic which isn't in project : " + m->missionGraphicKey());
    }
    return errors.Take();
}

// Starts from the genders that troop cards use, so a gender without troops needs no names. The
// findings are about whole lists and carry no file name.
std::vector<std::string> ContentCheck::CheckNames() {
    std::vector<std::string> errors;
    std::set<Gender> genders;
    for (const BaseCard* card : CardsOfType(CardType::Troop)) genders.insert(card->gender());
    // True as soon as one entry begins with another letter: for a first name in M, the list M, K
    // passes and M, M does not. Empty texts are tested first and count as different, which keeps
    // the first character from being read where there is none. An empty list gives false, so
    // callers rule that out beforehand.
    auto firstLetterDiffers = [](const std::map<int, std::string>& list, const std::string& first) {
        for (const auto& [k, text] : list)
            if (first.empty() || text.empty() || text[0] != first[0]) return true;
        return false;
    };
    bool needsMiddleAndLast = false;
    for (Gender g : genders) {
        std::vector<std::string> firsts = NameDB::FirstNamesOf(g);
        // A gender without first names goes no further, so it does not by itself call for middle
        // initials or last names.
        if (firsts.empty()) {
            errors.push_back("troop cards use a gender without first names : " + EnumNameString(g));
            continue;
        }
        // Dogs are checked for first names alone; they must not set the flag below, or a roster of
        // dogs would need lists it has no use for.
        if (g == Gender::DogFemale || g == Gender::DogMale) continue;
        needsMiddleAndLast = true;
        for (const std::string& first : firsts) {
            if (!NameDB::troopMiddleInitials.empty() && !firstLetterDiffers(NameDB::troopMiddleInitials, first))
                errors.push_back("every middle initial shares the first letter of the first name : " + first);
            if (!NameDB::troopLastNames.empty() && !firstLetterDiffers(NameDB::troopLastNames, first))
                errors.push_back("every last name shares the first letter of the first name : " + first);
        }
    }
    // Reported after the loop so that an empty list gives one line and not one for each first
    // name.
    if (needsMiddleAndLast && NameDB::troopMiddleInitials.empty()) errors.push_back("there are no middle initials");
    if (needsMiddleAndLast && NameDB::troopLastNames.empty()) errors.push_back("there are no last names");
    return errors;
}

// Checks that a new player can begin: the cost of the first mission, whether the other missions
// can be reached from it, and whether the first pack is sure to staff it. All three rest on the
// first mission, so without it nothing is tested.
std::vector<std::string> ContentCheck::CheckCampaign(const Origins* origins) {
    Findings errors(origins);
    const BaseMission* first = MissionDB::GetBaseMission(kFirstMissionKey);
    if (!first) return errors.Take(); // a reference error already

    if (first->requiredSupplies() > kStartingSupplies)
        errors.AboutMission(kFirstMissionKey, "the first mission costs more supplies than a new player has : " +
                                                  std::to_string(first->requiredSupplies()) + " > " +
                                                  std::to_string(kStartingSupplies));

    // A mission is offered only as an unlock of another, starting from the first.
    std::set<std::string> offered{kFirstMissionKey};
    // Missions whose unlocks are still to be followed. The set above doubles as the record of
    // visits, so missions that unlock each other are queued once and the walk ends.
    std::vector<std::string> next{kFirstMissionKey};
    while (!next.empty()) {
        const BaseMission* m = MissionDB::GetBaseMission(next.back());
        next.pop_back();
        if (!m) continue;
        // Unlocks after a failure count as much as those after a success: being offered on either
        // outcome is enough.
        for (const auto* list : {&m->successUnlocks(), &m->failureUnlocks()})
            for (const std::string& unlock : *list)
                if (MissionDB::BaseMissionExists(unlock) && offered.insert(unlock).second) next.push_back(unlock);
    }
    for (const std::string& key : MissionDB::baseMissionOrder)
        if (!offered.count(key))
            errors.AboutMission(key, "mission (" + key + ") is never offered : no unlock from mission " +
                                         kFirstMissionKey + " leads to it");

    // Whatever the first pack draws, the new player can staff the first mission with it.
    const CardPackConfiguration* pack = CardDB::GetCardPackConfiguration(kInitialPackKey);
    if (!pack) return errors.Take();
    // These count slots of the pack, not cards: they tell how many draws are certain to give a
    // troop or a leader.
    int troops = 0, leaders = 0;
    for (const std::string& poolKey : pack->cardPoolKeys()) {
        // Each slot is asked on its own. If the visited pools were shared between slots, a pack
        // that names one troop pool three times would count one sure troop instead of three.
        std::vector<const BaseCard*> cards = CardsAPoolCanGive(CardDB::GetCardPool(poolKey));
        // A test over all elements is true for an empty list, so a slot that gives nothing would
        // otherwise count as both a troop and a leader.
        if (cards.empty()) continue;
        auto troop = [](const BaseCard* c) { return c->cardtype() == CardType::Troop; };
        // A leader must be a troop as well, so each slot counted as a leader is also counted among
        // the troops.
        auto leader = [&](const BaseCard* c) { return troop(c) && c->beginsAsLeader(); };
        // A pool of two troops and one tool does not count, since the draw may give the tool.
        if (std::all_of(cards.begin(), cards.end(), troop)) ++troops;
        if (std::all_of(cards.begin(), cards.end(), leader)) ++leaders;
    }
    if (troops < first->requiredTroopsOnMission())
        errors.AboutPack(kInitialPackKey, std::string("pack recipe (") + kInitialPackKey + ") is sure to give only " +
                                              std::to_string(troops) + " troop(s); a mission takes " +
                                              std::to_string(first->requiredTroopsOnMission()));
    if (leaders == 0)
        errors.AboutPack(kInitialPackKey,
                         std::string("pack recipe (") + kInitialPackKey + ") is not sure to give a team leader");
    return errors.Take();
}

// Works in the process-wide catalogues: what was loaded before is discarded, and they are reset
// again at the end. The validation flag and the image test are saved first and put back
// afterwards.
ContentCheck::Result ContentCheck::Run(const std::string& contentDir, const std::string& artDir) {
    Result result;
    JSON_Loader::ResetAllCatalogues();
    std::string art = artDir;
    // The default is the folder beside the content: game/content has the parent game, which gives
    // game/art.
    if (art.empty()) art = (fs::path(contentDir).parent_path() / "art").string();
    if (fs::path(contentDir).filename().empty()) // a trailing slash
        art = (fs::path(contentDir).parent_path().parent_path() / "art").string();
    ContentImages::SetArtDir(art);
    auto previousImageCheck = CardDB::imageExists;
    CardDB::imageExists = nullptr;
    bool previousValidate = CardDB::bValidateData;
    CardDB::bValidateData = true;

    JSON_Loader::LoadReport report;
    OriginTracker tracker;
    {
        // Each file's warnings are led by its name.
        LogCapture log;
        std::string file;
        // Files the captured warnings under the name held at that moment, then clears the log so
        // that none is taken twice. Warnings from before the first file get no name in front.
        auto takeWarnings = [&] {
            for (const std::string& w : log.warnings()) result.warnings.push_back(file.empty() ? w : file + ": " + w);
            log.Clear();
        };
        JSON_Loader loader(contentDir);
        report = loader.Load([&](const std::string& next) {
            // The warnings must be taken before the name changes, because those in the log belong
            // to the file just finished.
            takeWarnings();
            tracker.Entering(next);
            file = next;
        });
        // No further file follows to trigger the collection, so the warnings of the last one are
        // taken here.
        takeWarnings();
    }
    // File problems were also warned about; they count as errors only.
    for (const std::string& p : report.problems) {
        // Takes out one equal warning for each problem; a problem without such a warning still
        // becomes an error.
        auto it = std::find(result.warnings.begin(), result.warnings.end(), p);
        if (it != result.warnings.end()) result.warnings.erase(it);
        result.errors.push_back(p);
    }
    // The errors of the load come first, then references, campaign and names. The tracker stands
    // outside the block above because its origins are still needed here.
    for (auto& e : CheckReferences(&tracker.origins())) result.errors.push_back(std::move(e));
    for (auto& e : CheckCampaign(&tracker.origins())) result.errors.push_back(std::move(e));
    for (auto& e : CheckNames()) result.errors.push_back(std::move(e));

    // The counts must be read before the reset below discards the catalogues.
    result.cards = CardDB::allBaseCards.size();
    result.packRecipes = CardDB::allCardPackConfigurations.size();
    result.missions = MissionDB::allBaseMissions.size();
    result.firstNames = NameDB::troopFirstNames.size();

    CardDB::bValidateData = previousValidate;
    CardDB::imageExists = previousImageCheck;
    ContentImages::SetArtDir("");
    JSON_Loader::ResetAllCatalogues();
    return result;
}

} // namespace korvane
