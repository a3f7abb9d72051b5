#pragma once
#include <memory>
#include <vector>

#include "platform/Geometry.h"
#include "ui/ModalBody.h"

namespace korvane {

class Button;
class Image;
class Label;
class Modal;
class Modal_Replicator_Status_ReplicatorScroll_Widget;
class Modal_Replicator_Status_SchematicScroll_Widget;
class Node;
class Replicator;
class Sprite;

// The start screen of a schematic: the schematic up close, the three replicators to choose
// from, and a start button that drops under the one chosen.
class Modal_Replicator_Status_Sub_SchematicStart : public ModalBody {
public:
    // Places on the selection area, as anchors (top-left origin): the marker before a choice,
    // and the marker and the start button under each slot.
    struct SlotPlace {
        Vec2 markerMin, markerMax, startMin, startMax;
    };
    static const Vec2 kNeutralMarkerMin, kNeutralMarkerMax;
    static const SlotPlace kSlotPlaces[3];

    Ref<Image> selectedReplicatorImage;
    Ref<Node> selectionRim; // round the chosen replicator
    Ref<Label> selectedReplicatorText;
    Ref<Label> makesText;
    Ref<Modal_Replicator_Status_SchematicScroll_Widget> zoomedInCard;
    Ref<Button> startButton;
    std::vector<Ref<Modal_Replicator_Status_ReplicatorScroll_Widget>> replicatorRow;
    std::shared_ptr<Sprite> neutralMarkerSprite;
    std::shared_ptr<Replicator> selectedReplicator;

    static Modal* Build(Node* modalLayer);

    void RefreshOnEachEntry() override;
    void RequestDeactivate() override {}
    void ActuallyDeactivate() override { selectedReplicator.reset(); }
    void ReplicatorSelectionMade(const std::shared_ptr<Replicator>& newReplicator);
    void SelectStart();
    void SelectBack();
    std::string TypeName() const override { return "Modal_Replicator_Status_Sub_SchematicStart"; }
};

} // namespace korvane
