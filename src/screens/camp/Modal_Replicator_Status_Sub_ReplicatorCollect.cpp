/*
 * Shows a finished replicator and hands over its tool when the collect button is tapped. Build
 * takes its widgets from the shared sub-screen layout, and RefreshOnEachEntry fills them from the
 * replicator passed in with the modal. A tap runs CollectSequence, which opens the machine's
 * picture, waits two frames, then collects and moves on to the unwrap screen, or closes this one
 * if nothing came out. The handle `_collectRequest` ties these together: it blocks a second tap
 * and is stopped on each entry and on deactivation.
 */
#include "screens/camp/Modal_Replicator_Status_Sub_ReplicatorCollect.h"

#include "audio/SoundManager.h"
#include "content/BaseCard.h"
#include "content/CardDB.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "rules/CardPack.h"
#include "rules/Replicator.h"
#include "screens/camp/ReplicatorImageManager.h"
#include "screens/camp/ReplicatorImageSelfUpdater.h"
#include "screens/camp/ReplicatorSubScreen.h"
#include "screens/camp/SchematicImageSelfUpdater.h"
#include "ui/ModalManager.h"
#include "ui/kit/Strings.h"

namespace korvane {

Modal* Modal_Replicator_Status_Sub_ReplicatorCollect::Build(Node* modalLayer) {
    auto p = ReplicatorSubScreen::Build(modalLayer, eModals::eReplicator_Status_Replicator_Collect, "SelectCollect",
                                        Strings::Get("replicator.collect.go"));
    auto* body = p.root->AddComponent<Modal_Replicator_Status_Sub_ReplicatorCollect>();
    body->replicatorImage = p.replicatorImage;
    body->schematicImage = p.schematicImage;
    body->schematicName = p.schematicName;
    body->statusText = p.statusText;
    body->hintText = p.hintText;
    body->collectButton = p.action;
    body->schematicRow = p.schematicRow;
    // The shared layout also has a value and a description label. The body keeps no reference to
    // them, so nothing here turns them on again.
    p.valueText->node()->SetActive(false);
    p.schematicDescription->node()->SetActive(false);
    p.back->onClick.Add(body, [body] { body->SelectBack(); });
    p.action->onClick.Add(body, [body] { body->SelectCollect(); });
    return p.frame;
}

void Modal_Replicator_Status_Sub_ReplicatorCollect::RefreshOnEachEntry() {
    // Stopped before the picture is set up, or a collection left from an earlier visit could go on
    // and change the screen under the new replicator.
    StopSequence(_collectRequest);
    auto replicator = GetPassedInData<Replicator>();
    ReplicatorSubScreen::ShowName(this, replicator.get());
    if (ReplicatorImageSelfUpdater* picture = replicatorImage.get()) {
        // CollectSequence turns the updater off, so it has to be turned on again here or the
        // picture would stay on the collecting sprite.
        picture->SetEnabled(true);
        picture->BindReplicator(replicator);
    }
    const BaseCard* schematic = replicator ? replicator->replicationTarget() : nullptr;
    if (SchematicImageSelfUpdater* picture = schematicImage.get()) picture->BindSchematic(schematic);
    if (Label* l = schematicName.get()) l->SetText(schematic ? schematic->basename() : "");
    // No replicator counts as nothing to collect, the same as one in any other state.
    const bool ready = replicator && replicator->replicatorState() == Replicator::ReplicatorState::eReadyForCollection;
    if (Label* l = statusText.get())
        l->SetText(Strings::Get(ready ? "replicator.collect.ready" : "replicator.collect.nothing"));
    // With nothing to collect only the way back is offered, and the word why in place of the
    // schematic no longer known.
    if (Node* row = schematicRow.get()) row->SetActive(ready && schematic);
    if (Button* b = collectButton.get()) b->node()->SetActive(ready);
    if (Label* l = hintText.get()) {
        l->SetText(Strings::Get(ready ? "replicator.collect.hint" : "replicator.collect.nothing.hint"));
        // Both cases set the height, since the label keeps whatever the last visit gave it.
        l->node()->anchoredPosition.y = ready ? 636.0f : 300.0f;
    }
}

// Leaving within the two frames of waiting ends the sequence before it collects, so the tool stays
// with the replicator.
void Modal_Replicator_Status_Sub_ReplicatorCollect::ActuallyDeactivate() { StopSequence(_collectRequest); }

void Modal_Replicator_Status_Sub_ReplicatorCollect::SelectCollect() {
    if (_collectRequest.IsRunning()) return;
    _collectRequest = StartSequence(CollectSequence());
}

Sequence Modal_Replicator_Status_Sub_ReplicatorCollect::CollectSequence() {
    // Held by the sequence itself, so the replicator outlives the waits below.
    auto replicator = GetPassedInData<Replicator>();
    // The machine opens while the tool comes out: its picture stops following the state.
    ReplicatorImageManager* pictures = ReplicatorImageManager::Instance();
    // The updater goes off before the sprite is set, or it could put the state's own picture back.
    if (ReplicatorImageSelfUpdater* picture = replicatorImage.get(); picture && pictures) {
        picture->SetEnabled(false);
        if (Image* i = picture->image.get()) i->sprite = pictures->baseReplicatorCollecting;
    }
    // The open machine stays in view for these frames before another screen covers it.
    co_await NextFrame{};
    co_await NextFrame{};
    // Looked up before collecting: without a manager the sequence ends with the tool uncollected,
    // not taken with no screen to show it.
    auto* modals = ModalManager::Instance();
    if (!modals) co_return;
    // The rule gives nothing for a replicator that is not done, so a stray tap makes no tool.
    std::shared_ptr<CardPack> pack = replicator ? replicator->CollectReplication() : nullptr;
    if (pack) {
        SoundManager::PlaySound(SoundManager::eSoundDefine::replicator_finished);
        // The exit is set to pop until the replicator screen, so leaving the unwrapped cards does
        // not come back to this one.
        modals->PushModal(eModals::eUnwrapCards,
                          UnwrapCards_ModalPassParams::CreateParams(pack->key(), ExitDestination::ePopUntil,
                                                                    eModals::eReplicator_Status));
    } else {
        modals->PopModal();
    }
}

void Modal_Replicator_Status_Sub_ReplicatorCollect::SelectBack() {
    if (auto* modals = ModalManager::Instance()) modals->PopModal();
}

} // namespace korvane
