/*
 * Boils the records of many runs down to one summary per style and writes the summaries as a text
 * table or as JSON. Summarise groups the runs by style name, takes each day's median and tenth
 * percentile across them, and averages or totals their counts. Text and JSON only read the result,
 * so contentDir and the target fields have to be set after Summarise and before writing if they
 * are to appear. The per-day lists hold one entry for each simulated day, and JSON indexes them on
 * that promise.
 */
#include "sim/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "content/MissionDB.h"
#include "sim/BalancePolicy.h"

namespace korvane {

namespace {

using Json = nlohmann::ordered_json;

// Takes the list by value because it sorts it. The tenth percentile is the sorted entry at
// floor(0.1 * (n - 1)), a figure some run really had: 20 runs give index 1, the second lowest, and
// up to 10 runs give the lowest. The median of an even count is the mean of the middle two, so 2,
// 4, 6, 8 give 5. An empty list gives zeros.
StyleSummary::Quantiles QuantilesOf(std::vector<double> values) {
    StyleSummary::Quantiles q;
    if (values.empty()) return q;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    q.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    q.p10 = values[size_t(std::floor(0.1 * double(n - 1)))];
    return q;
}

// A value within 1e-9 of a whole number prints without decimals, so 12.0 reads 12 and 12.5 stays
// 12.5; `decimals` matters only for the rest.
std::string Number(double v, int decimals = 1) {
    char buf[32];
    if (std::fabs(v - std::round(v)) < 1e-9) std::snprintf(buf, sizeof buf, "%.0f", v);
    else std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string Percent(double share) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f%%", 100.0 * share);
    return buf;
}

// `right` puts the spaces in front. Text that already fills the width is returned whole, so a long
// figure pushes its row out of line but loses no digits.
std::string Pad(const std::string& s, size_t width, bool right = true) {
    if (s.size() >= width) return s;
    return right ? std::string(width - s.size(), ' ') + s : s + std::string(width - s.size(), ' ');
}

template <class F>
std::vector<double> Collect(const std::vector<const RunRecord*>& runs, F f) {
    std::vector<double> out;
    out.reserve(runs.size());
    for (const RunRecord* r : runs) out.push_back(double(f(*r)));
    return out;
}

// A condition that returns a bool averages to a share: true in 3 of 12 runs gives 0.25. No runs
// give 0, which avoids dividing by zero.
template <class F>
double Mean(const std::vector<const RunRecord*>& runs, F f) {
    if (runs.empty()) return 0.0;
    double sum = 0.0;
    for (const RunRecord* r : runs) sum += double(f(*r));
    return sum / double(runs.size());
}

Json QuantilesJSON(const StyleSummary::Quantiles& q) { return {{"median", q.median}, {"p10", q.p10}}; }

} // namespace

// Only finished missions count, so teams still travelling when a run ends do not lower the rate:
// 10 launched, 6 won and 2 lost give 0.75. The result is 0 both when all were lost and when none
// was finished; the writers test won + lost first to tell the two apart.
double StyleSummary::WinRate(const std::string& missionKey) const {
    auto it = missions.find(missionKey);
    if (it == missions.end() || it->second.won + it->second.lost == 0) return 0.0;
    return double(it->second.won) / double(it->second.won + it->second.lost);
}

BalanceReport BalanceReport::Summarise(const std::vector<RunRecord>& runs, const SimulationOptions& options) {
    BalanceReport report;
    report.options = options;
    std::vector<std::string> names = options.styles.empty() ? BalancePolicy::StyleNames() : options.styles;
    for (const std::string& name : names) {
        std::vector<const RunRecord*> mine;
        for (const auto& r : runs)
            if (r.style == name) mine.push_back(&r);
        StyleSummary s;
        s.style = name;
        if (auto policy = BalancePolicy::Create(name)) s.description = policy->description();
        s.runs = int(mine.size());
        s.days = options.days;
        for (int d = 0; d < options.days; ++d) {
            // A run whose list is too short counts as 0 for the days it lacks, so each day's
            // quantiles cover the same number of runs.
            auto at = [d](const auto& list) { return size_t(d) < list.size() ? double(list[size_t(d)]) : 0.0; };
            s.supplies.push_back(QuantilesOf(Collect(mine, [&](const RunRecord& r) { return at(r.suppliesByDay); })));
            s.troops.push_back(QuantilesOf(Collect(mine, [&](const RunRecord& r) { return at(r.troopsByDay); })));
            s.furthest.push_back(
                QuantilesOf(Collect(mine, [&](const RunRecord& r) { return at(r.furthestMissionByDay); })));
        }
        // Days count from 1 and the lists from 0, so day 3 reads furthest[2]. Days beyond the
        // simulation are skipped: 10 days keep 3 and 7 here and get 10 from the next step.
        for (int day : {3, 7, 14})
            if (day <= options.days) s.checkpoints.push_back({day, s.furthest[size_t(day - 1)]});
        // The last day is added unless the loop above ended on it: 14 days give 3, 7 and 14 once,
        // while 2 days give only 2. Testing days first keeps back() off an empty list.
        if (options.days > 0 && (s.checkpoints.empty() || s.checkpoints.back().day != options.days))
            s.checkpoints.push_back({options.days, s.furthest.back()});
        if (options.days >= 2)
            s.reachedMissionFiveByDayTwo = Mean(mine, [](const RunRecord& r) {
                return r.furthestMissionByDay.size() >= 2 && r.furthestMissionByDay[1] >= 5;
            });

        for (const auto& e : EnumTraits<eRunCount>::Entries())
            s.means[size_t(e.value)] = Mean(mine, [&](const RunRecord& r) { return r[e.value]; });
        s.runsEverUnable = Mean(mine, [](const RunRecord& r) { return r[eRunCount::eDaysUnableToLaunch] > 0; });
        // The count is the run's longest streak, so a value above 1 means that two played days in
        // a row occurred at least once.
        s.runsUnableOverADay = Mean(mine, [](const RunRecord& r) { return r[eRunCount::eLongestUnableStreak] > 1; });
        double played = 0.0, choice = 0.0;
        for (const RunRecord* r : mine) {
            played += double((*r)[eRunCount::eDaysPlayed]);
            choice += double((*r)[eRunCount::eDaysWithSupplyChoice]);
            s.longestUnableStreak = std::max(s.longestUnableStreak, int((*r)[eRunCount::eLongestUnableStreak]));
            s.modelWarnings += int((*r)[eRunCount::eModelWarnings]);
            for (const auto& [key, t] : r->missions) {
                auto& sum = s.missions[key];
                sum.launched += t.launched;
                sum.won += t.won;
                sum.lost += t.lost;
            }
        }
        // The days of all runs are pooled, so a run with more played days weighs more: 2 of 4 days
        // and 0 of 12 give 2 / 16 = 0.125, not the 0.25 that averaging the two shares would give.
        s.supplyChoiceDays = played > 0 ? choice / played : 0.0;
        report.styles.push_back(std::move(s));
    }

    report.missionOrder = MissionDB::baseMissionOrder;
    for (const auto& s : report.styles)
        for (const auto& [key, t] : s.missions)
            if (std::find(report.missionOrder.begin(), report.missionOrder.end(), key) == report.missionOrder.end())
                report.missionOrder.push_back(key);
    return report;
}

const StyleSummary* BalanceReport::Style(const std::string& name) const {
    for (const auto& s : styles)
        if (s.style == name) return &s;
    return nullptr;
}

std::string BalanceReport::Text() const {
    std::string out;
    out += "Balance simulation: " + std::to_string(options.seeds) + " seeds x " + std::to_string(options.days) +
           " days, sessions of " + Number(options.sessionMinutes) + " min";
    if (!contentDir.empty()) out += ", content " + contentDir;
    out += "\n";
    for (const auto& s : styles) {
        out += "\n== " + s.style + " (" + s.description + "), " + std::to_string(s.runs) + " runs ==\n";
        // A day's column is one space plus col - 1 = 5 characters, in the header and in `row`
        // alike; the two have to change together to stay aligned.
        const size_t label = 16, col = 6;
        std::string header = Pad("day", label, false);
        // A space before every cell, so that a wide figure never runs into its neighbour.
        for (int d = 1; d <= s.days; ++d) header += " " + Pad(std::to_string(d), col - 1);
        out += header + "\n";
        auto row = [&](const std::string& name, const std::vector<StyleSummary::Quantiles>& q, bool median) {
            std::string line = Pad(name, label, false);
            for (const auto& v : q) line += " " + Pad(Number(median ? v.median : v.p10), col - 1);
            out += line + "\n";
        };
        row("supplies median", s.supplies, true);
        row("supplies p10", s.supplies, false);
        row("troops median", s.troops, true);
        row("troops p10", s.troops, false);
        row("mission median", s.furthest, true);
        row("mission p10", s.furthest, false);

        using C = eRunCount;
        out += "troops: start " + Number(s.Mean(C::eInitialTroops)) + ", recruits " + Number(s.Mean(C::eRecruits)) +
               ", deaths " + Number(s.Mean(C::eDeaths)) + " per run\n";
        std::string furthest = "furthest mission (median / p10):";
        for (const auto& c : s.checkpoints)
            furthest += " day " + std::to_string(c.day) + " " + Number(c.furthest.median) + " / " +
                        Number(c.furthest.p10) + ";";
        out += furthest + " mission 5 by day 2: " + Percent(s.reachedMissionFiveByDayTwo) + " of runs\n";
        // eEndsStuck is 0 or 1 in each run, so its mean is a share and prints as a percentage,
        // unlike the means of days beside it.
        out += "days unable to launch: " + Number(s.Mean(C::eDaysUnableToLaunch), 2) + " per run (" +
               Number(s.Mean(C::eDaysShortOfSupplies), 2) + " for supplies); runs with any " +
               Percent(s.runsEverUnable) + ", unable two days running " + Percent(s.runsUnableOverADay) +
               ", longest " + std::to_string(s.longestUnableStreak) + " day(s); runs ending stuck " +
               Percent(s.Mean(C::eEndsStuck)) + "\n";
        out += "supplies per run: crates +" + Number(s.Mean(C::eSuppliesFromCrates), 0) + ", missions -" +
               Number(s.Mean(C::eSuppliesOnMissions), 0) + ", store -" + Number(s.Mean(C::eSuppliesInStore), 0) +
               ", eaten -" + Number(s.Mean(C::eSuppliesEaten), 0) + "; mission-or-purchase days " +
               Percent(s.supplyChoiceDays) + " of days played\n";
        out += "per run: " + Number(s.Mean(C::eLaunches)) + " launches, " + Number(s.Mean(C::ePurchases)) +
               " purchases, " + Number(s.Mean(C::eToolsMade)) + " tools replicated";
        if (s.modelWarnings) out += "; model warnings " + std::to_string(s.modelWarnings);
        out += "\n";
        out += Pad("mission", 10, false) + Pad("launched", 10) + Pad("won", 8) + Pad("win rate", 10) + "\n";
        for (const std::string& key : missionOrder) {
            auto it = s.missions.find(key);
            if (it == s.missions.end() || it->second.launched == 0) continue;
            const auto& t = it->second;
            // The dash marks a mission that was launched but not finished in any run, where 0.0%
            // would read as losing every time.
            out += Pad(key, 10, false) + Pad(std::to_string(t.launched), 10) + Pad(std::to_string(t.won), 8) +
                   Pad(t.won + t.lost ? Percent(s.WinRate(key)) : std::string("-"), 10) + "\n";
        }
    }
    if (targetsJudged) {
        out += "\nbalance targets: " + std::string(missedTargets.empty() ? "all met" : "missed") + "\n";
        for (const auto& m : missedTargets) out += "missed: " + m + "\n";
    }
    return out;
}

std::string BalanceReport::JSON() const {
    // An ordered_json keeps its keys as they are inserted, so moving these assignments reorders
    // the output.
    Json j;
    j["seeds"] = options.seeds;
    j["firstSeed"] = options.firstSeed;
    j["days"] = options.days;
    j["sessionMinutes"] = options.sessionMinutes;
    j["contentDir"] = contentDir;
    Json list = Json::array();
    for (const auto& s : styles) {
        Json o;
        o["style"] = s.style;
        o["description"] = s.description;
        o["runs"] = s.runs;
        Json days = Json::array();
        for (int d = 0; d < s.days; ++d)
            days.push_back({{"day", d + 1},
                            {"supplies", QuantilesJSON(s.supplies[size_t(d)])},
                            {"troops", QuantilesJSON(s.troops[size_t(d)])},
                            {"furthestMission", QuantilesJSON(s.furthest[size_t(d)])}});
        o["days"] = days;
        Json checkpoints = Json::array();
        for (const auto& c : s.checkpoints)
            checkpoints.push_back({{"day", c.day}, {"furthestMission", QuantilesJSON(c.furthest)}});
        o["furthestMission"] = checkpoints;
        o["reachedMissionFiveByDayTwo"] = s.reachedMissionFiveByDayTwo;
        Json perRun = Json::object();
        for (const auto& e : EnumTraits<eRunCount>::Entries()) perRun[std::string(e.name)] = s.Mean(e.value);
        o["meanPerRun"] = perRun;
        o["runsEverUnable"] = s.runsEverUnable;
        o["runsUnableOverADay"] = s.runsUnableOverADay;
        o["longestUnableStreak"] = s.longestUnableStreak;
        o["supplyChoiceDays"] = s.supplyChoiceDays;
        o["modelWarnings"] = s.modelWarnings;
        Json missions = Json::array();
        for (const std::string& key : missionOrder) {
            auto it = s.missions.find(key);
            if (it == s.missions.end() || it->second.launched == 0) continue;
            Json m = {{"mission", key}, {"launched", it->second.launched}, {"won", it->second.won},
                      {"lost", it->second.lost}};
            // Without a finished mission the key is left out, not written as 0, so a reader has to
            // treat winRate as optional.
            if (it->second.won + it->second.lost) m["winRate"] = s.WinRate(key);
            missions.push_back(m);
        }
        o["missions"] = missions;
        list.push_back(o);
    }
    j["styles"] = list;
    // An empty array says that the targets were judged and met; a missing key says that they were
    // not judged.
    if (targetsJudged) j["missedTargets"] = missedTargets;
    return j.dump(1);
}

} // namespace korvane
