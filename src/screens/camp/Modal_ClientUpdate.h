#pragma once
#include <string>

#include "platform/Object.h"
#include "ui/ModalBody.h"

namespace korvane {

class Label;
class Modal;
class Node;

// The update prompt: a forced update sends the player to the store and offers no way back to
// the game; an optional one may be skipped, and is offered again a day later at the earliest.
class Modal_ClientUpdate : public ModalBody {
public:
    std::string storeURL;
    Ref<Node> skipButtonZone;
    Ref<Label> messageText;

    static Modal* Build(Node* modalLayer);

    void Awake() override;
    void RefreshOnEachEntry() override;
    void RequestDeactivate() override {}
    void ActuallyDeactivate() override {}
    void SelectUpdate();
    void SelectBypass();
    std::string TypeName() const override { return "Modal_ClientUpdate"; }
};

} // namespace korvane
