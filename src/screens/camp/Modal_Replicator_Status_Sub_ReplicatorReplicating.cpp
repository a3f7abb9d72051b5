/*
 * Shows a working replicator with the tool it makes and a live countdown. RefreshOnEachEntry sets
 * what stays the same during a visit, then calls Update, which rewrites the time on each call
 * while the state is eReplicating and switches to the ready text once it is not. The replicator is
 * read from the passed-in data each time, so no copy of its state is kept here.
 */
#include "screens/camp/Modal_Replicator_Status_Sub_ReplicatorReplicating.h"

#include "content/BaseCard.h"
#include "content/CardDB.h"
#include "core/Utility_Timers.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "rules/Replicator.h"
#include "screens/camp/ReplicatorImageSelfUpdater.h"
#include "screens/camp/ReplicatorSubScreen.h"
#include "screens/camp/SchematicImageSelfUpdater.h"
#include "screens/camp/Widget_ReplicatorStatus.h"
#include "ui/ModalManager.h"
#include "ui/kit/Strings.h"

namespace korvane {

Modal* Modal_Replicator_Status_Sub_ReplicatorReplicating::Build(Node* modalLayer) {
    auto p = ReplicatorSubScreen::Build(modalLayer, eModals::eReplicator_Status_Replicator_InProgress);
    auto* body = p.root->AddComponent<Modal_Replicator_Status_Sub_ReplicatorReplicating>();
    body->replicatorImage = p.replicatorImage;
    body->schematicImage = p.schematicImage;
    body->schematicName = p.schematicName;
    body->schematicDescription = p.schematicDescription;
    body->remainingTimeDisplay = p.valueText;
    body->statusText = p.statusText;
    p.hintText->node()->SetActive(false);
    p.back->onClick.Add(body, [body] { body->SelectBack(); });
    return p.frame;
}

void Modal_Replicator_Status_Sub_ReplicatorReplicating::RefreshOnEachEntry() {
    auto replicator = GetPassedInData<Replicator>();
    ReplicatorSubScreen::ShowName(this, replicator.get());
    if (ReplicatorImageSelfUpdater* picture = replicatorImage.get()) picture->BindReplicator(replicator);
    auto schematic = replicator ? replicator->replicationTarget() : nullptr;
    // The schematic and the tool are two cards: the picture and name come from the tool its linked
    // card points to, the description from the schematic. If either is missing, its texts are left
    // empty.
    auto tool = schematic ? CardDB::GetBaseCardShared(schematic->linkedBaseCard()) : nullptr;
    if (SchematicImageSelfUpdater* picture = schematicImage.get()) picture->BindSchematic(tool.get());
    if (Label* l = schematicName.get()) l->SetText(tool ? tool->basename() : "");
    if (Label* l = schematicDescription.get()) l->SetText(schematic ? schematic->baseDescription() : "");
    // Set again on each entry because Update may have left the ready text from an earlier visit.
    // It must come before the Update call, which replaces it if the work is already done.
    if (Label* l = statusText.get()) l->SetText(Strings::Get("replicator.progress.remaining"));
    // Fills in the time at once, so the label does not show an old value until the next tick.
    Update(0.0f);
}

void Modal_Replicator_Status_Sub_ReplicatorReplicating::Update(float) {
    auto replicator = GetPassedInData<Replicator>();
    Label* remaining = remainingTimeDisplay.get();
    if (replicator && replicator->replicatorState() == Replicator::ReplicatorState::eReplicating) {
        if (remaining) {
            // Counted up to the whole second, so the last second never reads empty.
            remaining->SetText(Widget_ReplicatorStatus::TimeFormatter(
                Utility_Timers::RoundUpToSecond(replicator->replicationTimeRemaining())));
            // Needed after a visit that ended in the ready text, which hides this label.
            remaining->node()->SetActive(true);
        }
        return;
    }
    // Any state but eReplicating ends up here, and so does a missing replicator.
    if (Label* l = statusText.get()) l->SetText(Strings::Get("replicator.progress.ready"));
    if (remaining) remaining->node()->SetActive(false);
}

void Modal_Replicator_Status_Sub_ReplicatorReplicating::SelectBack() {
    if (auto* modals = ModalManager::Instance()) modals->PopModal();
}

} // namespace korvane
