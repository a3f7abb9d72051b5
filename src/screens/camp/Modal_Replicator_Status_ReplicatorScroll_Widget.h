#pragma once
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"

namespace korvane {

class Label;
class Replicator;
class ReplicatorImageSelfUpdater;
class TimeSpanDisplay;

// One replicator in the replicator screen's row: its state picture, and either its name
// ("READY" once the tool is done) or, while it works, the time left. Tapping it raises
// `onSelected` with the widget.
class Modal_Replicator_Status_ReplicatorScroll_Widget : public Component {
public:
    Ref<ReplicatorImageSelfUpdater> replicatorUpdatingImage;
    Ref<TimeSpanDisplay> replicatorTimerText;
    int replicatorSlot = -1;
    Ref<Label> displayTitle;
    std::string alphaText, betaText, gammaText, readyText;
    Event<Modal_Replicator_Status_ReplicatorScroll_Widget*> onSelected;

    void BindReplicator(int slot);
    // The replicator of the slot bound, or null.
    std::shared_ptr<Replicator> replicator() const;
    const std::string& replicatorName() const { return _replicatiorName; }

    void Update(float deltaSeconds) override;
    // A widget filling `parent`, its touch area named SelectReplicator.
    static Modal_Replicator_Status_ReplicatorScroll_Widget* Build(Node* parent);
    std::string TypeName() const override { return "Modal_Replicator_Status_ReplicatorScroll_Widget"; }

private:
    std::string _replicatiorName = "ALPHA";
};

} // namespace korvane
