#pragma once
#include <string>

#include "ui/ModalTypes.h"

namespace korvane {

class BaseCard;
class Button;
class Label;
class Modal;
class ModalBody;
class Node;
class Replicator;
class ReplicatorImageSelfUpdater;
class SchematicImageSelfUpdater;

// The one layout of the replicator's own screens (idle, in progress, collect): the machine's
// picture under its name, a status line and a large value, the schematic it runs, a hint,
// and the buttons along the bottom.
class ReplicatorSubScreen {
public:
    struct Parts {
        Node* root = nullptr;
        Modal* frame = nullptr;
        Node* body = nullptr;
        ReplicatorImageSelfUpdater* replicatorImage = nullptr;
        Label* statusText = nullptr;
        Label* valueText = nullptr;
        Node* schematicRow = nullptr;
        SchematicImageSelfUpdater* schematicImage = nullptr;
        Label* schematicName = nullptr;
        Label* schematicDescription = nullptr;
        Label* hintText = nullptr;
        Button* back = nullptr;
        Button* action = nullptr; // only when an action is asked for
    };

    // `actionOperation` empty: Back alone.
    static Parts Build(Node* modalLayer, eModals name, const std::string& actionOperation = {},
                       const std::string& actionCaption = {});
    // "ALPHA", "BETA", "GAMMA" by the replicator's slot.
    static std::string SlotName(const Replicator* replicator);
    // The screen's header becomes the replicator's name.
    static void ShowName(ModalBody* body, const Replicator* replicator);
};

} // namespace korvane
