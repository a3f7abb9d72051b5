/*
 * Keeps the days played as whole-day offsets from a base day, in a list that is ascending and free
 * of repeats. OffsetForDay turns a date into an offset, and crediting, revoking and lookup all go
 * through it, so they agree on where a day begins. Changes mark the user data store dirty, which
 * is what gets them saved. FromJSON restores the order of the list before it builds a record,
 * because daysSinceFirstPlay simply takes the last entry.
 */
#include "rules/DaysPlayed.h"

#include <algorithm>

#include "core/LogText.h"
#include "core/Utility.h"
#include "core/Utility_JSON.h"
#include "core/Utility_Timers.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"

namespace korvane {

namespace {
// Without a store instance the change stays in memory only and nothing is marked.
void MarkDirty() {
    if (UserData* store = UserDataManager::UserDataInstance()) store->SetUserDataDirty();
}
DateTime LocalToday() {
    DateTime today = Utility_Timers::LocalNow().Date();
    today.kind = DateTimeKind::eLocal;
    return today;
}
} // namespace

// The base day must be set before the credit, which measures from it: today minus yesterday gives
// offset 1. The credit also marks the store dirty, so a fresh record counts as a change.
DaysPlayed::DaysPlayed() {
    DateTime today = LocalToday();
    _baseDay = today - TimeSpan(kTicksPerDay);
    CreditPlayForDay(today);
}

// Takes the list as it is; the caller must pass it ascending and without repeats.
DaysPlayed::DaysPlayed(DateTime baseDay, std::vector<int> daysPlayed)
    : _baseDay(baseDay), _daysPlayed(std::move(daysPlayed)) {}

int DaysPlayed::OffsetForDay(DateTime dayInQuestion) const {
    // The 10 seconds keep a date that sits a hair before midnight on its own day. The
    // division rounds down, so that the day before the base day is -1 and not a second 0.
    int64_t span = (dayInQuestion.Date() - _baseDay.Date()).ticks + 10 * kTicksPerSecond;
    // C++ division rounds toward zero, hence the correction below. For the day before the base day
    // the span is -86400 + 10 = -86390 seconds, which divides to 0 with a remainder and is lowered
    // to -1. The base day itself has a span of 10 seconds and stays 0.
    int64_t days = span / kTicksPerDay;
    if (span % kTicksPerDay != 0 && span < 0) --days;
    return int(days);
}

bool DaysPlayed::playedOnDate(DateTime dayInQuestion) const {
    int c = OffsetForDay(dayInQuestion);
    return std::find(_daysPlayed.begin(), _daysPlayed.end(), c) != _daysPlayed.end();
}

void DaysPlayed::CreditPlayForDay(DateTime dayInQuestion) {
    int c = OffsetForDay(dayInQuestion);
    if (std::find(_daysPlayed.begin(), _daysPlayed.end(), c) != _daysPlayed.end()) return;
    // Inserting before the first larger offset keeps the order even for a day credited late: 2
    // goes into [1,3] as [1,2,3]. With no larger offset the day goes to the end.
    auto at = std::find_if(_daysPlayed.begin(), _daysPlayed.end(), [c](int d) { return d > c; });
    _daysPlayed.insert(at, c);
    MarkDirty();
}

// Revoking the latest day lowers daysSinceFirstPlay to the entry before it: [1,2,5] without 5
// gives 2.
void DaysPlayed::RevokePlayForDay(DateTime dayToRevoke) {
    auto it = std::find(_daysPlayed.begin(), _daysPlayed.end(), OffsetForDay(dayToRevoke));
    if (it != _daysPlayed.end()) _daysPlayed.erase(it);
    MarkDirty();
}

// This is an offset and not a count of entries: [1,2,5] gives 5, so skipped days are included.
int DaysPlayed::daysSinceFirstPlay() const { return _daysPlayed.empty() ? 0 : _daysPlayed.back(); }

std::string DaysPlayed::ToJSON() const {
    std::string out = "{\"baseDay\":" + Utility_JSON::WriteJSONString(_baseDay.ToGeneralString());
    out += ",\"daysList\":[";
    for (size_t i = 0; i < _daysPlayed.size(); ++i) {
        if (i) out += ",";
        out += std::to_string(_daysPlayed[i]);
    }
    out += "]}";
    return out;
}

// Gives null for a missing key, an unreadable base day or a list with even one unusable entry, so
// a record is never half loaded. An ambiguous base day is only logged, and the parsed reading is
// used.
std::shared_ptr<DaysPlayed> DaysPlayed::FromJSON(const std::string& instr, int /*sourceVersion*/) {
    Json parsed = Utility_JSON::ParseOrDiscarded(instr);
    if (!parsed.is_object() || !parsed.contains(kJSONKey_DaysList) || !parsed.contains(kJSONKey_BaseDay))
        return nullptr;
    const Json& baseValue = parsed[kJSONKey_BaseDay];
    if (!baseValue.is_string()) return nullptr;
    std::string ambiguity;
    auto baseDay = DateTime::Parse(baseValue.get<std::string>(), DateTimeKind::eLocal, &ambiguity);
    if (!baseDay) return nullptr;
    if (!ambiguity.empty()) Utility::DebugWarning("DaysPlayed", "the stored first day " + LogText::Escaped(ambiguity));
    baseDay->kind = DateTimeKind::eLocal;

    const Json& list = parsed[kJSONKey_DaysList];
    if (!list.is_array()) return nullptr;
    std::vector<int> days;
    days.reserve(list.size());
    for (const Json& e : list) {
        bool valid = false;
        int d = Utility_JSON::ParseObjectToInt(e, valid);
        if (!valid) return nullptr;
        days.push_back(d);
    }
    // Every rule relies on the list being ascending without repeats (the last entry is the
    // days survived); a hand-edited or damaged list is put back in order rather than trusted.
    std::sort(days.begin(), days.end());
    // Only neighbouring repeats are removed, so the sort has to come first: [3,1,3] becomes
    // [1,3,3] and then [1,3].
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return std::make_shared<DaysPlayed>(*baseDay, std::move(days));
}

} // namespace korvane
