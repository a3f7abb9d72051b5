#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Utility.h"
#include "platform/Event.h"
#include "platform/Geometry.h"
#include "ui/ModalBody.h"

namespace korvane {

class BaseCard;
class KineticScrollView;
class Label;
class Modal;
class Modal_Replicator_Status_ReplicatorScroll_Widget;
class Modal_Replicator_Status_SchematicScroll_Widget;
class Node;

// The replicator screen: the camp's three replicators in a row and, below them, a grid of
// the schematics the player owns. A schematic opens the start screen; a replicator opens
// its idle or in-progress screen, or collects its finished tool into the pack reveal.
class Modal_Replicator_Status : public ModalBody {
public:
    static Utility::ConditionalDebug DEBUG_REPLICATOR_SCREEN;
    static constexpr int kReplicatorSlots = 3;

    using ReplicatorWidgetTemplate = std::function<Modal_Replicator_Status_ReplicatorScroll_Widget*(Node* parent)>;
    using SchematicWidgetTemplate = std::function<Modal_Replicator_Status_SchematicScroll_Widget*(Node* parent)>;

    Ref<Node> replicatorScrollView;
    std::vector<Ref<Node>> replicatorTemporaryZones; // one holder per slot
    ReplicatorWidgetTemplate replicatorWidgetTemplate;
    Ref<KineticScrollView> schematicScrollView;
    SchematicWidgetTemplate schematicWidgetTemplate;
    float schematicWidgetAspect = 0.9f; // the template's width over its height
    Ref<Label> tipText;
    Ref<Node> noSchematicsNote;
    std::vector<std::string> tipStrings;

    // The tutorial's tool steps listen here.
    Event<> onSchematicSelected;
    Event<> onReplicatorSelected;

    std::vector<Ref<Modal_Replicator_Status_ReplicatorScroll_Widget>> replicatorClones;
    std::vector<std::vector<Ref<Modal_Replicator_Status_SchematicScroll_Widget>>> schematicScrollObjectList;

    float kMinSeperationHorizontalDistanceFactor = 0.1f;
    float kMinSeperationVerticalDistanceFactor = 0.06f;
    float kSchematicScrollMinEdgeDisplayFactor = 0.2f;
    float schematicSpacer = 0.06f;
    int schematicWidgetsPerRow = 3;

    // The grid's measures for `count` widgets in a view of `view` (width, height).
    struct Grid {
        int perRow = 2;
        float width = 0, height = 0; // of one widget
        int rows = 0;
        int visibleRows = 1;
        float rowSeparation = 0;
        float contentHeight = 0;
        // The widget in row i and column j, from the content's top left.
        RectF Cell(int row, int column, float horizontalFactor, float spacer) const;
    };
    Grid LayoutFor(Vec2 view, int count, float screenAspect) const;

    // The distinct schematics among the player's alive cards, cheapest first, then by name.
    static std::vector<std::shared_ptr<const BaseCard>> OwnedSchematics();

    static Modal* Build(Node* modalLayer);

    void RefreshOnEachEntry() override;
    void RequestDeactivate() override;
    void ActuallyDeactivate() override;
    void SelectBack();
    void SelectSchematic(Modal_Replicator_Status_SchematicScroll_Widget* schematicWidget);
    void SelectReplicator(Modal_Replicator_Status_ReplicatorScroll_Widget* replicatorWidget);
    void NotifyReplicatorStarted();
    std::string TypeName() const override { return "Modal_Replicator_Status"; }

private:
    void RemoveSchematicWidgets();
    void LayOutSchematics();
    bool _visiting = false;
};

} // namespace korvane
