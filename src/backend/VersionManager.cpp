/*
 * Decides whether the player must or may update, by comparing the build's version with a minimum
 * and a newest version. The forms without arguments read the limits from the user data store and
 * pass them to the forms with arguments, which rely on IsLowerThanLimit() for the comparison.
 * Below the minimum the update is forced; below the newest it is optional, and is offered again
 * only after an interval timed from the moment NoteOptionalOfferShown() puts in the store.
 */
#include "backend/VersionManager.h"

#include <charconv>
#include <set>

#include "core/DeploymentSettings.h"
#include "core/Utility_Platform.h"
#include "core/Utility_Timers.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"

namespace korvane {

Utility::ConditionalDebug VersionManager::DEBUG_VERSION_MANAGER{false, "VersionManager"};

// Splits at the dots and fills parts from the left: "1.2.10" becomes {1, 2, 10, -1}. A single
// part, a fifth part, or an empty part as in "1..2" or "1.2." gives nullopt.
std::optional<ClientVersion> ClientVersion::Parse(const std::string& text) {
    std::string t = Utility::FixForStraySpaces(text);
    ClientVersion v;
    size_t count = 0;
    size_t start = 0;
    for (;;) {
        size_t dot = t.find('.', start);
        std::string part = t.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // The digits test also keeps out signs: from_chars would accept "-1", which equals
        // kMissing.
        if (count == v.parts.size() || part.empty() || part.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        int n = 0;
        auto res = std::from_chars(part.data(), part.data() + part.size(), n);
        // A number too large for int makes from_chars report an error, so it is refused and never
        // wraps.
        if (res.ec != std::errc() || res.ptr != part.data() + part.size()) return std::nullopt;
        v.parts[count++] = n;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    if (count < 2) return std::nullopt;
    return v;
}

std::string ClientVersion::ToString() const {
    std::string s;
    for (int p : parts) {
        // Parse() leaves missing parts only at the end, so the first one ends the text.
        if (p == kMissing) break;
        if (!s.empty()) s += '.';
        s += std::to_string(p);
    }
    return s;
}

namespace {
// The gate is asked every two seconds; a bad value is worth one warning, not thousands.
std::set<std::string>& Warned() {
    static std::set<std::string> warned;
    return warned;
}
void WarnOnce(const std::string& message) {
    // insert().second is true only for a new text; as the text contains the bad value, a different
    // bad value gets its own warning.
    if (Warned().insert(message).second) Utility::DebugWarning("VersionManager", message);
}
} // namespace

void VersionManager::ForgetWarnings() { Warned().clear(); }

bool VersionManager::IsLowerThanLimit(const std::string& version, const std::string& limit, const char* limitName) {
    auto app = ClientVersion::Parse(version);
    if (!app) {
        WarnOnce("application version \"" + version + "\" is not a version; no update is asked for");
        return false;
    }
    auto bound = ClientVersion::Parse(limit);
    if (!bound) {
        WarnOnce(std::string("stored ") + limitName + " \"" + limit + "\" is not a version; treated as absent");
        bound = ClientVersion::Parse(kAbsentVersionLimit);
    }
    // Parts compare as numbers from the left, so 1.9 is lower than 1.10; equal versions are not
    // lower.
    return *app < *bound;
}

bool VersionManager::NeedsForcedUpdate(const std::string& appVersion, const std::string& minAllowedVersion) {
    Utility::ConditionalDebugLog(DEBUG_VERSION_MANAGER, "App Version Code - " + appVersion);
    Utility::ConditionalDebugLog(DEBUG_VERSION_MANAGER, "Min Version Code - " + minAllowedVersion);
    bool result = IsLowerThanLimit(appVersion, minAllowedVersion, "minimum client version");
    if (result) Utility::ConditionalDebugLog(DEBUG_VERSION_MANAGER, "Needs Forced Update - True");
    return result;
}

bool VersionManager::NeedsOptionalUpdate(const std::string& appVersion, const std::string& highestVersion) {
    Utility::ConditionalDebugLog(DEBUG_VERSION_MANAGER, "App Version Code - " + appVersion);
    Utility::ConditionalDebugLog(DEBUG_VERSION_MANAGER, "Newest Version Code - " + highestVersion);
    bool result = IsLowerThanLimit(appVersion, highestVersion, "newest client version");
    if (result) Utility::ConditionalDebugLog(DEBUG_VERSION_MANAGER, "Needs Optional Update - True");
    return result;
}

bool VersionManager::NeedsPromptForUpdate(const std::string& appVersion, const std::string& minAllowedVersion,
                                          const std::string& highestVersion, DateTime upgradeLastOffered) {
    // Both are always asked, the forced one first, so both sets of debug lines appear.
    bool forced = NeedsForcedUpdate(appVersion, minAllowedVersion);
    bool optional = NeedsOptionalUpdate(appVersion, highestVersion);
    if (forced) return true;
    // The comparison is strict: at exactly 24 hours the offer is still held back. A forced update
    // has already returned, so it ignores the interval.
    return optional && Utility_Timers::DeltaSinceTime(upgradeLastOffered) > OptionalOfferInterval();
}

namespace {
// Without a store (tools, early launch) the limits are the store's defaults.
struct StoredLimits {
    std::string minimum = VersionManager::kAbsentVersionLimit;
    std::string highest = VersionManager::kAbsentVersionLimit;
    DateTime lastOffered;
};
StoredLimits ReadStoredLimits() {
    StoredLimits limits;
    // A null store leaves the defaults, and a build at 0.0.1 or above then needs no update.
    if (UserData* store = UserDataManager::UserDataInstance()) {
        limits.minimum = store->minAllowedClientVersion();
        limits.highest = store->highestClientVersion();
        limits.lastOffered = store->local_upgradeLastOffered();
    }
    return limits;
}
} // namespace

bool VersionManager::NeedsForcedUpdate() {
    return NeedsForcedUpdate(Utility_Platform::GetAppVersion(), ReadStoredLimits().minimum);
}

bool VersionManager::NeedsOptionalUpdate() {
    return NeedsOptionalUpdate(Utility_Platform::GetAppVersion(), ReadStoredLimits().highest);
}

bool VersionManager::NeedsPromptForUpdate() {
    StoredLimits limits = ReadStoredLimits();
    return NeedsPromptForUpdate(Utility_Platform::GetAppVersion(), limits.minimum, limits.highest,
                                limits.lastOffered);
}

void VersionManager::NoteOptionalOfferShown() {
    // Without a store nothing is recorded.
    if (UserData* store = UserDataManager::UserDataInstance())
        store->setLocal_upgradeLastOffered(Utility_Timers::TimeNow());
}

bool VersionManager::EnterUpdatePrompt() {
    bool forced = NeedsForcedUpdate();
    // The time is recorded without asking whether an optional update exists, so call this only
    // when the screen really opens; it holds back optional prompts for the next 24 hours.
    if (!forced) NoteOptionalOfferShown();
    return forced;
}

std::string VersionManager::StoreURL() {
    std::string appId = DeploymentSettings::ApplicationId();
    // Both forms are links for the store app on the device and carry the same application id.
    if (Utility_Platform::IsDownloadedFromAmazon()) return "amzn://apps/android?p=" + appId;
    return "market://details?id=" + appId;
}

} // namespace korvane
