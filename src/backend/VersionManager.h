#pragma once
#include <array>
#include <compare>
#include <optional>
#include <string>

#include "core/DateTime.h"
#include "core/Utility.h"

namespace korvane {

// A dotted client version of two to four parts (major.minor[.build[.revision]]), each a
// non-negative decimal number. A missing part is lower than any present one, so 1.2 < 1.2.0.
struct ClientVersion {
    static constexpr int kMissing = -1;
    std::array<int, 4> parts{kMissing, kMissing, kMissing, kMissing};

    static std::optional<ClientVersion> Parse(const std::string& text);
    std::string ToString() const;
    friend auto operator<=>(const ClientVersion&, const ClientVersion&) = default;
    friend bool operator==(const ClientVersion&, const ClientVersion&) = default;
};

// The client version gate: compares the build's version with the limits the backend's
// title data put in the store.
class VersionManager {
public:
    static Utility::ConditionalDebug DEBUG_VERSION_MANAGER;

    // The value a limit has when the store holds none, or holds one that is not a version.
    static constexpr const char* kAbsentVersionLimit = "0.0.1";
    // An optional update is offered at most once in this long.
    static TimeSpan OptionalOfferInterval() { return TimeSpan::FromHours(24); }

    // The gate over the store's values and the build's version.
    static bool NeedsForcedUpdate();
    static bool NeedsOptionalUpdate();
    static bool NeedsPromptForUpdate();

    // The same rules over given values (the store-reading forms call these).
    static bool NeedsForcedUpdate(const std::string& appVersion, const std::string& minAllowedVersion);
    static bool NeedsOptionalUpdate(const std::string& appVersion, const std::string& highestVersion);
    static bool NeedsPromptForUpdate(const std::string& appVersion, const std::string& minAllowedVersion,
                                     const std::string& highestVersion, DateTime upgradeLastOffered);

    // True when `version` is lower than `limit`. A limit that is not a version counts as
    // absent (kAbsentVersionLimit); an unreadable application version is never lower.
    static bool IsLowerThanLimit(const std::string& version, const std::string& limit, const char* limitName);

    // Records that an optional update was just offered (the update screen, when not forced).
    static void NoteOptionalOfferShown();
    // The update screen's entry rule: true when the update is forced (the skip button is
    // hidden and nothing is recorded); otherwise the offer's time is recorded.
    static bool EnterUpdatePrompt();

    // Forgets which unreadable versions were already warned about (tests).
    static void ForgetWarnings();

    // The store link of this installation: the Amazon form for Amazon installs, else Google Play.
    static std::string StoreURL();
};

} // namespace korvane
