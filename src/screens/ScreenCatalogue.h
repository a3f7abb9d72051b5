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
    eModals name;
    Modal* (*build)(Node* modalLayer);
};

class ScreenCatalogue {
public:
    static const std::vector<ScreenEntry>& Entries();
    // Builds every screen under the layer, in catalogue order.
    static std::vector<Modal*> BuildAll(Node* modalLayer);
};

} // namespace korvane
