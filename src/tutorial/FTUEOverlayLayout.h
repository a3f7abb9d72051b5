#pragma once
#include <vector>

#include "ui/FTUEOverlayTypes.h"
#include "ui/ModalTypes.h"

namespace korvane {

class FTUEOverlayManager;
class Modal;
class Node;

// The tutorial's layer: the full-screen blocker and one overlay panel for every member of
// eFTUEOverlays, each with its step, its words, its cut-out and its controls, wired to the
// hub and the screens it points at.
class FTUEOverlayLayout {
public:
    // How an overlay meets the player.
    enum class Kind {
        eMessage, // the whole screen dimmed, a message to read and a control to go on
        eCutout,  // dimmed but for the control the player must use; only that control takes touches
        ePointer, // points at the controls to use and blocks nothing
    };
    enum class Control { eNone, eAdvance, eClose };

    struct Target {
        const char* name;
        int index = 0;
    };
    struct OverlayDesign {
        eFTUEOverlays name;
        eModals screen; // eNONE: the hub
        Kind kind;
        Control control;
        std::vector<Target> targets;
        float messageCentre = 0.5f; // where the message stands without a hole
        bool messagePinned = false; // there even beside a hole (what lies beside it is needed)
    };
    // One entry per overlay, in the order of eFTUEOverlays.
    static const std::vector<OverlayDesign>& Designs();

    // Fills the layer's root (stretched over the screen) with the manager, the blocker and
    // the overlays. `hub` is the hub's root; `screens` the modal frames of the scene.
    static FTUEOverlayManager* Build(Node* layer, Node* hub, const std::vector<Modal*>& screens);
};

} // namespace korvane
