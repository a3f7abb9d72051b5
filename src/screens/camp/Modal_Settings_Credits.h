#pragma once
#include "platform/Object.h"
#include "ui/ModalBody.h"

namespace korvane {

class Modal;
class Node;
class ScrollView;

// The credits, rolling up from the top and looping without a seam, one pass every
// `timeForRoll` seconds.
class Modal_Settings_Credits : public ModalBody {
public:
    Ref<ScrollView> drivenScrollRect;
    Ref<Node> drivenContent;
    float columnHeight = 0;  // the height of one credits column (H)
    float timeForRoll = 6.0f;
    float resetNormalizedPos = 0;
    bool bRefresh = true;

    static Modal* Build(Node* modalLayer);

    void Start() override;
    void Update(float deltaSeconds) override;
    void RefreshOnEachEntry() override { bRefresh = true; }
    void RequestDeactivate() override {}
    void ActuallyDeactivate() override {}
    void SelectBack();
    // The roll's position, 1 at the top.
    float RollPosition() const;
    std::string TypeName() const override { return "Modal_Settings_Credits"; }

private:
    void SetRollPosition(float position);
};

} // namespace korvane
