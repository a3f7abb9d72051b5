/*
 * Lists the modal screens of the game with the function that builds each one, and builds them
 * under a given layer. The main scene calls BuildAll once its modal layer exists, may append extra
 * screens to the result, and then gives the frames to the modal manager and to the tutorial
 * overlays. The table is the single source for this: a screen without an entry is not built here.
 * Entries for debugging are left out unless the global setting allows them.
 */
#include "screens/ScreenCatalogue.h"

#include "core/GlobalSettings.h"
#include "core/Utility.h"
#include "screens/camp/Modal_ClientUpdate.h"
#include "screens/camp/Modal_Daily_Top.h"
#include "screens/camp/Modal_Debug_CheckCards.h"
#include "screens/camp/Modal_Debug_Top.h"
#include "screens/camp/Modal_GenericMessage.h"
#include "screens/camp/Modal_PresentStory.h"
#include "screens/camp/Modal_Replicator_Status.h"
#include "screens/camp/Modal_Replicator_Status_Sub_ReplicatorCollect.h"
#include "screens/camp/Modal_Replicator_Status_Sub_ReplicatorIdle.h"
#include "screens/camp/Modal_Replicator_Status_Sub_ReplicatorReplicating.h"
#include "screens/camp/Modal_Replicator_Status_Sub_SchematicStart.h"
#include "screens/camp/Modal_Settings_Credits.h"
#include "screens/camp/Modal_Settings_Top.h"
#include "screens/camp/Modal_Supplies_Status.h"
#include "screens/camp/Modal_Troop_Closeup.h"
#include "screens/camp/Modal_Troops_Status.h"
#include "screens/camp/Modal_Troops_Store.h"
#include "screens/mission/Modal_NewMission_Accept.h"
#include "screens/mission/Modal_NewMission_Details.h"
#include "screens/mission/Modal_NewMission_Launch.h"
#include "screens/mission/Modal_NewMission_PrereqFailure.h"
#include "screens/mission/Modal_NewMission_TeamSelection.h"
#include "screens/mission/Modal_UnwrapCards.h"
#include "screens/mission/Modal_MissionCombat.h"
#include "screens/mission/Modal_MissionDebrief.h"
#include "screens/mission/Modal_MissionProgressBrief.h"
#include "platform/Node.h"
#include "ui/Modal.h"

namespace korvane {

// One line per screen; each screen's builder lives beside its body class.
const std::vector<ScreenEntry>& ScreenCatalogue::Entries() {
    // Built once, on the first call. An entry names the screen, its builder and, if given, its
    // availability; where the third value is left out, the default of ScreenEntry applies. To add
    // a screen, add its line here and include its header above. The order matters to callers,
    // since BuildAll creates the frames in it.
    static const std::vector<ScreenEntry> entries = {
        {eModals::eDebug_Top, &Modal_Debug_Top::Build, ScreenEntry::eAvailability::eDebugOptionsOnly},
        {eModals::eDebug_CheckCards, &Modal_Debug_CheckCards::Build, ScreenEntry::eAvailability::eDebugOptionsOnly},
        {eModals::eGenericMessage, &Modal_GenericMessage::Build},
        {eModals::eDaily_Top, &Modal_Daily_Top::Build},
        {eModals::eSettings_Top, &Modal_Settings_Top::Build},
        {eModals::eSettings_Credits, &Modal_Settings_Credits::Build},
        {eModals::eUpdate_ForcedOrOptional, &Modal_ClientUpdate::Build},
        {eModals::eSupplies_Summary, &Modal_Supplies_Status::Build},
        {eModals::eTroops_Store, &Modal_Troops_Store::Build},
        {eModals::eTroops_Store_Confirmation, &Modal_Troops_Store_Confirmation::Build},
        {eModals::eTroops_Store_CantAfford, &Modal_Troops_Store_CantAfford::Build},
        {eModals::eNewMission_Launch, &Modal_NewMission_Launch::Build},
        {eModals::eNewMission_Details, &Modal_NewMission_Details::Build},
        {eModals::eNewMission_TeamSelection, &Modal_NewMission_TeamSelection::Build},
        {eModals::eNewMission_Accept, &Modal_NewMission_Accept::Build},
        {eModals::eNewMission_PrereqFailure, &Modal_NewMission_PrereqFailure::Build},
        {eModals::eUnwrapCards, &Modal_UnwrapCards::Build},
        {eModals::eMissionProgressBrief, &Modal_MissionProgressBrief::Build},
        {eModals::eMissionCombat, &Modal_MissionCombat::Build},
        {eModals::eMission_Debrief, &Modal_MissionDebrief::Build},
        {eModals::eReplicator_Status, &Modal_Replicator_Status::Build},
        {eModals::eReplicator_Status_Replicator_Idle, &Modal_Replicator_Status_Sub_ReplicatorIdle::Build},
        {eModals::eReplicator_Status_Replicator_Collect, &Modal_Replicator_Status_Sub_ReplicatorCollect::Build},
        {eModals::eReplicator_Status_Replicator_InProgress, &Modal_Replicator_Status_Sub_ReplicatorReplicating::Build},
        {eModals::eReplicator_Status_Schematic_Start, &Modal_Replicator_Status_Sub_SchematicStart::Build},
        {eModals::eTroops_Summary, &Modal_Troops_Status::Build},
        {eModals::eTroop_Closeup, &Modal_Troop_Closeup::Build},
        {eModals::ePresentStory, &Modal_PresentStory::Build},
    };
    return entries;
}

// Returns the built frames in table order, without null pointers, so the main scene can use each
// one unchecked. A position in the result is not a position in the table, because entries may be
// skipped: with debug options off, the first two are passed over and the generic message, third in
// the table, comes first.
std::vector<Modal*> ScreenCatalogue::BuildAll(Node* modalLayer) {
    std::vector<Modal*> frames;
    for (const auto& e : Entries()) {
        // Checked before the builder is called, so a screen that is not allowed has no nodes in
        // the scene at all, rather than hidden ones.
        if (e.availability == ScreenEntry::eAvailability::eDebugOptionsOnly && !GlobalSettings::ALLOW_DEBUG_OPTIONS)
            continue;
        // An entry without a builder is handled like a builder that returned null: both end in the
        // warning below.
        Modal* frame = e.build ? e.build(modalLayer) : nullptr;
        if (!frame) {
            Utility::DebugWarning("ScreenCatalogue", "the screen " + EnumNameString(e.name) + " was not built");
            // One screen that fails costs only itself; the loop goes on, and the rest of the
            // game's screens are still made.
            continue;
        }
        frames.push_back(frame);
    }
    return frames;
}

} // namespace korvane
