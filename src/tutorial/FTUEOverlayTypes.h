/*
 * Names the tutorial's overlays and gives each member its text. The layout uses that text for node
 * names and string keys and the manager uses it in its log, so the enum and the name list below
 * must change together.
 */
#pragma once
#include "core/EnumNames.h"

namespace korvane {

// The tutorial's overlays; the interface definition holds them as member-name texts.
enum class eFTUEOverlays {
    eNONE = 0,
    // A new member also needs an entry in the name list and a row in FTUEOverlayLayout::Designs,
    // or no panel is built for it.
    eMainBase1, eMainBase2, eMainBase3, eMainBase4, eMainBase5, eMainBase6, eMainBase7,
    eMissionDetails1,
    eMissionTeamSelect1, eMissionTeamSelect2, eMissionTeamSelect3,
    eMissionAccept1,
    eCombat1, eCombat2, eCombat3, eCombat4, eCombat5, eCombat6,
    eSupplies1, eSupplies2, eSupplies3, eSupplies4,
    eTroops1, eTroops2, eTroops3,
    eTools1, eTools2, eTools3, eTools4,
    // Not an overlay: ShowNow treats it like eNONE.
    eINVALID,
};

// Undefined again after the list, so it does not reach the files that include this header.
#define KORVANE_FTUE(m) KORVANE_ENUM_ENTRY(eFTUEOverlays, m)
KORVANE_ENUM_NAMES(eFTUEOverlays, KORVANE_FTUE(eNONE), KORVANE_FTUE(eMainBase1), KORVANE_FTUE(eMainBase2),
                   KORVANE_FTUE(eMainBase3), KORVANE_FTUE(eMainBase4), KORVANE_FTUE(eMainBase5),
                   KORVANE_FTUE(eMainBase6), KORVANE_FTUE(eMainBase7), KORVANE_FTUE(eMissionDetails1),
                   KORVANE_FTUE(eMissionTeamSelect1), KORVANE_FTUE(eMissionTeamSelect2),
                   KORVANE_FTUE(eMissionTeamSelect3), KORVANE_FTUE(eMissionAccept1), KORVANE_FTUE(eCombat1),
                   KORVANE_FTUE(eCombat2), KORVANE_FTUE(eCombat3), KORVANE_FTUE(eCombat4), KORVANE_FTUE(eCombat5),
                   KORVANE_FTUE(eCombat6), KORVANE_FTUE(eSupplies1), KORVANE_FTUE(eSupplies2),
                   KORVANE_FTUE(eSupplies3), KORVANE_FTUE(eSupplies4), KORVANE_FTUE(eTroops1),
                   KORVANE_FTUE(eTroops2), KORVANE_FTUE(eTroops3), KORVANE_FTUE(eTools1), KORVANE_FTUE(eTools2),
                   KORVANE_FTUE(eTools3), KORVANE_FTUE(eTools4), KORVANE_FTUE(eINVALID))
#undef KORVANE_FTUE

} // namespace korvane
