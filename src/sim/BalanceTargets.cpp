/*
 * Holds a finished report and the loaded content against fixed limits and returns one readable
 * sentence per limit missed, so an empty list means nothing checked fell short. CheckRuns judges
 * what the simulated players went through, while CheckContent reads the catalogues directly and
 * needs no runs. Both look missions up in the mission catalogue, so the content must still be
 * loaded, and both confine their mission checks to numbered campaign missions with a fight.
 */
#include "sim/BalanceTargets.h"

#include <cstdio>
#include <map>

#include "content/BaseCard.h"
#include "content/BaseMission.h"
#include "content/CardDB.h"
#include "content/MissionDB.h"
#include "rules/InstanceMission.h"
#include "sim/BalanceReport.h"
#include "sim/BalanceRun.h"

namespace korvane {

namespace {

std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// Takes a fraction, not a percentage: 0.25 reads "25.0%".
std::string Share(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f%%", 100.0 * v);
    return buf;
}

// A mission goes without a fight in two ways: its combat pack key is empty, or it is the special
// no-combat key.
bool HasFight(const BaseMission& m) {
    return !m.combatPackConfigKey().empty() && m.combatPackConfigKey() != InstanceMission::kNoCombatKey;
}

} // namespace

const std::vector<std::string>& BalanceTargets::SensibleStyles() {
    static const std::vector<std::string> styles = {"daily", "three-a-day", "four-day-absence"};
    return styles;
}

// A style that is not in the report is passed over without a message, so a report of few styles is
// held to fewer limits.
std::vector<std::string> BalanceTargets::CheckRuns(const BalanceReport& report) {
    std::vector<std::string> missed;
    if (const StyleSummary* daily = report.Style("daily")) {
        // A run of a single day has no second day to judge, so this limit applies from two days
        // on.
        if (report.options.days >= 2 && daily->reachedMissionFiveByDayTwo < kMissionFiveByDayTwo)
            missed.push_back("a daily player reaches mission 5 by the end of day 2 in " +
                             Share(daily->reachedMissionFiveByDayTwo) + " of runs, below " +
                             Share(kMissionFiveByDayTwo));
        if (daily->supplyChoiceDays < kSupplyChoiceDays)
            missed.push_back("a daily player has to choose between a mission and a store pack on " +
                             Share(daily->supplyChoiceDays) + " of days, below " + Share(kSupplyChoiceDays) +
                             ": supplies do not matter");
    }
    // Win rates over the sensible players' fights together.
    std::map<std::string, RunRecord::MissionTally> fights;
    for (const std::string& name : SensibleStyles())
        if (const StyleSummary* s = report.Style(name))
            for (const auto& [key, t] : s->missions) {
                // Counts are added up rather than rates averaged, so a style with many fights
                // weighs more: 9 won of 10 and 10 won of 30 make 19 of 40, or 47.5%, not the 61.7%
                // mean of the two rates.
                fights[key].won += t.won;
                fights[key].lost += t.lost;
            }
    for (const auto& [key, t] : fights) {
        const BaseMission* m = MissionDB::GetBaseMission(key);
        if (!m || !HasFight(*m) || BalanceRun::CampaignStep(key) == 0) continue;
        int n = t.won + t.lost;
        // Too few fights make the rate jump with each single result, so such missions are not
        // judged.
        if (n < kFightsForAWinRate) continue;
        double rate = double(t.won) / double(n);
        if (rate < kMainMissionWinRate)
            missed.push_back("mission " + key + " is won " + Share(rate) + " of " + std::to_string(n) +
                             " times by sensible teams, below " + Share(kMainMissionWinRate));
    }
    // Unlike the win rates, this looks at each style in the report on its own, careless players
    // included.
    for (const auto& s : report.styles)
        if (s.Mean(eRunCount::eDaysShortOfSupplies) > kDaysShortOfSupplies)
            missed.push_back("the " + s.style + " player cannot launch for want of supplies on " +
                             Number(s.Mean(eRunCount::eDaysShortOfSupplies)) + " days per run, above " +
                             Number(kDaysShortOfSupplies));
    if (const StyleSummary* careless = report.Style("careless"))
        if (careless->longestUnableStreak > kLongestCarelessStreak)
            missed.push_back("a careless player is unable to launch for " +
                             std::to_string(careless->longestUnableStreak) + " played days in a row (" +
                             Share(careless->runsUnableOverADay) + " of runs more than " +
                             std::to_string(kLongestCarelessStreak) + ")");
    return missed;
}

// Checks rules that can be read off the content itself: a lost campaign fight must open an
// affordable mission without combat, and no schematic may replicate too quickly.
std::vector<std::string> BalanceTargets::CheckContent() {
    std::vector<std::string> missed;
    for (const std::string& key : MissionDB::baseMissionOrder) {
        const BaseMission* m = MissionDB::GetBaseMission(key);
        // The campaign's fights; the open valley's patrols after it always leave a supply run on offer.
        if (!m || !HasFight(*m) || BalanceRun::CampaignStep(key) == 0) continue;
        bool wayBack = false;
        // One suitable unlock is enough. For a fight that costs 3 supplies, a no-combat unlock
        // costing 3 counts and one costing 4 does not; unlock keys without a mission are ignored.
        for (const std::string& next : m->failureUnlocks()) {
            const BaseMission* n = MissionDB::GetBaseMission(next);
            if (n && !HasFight(*n) && n->requiredSupplies() <= m->requiredSupplies()) wayBack = true;
        }
        if (!wayBack)
            missed.push_back("mission " + key + " has no cheap way back when lost: no unlock on its loss " +
                             "without a fight and at most its cost");
    }
    for (const std::string& key : CardDB::baseCardsByType[CardType::Schematic]) {
        const BaseCard* card = CardDB::GetBaseCard(key);
        // The comparison keeps fractions of a minute, while the message cuts them off, so 9.8
        // minutes would be printed as 9.
        if (card && card->cardtype() == CardType::Schematic &&
            card->replicationTime().TotalMinutes() < kShortestReplicationMinutes)
            missed.push_back("schematic " + key + " replicates in " +
                             std::to_string(int(card->replicationTime().TotalMinutes())) + " min, under " +
                             std::to_string(int(kShortestReplicationMinutes)));
    }
    return missed;
}

} // namespace korvane
