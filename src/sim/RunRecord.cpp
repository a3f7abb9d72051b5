#include "sim/RunRecord.h"

#include <nlohmann/json.hpp>

namespace korvane {

namespace {
using Json = nlohmann::ordered_json;
}

std::string RunRecord::ToJSON() const {
    Json j;
    j["style"] = style;
    j["seed"] = seed;
    j["suppliesByDay"] = suppliesByDay;
    j["troopsByDay"] = troopsByDay;
    j["furthestMissionByDay"] = furthestMissionByDay;
    j["initialTroops"] = initialTroops;
    j["deaths"] = deaths;
    j["recruits"] = recruits;
    j["daysPlayed"] = daysPlayed;
    j["daysUnableToLaunch"] = daysUnableToLaunch;
    j["daysShortOfSupplies"] = daysShortOfSupplies;
    j["longestUnableStreak"] = longestUnableStreak;
    j["endsStuck"] = endsStuck;
    j["daysWithSupplyChoice"] = daysWithSupplyChoice;
    j["launches"] = launches;
    j["purchases"] = purchases;
    j["toolsMade"] = toolsMade;
    j["suppliesFromCrates"] = suppliesFromCrates;
    j["suppliesOnMissions"] = suppliesOnMissions;
    j["suppliesInStore"] = suppliesInStore;
    j["suppliesEaten"] = suppliesEaten;
    j["modelWarnings"] = modelWarnings;
    Json m = Json::object();
    for (const auto& [key, t] : missions) m[key] = {t.launched, t.won, t.lost};
    j["missions"] = m;
    return j.dump();
}

bool RunRecord::FromJSON(const std::string& text, RunRecord& out) {
    Json j = Json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    try {
        RunRecord r;
        r.style = j.at("style").get<std::string>();
        r.seed = j.at("seed").get<uint64_t>();
        r.suppliesByDay = j.at("suppliesByDay").get<std::vector<int64_t>>();
        r.troopsByDay = j.at("troopsByDay").get<std::vector<int>>();
        r.furthestMissionByDay = j.at("furthestMissionByDay").get<std::vector<int>>();
        r.initialTroops = j.at("initialTroops").get<int>();
        r.deaths = j.at("deaths").get<int>();
        r.recruits = j.at("recruits").get<int>();
        r.daysPlayed = j.at("daysPlayed").get<int>();
        r.daysUnableToLaunch = j.at("daysUnableToLaunch").get<int>();
        r.daysShortOfSupplies = j.at("daysShortOfSupplies").get<int>();
        r.longestUnableStreak = j.at("longestUnableStreak").get<int>();
        r.endsStuck = j.at("endsStuck").get<bool>();
        r.daysWithSupplyChoice = j.at("daysWithSupplyChoice").get<int>();
        r.launches = j.at("launches").get<int>();
        r.purchases = j.at("purchases").get<int>();
        r.toolsMade = j.at("toolsMade").get<int>();
        r.suppliesFromCrates = j.at("suppliesFromCrates").get<int64_t>();
        r.suppliesOnMissions = j.at("suppliesOnMissions").get<int64_t>();
        r.suppliesInStore = j.at("suppliesInStore").get<int64_t>();
        r.suppliesEaten = j.at("suppliesEaten").get<int64_t>();
        r.modelWarnings = j.at("modelWarnings").get<int>();
        for (const auto& [key, t] : j.at("missions").items()) {
            auto v = t.get<std::vector<int>>();
            if (v.size() != 3) return false;
            r.missions[key] = MissionTally{v[0], v[1], v[2]};
        }
        out = std::move(r);
        return true;
    } catch (const Json::exception&) {
        return false;
    }
}

} // namespace korvane
