#pragma once
#include "core/EnumNames.h"

namespace korvane {

// The hub's tabs; tabs and tab buttons name themselves by these member names.
enum class eGameTab { eNONE = 0, eMap = 1, eVault = 2, eBase = 3, eTeam = 4, eINVALID = 5 };

KORVANE_ENUM_NAMES(eGameTab, KORVANE_ENUM_ENTRY(eGameTab, eNONE), KORVANE_ENUM_ENTRY(eGameTab, eMap),
                   KORVANE_ENUM_ENTRY(eGameTab, eVault), KORVANE_ENUM_ENTRY(eGameTab, eBase),
                   KORVANE_ENUM_ENTRY(eGameTab, eTeam), KORVANE_ENUM_ENTRY(eGameTab, eINVALID))

// A name text parsed as an exact member name; anything else is eINVALID.
inline eGameTab ParseGameTab(const std::string& text) {
    auto v = EnumFromName<eGameTab>(text);
    return v ? *v : eGameTab::eINVALID;
}

} // namespace korvane
