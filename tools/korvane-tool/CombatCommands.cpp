// `korvane-tool combat`: the combat calculator for designers. One JSON encounter on stdin,
// one JSON outcome on stdout, fought by the game's own combat rules.
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "KorvaneToolCommands.h"
#include "core/EnumNames.h"
#include "core/Utility.h"
#include "rules/MissionCombat.h"
#include "core/Utility_JSON.h"

namespace korvane::tool {

namespace {

using Json = nlohmann::ordered_json;

// What ReadEncounter fills and RunCombatCalculator plays. Each order is a pair of troop slot and
// machine slot, kept in input order. After a failed read it may be half filled and must not be
// used.
struct Encounter {
    std::vector<MissionCombat::Machine> machines;
    std::vector<MissionCombat::Troop> troops;
    std::vector<std::pair<int, int>> orders;
    int hidden = 0;
};

// Both bounds are inclusive, and 3.0 is refused because JSON reads it as a float. `hi` must not be
// negative: the unsigned comparison would turn it into a huge bound.
std::optional<int> IntegerIn(const Json& v, int lo, int hi) {
    if (!v.is_number_integer()) return std::nullopt;
    // A number above the signed range would wrap (18446744073709551615 would read as -1).
    if (v.is_number_unsigned() && v.get<unsigned long long>() > (unsigned long long)hi) return std::nullopt;
    long long n = v.get<long long>();
    if (n < lo || n > hi) return std::nullopt;
    return int(n);
}

// Reads the encounter; an empty reason means it is well formed.
std::string ReadEncounter(const std::string& text, Encounter& enc) {
    Json in = Utility_JSON::ParseOrDiscarded(text);
    if (in.is_discarded()) return "input is not JSON";
    if (!in.is_object()) return "input is not a JSON object";

    // Both readers keep the contract of ReadEncounter: an empty text means success, and `out` is
    // written only then.
    auto readSuit = [](const Json& o, const std::string& where, Suit& out) -> std::string {
        if (!o.contains("suit") || !o["suit"].is_string()) return where + ": \"suit\" must be a suit name";
        auto s = EnumFromNameIgnoreCase<Suit>(o["suit"].get<std::string>());
        // Quoted as JSON, so that a name holding a line break keeps the reason on one line.
        if (!s) return where + ": unknown suit " + Json(o["suit"].get<std::string>()).dump();
        out = *s;
        return "";
    };
    auto readRank = [](const Json& o, const char* key, const std::string& where, int& out) -> std::string {
        // The key is tested first, since reading a missing key of a const object is undefined in
        // nlohmann::json.
        auto r = o.contains(key) ? IntegerIn(o[key], 0, 12) : std::nullopt;
        if (!r) return where + ": \"" + key + "\" must be a rank index from 0 to 12";
        out = *r;
        return "";
    };

    if (!in.contains("machines") || !in["machines"].is_array()) return "\"machines\" must be an array";
    // An empty list is well formed here, unlike for the troops; RunCombatCalculator has its own
    // error for a fight without machines.
    if (in["machines"].size() > size_t(MissionCombat::kMachineSlots)) return "at most two machines";
    for (size_t i = 0; i < in["machines"].size(); ++i) {
        const Json& o = in["machines"][i];
        std::string where = "machine " + std::to_string(i);
        if (!o.is_object()) return where + " is not an object";
        MissionCombat::Machine m;
        if (auto r = readSuit(o, where, m.suit); !r.empty()) return r;
        if (auto r = readRank(o, "rank", where, m.rank); !r.empty()) return r;
        enc.machines.push_back(m);
    }

    if (!in.contains("troops") || !in["troops"].is_array()) return "\"troops\" must be an array";
    if (in["troops"].empty() || in["troops"].size() > size_t(MissionCombat::kTroopSlots))
        return "one to five troops";
    for (size_t i = 0; i < in["troops"].size(); ++i) {
        const Json& o = in["troops"][i];
        std::string where = "troop " + std::to_string(i);
        if (!o.is_object()) return where + " is not an object";
        MissionCombat::Troop t;
        // The input knows troops by their slot only, so each one gets a fresh key here.
        t.key = Utility::GetNewUID();
        if (auto r = readSuit(o, where, t.suit); !r.empty()) return r;
        if (auto r = readRank(o, "rank", where, t.rank); !r.empty()) return r;
        // A tool is optional: when it is missing or null, toolRank keeps its default.
        if (o.contains("tool") && !o["tool"].is_null())
            if (auto r = readRank(o, "tool", where, t.toolRank); !r.empty()) return r;
        enc.troops.push_back(t);
    }

    if (in.contains("orders")) {
        if (!in["orders"].is_array()) return "\"orders\" must be an array";
        for (size_t i = 0; i < in["orders"].size(); ++i) {
            const Json& o = in["orders"][i];
            std::string where = "order " + std::to_string(i);
            if (!o.is_array() || o.size() != 2) return where + " must be [troop slot, machine slot]";
            // Orders are read after the troops because the bound comes from them: with five troops
            // the slots are 0 to 4. The list was checked to hold at least one, so the upper bound
            // is never negative.
            auto troop = IntegerIn(o[0], 0, int(enc.troops.size()) - 1);
            if (!troop) return where + ": no troop in that slot";
            // The bound is loose on purpose of the format: [0,7] is well formed and ends up among
            // the refused orders, while [0,5000] rejects the whole input. -1 stands for the hand.
            auto machine = IntegerIn(o[1], -1000, 1000);
            if (!machine) return where + ": the machine slot must be an integer";
            enc.orders.emplace_back(*troop, *machine);
        }
    }

    if (in.contains("hidden")) {
        // The machines must have been read by now, as their number is the upper bound.
        auto h = IntegerIn(in["hidden"], 0, int(enc.machines.size()));
        if (!h) return "\"hidden\" must be from 0 to the number of machines";
        enc.hidden = *h;
    }
    return "";
}

const char* ResultName(MissionTeamResult r) { return r == MissionTeamResult::eWon ? "eWon" : "eLost"; }

} // namespace

// 0 with the outcome on `out`; 2 with a reason on `err` (malformed input) or an error
// object on `out` (a fight that cannot start).
int RunCombatCalculator(const std::string& input, std::string& out, std::string& err) {
    Encounter enc;
    if (std::string reason = ReadEncounter(input, enc); !reason.empty()) {
        err = "korvane-tool combat: " + reason;
        return 2;
    }

    MissionCombat combat(enc.troops, enc.machines, enc.hidden);
    combat.FinishIntro();
    Json refused = Json::array();
    for (size_t i = 0; i < enc.orders.size(); ++i) {
        // The orders are played one by one in input order, so an earlier order can decide whether
        // a later one is possible. A refused order does not stop the rest.
        auto [troop, machine] = enc.orders[i];
        combat.ChooseCombatant(troop);
        // The phase shows whether the pick took hold: in any other phase there is no picked troop
        // to place. `refused` records the index of the order, not a slot.
        if (combat.combatPhase() != eCombatPhases::eDecidingOnCard) {
            refused.push_back(i);
            continue;
        }
        // Handled before the slot test below, which would count -1 as refused.
        if (machine == -1) {
            combat.SelectedHand();
            continue;
        }
        // The range is tested first, so CanAttack is asked only about slots that exist: with one
        // machine, only slot 0.
        bool hasMachine = machine >= 0 && machine < combat.korvaneCount();
        if (!hasMachine || !combat.CanAttack(machine)) {
            // Refused: the picked troop goes back to the hand, as a tap on the hand does.
            refused.push_back(i);
            combat.SelectedHand();
            continue;
        }
        combat.ChooseKorvane(machine);
    }

    // On a fight that cannot start, the reason goes to `out` as JSON and `err` stays empty. The
    // refused orders are included, since they may be why a machine has no attacker.
    if (!combat.SelectCombat()) {
        Json e = {{"error", combat.korvaneCount() == 0 ? "no machine to fight"
                                                       : "the fight cannot start: a machine has no attacker"},
                  {"refused", refused}};
        out = e.dump();
        return 2;
    }

    Json strikes = Json::array();
    // Strikes keep the order of the combat's events; events of other kinds are left out.
    for (const auto& e : combat.events()) {
        if (e.kind != CombatEvent::Kind::eStrike) continue;
        strikes.push_back({{"phase", e.phase},
                           {"troop", e.troopSlot},
                           {"machine", e.machineSlot},
                           {"damage", e.damage},
                           {"hitPointsAfter", e.hitPointsAfter}});
    }
    int kills = 0;
    // Bounded by the number of machines, so that an empty slot is not counted as a kill whatever
    // its hit points hold, although "hitPoints" below prints both slots.
    for (int m = 0; m < combat.korvaneCount(); ++m)
        if (combat.korvaneCardHitPoints()[size_t(m)] <= 0) ++kills;
    Json result = {{"result", ResultName(combat.result())},
                   {"hitPoints", {combat.korvaneCardHitPoints()[0], combat.korvaneCardHitPoints()[1]}},
                   {"killed", combat.killedSlots()},
                   {"retreated", combat.retreatedSlots()},
                   {"survived", combat.survivedSlots()},
                   {"korvanesKilled", kills},
                   {"refused", refused},
                   {"strikes", strikes}};
    out = result.dump();
    return 0;
}

void AddCombatCommands(CLI::App& app) {
    auto* combat = app.add_subcommand(
        "combat", "Fight one encounter: reads a JSON object on stdin, prints the outcome as JSON on stdout");
    combat->footer(
        "Input: {\"machines\":[{\"suit\":\"Tank\",\"rank\":3}], \"troops\":[{\"suit\":\"Melee\",\"rank\":8},"
        " {\"suit\":\"Ranged\",\"rank\":12,\"tool\":4}, ...], \"orders\":[[0,0],[1,0]], \"hidden\":0}\n"
        "Ranks are rank indexes 0 (a 2) to 12 (an ace); an order is [troop slot, machine slot], -1 returns the "
        "troop to the hand.");
    combat->callback([] {
        // Reads stdin to its end before anything is parsed, so a caller that pipes the encounter
        // in must close its end.
        std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
        std::string out, err;
        int code = RunCombatCalculator(input, out, err);
        if (!out.empty()) std::cout << out << "\n";
        if (!err.empty()) std::cerr << err << "\n";
        // A CLI11 callback returns nothing, so the code travels through SetExitCode.
        SetExitCode(code);
    });
}

} // namespace korvane::tool
