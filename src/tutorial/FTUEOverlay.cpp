/*
 * Resolves a panel's name text to its enum value, and passes showing and hiding on to the step on
 * the same node and to the typewriter text beneath it. Both are optional: a panel that lacks one
 * still runs the other.
 */
#include "tutorial/FTUEOverlay.h"

#include "core/Utility.h"
#include "platform/Node.h"
#include "tutorial/FTUEOverlayActions.h"
#include "tutorial/FTUEOverlayManager.h"
#include "ui/RichTextTypewriter.h"

namespace korvane {

eFTUEOverlays FTUEOverlay::myOverlayName() {
    // eINVALID doubles as the mark for "not parsed yet": a name that fails to parse is tried again
    // at each call, while a successful result is kept even if the text changes later.
    if (_myOverlayName == eFTUEOverlays::eINVALID)
        _myOverlayName =
            Utility::StringToEnum(Utility::FixForStraySpaces(myOverlayNameAsString), eFTUEOverlays::eINVALID);
    return _myOverlayName;
}

void FTUEOverlay::RequestActivate() {
    Utility::ConditionalDebugLog(FTUEOverlayManager::DEBUG_FTUE_OVERLAY,
                                 "Overlay RequestActivate : " + myOverlayNameAsString);
    if (auto* step = node()->GetComponent<FTUEOverlayActions>()) step->RequestActivate();
    // The words type out each time the overlay comes up.
    if (auto* typer = node()->GetComponentInChildren<TextTyper>()) typer->TypeText();
}

void FTUEOverlay::RequestDeactivate() {
    Utility::ConditionalDebugLog(FTUEOverlayManager::DEBUG_FTUE_OVERLAY,
                                 "Overlay RequestDeactivate : " + myOverlayNameAsString);
    if (auto* step = node()->GetComponent<FTUEOverlayActions>()) step->RequestDeactivate();
    // The typing sound never outlives its text.
    if (auto* typer = node()->GetComponentInChildren<TextTyper>())
        if (typer->storyTypewriter) typer->storyTypewriter->StopTypingAudio();
}

} // namespace korvane
