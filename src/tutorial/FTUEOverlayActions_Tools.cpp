/*
 * Takes the replicator tutorial from two overlays advanced by a tap to two that wait for the
 * player to act on the screen itself. Selecting a schematic leads to eTools4 after a delay, while
 * selecting a replicator only ends that step's listening.
 */
#include "tutorial/FTUEOverlayActions_Tools.h"

#include "screens/camp/Modal_Replicator_Status.h"
#include "tutorial/FTUEOverlayManager.h"

namespace korvane {

namespace {
// Long enough for the start screen to come in over the replicators.
constexpr float kAfterSchematicSeconds = 1.5f;
} // namespace

void FTUEOverlayActions_Tools1::UserAdvanceTapped() {
    Log("FTUEOverlayActions_Tools1 UserAdvanceTapped");
    Show(eFTUEOverlays::eTools2);
}

void FTUEOverlayActions_Tools2::UserAdvanceTapped() {
    Log("FTUEOverlayActions_Tools2 UserAdvanceTapped");
    Show(eFTUEOverlays::eTools3);
}

void FTUEOverlayActions_Tools3::RequestActivate() {
    LogActivate();
    if (auto* screen = toolsModal.get())
        ListenTo(screen->onSchematicSelected, &FTUEOverlayActions_Tools3::UserSelectedSchematic);
}

void FTUEOverlayActions_Tools3::UserSelectedSchematic() {
    Log("FTUEOverlayActions_Tools3 UserSelectedSchematic");
    // Another schematic selected within the 1.5 seconds goes unheard, so one activation asks for
    // the bridge at most once.
    StopListening();
    if (auto* m = FTUEOverlayManager::Instance()) m->BridgeFTUE(kAfterSchematicSeconds, eFTUEOverlays::eTools4);
}

void FTUEOverlayActions_Tools4::RequestActivate() {
    LogActivate();
    if (auto* screen = toolsModal.get())
        ListenTo(screen->onReplicatorSelected, &FTUEOverlayActions_Tools4::UserSelectedReplicator);
}

void FTUEOverlayActions_Tools4::UserSelectedReplicator() {
    Log("FTUEOverlayActions_Tools4 UserSelectedReplicator");
    // Neither shows nor hides an overlay: eTools4 stays up as far as this handler goes, and later
    // replicator events in the same activation are not logged.
    StopListening();
}

} // namespace korvane
