#pragma once
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"

namespace korvane {

class BaseCard;
class Button;
class Label;
class SchematicImageSelfUpdater;

// One schematic the player owns, in the replicator screen's grid (and, larger, on the start
// screen): the picture of the tool it makes, its name and description. Tapping it raises
// `onSelected` with the widget.
class Modal_Replicator_Status_SchematicScroll_Widget : public Component {
public:
    // The widget's width over its height, which the grid keeps.
    static constexpr float kAspect = 0.9f;

    std::string schematicKey;
    Ref<SchematicImageSelfUpdater> schematicImage;
    Ref<Label> schematicName;
    Ref<Label> schematicCount; // how many of the tool the camp holds; not shown
    Ref<Label> schematicDescription;
    Ref<Button> button; // the touch area
    Event<Modal_Replicator_Status_SchematicScroll_Widget*> onSelected;

    void BindSchematic(const std::shared_ptr<const BaseCard>& schematicCard);
    // The catalogue card of the schematic, or null.
    std::shared_ptr<const BaseCard> schematicCard() const;
    // The player's alive tools of the kind the schematic makes, as counted when it was bound.
    int toolCount() const { return _toolCount; }

    // A widget filling `parent`, its touch area named SelectSchematic.
    static Modal_Replicator_Status_SchematicScroll_Widget* Build(Node* parent, const std::string& name = "Schematic");
    std::string TypeName() const override { return "Modal_Replicator_Status_SchematicScroll_Widget"; }

private:
    int _toolCount = 0;
};

} // namespace korvane
