/*
 * Shows an idle replicator on the shared sub-screen layout. The status and hint are the same for
 * every replicator, so Build sets them once, and RefreshOnEachEntry only changes the name and
 * picture to those of the replicator passed in.
 */
#include "screens/camp/Modal_Replicator_Status_Sub_ReplicatorIdle.h"

#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "rules/Replicator.h"
#include "screens/camp/ReplicatorImageSelfUpdater.h"
#include "screens/camp/ReplicatorSubScreen.h"
#include "ui/ModalManager.h"
#include "ui/kit/Strings.h"

namespace korvane {

Modal* Modal_Replicator_Status_Sub_ReplicatorIdle::Build(Node* modalLayer) {
    auto p = ReplicatorSubScreen::Build(modalLayer, eModals::eReplicator_Status_Replicator_Idle);
    auto* body = p.root->AddComponent<Modal_Replicator_Status_Sub_ReplicatorIdle>();
    p.statusText->SetText(Strings::Get("replicator.idle.status"));
    p.hintText->SetText(Strings::Get("replicator.idle.hint"));
    p.schematicRow->SetActive(false);
    p.valueText->node()->SetActive(false);
    // With the schematic row hidden, the hint moves to 300, the height the collect screen also
    // uses when it has nothing to show.
    p.hintText->node()->anchoredPosition.y = 300;
    body->replicatorImage = p.replicatorImage;
    p.back->onClick.Add(body, [body] { body->SelectBack(); });
    return p.frame;
}

void Modal_Replicator_Status_Sub_ReplicatorIdle::RefreshOnEachEntry() {
    auto replicator = GetPassedInData<Replicator>();
    ReplicatorSubScreen::ShowName(this, replicator.get());
    // A null replicator is passed on as it is, to the name above and the picture here.
    if (ReplicatorImageSelfUpdater* picture = replicatorImage.get()) picture->BindReplicator(replicator);
}

void Modal_Replicator_Status_Sub_ReplicatorIdle::SelectBack() {
    if (auto* modals = ModalManager::Instance()) modals->PopModal();
}

} // namespace korvane
