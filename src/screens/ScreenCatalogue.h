#pragma once
#include <vector>

#include "ui/ModalTypes.h"

namespace korvane {

class Modal;
class Node;

// Every modal screen of the game and the function that builds it under the modal layer.
// A builder makes the screen's nodes (through the kit) and its body component, and returns
// the frame; the main application scene registers every frame with the modal manager.
struct ScreenEntry {
    enum class eAvailability { eAlways, eDebugOptionsOnly };
    eModals name;
    Modal* (*build)(Node* modalLayer);
    // The developers' screens exist only when the debug options are on.
    eAvailability availability = eAvailability::eAlways;
};

class ScreenCatalogue {
public:
    static const std::vector<ScreenEntry>& Entries();
    // Builds every screen under the layer, in catalogue order; the debug-only ones only while
    // the debug options are on.
    static std::vector<Modal*> BuildAll(Node* modalLayer);
};

} // namespace korvane
