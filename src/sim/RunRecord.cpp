/*
 * Writes a run's record as one JSON object and reads it back. Both directions walk the same enum
 * entries, so a count left out of KORVANE_ENUM_NAMES would not be sent and would read back as 0.
 */
#include "sim/RunRecord.h"
#include "core/Utility_JSON.h"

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
    Json c = Json::object();
    for (const auto& e : EnumTraits<eRunCount>::Entries()) c[std::string(e.name)] = (*this)[e.value];
    j["counts"] = c;
    Json m = Json::object();
    // The order matters, as reading goes by position: 5 launched, 3 won and 2 lost give [5,3,2].
    for (const auto& [key, t] : missions) m[key] = {t.launched, t.won, t.lost};
    j["missions"] = m;
    return j.dump();
}

bool RunRecord::FromJSON(const std::string& text, RunRecord& out) {
    Json j = Utility_JSON::ParseOrDiscarded(text);
    if (!j.is_object()) return false;
    try {
        // Filled apart from out, so a failure halfway leaves the caller's record as it was.
        RunRecord r;
        r.style = j.at("style").get<std::string>();
        r.seed = j.at("seed").get<uint64_t>();
        r.suppliesByDay = j.at("suppliesByDay").get<std::vector<int64_t>>();
        r.troopsByDay = j.at("troopsByDay").get<std::vector<int>>();
        r.furthestMissionByDay = j.at("furthestMissionByDay").get<std::vector<int>>();
        const Json& c = j.at("counts");
        // A missing count throws, which refuses the whole text; names the enum lacks are ignored.
        for (const auto& e : EnumTraits<eRunCount>::Entries()) r[e.value] = c.at(std::string(e.name)).get<int64_t>();
        for (const auto& [key, t] : j.at("missions").items()) {
            auto v = t.get<std::vector<int>>();
            if (v.size() != 3) return false;
            r.missions[key] = MissionTally{v[0], v[1], v[2]};
        }
        out = std::move(r);
        return true;
    } catch (const Json::exception&) {
        // A line cut short or changed on its way from a worker: the caller reports it.
        return false;
    }
}

} // namespace korvane
