/*
 * Compares the carousel's status widgets with ReplicatorDB each frame and adds a widget for a
 * replicator that has none.
 */
#include "screens/hub/GameTabToolsWidget.h"

#include <set>

#include "core/Utility_Assert.h"
#include "platform/Node.h"
#include "rules/Replicator.h"
#include "rules/ReplicatorDB.h"
#include "screens/camp/Widget_ReplicatorStatus.h"
#include "ui/widgets/Carousel.h"

namespace korvane {

void GameTabToolsWidget::Update(float) {
    Carousel* carousel = widgetCarousel.get();
    if (!carousel) return;
    std::set<Guid> shown;
    for (int i = 0;; ++i) {
        // The carousel's end is found by the first null widget, not by a count.
        Node* w = carousel->WidgetByIndex(i);
        if (!w) break;
        auto* status = w->GetComponent<Widget_ReplicatorStatus>();
        if (!status) continue;
        if (ReplicatorDB::GetReplicatorByUID(status->replicatorUID()))
            shown.insert(status->replicatorUID());
        else
            Utility_Assert::Fail("non existant replicator has widget in tools... remove it!");
    }
    if (!replicatorWidgetTemplate) return;
    // The walk stops at the first empty slot, so it reaches replicators only while slots are
    // filled from 0 without a gap.
    for (int slot = 0;; ++slot) {
        auto replicator = ReplicatorDB::GetReplicatorBySlot(slot);
        if (!replicator) break;
        if (shown.count(replicator->key())) continue;
        Widget_ReplicatorStatus* widget = replicatorWidgetTemplate(node());
        // Nothing was added for this slot, so the next frame tries again.
        if (!widget) break;
        widget->ConnectReplicator(replicator);
        carousel->AddWidget(widget->node());
    }
}

} // namespace korvane
