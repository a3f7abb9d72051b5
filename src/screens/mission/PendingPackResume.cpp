/*
 * Queues the resumable packs found on the first update after the save has loaded, then opens them
 * in order on the reveal screen. Packs added later do not join the queue, and once it is empty
 * Update does nothing more.
 */
#include "screens/mission/PendingPackResume.h"

#include "content/CardDB.h"
#include "rules/CardPack.h"
#include "state/UserDataManager.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"

namespace korvane {

bool PendingPackResume::Resumable(const Guid& packKey) {
    auto pack = CardDB::GetPendingRewardPack(packKey);
    if (!pack || pack->containsStory()) return false;
    for (const Guid& id : pack->cardsRemainingInPack)
        if (CardDB::GetInstanceCard(id)) return true;
    return false;
}

void PendingPackResume::Update(float deltaSeconds) {
    if (_done || !UserDataManager::FinishedInitialLoad()) return;
    if (!_captured) {
        _captured = true;
        if (auto list = CardDB::pendingRewardPacks())
            for (const auto& pack : *list)
                if (pack && Resumable(pack->key())) _leftOver.push_back(pack->key());
        _done = _leftOver.empty();
        return;
    }
    ModalManager* modals = ModalManager::Instance();
    if (!modals || !modals->noModals() || !modals->ModalFor(eModals::eUnwrapCards)) return;
    if (_settle < kSettleSeconds) {
        _settle += deltaSeconds;
        return;
    }
    while (!_leftOver.empty()) {
        Guid key = _leftOver.front();
        _leftOver.erase(_leftOver.begin());
        // Checked again because the pack may have been finished since the queue was made.
        if (!Resumable(key)) continue;
        // Makes the next pack wait the full settle time again, counted only while no screen is up.
        _settle = 0.0f;
        modals->PushModal(eModals::eUnwrapCards,
                          UnwrapCards_ModalPassParams::CreateParams(key, ExitDestination::ePopAll));
        return;
    }
    _done = true;
}

} // namespace korvane
